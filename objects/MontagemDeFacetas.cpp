#include "objects/MontagemDeFacetas.h"

#include <atomic>
#include <cstdint>
#include <vector>

#include "base/EmDuasPartes.h"
#include "objects/FormatoMundo.h"
#include "objects/NormalDaFaceta.h"
#include "objects/Objetografico.h"

namespace {

// How often the building reports its progress (and the other thread looks whether to stop).
constexpr std::size_t facetasPorMarco = 4096;
// Identities a facet takes: its vector, three vertices, itself and three edges.
constexpr std::uint32_t identidadesPorFaceta = 8;

normalDaFaceta::Vetor emDouble(const std::array<float, 3>& p) {
    return {p[0], p[1], p[2]};
}

// The facets of [de, ate) that keep their area once placed (their indices); the others counted.
std::vector<std::uint32_t> mantidas(std::span<const std::array<float, 3>> vertices,
                                    std::span<const std::array<unsigned, 3>> facetas,
                                    std::size_t de, std::size_t ate, std::size_t& degeneradas) {
    std::vector<std::uint32_t> feitas;
    feitas.reserve(ate - de);
    for (std::size_t f = de; f < ate; ++f) {
        const auto& [i1, i2, i3] = facetas[f];
        if (normalDaFaceta::temArea(emDouble(vertices[i1]), emDouble(vertices[i2]),
                                    emDouble(vertices[i3]))) {
            feitas.push_back(static_cast<std::uint32_t>(f));
        } else {
            ++degeneradas;
        }
    }
    return feitas;
}

// The vector of a facet that keeps its area: its unit normal, rounded as the world file holds it.
std::array<float, 3> vetorDaFaceta(const std::array<float, 3>& a, const std::array<float, 3>& b,
                                   const std::array<float, 3>& c) {
    const auto n = normalDaFaceta::normalUnitaria(emDouble(a), emDouble(b), emDouble(c))
                       .value_or(normalDaFaceta::Vetor{});
    return {formatoMundo::comoRelido(static_cast<float>(n[0])),
            formatoMundo::comoRelido(static_cast<float>(n[1])),
            formatoMundo::comoRelido(static_cast<float>(n[2]))};
}

// Every vertex's world coordinates and its normalised ones (by the matrix, as aplicaMatriz(m,
// true) gives them: they depend on x, y and z only), each vertex once.
void poeVertices(std::span<const std::array<float, 3>> vertices, const Matriz* m,
                 MalhaDeFacetas& malha) {
    malha.noMundo.resize(vertices.size());
    malha.normalizados.resize(vertices.size());
    paraCadaEmDuasPartes(
        vertices.size(), vertices.size() >= elementosParaDividir, [&](std::size_t i) {
            const auto& [x, y, z] = vertices[i];
            malha.noMundo[i] = {x, y, z};
            malha.normalizados[i] = m != nullptr ? m->transformaLinha(x, y, z)
                                                 : MalhaDeFacetas::Coordenadas{x, y, z, 1.0f};
        });
}

// The kept facets `de` into the arrays from `lugar` on: their vertex triples and vectors.
void constroiParte(std::span<const std::array<float, 3>> vertices,
                   std::span<const std::array<unsigned, 3>> facetas,
                   std::span<const std::uint32_t> de, std::size_t lugar, MalhaDeFacetas& malha,
                   const std::atomic<bool>& parar, Progresso* progresso) {
    for (std::size_t k = 0; k < de.size(); ++k) {
        if (k % facetasPorMarco == 0) {
            if (parar.load(std::memory_order_relaxed)) {
                return;
            }
            if (progresso != nullptr) {
                progresso->informa(static_cast<double>(k) / static_cast<double>(de.size()));
            }
        }
        const auto& [i1, i2, i3] = facetas[de[k]];
        malha.triplas[lugar + k] = {i1, i2, i3};
        malha.vetores[lugar + k] = vetorDaFaceta(vertices[i1], vertices[i2], vertices[i3]);
    }
}

}  // namespace

FacetasMontadas montaFacetas(std::span<const std::array<float, 3>> vertices,
                             std::span<const std::array<unsigned, 3>> facetas,
                             const Matriz* normalizacao, Progresso* progresso,
                             std::span<const std::array<float, 3>> normais) {
    FacetasMontadas feitas;
    std::array<std::vector<std::uint32_t>, 2> partes;
    std::array<std::size_t, 2> degeneradas{};
    const bool dividir = facetas.size() >= elementosParaDividir;
    const std::size_t meio = dividir ? facetas.size() / 2 : facetas.size();
    emDuasPartes(dividir, [&](int parte, const std::atomic<bool>&) {
        const auto i = static_cast<std::size_t>(parte);
        partes[i] = parte == 0 ? mantidas(vertices, facetas, 0, meio, degeneradas[i])
                               : mantidas(vertices, facetas, meio, facetas.size(), degeneradas[i]);
    });
    feitas.degeneradas = degeneradas[0] + degeneradas[1];
    const std::size_t total = partes[0].size() + partes[1].size();
    if (total == 0) {
        return feitas;
    }
    MalhaDeFacetas& malha = feitas.malha;
    poeVertices(vertices, normalizacao, malha);
    if (normais.size() == vertices.size()) {
        malha.normaisDosVertices.assign(normais.begin(), normais.end());
    }
    malha.identidades = IdentidadesDasFacetas::emSequencia(
        ObjetoGrafico::novosIdentificadores(identidadesPorFaceta *
                                            static_cast<std::uint32_t>(total)),
        total);
    malha.compartilhada = true;
    malha.triplas.resize(total);
    malha.vetores.resize(total);
    // The halves of the kept facets are those of the facets: nearly even, and each thread
    // builds what it kept.
    emDuasPartes(!partes[0].empty() && !partes[1].empty(),
                 [&](int parte, const std::atomic<bool>& parar) {
                     const auto i = static_cast<std::size_t>(parte);
                     constroiParte(vertices, facetas, partes[i], i == 0 ? 0 : partes[0].size(),
                                   malha, parar, i == 0 ? progresso : nullptr);
                 });
    return feitas;
}
