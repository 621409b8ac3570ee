/*
 * Gives each facet in view a normal per corner and blends the three at a pixel. The constructor
 * sorts the views by object and hands each object's run to montaObjeto, which takes the mesh's
 * stored vertex normals or else welds the corners in view and searches the whole mesh for facets
 * touching them. Both ways end in poeCantos, which fills the map cantos by facet number. A facet
 * missing from that map is shaded with its own vector, so leaving it out is a result in itself.
 * noPixel only reads the map the constructor has filled.
 */
#include "tracer/NormaisDosVertices.h"

#include <algorithm>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/Paralelo.h"
#include "objects/Objetotriangularizado.h"

namespace {

// A world position as its three floats' bits (-0 taken as 0), for welding.
struct Posicao {
    std::array<std::uint32_t, 3> bits;
    bool operator==(const Posicao&) const = default;
};

struct HashDaPosicao {
    std::size_t operator()(const Posicao& p) const {
        std::uint64_t h = 0xcbf29ce484222325ULL;
        for (const std::uint32_t b : p.bits) {
            h = (h ^ b) * 0x100000001b3ULL;
        }
        // The product carries bits only upwards, so the low bits of h know nothing of the high
        // bits of the input. 1.0f (0x3f800000) and 2.0f (0x40000000) differ only above bit 22; the
        // shift brings such differences down.
        return static_cast<std::size_t>(h ^ (h >> 29));
    }
};

Posicao posicao(const MalhaDeFacetas::Vetor& p) {
    const auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v == 0.0f ? 0.0f : v); };
    return {{bits(p[0]), bits(p[1]), bits(p[2])}};
}

PontoSimples comoPonto(const MalhaDeFacetas::Vetor& v) {
    return {v[0], v[1], v[2]};
}

