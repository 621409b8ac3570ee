// The error bounds of the fast shadow test against the float test itself: wherever the float
// test accepts a hit, the exact point of the ray at the parameter it computed (evaluated in
// double) lies within the facet's box widened by the facet's margin, on facets of every shape
// the bound admits; the facets it cannot bound get none; the directed roundings and the
// threshold of b are the floats they claim to be.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "tracer/CalculoVetorial.h"
#include "tracer/LimitesDeErro.h"

namespace {

using Vertices = std::array<float, 9>;

PontoSimples vertice(const Vertices& v, int k) {
    return {v[3 * k], v[3 * k + 1], v[3 * k + 2]};
}

// The test's own r for a ray it accepted: the same float steps.
float parametro(const Vertices& f, const PontoSimples& d, const PontoSimples& p) {
    const PontoSimples v0 = vertice(f, 0);
    const PontoSimples n = calculoVetorial::produtoVetorial(vertice(f, 1) - v0, vertice(f, 2) - v0);
    const float a = -calculoVetorial::produtoEscalar(n, p - v0);
    const float b = calculoVetorial::produtoEscalar(n, d);
    return a / b;
}

// How far (the largest over the axes) the exact point p + r d lies outside the facet's box.
double foraDaCaixa(const Vertices& f, const PontoSimples& d, const PontoSimples& p, float r) {
    const double ps[3] = {p.getX(), p.getY(), p.getZ()};
    const double ds[3] = {d.getX(), d.getY(), d.getZ()};
    double fora = 0.0;
    for (int eixo = 0; eixo < 3; ++eixo) {
        const double x = ps[eixo] + ds[eixo] * static_cast<double>(r);
        const double menor = std::min({f[eixo], f[3 + eixo], f[6 + eixo]});
        const double maior = std::max({f[eixo], f[3 + eixo], f[6 + eixo]});
        fora = std::max({fora, menor - x, x - maior});
    }
    return fora;
}

struct Forma {
    const char* nome;
    float escala;       // length of the edges
    float alongamento;  // how much shorter the second edge is (1: alike)
    float angulo;       // radians between the edges at v0
    float posicao;      // how far from the origin the facet sits
    bool inteiros;      // x and y on whole pixels, as the tracer's facets
};

Vertices faceAleatoria(std::mt19937& g, const Forma& forma) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const float cx = forma.posicao * u(g), cy = forma.posicao * u(g), cz = forma.posicao * u(g);
    const float giro = 3.14159f * u(g);
    const float inclinacao = 0.8f * u(g);
    const auto ponto = [&](float comprimento, float a) {
        return std::array<float, 3>{comprimento * std::cos(giro + a),
                                    comprimento * std::sin(giro + a),
                                    comprimento * inclinacao * std::sin(a + 1.0f)};
    };
    const auto e1 = ponto(forma.escala, 0.0f);
    const auto e2 = ponto(forma.escala / forma.alongamento, forma.angulo);
    Vertices f{cx, cy, cz, cx + e1[0], cy + e1[1], cz + e1[2], cx + e2[0], cy + e2[1], cz + e2[2]};
    if (forma.inteiros) {
        for (int k = 0; k < 3; ++k) {
            f[3 * k] = std::round(f[3 * k]);
            f[3 * k + 1] = std::round(f[3 * k + 1]);
        }
    }
    return f;
}

