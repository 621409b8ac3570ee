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
// placed (kept as given). A big mesh is checked and built in slices on the process's threads
// (emFatias); what comes out never depends on their number. A cancelled progresso throws
// Cancelamento, once the other threads have stopped.
#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "base/Matriz.h"
#include "base/Progresso.h"
#include "objects/MalhaDeFacetas.h"

struct FacetasMontadas {
    MalhaDeFacetas malha;
    std::size_t degeneradas = 0;
};

// A mesh handed over whole: its arrays become the object's where they can (the vertices, the
// facets' triples when none is dropped, the normals) instead of being copied.
struct MalhaParaMontar {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::array<unsigned, 3>> facetas;
    std::vector<std::array<float, 3>> normais;
};
FacetasMontadas montaFacetas(MalhaParaMontar malha, const Matriz* normalizacao,
                             Progresso* progresso);

FacetasMontadas montaFacetas(std::span<const std::array<float, 3>> vertices,
                             std::span<const std::array<unsigned, 3>> facetas,
                             const Matriz* normalizacao, Progresso* progresso,
                             std::span<const std::array<float, 3>> normais = {});
