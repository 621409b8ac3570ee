/*
 * Builds corner normals for smooth shading and interpolates them at a pixel. The constructor
 * numbers the facets of all objects in one running sequence and montaObjeto fills in one object at
 * a time: it welds corners by position, lists the facets around each welded vertex, and stores
 * corners for the facets whose normals really vary. noPixel then looks a facet up by that same
 * number, so callers must number facets in the order the constructor walked the objects.
 */
#include "raytracing/NormaisDosVertices.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include <unordered_map>

#include "raytracing/Objetotriangularizado.h"

namespace {

// A world position as its three floats' bits (-0 taken as 0), for welding.
struct Posicao {
    std::array<std::uint32_t, 3> bits;
    bool operator==(const Posicao&) const = default;
};

struct HashDaPosicao {
    std::size_t operator()(const Posicao& p) const {
        // Mixes the three words one after the other, so the same values in another order hash
        // differently; the final shift folds high bits into the low ones.
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (const std::uint32_t b : p.bits) {
            h = (h ^ b) * 0x100000001b3ULL;
        }
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

Posicao posicao(const MalhaDeFacetas::Coordenadas& p) {
    // -0 and 0 compare equal but differ in their bits, so both become +0 here; otherwise one
    // corner could weld into two vertices.
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v == 0.0f ? 0.0f : v); };
    return {{bits(p[0]), bits(p[1]), bits(p[2])}};
}

// The unit vector of v, or none when it has no direction.
std::optional<PontoSimples> unitario(const PontoSimples& v) {
    const float m = v.getModulo();
    // Written as a negated test so that a NaN length is refused along with zero.
    if (!(m > 0.0f) || !std::isfinite(m)) {
        return std::nullopt;
    }
    return PontoSimples(v.getX() / m, v.getY() / m, v.getZ() / m);
}

float escalar(const PontoSimples& a, const PontoSimples& b) {
    return a.getX() * b.getX() + a.getY() * b.getY() + a.getZ() * b.getZ();
}

// Facets whose unit vectors are this close count as one direction.
constexpr float mesmaDirecao = 1.0f - 1e-6f;

}  // namespace

NormaisDosVertices::NormaisDosVertices(Objetos objetos, const Projecao& projecao) {
    std::size_t total = 0;
    for (const auto& objeto : objetos) {
        total += objeto.second->getMalha().tamanho();
    }
    // Every facet starts as one that keeps its own vector; montaObjeto overwrites only the entries
    // that need corners. With objects of 10 and 5 facets, the second object's facets are numbers
    // 10 to 14.
    cantosDaFaceta.assign(total, mantem);
    std::uint32_t primeira = 0;
    for (const auto& objeto : objetos) {
        montaObjeto(*objeto.second, primeira, projecao);
        primeira += static_cast<std::uint32_t>(objeto.second->getMalha().tamanho());
    }
}

