#pragma once
// MalhaLida: a mesh file as its reader hands it over, before anything is placed or built: for
// each mesh that a node of the file places, in file order, its name in the file, the diffuse
// colour the file gives it (if any: the mean vertex colour, else the material's), its vertices
// with the node's transformation applied (the file's coordinates, as doubles), optional vertex
// normals (one per vertex, turned by the node), and its facets as vertex-index triples in the
// winding that faces out (a mirroring node already undone). Points and lines of the file are
// only counted. Nothing here is trusted: the builder checks every index and coordinate.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct MalhaLida {
    struct Parte {
        std::string nome;
        std::optional<std::array<double, 3>> corDifusa;
        std::vector<std::array<double, 3>> vertices;
        std::vector<std::array<float, 3>> normais;  // empty, or one per vertex
        std::vector<std::array<std::uint32_t, 3>> facetas;
    };
    std::vector<Parte> partes;
    std::size_t pontosOuLinhas = 0;
};
