#include "raytracing/LadoDaLuz.h"

#include <algorithm>
#include <cmath>

#include "raytracing/Triangulo.h"

namespace {

using Vetor = std::array<double, 3>;
using Vertices = std::array<Vetor, 3>;

// The relative distance from a plane within which a point counts as lying in it.
constexpr double tolerancia = 0x1p-18;

Vetor naCena(const Ponto& p) {
    return {p.getXNormalizado(), p.getYNormalizado(), p.getZNormalizado()};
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

double maiorDe(const Vertices& v) {
    return std::max({maiorDe(v[0]), maiorDe(v[1]), maiorDe(v[2])});
}

Vertices verticesNaCena(const Triangulo& t) {
    return {naCena(*t.getPonto1()), naCena(*t.getPonto2()), naCena(*t.getPonto3())};
}

// A facet's plane: a normal (not unit) and a point of it.
struct Plano {
    Vetor normal;
    Vetor origem;
    double norma;

    explicit Plano(const Vertices& v) : origem(v[0]) {
        const Vetor u = menos(v[1], v[0]);
        const Vetor w = menos(v[2], v[0]);
        normal = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        norma = std::sqrt(escalar(normal, normal));
    }
    // The signed distance of p, times norma.
    double lado(const Vetor& p) const { return escalar(normal, menos(p, origem)); }
    // Whether that is beyond the tolerance for a scene of that scale (false for NaN).
    bool foraDoPlano(double lado, double escala) const {
        return std::fabs(lado) > norma * tolerancia * escala;
    }
};

// Whether the plane of the facet plano leaves every one of the vertices outros on the far side
// from the light, or in it (paraTras); or on the light's side, or in it, each no farther from
// the plane than the light (!paraTras). escala: the largest |coordinate| of the two facets.
// False when the light has no side (written so that NaN gives false).
bool separa(const Vertices& plano, const Vertices& outros, const Vetor& luz, double escala,
            bool paraTras) {
    const Plano p(plano);
    const double ladoDaLuz = p.lado(luz);
    if (!p.foraDoPlano(ladoDaLuz, std::max(escala, maiorDe(luz)))) {
        return false;
    }
    const double limite = p.norma * tolerancia * escala;
    const double sinal = ladoDaLuz > 0.0 ? 1.0 : -1.0;
    return std::all_of(outros.begin(), outros.end(), [&](const Vetor& v) {
        const double s = sinal * p.lado(v);
        return paraTras ? s <= limite : s >= -limite && s <= sinal * ladoDaLuz;
    });
}

}  // namespace

void LadoDaLuz::preparaPlano() const {
    preparado = true;
    vertices = verticesNaCena(sombreada);
    posicaoDaLuz = naCena(luz);
    maiorCoordenada = maiorDe(vertices);
    const Plano p(vertices);
    const double ladoDaLuz = p.lado(posicaoDaLuz);
    // The eye's side: n . (e - w v0), the point e (w = 1) or the direction e (w = 0).
    const Vetor e{olho[0], olho[1], olho[2]};
    const double ladoDoOlho = escalar(p.normal, e) - olho[3] * escalar(p.normal, p.origem);
    const double escalaDoOlho = olho[3] == 0.0 ? 1.0 : std::max(maiorCoordenada, maiorDe(e));
    aplica = p.foraDoPlano(ladoDaLuz, std::max(maiorCoordenada, maiorDe(posicaoDaLuz))) &&
             p.foraDoPlano(ladoDoOlho, escalaDoOlho) && (ladoDaLuz > 0.0) == (ladoDoOlho > 0.0);
}

bool LadoDaLuz::podeSombrear(const Triangulo& f) const {
    if (!preparado) {
        preparaPlano();
    }
    if (!aplica) {
        return true;
    }
    const Vertices outra = verticesNaCena(f);
    const double escala = std::max(maiorCoordenada, maiorDe(outra));
    return !separa(vertices, outra, posicaoDaLuz, escala, true) &&
           !separa(outra, vertices, posicaoDaLuz, escala, false);
}