void NormaisDosVertices::montaObjeto(const ObjetoTriangularizado& objeto, std::uint32_t primeira,
                                     const Projecao& projecao) {
    const MalhaDeFacetas& malha = objeto.getMalha();
    const std::size_t n = malha.tamanho();
    // The welded vertex of each corner, and each facet's unit vector.
    std::unordered_map<Posicao, std::uint32_t, HashDaPosicao> vertices;
    vertices.reserve(n * 3 / 2 + 1);
    std::vector<std::uint32_t> verticeDoCanto(3 * n);
    std::vector<std::optional<PontoSimples>> direcao(n);
    for (std::size_t f = 0; f < n; ++f) {
        for (std::size_t c = 0; c < 3; ++c) {
            const auto [it, novo] =
                vertices.try_emplace(posicao(malha.noMundo[malha.facetas[f][c]]),
                                     static_cast<std::uint32_t>(vertices.size()));
            verticeDoCanto[3 * f + c] = it->second;
        }
        const auto& v = malha.vetores[f];
        direcao[f] = unitario(PontoSimples(v[0], v[1], v[2]));
    }
    // The facets at each vertex, in facet order.
    std::vector<std::uint32_t> inicio(vertices.size() + 1, 0);
    // Counts go one place to the right, so the running sum leaves vertex v's facets at inicio[v]
    // up to inicio[v + 1]. Facets (0,1,2) and (0,2,3) give counts 2, 1, 2, 1 and inicio 0, 2, 3,
    // 5, 6.
    for (const std::uint32_t v : verticeDoCanto) {
        ++inicio[v + 1];
    }
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        inicio[v + 1] += inicio[v];
    }
    std::vector<std::uint32_t> facetas(verticeDoCanto.size());
    // A moving copy of the starts, since inicio itself is still needed to delimit the lists.
    std::vector<std::uint32_t> livre(inicio.begin(), inicio.end() - 1);
    for (std::size_t k = 0; k < verticeDoCanto.size(); ++k) {
        facetas[livre[verticeDoCanto[k]]++] = static_cast<std::uint32_t>(k / 3);
    }
    for (std::size_t f = 0; f < n; ++f) {
        // Without a direction there is no angle to compare, so the facet stays marked as keeping
        // its vector.
        if (!direcao[f]) {
            continue;
        }
        const PontoSimples& propria = *direcao[f];
        bool mantem = true;
        std::array<PontoSimples, 3> normais{propria, propria, propria};
        for (std::size_t c = 0; c < 3; ++c) {
            const std::uint32_t v = verticeDoCanto[3 * f + c];
            PontoSimples soma(0.0f, 0.0f, 0.0f);
            for (std::uint32_t k = inicio[v]; k < inicio[v + 1]; ++k) {
                const auto& outra = direcao[facetas[k]];
                // A neighbour without a direction gets -1, below the crease threshold, so outra is
                // dereferenced only when it holds a vector. Two faces at a right angle give 0 and
                // do not blend either.
                const float cosseno = outra ? escalar(propria, *outra) : -1.0f;
                if (cosseno >= cossenoDaQuina) {
                    soma = soma + *outra;
                    mantem = mantem && cosseno >= mesmaDirecao;
                }
            }
            normais[c] = unitario(soma).value_or(propria);
        }
        if (mantem) {
            continue;
        }
        // The index is taken before the append, when the size is still the position the new entry
        // will have.
        cantosDaFaceta[primeira + f] = static_cast<std::uint32_t>(cantos.size());
        Cantos& cf = cantos.emplace_back(Cantos{normais, {}});
        for (std::size_t c = 0; c < 3; ++c) {
            // The viewport position comes from the normalised coordinates, so these must be filled
            // in before the constructor runs.
            const auto [coluna, linha] = projecao(malha.normalizados[malha.facetas[f][c]]);
            cf.posicoes[2 * c] = coluna;
            cf.posicoes[2 * c + 1] = linha;
        }
    }
}

PontoSimples NormaisDosVertices::noPixel(std::uint32_t numero, const MalhaDeFacetas::Vetor& vetor,
                                         float x, float y) const {
    const PontoSimples propria(vetor[0], vetor[1], vetor[2]);
    if (numero >= cantosDaFaceta.size() || cantosDaFaceta[numero] == mantem) {
        return propria;
    }
    const Cantos& c = cantos[cantosDaFaceta[numero]];
    const auto& p = c.posicoes;
    const double px = x;
    const double py = y;
    // Twice the signed areas of the sub-triangles opposite each corner.
    const auto area = [](double ax, double ay, double bx, double by, double cx, double cy) {
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    };
    // Dividing by the signed total cancels the winding. For corners (0,0), (4,0), (0,4) and pixel
    // (1,1) the total is 16 and the weights are 8/16, 4/16 and the remaining 0.25.
    const double total = area(p[0], p[1], p[2], p[3], p[4], p[5]);
    // A facet seen edge-on has no area in the viewport, and its weights would be divisions by
    // zero.
    if (total == 0.0 || !std::isfinite(total)) {
        return propria;
    }
    std::array<double, 3> w{area(px, py, p[2], p[3], p[4], p[5]) / total,
                            area(p[0], p[1], px, py, p[4], p[5]) / total, 0.0};
    w[2] = 1.0 - w[0] - w[1];
    double soma = 0.0;
    for (double& peso : w) {
        // A pixel just outside the triangle has a negative weight. In the triangle above, (-1,1)
        // gives 1, -0.25 and 0.25, clamped to 1, 0 and 0.25; dividing by their sum 1.25 makes them
        // 0.8, 0 and 0.2.
        peso = std::clamp(peso, 0.0, 1.0);
        soma += peso;
    }
    PontoSimples normal(0.0f, 0.0f, 0.0f);
    for (std::size_t k = 0; k < 3; ++k) {
        normal = normal + c.normais[k] * static_cast<float>(w[k] / soma);
    }
    if (!(normal.getModulo() > 0.0f)) {
        return propria;
    }
    // The blend is not rescaled, so its length can be below 1 where the corner normals diverge.
    return normal;
}
