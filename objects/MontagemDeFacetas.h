#pragma once
// montaFacetas: the facets of one imported mesh as the arrays of a triangulated object
// (MalhaDeFacetas), from the mesh's vertices as placed in the world and the vertex triples of
// the facets to keep. The vertices are shared as the mesh shares them; each facet's vector is
// the unit normal of its placed vertices, rounded as the world file holds it; a facet that has
// lost its area in the placing is dropped and counted. The identities are those that building
// the facets one by one gives (eight per facet, reserved at once: its vector, its third, second
// and first vertex, the facet, its three edges). With a normalizacao, the vertices get their
// normalised coordinates from it (as aplicaMatriz(*normalizacao, true) gives them); without,
// they equal the world ones. normais, empty or one per vertex, are the vertices' normals as
// placed (kept as given). A big mesh is checked and built in two halves side by side; what
// comes out never depends on it. A cancelled progresso throws Cancelamento, once the other
// thread has stopped.
#include <array>
#include <cstddef>
#include <span>

#include "base/Matriz.h"
#include "base/Progresso.h"
#include "objects/MalhaDeFacetas.h"

struct FacetasMontadas {
    MalhaDeFacetas malha;
    std::size_t degeneradas = 0;
};

FacetasMontadas montaFacetas(std::span<const std::array<float, 3>> vertices,
                             std::span<const std::array<unsigned, 3>> facetas,
                             const Matriz* normalizacao, Progresso* progresso,
                             std::span<const std::array<float, 3>> normais = {});