TEST(LimitesDeErro, MargemCobreOErroDoTesteEmFloat) {
    const Forma formas[] = {
        {"regular, como no tracado", 40.0f, 1.0f, 1.2f, 400.0f, true},
        {"pequena", 0.01f, 1.0f, 1.0f, 10.0f, false},
        {"grande e longe", 3000.0f, 1.0f, 1.5f, 20000.0f, false},
        {"alongada", 200.0f, 30.0f, 1.4f, 400.0f, false},
        {"angulo fechado", 100.0f, 1.0f, 0.02f, 400.0f, false},
        {"angulo aberto", 100.0f, 1.0f, 3.1f, 400.0f, false},
    };
    const double normasLimite[] = {0.0, 620.0, 5e4};
    for (const Forma& forma : formas) {
        for (const double normaLimite : normasLimite) {
            SCOPED_TRACE(std::string(forma.nome) + " / " + std::to_string(normaLimite));
            std::mt19937 g(7);
            std::uniform_real_distribution<float> u(-1.0f, 1.0f);
            int aceitos = 0;
            for (int i = 0; i < 300; ++i) {
                const Vertices f = faceAleatoria(g, forma);
                const auto margem = limitesDeErro::margemDaFace(f, normaLimite);
                ASSERT_TRUE(margem.has_value());
                for (int k = 0; k < 40; ++k) {
                    // A start within the limit, aimed at a point around the facet (its
                    // barycentric coordinates a little beyond [0, 1], a little off the plane),
                    // with lights before, at and beyond it.
                    const auto raio = static_cast<float>(normaLimite / std::sqrt(3.0));
                    const PontoSimples p(raio * u(g), raio * u(g), raio * u(g));
                    float a = 0.52f + 0.5f * u(g), b = 0.52f + 0.5f * u(g);
                    if (a + b > 1.02f) {
                        a = 1.02f - a;
                        b = 1.02f - b;
                    }
                    const PontoSimples v0 = vertice(f, 0);
                    const PontoSimples alvo = v0 + (vertice(f, 1) - v0) * a +
                                              (vertice(f, 2) - v0) * b +
                                              PontoSimples(u(g), u(g), u(g)) * 1e-3f;
                    const float alem = (k % 3 == 0) ? 0.5f : (k % 3 == 1) ? 1.0f : 4.0f;
                    const PontoSimples d = (alvo - p) * alem;
                    if (calculoVetorial::interceptaTriangulo(d, v0, vertice(f, 1), vertice(f, 2),
                                                             p) != calculoVetorial::intercepta) {
                        continue;
                    }
                    ++aceitos;
                    const double fora = foraDaCaixa(f, d, p, parametro(f, d, p));
                    ASSERT_LE(fora, *margem) << "face " << i << ", raio " << k;
                }
            }
            // Enough of the rays hit for the bound to have been put to the test.
            EXPECT_GT(aceitos, 1000);
        }
    }
}

// Facets whose three vertices share one coordinate, thin ones among them (as a tessellated pole
// gives once x and y are whole pixels): the float test strays much further from such a facet
// than from a regular one, and the margin must still cover every hit it accepts.
struct FormaNoPlano {
    const char* nome;
    int eixo;           // the shared coordinate
    float comprimento;  // of the first edge
    float alongamento;  // the second edge is this much shorter
    float angulo;       // radians between the edges at v0
    bool inteiros;      // the first two coordinates on whole pixels, as the tracer's facets
};

Vertices faceNoPlano(std::mt19937& g, const FormaNoPlano& forma) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const int i = forma.eixo == 0 ? 1 : 0;
    const int j = forma.eixo == 2 ? 1 : 2;
    const float giro = 3.14159f * u(g);
    const float segundo = forma.comprimento / forma.alongamento;
    Vertices f{};
    const float plano = std::round(400.0f * u(g));
    for (int k = 0; k < 3; ++k) {
        f[3 * k + forma.eixo] = plano;
    }
    f[i] = 220.0f + 200.0f * u(g);
    f[j] = 900.0f + 600.0f * u(g);
    f[3 + i] = f[i] + forma.comprimento * std::cos(giro);
    f[3 + j] = f[j] + forma.comprimento * std::sin(giro);
    f[6 + i] = f[i] + segundo * std::cos(giro + forma.angulo);
    f[6 + j] = f[j] + segundo * std::sin(giro + forma.angulo);
    if (forma.inteiros) {
        for (int k = 0; k < 3; ++k) {
            for (const int eixo : {0, 1}) {
                if (eixo != forma.eixo) {
                    f[3 * k + eixo] = std::round(f[3 * k + eixo]);
                }
            }
        }
    }
    return f;
}

