// Which facets LadoDaLuz lets cast a shadow on a shaded facet, on small configurations in the
// scene's coordinates (with no normalisation run, they are the world ones).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "objects/Triangulo.h"
#include "support/CenaDeTracado.h"
#include "tracer/LadoDaLuz.h"

namespace {

using cenaDeTracado::pontoNoMundo;
using cenaDeTracado::trianguloNoMundo;

constexpr std::array<double, 4> olhoParalelo{0.0, 0.0, -1.0, 0.0};  // looking towards +z
constexpr std::array<double, 4> olhoNaOrigem{0.0, 0.0, 0.0, 1.0};

// A facet's vertices in the scene: its points' normalised coordinates.
LadoDaLuz::Vertices naCena(const Triangulo& t) {
    LadoDaLuz::Vertices v{};
    const Ponto* p[3] = {t.getPonto1(), t.getPonto2(), t.getPonto3()};
    for (std::size_t k = 0; k < 3; ++k) {
        v[3 * k] = p[k]->getXNormalizado();
        v[3 * k + 1] = p[k]->getYNormalizado();
        v[3 * k + 2] = p[k]->getZNormalizado();
    }
    return v;
}

struct Caso {
    const char* nome;
    Tripla sombreada[3];
    Tripla outra[3];
    Tripla luz;
    std::array<double, 4> olho;
    bool podeSombrear;
};

// The shaded facet lies in z = 0 (z = 100 for the eye at the origin); the eye sees its z < 0
// side. Its edge (10, 0)-(0, 10) is shared by the neighbours.
const Caso casos[] = {
    {"vizinho convexo, atras do plano",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, 1}},
     {3, 3, -10},
     olhoParalelo,
     false},
    {"vizinho no mesmo plano",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, 0}},
     {3, 3, -10},
     olhoParalelo,
     false},
    {"faceta entre a face e a luz",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{-5, -5, -5}, {15, -5, -5}, {-5, 15, -5}},
     {3, 3, -10},
     olhoParalelo,
     true},
    {"vizinho concavo iluminado na face voltada para a sombreada",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, -3}},
     {3, 3, -10},
     olhoParalelo,
     false},
    {"vizinho concavo com a luz mais perto do seu plano que a face",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, -3}},
     {6, 3, -1},
     olhoParalelo,
     true},
    {"parede no canto com a luz atras dela",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {5, 5, -10}},
     {20, 20, -5},
     olhoParalelo,
     true},
    {"luz do lado que o olho nao ve",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, 0}},
     {3, 3, 10},
     olhoParalelo,
     true},
    {"luz no plano da face",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, 1}},
     {20, 20, 0},
     olhoParalelo,
     true},
    {"face de perfil para o olho",
     {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}},
     {{10, 0, 0}, {0, 0, 10}, {10, 1, 10}},
     {3, -10, 3},
     olhoParalelo,
     true},
    {"perspectiva: luz do lado do olho",
     {{0, 0, 100}, {10, 0, 100}, {0, 10, 100}},
     {{10, 0, 100}, {0, 10, 100}, {10, 10, 101}},
     {3, 3, 50},
     olhoNaOrigem,
     false},
    {"perspectiva: luz alem da face",
     {{0, 0, 100}, {10, 0, 100}, {0, 10, 100}},
     {{10, 0, 100}, {0, 10, 100}, {10, 10, 101}},
     {3, 3, 150},
     olhoNaOrigem,
     true},
};

TEST(LadoDaLuz, FacetasQuePodemSombrear) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto sombreada =
            trianguloNoMundo(c.sombreada[0], c.sombreada[1], c.sombreada[2], {0, 0, 1});
        const auto outra = trianguloNoMundo(c.outra[0], c.outra[1], c.outra[2], {0, 0, 1});
        const auto luz = pontoNoMundo(c.luz[0], c.luz[1], c.luz[2]);
        const LadoDaLuz lado(0, naCena(*sombreada), *luz, c.olho);
        EXPECT_EQ(lado.podeSombrear(naCena(*outra)), c.podeSombrear);
    }
}

// The pass keeps one rule per light and moves it from facet to facet (by their numbers): that
// may not change an answer.
TEST(LadoDaLuz, RegraLevadaDeFacetaEmFacetaDaAsMesmasRespostas) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto sombreada =
            trianguloNoMundo(c.sombreada[0], c.sombreada[1], c.sombreada[2], {0, 0, 1});
        const auto outra = trianguloNoMundo(c.outra[0], c.outra[1], c.outra[2], {0, 0, 1});
        const auto luz = pontoNoMundo(c.luz[0], c.luz[1], c.luz[2]);
        const LadoDaLuz::Vertices vOutra = naCena(*outra);
        const LadoDaLuz::Vertices vSombreada = naCena(*sombreada);
        // First about the other facet, shaded, with the shaded one as the question.
        LadoDaLuz lado(0, vOutra, *luz, c.olho);
        lado.podeSombrear(vSombreada);
        lado.setSombreada(1, vSombreada);
        EXPECT_EQ(lado.podeSombrear(vOutra), c.podeSombrear);
        EXPECT_EQ(lado.podeSombrear(vOutra), c.podeSombrear);
        // Back and forth, and the same facet given again.
        for (int vez = 0; vez < 2; ++vez) {
            lado.setSombreada(0, vOutra);
            lado.podeSombrear(vSombreada);
            lado.setSombreada(1, vSombreada);
            lado.setSombreada(1, vSombreada);
            EXPECT_EQ(lado.podeSombrear(vOutra), c.podeSombrear);
        }
    }
}

