#pragma once
// MalhaDeFacetas: the facets of a triangulated object as the arrays it keeps them in. Every
// vertex has its world coordinates and its normalised ones (x, y, z, w; the viewing pipeline
// writes the latter); each facet has the indices of its first, second and third vertex, its
// vector (world x, y, z: the normal that the ray tracer reads) and what a world file writes
// of it besides (identidades). Vertices are shared where the source shares them (an imported
// mesh, compartilhada, whose facets keep their vertex triples in triplas); a facet from a scene
// or a world file has three vertices of its own, 3f, 3f + 1 and 3f + 2, which no array holds
// (triplas stays empty). Every reader takes a facet's triple from faceta(f). A mesh with shared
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
    std::vector<Indices> triplas;
    std::vector<Vetor> vetores;
    std::vector<Vetor> normaisDosVertices;
    IdentidadesDasFacetas identidades;
    bool compartilhada = false;

    std::size_t tamanho() const { return compartilhada ? triplas.size() : noMundo.size() / 3; }
    // The vertex indices of facet f's first, second and third point.
    Indices faceta(std::size_t f) const {
        if (compartilhada) {
            return triplas[f];
        }
        const auto primeiro = static_cast<std::uint32_t>(3 * f);
        return {primeiro, primeiro + 1, primeiro + 2};
    }
    // Bytes held by the arrays (their capacity), for the memory figures.
    std::size_t bytes() const {
        return noMundo.capacity() * sizeof(Coordenadas) +
               normalizados.capacity() * sizeof(Coordenadas) +
               triplas.capacity() * sizeof(Indices) + vetores.capacity() * sizeof(Vetor) +
               normaisDosVertices.capacity() * sizeof(Vetor);
    }
};
