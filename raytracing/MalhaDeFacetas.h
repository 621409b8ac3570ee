#pragma once
// MalhaDeFacetas: the facets of a triangulated object as the arrays it keeps them in. Every
// vertex has its world coordinates and its normalised ones (x, y, z, w; the viewing pipeline
// writes the latter); each facet holds the indices of its first, second and third vertex, its
// vector (world x, y, z: the normal that the ray tracer reads) and what a world file writes
// of it besides (identidades). Vertices are shared where the source shares them (an imported
// mesh); a facet from a scene or a world file has three vertices of its own. A mesh with shared
// vertices may keep a normal per vertex (normaisDosVertices: empty, or one per vertex; world x,
// y, z, turned with the facets' vectors), which smooth shading interpolates; world files do not
// hold them.
#include <array>
#include <cstdint>
#include <vector>

#include "raytracing/IdentidadesDasFacetas.h"

struct MalhaDeFacetas {
    using Coordenadas = std::array<float, 4>;
    using Indices = std::array<std::uint32_t, 3>;
    using Vetor = std::array<float, 3>;

    std::vector<Coordenadas> noMundo;
    std::vector<Coordenadas> normalizados;
    std::vector<Indices> facetas;
    std::vector<Vetor> vetores;
    std::vector<Vetor> normaisDosVertices;
    IdentidadesDasFacetas identidades;

    std::size_t tamanho() const { return facetas.size(); }
    // Bytes held by the arrays (their capacity), for the memory figures.
    std::size_t bytes() const {
        return noMundo.capacity() * sizeof(Coordenadas) +
               normalizados.capacity() * sizeof(Coordenadas) +
               facetas.capacity() * sizeof(Indices) + vetores.capacity() * sizeof(Vetor) +
               normaisDosVertices.capacity() * sizeof(Vetor);
    }
};
