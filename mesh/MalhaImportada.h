#pragma once
// MalhaImportada: what a mesh file became: one new triangulated object per mesh of the file
// that kept at least one facet, in file order, and the counts of facets kept and of degenerate
// ones (zero area, or a vertex that is not a finite number) that were dropped.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "base/Matriz.h"
#include "objects/Objetotriangularizado.h"

struct MalhaImportada {
    std::vector<std::unique_ptr<ObjetoTriangularizado>> objetos;
    std::size_t facetas = 0;
    std::size_t degeneradas = 0;
    // The matrix whose normalised coordinates the vertices already hold, if any.
    std::optional<Matriz> normalizadaCom;
};
