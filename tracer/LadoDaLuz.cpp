#include "tracer/LadoDaLuz.h"

#include <algorithm>
#include <cmath>

#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"

namespace {

using Vetor = std::array<double, 3>;
using Pontos = std::array<Vetor, 3>;

// The relative distance from a plane within which a point counts as lying in it.
constexpr double tolerancia = 0x1p-18;

Vetor naCena(const Ponto& p) {
    return {p.getXNormalizado(), p.getYNormalizado(), p.getZNormalizado()};
}

Pontos emDouble(const LadoDaLuz::Vertices& v) {
    return {Vetor{v[0], v[1], v[2]}, Vetor{v[3], v[4], v[5]}, Vetor{v[6], v[7], v[8]}};
}

Vetor menos(const Vetor& a, const Vetor& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double escalar(const Vetor& a, const Vetor& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double maiorDe(const Vetor& a) {
    return std::max({std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])});
}

[[gnu::always_inline]] inline double maiorDe(const Pontos& v) {
    return std::max({maiorDe(v[0]), maiorDe(v[1]), maiorDe(v[2])});
}

// The normal (not unit) of the plane through v[0], v[1], v[2].
Vetor normalDe(const Pontos& v) {
    const Vetor u = menos(v[1], v[0]);
    const Vetor w = menos(v[2], v[0]);
    return {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
}

// A facet's plane: a normal (not unit), a point of it and |normal|.
struct Plano {
    Vetor normal;
    Vetor origem;
    double norma;

    Plano(const Vetor& normal, const Vetor& origem, double norma)
        : normal(normal), origem(origem), norma(norma) {}
    // The signed distance of p, times norma.
    double lado(const Vetor& p) const { return escalar(normal, menos(p, origem)); }
    // Whether that is beyond the tolerance for a scene of that scale (false for NaN).
    bool foraDoPlano(double lado, double escala) const {
        return std::fabs(lado) > norma * tolerancia * escala;
    }
};

// Whether the plane p, on whose side ladoDaLuz the light lies, leaves every one of the vertices
// outros on the far side from the light, or in it (paraTras); or on the light's side, or in it,
// each no farther from the plane than the light (!paraTras). escala: the largest |coordinate|
// of the two facets; maiorDaLuz: that of the light. False when the light has no side (written
// so that NaN gives false).
[[gnu::always_inline]] inline bool separa(const Plano& p, double ladoDaLuz, const Pontos& outros,
                                          double escala, double maiorDaLuz, bool paraTras) {
    if (!p.foraDoPlano(ladoDaLuz, std::max(escala, maiorDaLuz))) {
        return false;
    }
    const double limite = p.norma * tolerancia * escala;
    const double sinal = ladoDaLuz > 0.0 ? 1.0 : -1.0;
    return std::all_of(outros.begin(), outros.end(), [&](const Vetor& v) {
        const double s = sinal * p.lado(v);
        return paraTras ? s <= limite : s >= -limite && s <= sinal * ladoDaLuz;
    });
}

// Whether separa(p, ladoDaLuz, outros, escala, ..., false) is surely false, told without
// p.norma: a vertex beyond the light, or behind the plane by more than a bound of the tolerance
// that holds whatever |normal| comes to (|normal| <= |normal|1, and the roundings cannot double
// it). False when that does not settle it, or for NaN.
[[gnu::always_inline]] inline bool algumForaDaFaixa(const Plano& p, double ladoDaLuz,
                                                    const Pontos& outros, double escala) {
    const double sinal = ladoDaLuz > 0.0 ? 1.0 : -1.0;
    const double norma1 = std::fabs(p.normal[0]) + std::fabs(p.normal[1]) + std::fabs(p.normal[2]);
    const double folga = 2.0 * norma1 * tolerancia * escala;
    return std::any_of(outros.begin(), outros.end(), [&](const Vetor& v) {
        const double s = sinal * p.lado(v);
        return s > sinal * ladoDaLuz || -s > folga;
    });
}

}  // namespace

LadoDaLuz::Vertices LadoDaLuz::naCena(const ObjetoTriangularizado& objeto, std::size_t f) {
    const MalhaDeFacetas& malha = objeto.getMalha();
    Vertices v{};
    for (std::size_t k = 0; k < 3; ++k) {
        const auto& p = malha.normalizados[malha.faceta(f)[k]];
        v[3 * k] = p[0];
        v[3 * k + 1] = p[1];
        v[3 * k + 2] = p[2];
    }
    return v;
}

LadoDaLuz::LadoDaLuz(std::uint32_t faceta, const Vertices& sombreada, const Ponto& luz,
                     const std::array<double, 4>& olho)
    : sombreada(faceta),
      verticesDaSombreada(sombreada),
      olho(olho),
      posicaoDaLuz(::naCena(luz)),
      maiorDaLuz(maiorDe(posicaoDaLuz)) {}

void LadoDaLuz::preparaPlano() const {
    preparado = true;
    vertices = emDouble(verticesDaSombreada);
    Plano p(normalDe(vertices), vertices[0], 0.0);
    normal = p.normal;
    ladoDaLuz = p.lado(posicaoDaLuz);
    // The eye's side: n . (e - w v0), the point e (w = 1) or the direction e (w = 0).
    const Vetor e{olho[0], olho[1], olho[2]};
    const double ladoDoOlho = escalar(p.normal, e) - olho[3] * escalar(p.normal, p.origem);
    // The light and the eye on two sides (the face turned away from the light, as on the far
    // half of every lit object): the rule does not apply, whatever |normal| comes to.
    if ((ladoDaLuz > 0.0) != (ladoDoOlho > 0.0)) {
        aplica = false;
        return;
    }
    maiorCoordenada = maiorDe(vertices);
    p.norma = std::sqrt(escalar(p.normal, p.normal));
    norma = p.norma;
    const double escalaDoOlho = olho[3] == 0.0 ? 1.0 : std::max(maiorCoordenada, maiorDe(e));
    aplica = p.foraDoPlano(ladoDaLuz, std::max(maiorCoordenada, maiorDaLuz)) &&
             p.foraDoPlano(ladoDoOlho, escalaDoOlho);
}

bool LadoDaLuz::podeSombrearPelosPlanos(const Vertices& f) const {
    const Pontos outra = emDouble(f);
    const double escala = std::max(maiorCoordenada, maiorDe(outra));
    if (separa(Plano(normal, vertices[0], norma), ladoDaLuz, outra, escala, maiorDaLuz, true)) {
        return false;
    }
    // The other facet's plane, its |normal| (a square root) left for last: most facets that
    // the shadow ray meets are the ones that truly shadow it, and one vertex tells it.
    Plano plano(normalDe(outra), outra[0], 0.0);
    const double ladoDaLuzNoPlano = plano.lado(posicaoDaLuz);
    if (algumForaDaFaixa(plano, ladoDaLuzNoPlano, vertices, escala)) {
        return true;
    }
    plano.norma = std::sqrt(escalar(plano.normal, plano.normal));
    return !separa(plano, ladoDaLuzNoPlano, vertices, escala, maiorDaLuz, false);
}
