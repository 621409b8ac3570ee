/*
 * Builds the arrays of an imported mesh in steps that each rely on the one before: facets without
 * area are sifted out, the remaining triples are compacted, the vertices are moved in, and then
 * the facets' vectors, the normalised coordinates and the identities are filled. The three walks
 * split the progress at 0.2 and 0.8. The overload that takes spans copies its input and follows
 * the same path.
 */
#include "objects/MontagemDeFacetas.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/EmFatias.h"
#include "objects/FacetasMantidas.h"
#include "objects/NormalDaFaceta.h"
#include "objects/Objetografico.h"
#include "objects/RelidosRecentes.h"

namespace {

// Identities a facet takes: its vector, three vertices, itself and three edges.
constexpr std::uint32_t identidadesPorFaceta = 8;

// Float coordinates around 1e20 would overflow when multiplied as floats; as doubles, their cross
// product and its squared length stay finite.
normalDaFaceta::Vetor emDouble(const std::array<float, 3>& p) {
    return {p[0], p[1], p[2]};
}

// The vector of a facet that keeps its area: its unit normal, rounded as the world file holds it.
std::array<float, 3> vetorDaFaceta(const std::array<float, 3>& a, const std::array<float, 3>& b,
                                   const std::array<float, 3>& c, RelidosRecentes& relido) {
    // The zero vector stands in for a missing normal; montaFacetas has already dropped such facets
    // by the same cross product.
    const auto n = normalDaFaceta::normalUnitaria(emDouble(a), emDouble(b), emDouble(c))
                       .value_or(normalDaFaceta::Vetor{});
    return {relido(static_cast<float>(n[0])), relido(static_cast<float>(n[1])),
            relido(static_cast<float>(n[2]))};
}

}  // namespace

FacetasMontadas montaFacetas(MalhaParaMontar m, const Matriz* normalizacao, Progresso* progresso) {
    FacetasMontadas feitas;
    // The facets that keep their area once placed.
    const FacetasMantidas mantidas(m.facetas.size(), progresso, 0.0, 0.2, [&](std::size_t f) {
        // The indices are not checked here: each must be below m.vertices.size().
        const auto& [i1, i2, i3] = m.facetas[f];
        return normalDaFaceta::temArea(emDouble(m.vertices[i1]), emDouble(m.vertices[i2]),
                                       emDouble(m.vertices[i3]));
    });
    feitas.degeneradas = mantidas.descartadas();
    const std::size_t total = mantidas.mantidas();
    // With no facet left, the mesh goes back empty and unshared, but degeneradas still tells how
    // many were dropped.
    if (total == 0) {
        return feitas;
    }
    MalhaDeFacetas& malha = feitas.malha;
    malha.compartilhada = true;
    malha.triplas = mantidas.compacta(std::move(m.facetas));
    // All vertices stay, even those of dropped facets, so the indices in triplas remain valid.
    malha.noMundo = std::move(m.vertices);
    malha.vetores.resize(total);
    emFatias(total, progresso, 0.2, 0.8, [&](std::size_t de, std::size_t ate) {
        // One per slice, so threads share none; each slice writes its own stretch of vetores,
        // sized beforehand.
        RelidosRecentes relido;
        for (std::size_t k = de; k < ate; ++k) {
            const auto& [i1, i2, i3] = malha.triplas[k];
            malha.vetores[k] =
                vetorDaFaceta(malha.noMundo[i1], malha.noMundo[i2], malha.noMundo[i3], relido);
        }
    });
    // The normalised coordinates, as aplicaMatriz(m, true) gives them: they depend on x, y and z
    // only.
    malha.normalizados.resize(malha.noMundo.size());
    emFatias(malha.noMundo.size(), progresso, 0.8, 1.0, [&](std::size_t de, std::size_t ate) {
        for (std::size_t i = de; i < ate; ++i) {
            const auto& [x, y, z] = malha.noMundo[i];
            malha.normalizados[i] = normalizacao != nullptr
                                        ? normalizacao->transformaLinha(x, y, z)
                                        : MalhaDeFacetas::Coordenadas{x, y, z, 1.0f};
        }
    });
    // Normals are kept when there is one per vertex: 3 normals for 4 vertices leave
    // normaisDosVertices empty.
    if (m.normais.size() == malha.noMundo.size()) {
        malha.normaisDosVertices = std::move(m.normais);
    }
    // Reserved after the sifting, so dropped facets take no identities: 10 facets kept out of 12
    // reserve 80.
    malha.identidades = IdentidadesDasFacetas::emSequencia(
        ObjetoGrafico::novosIdentificadores(identidadesPorFaceta *
                                            static_cast<std::uint32_t>(total)),
        total);
    return feitas;
}

FacetasMontadas montaFacetas(std::span<const std::array<float, 3>> vertices,
                             std::span<const std::array<unsigned, 3>> facetas,
                             const Matriz* normalizacao, Progresso* progresso,
                             std::span<const std::array<float, 3>> normais) {
    return montaFacetas(MalhaParaMontar{{vertices.begin(), vertices.end()},
                                        {facetas.begin(), facetas.end()},
                                        {normais.begin(), normais.end()}},
                        normalizacao, progresso);
}