// The rule written plainly, every plane with its |normal| from the start: the yardstick for
// the rule, which settles most questions before it takes a square root.
namespace direta {

using Vetor = std::array<double, 3>;
using Pontos = std::array<Vetor, 3>;
constexpr double tolerancia = 0x1p-18;

Pontos emDouble(const LadoDaLuz::Vertices& v) {
    return {Vetor{v[0], v[1], v[2]}, Vetor{v[3], v[4], v[5]}, Vetor{v[6], v[7], v[8]}};
}

double escalar(const Vetor& a, const Vetor& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vetor menos(const Vetor& a, const Vetor& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double maiorDe(const Vetor& a) {
    return std::max({std::fabs(a[0]), std::fabs(a[1]), std::fabs(a[2])});
}

double maiorDe(const Pontos& v) {
    return std::max({maiorDe(v[0]), maiorDe(v[1]), maiorDe(v[2])});
}

struct Plano {
    Vetor normal;
    Vetor origem;
    double norma;
    explicit Plano(const Pontos& v) : origem(v[0]) {
        const Vetor u = menos(v[1], v[0]);
        const Vetor w = menos(v[2], v[0]);
        normal = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0]};
        norma = std::sqrt(escalar(normal, normal));
    }
    double lado(const Vetor& p) const { return escalar(normal, menos(p, origem)); }
    bool fora(double lado, double escala) const {
        return std::fabs(lado) > norma * tolerancia * escala;
    }
};

bool separa(const Plano& p, double ladoDaLuz, const Pontos& outros, double escala,
            double maiorDaLuz, bool paraTras) {
    if (!p.fora(ladoDaLuz, std::max(escala, maiorDaLuz))) {
        return false;
    }
    const double limite = p.norma * tolerancia * escala;
    const double sinal = ladoDaLuz > 0.0 ? 1.0 : -1.0;
    return std::all_of(outros.begin(), outros.end(), [&](const Vetor& v) {
        const double s = sinal * p.lado(v);
        return paraTras ? s <= limite : s >= -limite && s <= sinal * ladoDaLuz;
    });
}

bool podeSombrear(const LadoDaLuz::Vertices& sombreada, const LadoDaLuz::Vertices& outra,
                  const Vetor& luz, const std::array<double, 4>& olho) {
    const Pontos v = emDouble(sombreada);
    const Pontos o = emDouble(outra);
    const Plano p(v);
    const double ladoDaLuz = p.lado(luz);
    const Vetor e{olho[0], olho[1], olho[2]};
    const double ladoDoOlho = escalar(p.normal, e) - olho[3] * escalar(p.normal, p.origem);
    const double escalaDoOlho = olho[3] == 0.0 ? 1.0 : std::max(maiorDe(v), maiorDe(e));
    const bool aplica = p.fora(ladoDaLuz, std::max(maiorDe(v), maiorDe(luz))) &&
                        p.fora(ladoDoOlho, escalaDoOlho) && (ladoDaLuz > 0.0) == (ladoDoOlho > 0.0);
    if (!aplica) {
        return true;
    }
    const double escala = std::max(maiorDe(v), maiorDe(o));
    if (separa(p, ladoDaLuz, o, escala, maiorDe(luz), true)) {
        return false;
    }
    const Plano q(o);
    return !separa(q, q.lado(luz), v, escala, maiorDe(luz), false);
}

}  // namespace direta