TEST(LimitesDeErro, MargemDeFacesNumPlanoDosEixosCobreOTesteEmFloat) {
    const FormaNoPlano formas[] = {
        {"regular em y", 1, 20.0f, 1.0f, 1.1f, false},
        {"fatia fina em y, pixels inteiros", 1, 4.0f, 1.02f, 0.004f, true},
        {"fatia fina em x", 0, 5.0f, 1.0f, 0.003f, false},
        {"fatia fina em z", 2, 3.0f, 1.05f, 0.004f, false},
        {"fatia longa em y", 1, 300.0f, 1.0f, 0.002f, false},
        {"fatia com angulo aberto em z", 2, 6.0f, 2.0f, 3.137f, false},
    };
    const double normaLimite = 1640.0;
    for (const FormaNoPlano& forma : formas) {
        SCOPED_TRACE(forma.nome);
        std::mt19937 g(11);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        int aceitos = 0;
        double maisLonge = 0.0;
        int comMargem = 0;
        for (int i = 0; i < 400; ++i) {
            const Vertices f = faceNoPlano(g, forma);
            const auto margem = limitesDeErro::margemDaFace(f, normaLimite);
            if (!margem) {
                continue;
            }
            ++comMargem;
            const PontoSimples v0 = vertice(f, 0);
            const PontoSimples v1 = vertice(f, 1);
            const PontoSimples v2 = vertice(f, 2);
            for (int k = 0; k < 60; ++k) {
                // A start within the limit, aimed at a point around the facet (barycentric
                // coordinates up to a quarter beyond [0, 1]), lights before, at and beyond it.
                const auto raio = static_cast<float>(normaLimite / std::sqrt(3.0));
                const PontoSimples p(raio * u(g), raio * u(g), raio * u(g));
                const float a = 0.5f + 0.75f * u(g);
                const float b = 0.5f + 0.75f * u(g);
                const PontoSimples alvo = v0 + (v1 - v0) * a + (v2 - v0) * b;
                const float alem = (k % 3 == 0) ? 0.5f : (k % 3 == 1) ? 1.0f : 4.0f;
                const PontoSimples d = (alvo - p) * alem;
                if (calculoVetorial::interceptaTriangulo(d, v0, v1, v2, p) !=
                    calculoVetorial::intercepta) {
                    continue;
                }
                ++aceitos;
                const double fora = foraDaCaixa(f, d, p, parametro(f, d, p));
                maisLonge = std::max(maisLonge, fora);
                ASSERT_LE(fora, *margem) << "face " << i << ", raio " << k;
            }
        }
        // The bound applies to most of these facets (the general one to none of the thin),
        // enough rays hit, and some hits do lie outside the facet's own box: a margin too small
        // would show.
        EXPECT_GT(comMargem, 300);
        EXPECT_GT(aceitos, 2000);
        EXPECT_GT(maisLonge, 0.0);
    }
}

TEST(LimitesDeErro, FacesSemLimiteNaoTemMargem) {
    const struct {
        const char* nome;
        Vertices vertices;
    } casos[] = {
        {"ponto", {5, 5, 5, 5, 5, 5, 5, 5, 5}},
        {"aresta nula", {0, 0, 0, 0, 0, 0, 10, 3, 1}},
        {"aresta abaixo de um milesimo", {0, 0, 0, 0.0005f, 0, 0, 0, 10, 1}},
        {"vertices colineares", {0, 0, 0, 10, 10, 0, 20, 20, 0}},
        {"agulha", {0, 0, 0, 1000, 0, 0, 1000, 0.0001f, 0}},
        {"agulha fora dos planos dos eixos", {0, 0, 0, 1000, 1, 1, 1000, 1, 1.0001f}},
        {"infinita", {0, 0, 0, std::numeric_limits<float>::infinity(), 0, 0, 0, 1, 0}},
    };
    for (const auto& caso : casos) {
        EXPECT_FALSE(limitesDeErro::margemDaFace(caso.vertices, 620.0).has_value()) << caso.nome;
    }
}

// The margins four at a time are margemDaFace's, bit for bit, whatever the mix in a group:
// facets of the general bound, of a plane of the axes, and of none.
TEST(LimitesDeErro, MargensDeQuatroSaoAsDeCadaFace) {
    std::mt19937 g(5);
    std::vector<Vertices> faces;
    for (const Forma& forma : {Forma{"regular", 40.0f, 1.0f, 1.2f, 400.0f, true},
                               Forma{"alongada", 200.0f, 30.0f, 1.4f, 400.0f, false},
                               Forma{"angulo fechado", 100.0f, 1.0f, 0.02f, 400.0f, false},
                               Forma{"pequena", 0.01f, 1.0f, 1.0f, 10.0f, false}}) {
        for (int i = 0; i < 40; ++i) {
            faces.push_back(faceAleatoria(g, forma));
        }
    }
    for (int i = 0; i < 40; ++i) {
        faces.push_back(faceNoPlano(g, {"fatia fina", 1, 4.0f, 1.02f, 0.004f, true}));
    }
    faces.push_back({0, 0, 0, 0, 0, 0, 10, 3, 1});
    faces.push_back({0, 0, 0, 1000, 0, 0, 1000, 0.0001f, 0});
    faces.push_back({0, 0, 0, 10, 10, 0, 20, 20, 0});
    std::shuffle(faces.begin(), faces.end(), g);
    int comMargem = 0;
    for (const double normaLimite : {0.0, 620.0, 5e4}) {
        for (std::size_t i = 0; i + 4 <= faces.size(); i += 4) {
            std::array<std::optional<double>, 4> quatro;
            limitesDeErro::margensDeQuatro({&faces[i], &faces[i + 1], &faces[i + 2], &faces[i + 3]},
                                           normaLimite, quatro);
            for (std::size_t k = 0; k < 4; ++k) {
                const auto uma = limitesDeErro::margemDaFace(faces[i + k], normaLimite);
                ASSERT_EQ(quatro[k].has_value(), uma.has_value()) << i + k;
                if (uma) {
                    ++comMargem;
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(*quatro[k]),
                              std::bit_cast<std::uint64_t>(*uma))
                        << i + k;
                }
            }
        }
    }
    EXPECT_GT(comMargem, 400);
}

