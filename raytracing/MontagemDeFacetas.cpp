#include "raytracing/MontagemDeFacetas.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

#include "objects/AlocadorGrande.h"
#include "objects/FormatoMundo.h"
#include "objects/LoteDeBlocos.h"
#include "raytracing/EmDuasPartes.h"
#include "raytracing/NormalDaFaceta.h"

namespace {

// How often the building reports its progress (and the other thread looks whether to stop).
constexpr std::size_t facetasPorMarco = 4096;
// Blocks taken from a reserve at a time.
constexpr std::size_t triangulosPorLote = 256;
constexpr std::size_t pontosPorLote = 4 * triangulosPorLote;
// Identities a facet takes: its vector, three vertices, itself and three edges.
constexpr std::uint32_t identidadesPorFaceta = 8;

normalDaFaceta::Vetor emDouble(const std::array<float, 3>& p) {
    return {p[0], p[1], p[2]};
}

// The facets of [de, ate) that keep their area once placed (their indices); the others counted.
VetorGrande<std::uint32_t> mantidas(std::span<const std::array<float, 3>> vertices,
                                    std::span<const std::array<unsigned, 3>> facetas,
                                    std::size_t de, std::size_t ate, std::size_t& degeneradas) {
    VetorGrande<std::uint32_t> feitas;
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

// What every part of the building reads: the vertices, their normalised coordinates (when the
// facets are built normalised) and the facets.
struct Malha {
    std::span<const std::array<float, 3>> vertices;
    std::span<const std::array<float, 4>> normalizados;
    std::span<const std::array<unsigned, 3>> facetas;
};

// Every vertex's normalised coordinates by the matrix, as aplicaMatriz(m, true) gives a point
// there (they depend on x, y and z only): each vertex once, however many facets hold it.
VetorGrande<std::array<float, 4>> normalizadas(std::span<const std::array<float, 3>> vertices,
                                               const Matriz& m) {
    VetorGrande<std::array<float, 4>> feitas(vertices.size());
    paraCadaEmDuasPartes(
        vertices.size(), vertices.size() >= elementosParaDividir, [&](std::size_t i) {
            feitas[i] = m.transformaLinha(vertices[i][0], vertices[i][1], vertices[i][2]);
        });
    return feitas;
}

// Builds the facets `de` into saida, the k-th with the identities from primeira + 8k; with
// normalised coordinates, the k-th facet's vertex indices go to indices[k].
void constroiParte(const Malha& malha, std::span<const std::uint32_t> de, std::uint32_t primeira,
                   std::span<std::unique_ptr<Triangulo>> saida,
                   std::span<std::array<unsigned, 3>> indices, const std::atomic<bool>& parar,
                   Progresso* progresso) {
    LoteDeBlocos pontos(Ponto::reservaDeBlocos(), pontosPorLote);
    LoteDeBlocos triangulos(Triangulo::reservaDeBlocos(), triangulosPorLote);
    const auto ponto = [&](const char* nome, const std::array<float, 3>& p, std::uint32_t id) {
        return pontos.cria<Ponto>(nome, p[0], p[1], p[2], 1.0f, id);
    };
    const auto vertice = [&](unsigned i, std::uint32_t id) {
        auto p = ponto("ponto triangulo", malha.vertices[i], id);
        if (!malha.normalizados.empty()) {
            const auto& n = malha.normalizados[i];
            p->setXNormalizado(n[0]);
            p->setYNormalizado(n[1]);
            p->setZNormalizado(n[2]);
            p->setWNormalizado(n[3]);
        }
        return p;
    };
    for (std::size_t k = 0; k < de.size(); ++k) {
        if (k % facetasPorMarco == 0) {
            if (parar.load(std::memory_order_relaxed)) {
                return;
            }
            if (progresso != nullptr) {
                progresso->informa(static_cast<double>(k) / static_cast<double>(de.size()));
            }
        }
        const auto& [i1, i2, i3] = malha.facetas[de[k]];
        if (!indices.empty()) {
            indices[k] = {i1, i2, i3};
        }
        const std::uint32_t id = primeira + identidadesPorFaceta * static_cast<std::uint32_t>(k);
        auto vetor =
            ponto("normal",
                  vetorDaFaceta(malha.vertices[i1], malha.vertices[i2], malha.vertices[i3]), id);
        auto p3 = vertice(i3, id + 1);
        auto p2 = vertice(i2, id + 2);
        auto p1 = vertice(i1, id + 3);
        saida[k] = triangulos.cria<Triangulo>("Triangulo", std::move(p1), std::move(p2),
                                              std::move(p3), std::move(vetor), id + 4);
    }
}

}  // namespace

FacetasMontadas montaFacetas(std::span<const std::array<float, 3>> vertices,
                             std::span<const std::array<unsigned, 3>> facetas,
                             const Matriz* normalizacao, Progresso* progresso) {
    FacetasMontadas feitas;
    if (normalizacao != nullptr) {
        feitas.normalizados = normalizadas(vertices, *normalizacao);
    }
    std::array<VetorGrande<std::uint32_t>, 2> partes;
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
    const std::uint32_t primeira = ObjetoGrafico::novosIdentificadores(
        identidadesPorFaceta * static_cast<std::uint32_t>(total));
    feitas.triangulos.resize(total);
    const std::span saida(feitas.triangulos);
    if (normalizacao != nullptr) {
        feitas.facetas.resize(total);
    }
    const std::span indices(feitas.facetas);
    // The halves of the kept facets are those of the facets: nearly even, and each thread
    // builds what it kept.
    emDuasPartes(
        !partes[0].empty() && !partes[1].empty(), [&](int parte, const std::atomic<bool>& parar) {
            const auto i = static_cast<std::size_t>(parte);
            const std::size_t antes = i == 0 ? 0 : partes[0].size();
            constroiParte(Malha{vertices, feitas.normalizados, facetas}, partes[i],
                          primeira + identidadesPorFaceta * static_cast<std::uint32_t>(antes),
                          saida.subspan(antes, partes[i].size()),
                          indices.empty() ? indices : indices.subspan(antes, partes[i].size()),
                          parar, i == 0 ? progresso : nullptr);
        });
    return feitas;
}