// The unit vector of v, or none when it has no direction.
std::optional<PontoSimples> unitario(const PontoSimples& v) {
    const float m = v.getModulo();
    // Written so that a NaN length fails too.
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

NormaisDosVertices::NormaisDosVertices(std::vector<Vista> vistas, const Projecao& projecao,
                                       int numeroDeThreads)
    : numeroDeThreads(std::max(numeroDeThreads, 1)) {
    // Grouped by object, each facet once.
    std::sort(vistas.begin(), vistas.end(), [](const Vista& a, const Vista& b) {
        return std::pair(a.objeto, a.faceta) < std::pair(b.objeto, b.faceta);
    });
    vistas.erase(std::unique(vistas.begin(), vistas.end()), vistas.end());
    cantos.reserve(vistas.size());
    // Needs the sort above: views of objects A, A, B give runs of two and one. The first view of a
    // run matches its own object, so fim is past inicio and the loop advances.
    for (auto inicio = vistas.begin(); inicio != vistas.end();) {
        const ObjetoTriangularizado* objeto = inicio->objeto;
        const auto fim = std::find_if(inicio, vistas.end(),
                                      [objeto](const Vista& v) { return v.objeto != objeto; });
        montaObjeto(*objeto, {inicio, fim}, projecao);
        inicio = fim;
    }
}

namespace {

// The box around some positions.
struct Caixa3 {
    std::array<float, 3> menor{}, maior{};
    bool vazia = true;

    void inclui(const MalhaDeFacetas::Vetor& c) {
        for (std::size_t i = 0; i < 3; ++i) {
            // The first position replaces the initial zeros; otherwise the box would stretch to
            // the origin.
            menor[i] = vazia ? c[i] : std::min(menor[i], c[i]);
            maior[i] = vazia ? c[i] : std::max(maior[i], c[i]);
        }
        vazia = false;
    }
    bool contem(const MalhaDeFacetas::Vetor& p) const {
        // Inclusive on both sides, since the outermost welded vertices lie exactly on the box's
        // planes.
        return p[0] >= menor[0] && p[0] <= maior[0] && p[1] >= menor[1] && p[1] <= maior[1] &&
               p[2] >= menor[2] && p[2] <= maior[2];
    }
};

// A facet's unit vector at one of the welded vertices.
struct NoVertice {
    // The number given by solda, not the mesh's vertex index.
    std::uint32_t vertice;
    PontoSimples direcao;
};

using Vista = NormaisDosVertices::Vista;

// The welded vertices of the facets in view: their numbers by position, the three of each view,
// and the box around them.
struct Soldagem {
    std::unordered_map<Posicao, std::uint32_t, HashDaPosicao> vertices;
    std::vector<std::array<std::uint32_t, 3>> dasVistas;
    Caixa3 caixa;
};

Soldagem solda(const MalhaDeFacetas& malha, std::span<const Vista> vistas) {
    Soldagem s;
    s.vertices.reserve(vistas.size() * 3);
    s.dasVistas.resize(vistas.size());
    for (std::size_t k = 0; k < vistas.size(); ++k) {
        for (std::size_t c = 0; c < 3; ++c) {
            const auto& p = malha.noMundo[malha.faceta(vistas[k].faceta)[c]];
            s.caixa.inclui(p);
            // The size is read before the insertion, so a new position gets the next number and a
            // known one keeps its own. Facets with corners A B C and C B D give {0, 1, 2} and {2,
            // 1, 3}. The numbers have no gaps, so they can index DirecoesPorVertice::inicio.
            s.dasVistas[k][c] =
                s.vertices.try_emplace(posicao(p), static_cast<std::uint32_t>(s.vertices.size()))
                    .first->second;
        }
    }
    return s;
}

// The unit vectors of the facets at each welded vertex: those of vertex v are
// direcoes[inicio[v]] to direcoes[inicio[v + 1]], in facet order.
struct DirecoesPorVertice {
    std::vector<std::uint32_t> inicio;
    std::vector<PontoSimples> direcoes;
};

// The facets of the stretch [de, ate) at the welded vertices, in facet order.
void noTrecho(const MalhaDeFacetas& malha, const Soldagem& s, std::size_t de, std::size_t ate,
              std::vector<NoVertice>& meus) {
    for (std::size_t f = de; f < ate; ++f) {
        std::optional<PontoSimples> direcao;
        bool calculada = false;
        for (const std::uint32_t v : malha.faceta(f)) {
            const auto& p = malha.noMundo[v];
            // A cheap rejection before hashing: most of a large mesh may lie away from the facets
            // in view.
            if (!s.caixa.contem(p)) {
                continue;
            }
            const auto achado = s.vertices.find(posicao(p));
            if (achado == s.vertices.end()) {
                continue;
            }
            // Worked out at the first welded corner and reused for the others. The separate flag
            // is needed because an empty direcao also means a facet without direction, which adds
            // nothing.
            if (!calculada) {
                direcao = unitario(comoPonto(malha.vetores[f]));
                calculada = true;
            }
            if (direcao) {
                meus.push_back({achado->second, *direcao});
            }
        }
    }
}

// Every facet of the object that touches the welded vertices, in stretches of the facets taken
// on every core and joined in order: each vertex sees them in facet order, so the sums do not
// depend on the number of threads.
DirecoesPorVertice direcoesPorVertice(const MalhaDeFacetas& malha, const Soldagem& s,
                                      int numeroDeThreads) {
    const std::size_t facetas = malha.tamanho();
    constexpr std::size_t trechos = 16;
    std::vector<std::vector<NoVertice>> porTrecho(trechos);
    paralelo::porPartes(numeroDeThreads, trechos, [&](std::size_t trecho) {
        // Multiplying before dividing makes the stretches meet without gap or overlap: 100 facets
        // give [0, 6), [6, 12), and at the end [93, 100). Each stretch writes only its own vector,
        // so no lock is needed.
        noTrecho(malha, s, facetas * trecho / trechos, facetas * (trecho + 1) / trechos,
                 porTrecho[trecho]);
    });
    // Vertex by vertex (a stable counting sort).
    DirecoesPorVertice d;
    // Counts go one place up so that the running sum turns them into starts: counts 2, 0, 3 are
    // held as 0, 2, 0, 3 and become 0, 2, 2, 5. Vertex 1 then has an empty range.
    d.inicio.assign(s.vertices.size() + 1, 0);
    for (const auto& meus : porTrecho) {
        for (const NoVertice& n : meus) {
            ++d.inicio[n.vertice + 1];
        }
    }
    for (std::size_t v = 0; v < s.vertices.size(); ++v) {
        d.inicio[v + 1] += d.inicio[v];
    }
    d.direcoes.assign(d.inicio.back(), PontoSimples(0.0f, 0.0f, 0.0f));
    // The next free place of each vertex, in a copy because inicio is returned and must keep the
    // starts.
    std::vector<std::uint32_t> livre(d.inicio.begin(), d.inicio.end() - 1);
    for (const auto& meus : porTrecho) {
        for (const NoVertice& n : meus) {
            d.direcoes[livre[n.vertice]++] = n.direcao;
        }
    }
    return d;
}

// The corner normals of a facet of unit vector `propria` at those welded vertices, or none when
// every facet at its corners has its own direction (it keeps its vector).
std::optional<std::array<PontoSimples, 3>> normaisDosCantos(
    const PontoSimples& propria, const std::array<std::uint32_t, 3>& vertices,
    const DirecoesPorVertice& d) {
    bool mantem = true;
    std::array<PontoSimples, 3> normais{propria, propria, propria};
    for (std::size_t c = 0; c < 3; ++c) {
        const std::uint32_t v = vertices[c];
        PontoSimples soma(0.0f, 0.0f, 0.0f);
        for (std::uint32_t i = d.inicio[v]; i < d.inicio[v + 1]; ++i) {
            const float cosseno = escalar(propria, d.direcoes[i]);
            // Both vectors are unit, so the product is the cosine. Faces of a cube meet at cosine
            // 0 and stay out of each other's sums, which keeps its edges sharp.
            if (cosseno >= NormaisDosVertices::cossenoDaQuina) {
                soma = soma + d.direcoes[i];
                mantem = mantem && cosseno >= mesmaDirecao;
            }
        }
        // Making the sum unit replaces dividing by the count. Every vector added has a cosine of
        // at least 0.5 with propria, so they cannot cancel out.
        normais[c] = unitario(soma).value_or(propria);
    }
    if (mantem) {
        return std::nullopt;
    }
    return normais;
}

}  // namespace

void NormaisDosVertices::montaObjeto(const ObjetoTriangularizado& objeto,
                                     std::span<const Vista> vistas, const Projecao& projecao) {
    const MalhaDeFacetas& malha = objeto.getMalha();
    // The stored normals are read by the same vertex index as noMundo, so a list of another length
    // is not used and the object is welded.
    if (!malha.normaisDosVertices.empty() &&
        malha.normaisDosVertices.size() == malha.noMundo.size()) {
        montaComNormaisGuardadas(malha, vistas, projecao);
        return;
    }
    const Soldagem soldagem = solda(malha, vistas);
    const DirecoesPorVertice direcoes = direcoesPorVertice(malha, soldagem, numeroDeThreads);
    for (std::size_t k = 0; k < vistas.size(); ++k) {
        const Vista& t = vistas[k];
        const auto propria = unitario(comoPonto(malha.vetores[t.faceta]));
        if (!propria) {
            continue;
        }
        if (const auto normais = normaisDosCantos(*propria, soldagem.dasVistas[k], direcoes)) {
            poeCantos(malha, t, *normais, projecao);
        }
    }
}

void NormaisDosVertices::montaComNormaisGuardadas(const MalhaDeFacetas& malha,
                                                  std::span<const Vista> vistas,
                                                  const Projecao& projecao) {
    for (const Vista& t : vistas) {
        const auto propria = unitario(comoPonto(malha.vetores[t.faceta]));
        if (!propria) {
            continue;
        }
        bool mantem = true;
        std::array<PontoSimples, 3> normais{*propria, *propria, *propria};
        for (std::size_t c = 0; c < 3; ++c) {
            const auto& guardada = malha.normaisDosVertices[malha.faceta(t.faceta)[c]];
            // No crease angle here: a stored normal is taken however far it turns from the facet.
            normais[c] = unitario(comoPonto(guardada)).value_or(*propria);
            mantem = mantem && escalar(*propria, normais[c]) >= mesmaDirecao;
        }
        if (!mantem) {
            poeCantos(malha, t, normais, projecao);
        }
    }
}

void NormaisDosVertices::poeCantos(const MalhaDeFacetas& malha, const Vista& t,
                                   const std::array<PontoSimples, 3>& normais,
                                   const Projecao& projecao) {
    Cantos& cf = cantos.try_emplace(t.numero, Cantos{normais, {}}).first->second;
    for (std::size_t c = 0; c < 3; ++c) {
        // Positions come from the normalised coordinates, not the world ones used for welding, and
        // are laid out x0, y0, x1, y1, x2, y2 as noPixel reads them.
        const auto [coluna, linha] = projecao(malha.normalizados[malha.faceta(t.faceta)[c]]);
        cf.posicoes[2 * c] = coluna;
        cf.posicoes[2 * c + 1] = linha;
    }
}

PontoSimples NormaisDosVertices::noPixel(std::uint32_t numero, const MalhaDeFacetas::Vetor& vetor,
                                         float x, float y) const {
    const PontoSimples propria = comoPonto(vetor);
    const auto achado = cantos.find(numero);
    if (achado == cantos.end()) {
        return propria;
    }
    const Cantos& c = achado->second;
    const auto& p = c.posicoes;
    const double px = x;
    const double py = y;
    // Twice the signed areas of the sub-triangles opposite each corner.
    const auto area = [](double ax, double ay, double bx, double by, double cx, double cy) {
        return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
    };
    const double total = area(p[0], p[1], p[2], p[3], p[4], p[5]);
    // Corners that project onto one line or one pixel have no area to divide by.
    if (total == 0.0 || !std::isfinite(total)) {
        return propria;
    }
    // The areas are signed alike, so the winding cancels in the quotient. With corners (0, 0), (4,
    // 0), (0, 4) and pixel (1, 1), total is 16 and the weights are 8/16, 4/16 and the remaining
    // 0.25.
    std::array<double, 3> w{area(px, py, p[2], p[3], p[4], p[5]) / total,
                            area(p[0], p[1], px, py, p[4], p[5]) / total, 0.0};
    w[2] = 1.0 - w[0] - w[1];
    double soma = 0.0;
    for (double& peso : w) {
        // A pixel outside the triangle has a negative weight. For (3, 3) in that triangle, -0.5,
        // 0.75, 0.75 become 0, 0.75, 0.75; dividing by their sum 1.5 gives 0, 0.5, 0.5.
        peso = std::clamp(peso, 0.0, 1.0);
        soma += peso;
    }
    PontoSimples normal(0.0f, 0.0f, 0.0f);
    for (std::size_t k = 0; k < 3; ++k) {
        normal = normal + c.normais[k] * static_cast<float>(w[k] / soma);
    }
    // Corner normals that cancel out, or a NaN, leave no direction to return.
    if (!(normal.getModulo() > 0.0f)) {
        return propria;
    }
    // Not made unit again: a mean of differing unit vectors is shorter than 1.
    return normal;
}