// The boxes four at a time are the face-by-face ones: paraBaixo(min - margem) and
// paraCima(max + margem) per axis, and the largest |coordinate| of the vertices and the box,
// for vertices on both sides of 0, on 0, tiny and huge, and margins from 0 to beyond float.
TEST(LimitesDeErro, CaixasDeQuatroSaoAsDeCadaFace) {
    std::mt19937 g(3);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const float escalas[] = {0.0f, 1e-30f, 1.0f, 439.0f, 3e38f};
    const double margens[] = {0.0, 1e-7, 0.37, 1e3, 1e39};
    std::vector<Vertices> faces;
    for (int i = 0; i < 400; ++i) {
        Vertices f{};
        const float escala = escalas[i % 5];
        for (float& c : f) {
            c = (i % 7 == 0) ? std::round(u(g) * 3.0f) * escala : u(g) * escala;
        }
        faces.push_back(f);
    }
    for (std::size_t i = 0; i + 4 <= faces.size(); i += 4) {
        const std::array<double, 4> m{margens[i % 5], margens[(i + 1) % 5], margens[(i / 4) % 5],
                                      margens[(i + 3) % 5]};
        limitesDeErro::CaixasDeQuatro quatro{};
        limitesDeErro::caixasDeQuatro({&faces[i], &faces[i + 1], &faces[i + 2], &faces[i + 3]}, m,
                                      quatro);
        for (std::size_t k = 0; k < 4; ++k) {
            const Vertices& f = faces[i + k];
            float maiorDosVertices = 0.0f;
            float maiorDaCaixa = 0.0f;
            for (std::size_t e = 0; e < 3; ++e) {
                const float baixo =
                    limitesDeErro::paraBaixo(double{std::min({f[e], f[3 + e], f[6 + e]})} - m[k]);
                const float cima =
                    limitesDeErro::paraCima(double{std::max({f[e], f[3 + e], f[6 + e]})} + m[k]);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(quatro.minimo[e][k]),
                          std::bit_cast<std::uint32_t>(baixo))
                    << i + k << " eixo " << e;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(quatro.maximo[e][k]),
                          std::bit_cast<std::uint32_t>(cima))
                    << i + k << " eixo " << e;
                maiorDosVertices = std::max(
                    {maiorDosVertices, std::fabs(f[e]), std::fabs(f[3 + e]), std::fabs(f[6 + e])});
                maiorDaCaixa = std::max({maiorDaCaixa, std::fabs(baixo), std::fabs(cima)});
            }
            EXPECT_EQ(quatro.maiorDosVertices[k], maiorDosVertices) << i + k;
            EXPECT_EQ(quatro.maiorDaCaixa[k], maiorDaCaixa) << i + k;
        }
    }
}

TEST(LimitesDeErro, ArredondamentosDirigidosELimiarDeB) {
    const double valores[] = {0.0, 1.0, 0.1, -0.1, 1e-40, -1e-40, 439.3, 3.0e38, -2.5e-7};
    for (const double x : valores) {
        const float baixo = limitesDeErro::paraBaixo(x);
        const float cima = limitesDeErro::paraCima(x);
        EXPECT_LE(static_cast<double>(baixo), x) << x;
        EXPECT_GE(static_cast<double>(cima), x) << x;
        // The nearest such floats: the next one over crosses x.
        EXPECT_GT(static_cast<double>(std::nextafter(baixo, std::numeric_limits<float>::max())), x)
            << x;
        EXPECT_LT(static_cast<double>(std::nextafter(cima, -std::numeric_limits<float>::max())), x)
            << x;
    }
    const float limiar = limitesDeErro::limiarDeB;
    EXPECT_LT(static_cast<double>(limiar), 0.0001);
    EXPECT_GE(static_cast<double>(std::nextafter(limiar, 1.0f)), 0.0001);
}

}  // namespace
