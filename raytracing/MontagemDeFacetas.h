#pragma once
// montaFacetas: the facets of one imported mesh (each a Triangulo with its three vertices and its
// vector), from the mesh's vertices as placed in the world and the vertex triples of the facets
// to keep. The vector is the unit normal of the placed vertices, rounded as the world file holds
// it; a facet that has lost its area in the placing is dropped and counted. A big mesh is built
// by two threads, each on its own half; what comes out never depends on it: the same facets in
// the same order, with the identities that building them one by one gives (eight per facet,
// reserved at once: its vector, its third, second and first vertex, the facet, its three
// edges). With a normalizacao, the vertices get their normalised coordinates from it (as
// aplicaMatriz(*normalizacao, true) gives them), computed once per vertex, and the facets are
// also handed back flat, for the first picture. A cancelled progresso throws Cancelamento, once
// the other thread has stopped.
#include <array>
#include <cstddef>
#include <span>

#include "core/Matriz.h"
#include "core/Progresso.h"
#include "objects/AlocadorGrande.h"
#include "raytracing/Objetotriangularizado.h"

struct FacetasMontadas {
    ObjetoTriangularizado::Triangulos triangulos;
    std::size_t degeneradas = 0;
    // With a normalizacao, the facets as flat arrays (MalhaPlana): every vertex's normalised
    // coordinates, and each built facet's vertex indices (first, second, third point).
    VetorGrande<std::array<float, 4>> normalizados;
    VetorGrande<std::array<unsigned, 3>> facetas;
};

FacetasMontadas montaFacetas(std::span<const std::array<float, 3>> vertices,
                             std::span<const std::array<unsigned, 3>> facetas,
                             const Matriz* normalizacao, Progresso* progresso);
