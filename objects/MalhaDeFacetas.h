#pragma once
// MalhaDeFacetas: the facets of a triangulated object as the arrays it keeps them in. Every
// vertex has its world coordinates and its normalised ones (x, y, z, w; the viewing pipeline
// writes the latter). A world w is 1 for nearly every vertex: noMundo keeps x, y, z, and
// pesosNoMundo the vertices whose w is not 1 (by vertex, rising), read and written through
// verticeNoMundo and poeNoMundo; each facet has the indices of its first, second and third vertex,
// its vector (world x, y, z: the normal that the ray tracer reads) and what a world file writes of
// it besides (identidades). Vertices are shared where the source shares them (an imported mesh,
// compartilhada, whose facets keep their vertex triples in triplas); a facet from a scene or a
// world file has three vertices of its own, 3f, 3f + 1 and 3f + 2, which no array holds (triplas
// stays empty). Every reader takes a facet's triple from faceta(f). A mesh with shared vertices may
// keep a normal per vertex (normaisDosVertices: empty, or one per vertex; world x, y, z, turned
// with the facets' vectors), which smooth shading interpolates; world files do not hold them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "objects/IdentidadesDasFacetas.h"

struct MalhaDeFacetas {
    using Coordenadas = std::array<float, 4>;
    using Indices = std::array<std::uint32_t, 3>;
    using Vetor = std::array<float, 3>;

    using Peso = std::pair<std::uint32_t, float>;

    std::vector<Vetor> noMundo;
    std::vector<Peso> pesosNoMundo;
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
    Coordenadas verticeNoMundo(std::size_t v) const {
        const auto& p = noMundo[v];
        return {p[0], p[1], p[2], pesoNoMundo(v)};
    }
    float pesoNoMundo(std::size_t v) const {
        if (pesosNoMundo.empty()) {
            return 1.0f;
        }
        const auto achado = std::lower_bound(
            pesosNoMundo.begin(), pesosNoMundo.end(), v,
            [](const Peso& peso, std::size_t vertice) { return peso.first < vertice; });
        return achado != pesosNoMundo.end() && achado->first == v ? achado->second : 1.0f;
    }
    void poeNoMundo(std::size_t v, const Coordenadas& c) {
        noMundo[v] = {c[0], c[1], c[2]};
        const auto achado = std::lower_bound(
            pesosNoMundo.begin(), pesosNoMundo.end(), v,
            [](const Peso& peso, std::size_t vertice) { return peso.first < vertice; });
        const bool tem = achado != pesosNoMundo.end() && achado->first == v;
        if (c[3] != 1.0f) {
            if (tem) {
                achado->second = c[3];
            } else {
                pesosNoMundo.insert(achado, {static_cast<std::uint32_t>(v), c[3]});
            }
        } else if (tem) {
            pesosNoMundo.erase(achado);
        }
    }
    void acrescentaNoMundo(const Coordenadas& c) {
        noMundo.push_back({c[0], c[1], c[2]});
        if (c[3] != 1.0f) {
            pesosNoMundo.emplace_back(static_cast<std::uint32_t>(noMundo.size() - 1), c[3]);
        }
    }

    // Bytes held by the arrays (their capacity), for the memory figures.
    std::size_t bytes() const {
        return noMundo.capacity() * sizeof(Vetor) + pesosNoMundo.capacity() * sizeof(Peso) +
               normalizados.capacity() * sizeof(Coordenadas) +
               triplas.capacity() * sizeof(Indices) + vetores.capacity() * sizeof(Vetor) +
               normaisDosVertices.capacity() * sizeof(Vetor);
    }
};