// Random facets, many of them placed about the tolerance from the other's plane (either way)
// and lights close to a plane, where a shortcut that is not quite sure would show.
TEST(LadoDaLuz, RespondeComoARegraEscritaPorExtenso) {
    std::mt19937 g(19);
    std::uniform_real_distribution<double> coordenada(-100.0, 100.0);
    std::uniform_real_distribution<double> folgas(-4.0, 4.0);
    const auto ponto = [&] { return direta::Vetor{coordenada(g), coordenada(g), coordenada(g)}; };
    const auto soma = [](const direta::Vetor& a, const direta::Vetor& b, double k) {
        return direta::Vetor{a[0] + k * b[0], a[1] + k * b[1], a[2] + k * b[2]};
    };
    const auto vertices = [](const direta::Pontos& p) {
        LadoDaLuz::Vertices v{};
        for (std::size_t k = 0; k < 9; ++k) {
            v[k] = static_cast<float>(p[k / 3][k % 3]);
        }
        return v;
    };
    // A point of plane p near its facet, moved off it by about k times the tolerance.
    const auto junto = [&](const direta::Pontos& p, double k) {
        const direta::Plano plano(p);
        const direta::Vetor u = direta::menos(p[1], p[0]);
        const direta::Vetor w = direta::menos(p[2], p[0]);
        const double a = coordenada(g) / 100.0;
        const double b = coordenada(g) / 100.0;
        const direta::Vetor noPlano = soma(soma(p[0], u, a), w, b);
        return soma(noPlano, plano.normal, k * direta::tolerancia * 100.0 / plano.norma);
    };
    int sim = 0;
    int nao = 0;
    for (int caso = 0; caso < 20000; ++caso) {
        direta::Pontos a{ponto(), ponto(), ponto()};
        direta::Pontos b{ponto(), ponto(), ponto()};
        switch (caso % 3) {
            case 0:  // b near a's plane
                b = {junto(a, folgas(g)), junto(a, folgas(g)), junto(a, folgas(g))};
                break;
            case 1:  // a near b's plane
                a = {junto(b, folgas(g)), junto(b, folgas(g)), junto(b, folgas(g))};
                break;
            default:
                break;
        }
        // The light at any distance, or close to a plane.
        direta::Vetor luz = ponto();
        if (caso % 5 == 0) {
            luz = junto(caso % 2 == 0 ? a : b, folgas(g) * 1000.0);
        }
        const auto sombreada = vertices(a);
        const auto outra = vertices(b);
        const std::array<float, 3> l{static_cast<float>(luz[0]), static_cast<float>(luz[1]),
                                     static_cast<float>(luz[2])};
        const direta::Vetor luzEmDouble{l[0], l[1], l[2]};
        const std::array<double, 4> olho =
            caso % 4 == 0 ? std::array<double, 4>{coordenada(g), coordenada(g), coordenada(g), 1.0}
                          : std::array<double, 4>{coordenada(g), coordenada(g), coordenada(g), 0.0};
        const auto p = pontoNoMundo(l[0], l[1], l[2]);
        const bool esperado = direta::podeSombrear(sombreada, outra, luzEmDouble, olho);
        ASSERT_EQ(LadoDaLuz(0, sombreada, *p, olho).podeSombrear(outra), esperado)
            << "caso " << caso;
        (esperado ? sim : nao) += 1;
    }
    // The cases reach both answers.
    EXPECT_GT(sim, 0);
    EXPECT_GT(nao, 0);
}

// One rule moved from shaded facet to shaded facet and asked about the same facets again and
// again, as the pass asks it, answers every question as the rule written plainly: what it keeps
// from a question (the shaded facet's plane, the last answer) never outlives its facet.
TEST(LadoDaLuz, RegraMovidaEPerguntadaDeNovoRespondeComoAEscrita) {
    std::mt19937 g(23);
    std::uniform_real_distribution<double> coordenada(-10.0, 10.0);
    const auto facetaAleatoria = [&] {
        LadoDaLuz::Vertices v{};
        for (float& c : v) {
            c = static_cast<float>(coordenada(g));
        }
        return v;
    };
    int respostasQueMudamComAFaceta = 0;
    for (int caso = 0; caso < 3000; ++caso) {
        const std::array<float, 3> l{static_cast<float>(coordenada(g) * 3.0),
                                     static_cast<float>(coordenada(g) * 3.0),
                                     static_cast<float>(coordenada(g) * 3.0)};
        const auto luz = pontoNoMundo(l[0], l[1], l[2]);
        const direta::Vetor luzEmDouble{l[0], l[1], l[2]};
        const std::array<double, 4> olho{coordenada(g) * 5.0, coordenada(g) * 5.0,
                                         coordenada(g) * 5.0, caso % 2 == 0 ? 1.0 : 0.0};
        const LadoDaLuz::Vertices sombreadas[2] = {facetaAleatoria(), facetaAleatoria()};
        const LadoDaLuz::Vertices outras[2] = {facetaAleatoria(), facetaAleatoria()};
        LadoDaLuz lado(0, sombreadas[0], *luz, olho);
        // Shaded facet, then the facets asked about, in turn.
        const std::pair<int, std::array<int, 4>> passos[] = {
            {0, {0, 0, 1, 0}}, {1, {0, 1, 1, 0}}, {0, {1, 0, 0, 1}}};
        for (const auto& [s, perguntas] : passos) {
            lado.setSombreada(static_cast<std::uint32_t>(s), sombreadas[s]);
            for (const int o : perguntas) {
                const bool esperado =
                    direta::podeSombrear(sombreadas[s], outras[o], luzEmDouble, olho);
                ASSERT_EQ(lado.podeSombrear(outras[o]), esperado) << "caso " << caso;
            }
        }
        respostasQueMudamComAFaceta +=
            direta::podeSombrear(sombreadas[0], outras[0], luzEmDouble, olho) !=
            direta::podeSombrear(sombreadas[1], outras[0], luzEmDouble, olho);
    }
    // The cases include a facet asked about for two shaded facets with two answers.
    EXPECT_GT(respostasQueMudamComAFaceta, 0);
}

}  // namespace
