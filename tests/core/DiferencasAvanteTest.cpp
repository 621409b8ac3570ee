/*
 * Walks cubic curves and surface patches by forward differences and compares the resulting chords
 * with a direct evaluation of the same cubics. Control points are turned into Curva or Superficie
 * objects, percorreCurva or percorreSuperficie hands each cubic to a Gravador as a starting state
 * and a step count, and percorre expands that into chords for the checks. The fixed cases pin step
 * counts, drawing order and empty input, while the random ones bound the accumulated float error.
 * The surface checks find a curve by its position in the recording, so they depend on the order in
 * which patches and curves are handed over.
 */
#include "core/DiferencasAvante.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "support/AvaliacaoDireta.h"

namespace {

using avaliacaoDireta::pontoDaCurva;
using avaliacaoDireta::pontoDoRetalho;
using avaliacaoDireta::Xyz;
using diferencasAvante::Estado;
using diferencasAvante::Vertice;

// The two ends percorre passes for one step; both are kept so that tests can check that
// neighbouring chords join.
struct Corda {
    Vertice inicio;
    Vertice fim;
};

// One drawn cubic: its step count and its chords.
struct Traco {
    // Kept apart from the chords so that the announced count can be checked against the chords
    // actually produced.
    int passos;
    std::vector<Corda> cordas;
};

// Records every cubic handed over, walking it into chords exactly as the drawing does.
struct Gravador {
    std::vector<Traco> tracos;
    // Tests read tracos after the walk, so the recorder has to be used by reference; a copy would
    // leave theirs empty. The inner lambda appends to t, which is therefore moved away only once
    // percorre has returned.
    void operator()(const Estado& e, int passos) {
        Traco t{passos, {}};
        diferencasAvante::percorre(e, passos, [&](Vertice a, Vertice b) {
            t.cordas.push_back({a, b});
        });
        tracos.push_back(std::move(t));
    }
};

// Coordinates are narrowed to float here, so a value such as -3.7 is rounded before the curve sees
// it. Exact comparisons must apply the same cast to the expected value.
std::unique_ptr<Curva> curva(std::uint8_t tipo, const std::vector<Xyz>& pontos) {
    auto c = std::make_unique<Curva>("c", tipo);
    for (const auto& p : pontos) {
        c->adicionaPonto(std::make_unique<Ponto>(
            "", static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 1.0f));
    }
    return c;
}

// The tolerance is absolute and applies to each axis separately, so callers scale it to their
// coordinates.
void esperaPerto(Vertice v, Xyz esperado, double tolerancia) {
    EXPECT_NEAR(v.x, esperado.x, tolerancia);
    EXPECT_NEAR(v.y, esperado.y, tolerancia);
    EXPECT_NEAR(v.z, esperado.z, tolerancia);
}

// Each axis takes four numbers: the value and its first, second and third differences. For x the
// values run 0, 1/64, 8/64, 27/64, 1 while the first difference runs 1/64, 7/64, 19/64, 37/64.
// Each sum must use the differences from before the step; updating the second and then the first
// difference beforehand would make the first value 13/64.
TEST(DiferencasAvante, PercorreSomaAsDiferencasDeAntesDoPasso) {
    // f(t) = t^3 with four steps: [0, 1/64, 6/64, 6/64]; y and z constant.
    const Estado e{0, 1.0f / 64, 6.0f / 64, 6.0f / 64, 2, 0, 0, 0, -1, 0, 0, 0};
    std::vector<Corda> cordas;
    diferencasAvante::percorre(e, 4, [&](Vertice a, Vertice b) { cordas.push_back({a, b}); });
    ASSERT_EQ(cordas.size(), 4u);
    const float esperado[] = {0, 1.0f / 64, 8.0f / 64, 27.0f / 64, 1};
    for (int i = 0; i < 4; ++i) {
        // Exact equality holds because every value is a small multiple of 1/64, which a float
        // represents without rounding.
        EXPECT_EQ(cordas[i].inicio.x, esperado[i]);
        EXPECT_EQ(cordas[i].fim.x, esperado[i + 1]);
        EXPECT_EQ(cordas[i].fim.y, 2.0f);
        EXPECT_EQ(cordas[i].fim.z, -1.0f);
    }
    int nenhuma = 0;
    // A count of zero or less yields no chord, not even a degenerate one at the start.
    diferencasAvante::percorre(e, 0, [&](Vertice, Vertice) { ++nenhuma; });
    diferencasAvante::percorre(e, -3, [&](Vertice, Vertice) { ++nenhuma; });
    EXPECT_EQ(nenhuma, 0);
}

TEST(DiferencasAvante, SegmentoBezierEm10PassosTerminaNoPontoFinal) {
    struct Caso {
        std::vector<Xyz> pontos;
        int passos;
    };
    const Caso casos[] = {
        {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, 10},
        {{{-3.7, 2.2, 1}, {5.1, 9.9, -4}, {20.3, -7.5, 2}, {13.1, 0.3, 8}}, 10},
        {{{0, 0, 0}, {300, 200, 0}, {100, 450, 0}, {480, 90, 7}}, 100},
    };
    for (const auto& caso : casos) {
        const auto c = curva(Curva::bezier, caso.pontos);
        Gravador g;
        diferencasAvante::percorreCurva(*c, 410.0f, 410, g);
        ASSERT_EQ(g.tracos.size(), 1u);
        const auto& t = g.tracos[0];
        EXPECT_EQ(t.passos, caso.passos);
        ASSERT_EQ(t.cordas.size(), static_cast<std::size_t>(caso.passos));
        // The walk starts from the first control point itself, before any addition, so no
        // tolerance is needed.
        EXPECT_EQ(t.cordas.front().inicio.x, static_cast<float>(caso.pontos[0].x));
        EXPECT_EQ(t.cordas.front().inicio.y, static_cast<float>(caso.pontos[0].y));
        // Each chord must start at the very float where the previous one ended; any difference
        // would open a gap in the drawn line.
        for (std::size_t i = 1; i < t.cordas.size(); ++i) {
            EXPECT_EQ(t.cordas[i].inicio.x, t.cordas[i - 1].fim.x);
            EXPECT_EQ(t.cordas[i].inicio.y, t.cordas[i - 1].fim.y);
        }
        // Float rounding: a few dozen units in the last place of the curve's largest coordinate.
        double tamanho = 1;
        for (const auto& p : caso.pontos) {
            tamanho = std::max({tamanho, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
        }
        esperaPerto(t.cordas.back().fim, caso.pontos[3], 2e-6 * tamanho);
    }
}

TEST(DiferencasAvante, CurvaPercorreCadaSegmentoComOMesmoNumeroDePassos) {
    std::vector<Xyz> pontos;
    for (int i = 0; i < 7; ++i) {
        pontos.push_back({i * 40.0, (i % 2) * 60.0, 0});
    }
    struct Caso {
        int tipo;
        std::size_t segmentos;
    };
    // The same seven points give two segments for types 0 and 1 but four for type 2, so the count
    // depends on the type as well as on the points.
    for (const Caso caso : {Caso{0, 2}, Caso{1, 2}, Caso{2, 4}}) {
        const auto c = curva(static_cast<std::uint8_t>(caso.tipo), pontos);
        Gravador g;
        diferencasAvante::percorreCurva(*c, 410.0f, 410, g);
        ASSERT_EQ(g.tracos.size(), caso.segmentos) << caso.tipo;
        for (const auto& t : g.tracos) {
            // The step count is worked out once for the whole curve, so a short segment gets as
            // many chords as a long one.
            EXPECT_EQ(t.passos, c->numeroDePassos(410.0f, 410));
            EXPECT_EQ(t.cordas.size(), static_cast<std::size_t>(t.passos));
        }
    }
    Gravador vazio;
    // A curve without points has no segment, so the callback is never called.
    diferencasAvante::percorreCurva(Curva("v", Curva::spline), 410.0f, 410, vazio);
    EXPECT_TRUE(vazio.tracos.empty());
}

// Every chord end of random curves of every type lies on the cubic evaluated directly at the
// same parameter value.
TEST(DiferencasAvante, CurvasAleatoriasConferemComAvaliacaoDireta) {
    std::mt19937 gerador(20240607);
    std::uniform_real_distribution<double> coordenada(-200.0, 200.0);
    // Four points are the least that form a segment; the larger counts also cover curves of
    // several segments.
    std::uniform_int_distribution<int> quantos(4, 11);
    double pior = 0;
    for (int repeticao = 0; repeticao < 60; ++repeticao) {
        // Cycles through types 0, 1 and 2, giving each 20 of the 60 curves.
        const auto tipo = static_cast<std::uint8_t>(repeticao % 3);
        std::vector<Xyz> pontos(static_cast<std::size_t>(quantos(gerador)));
        for (auto& p : pontos) {
            // Float values, so the direct evaluation sees the very coordinates drawn.
            p = {static_cast<float>(coordenada(gerador)), static_cast<float>(coordenada(gerador)),
                 static_cast<float>(coordenada(gerador))};
        }
        const auto c = curva(tipo, pontos);
        Gravador g;
        diferencasAvante::percorreCurva(*c, 410.0f, 410, g);
        ASSERT_EQ(g.tracos.size(), c->coeficientes().size());
        const int avanco = Curva::avancoPorSegmento(tipo);
        for (std::size_t s = 0; s < g.tracos.size(); ++s) {
            const auto& t = g.tracos[s];
            for (int i = 0; i < t.passos; ++i) {
                // Segment s starts at control point s * avanco. Chord i ends at (i + 1) / passos,
                // so with 10 steps the ends run from 0.1 to exactly 1.
                const Xyz q = pontoDaCurva(tipo, pontos, static_cast<int>(s) * avanco,
                                           static_cast<double>(i + 1) / t.passos);
                const Vertice v = t.cordas[i].fim;
                // Only the worst deviation is kept, so a failure gives one figure for the whole
                // run instead of a message per chord.
                pior = std::max(
                    {pior, std::fabs(v.x - q.x), std::fabs(v.y - q.y), std::fabs(v.z - q.z)});
            }
        }
    }
    // Coordinates up to 200 (Hermite tangents up to 400) and up to 100 steps: float rounding
    // stays within a few hundred units in the last place of those magnitudes.
    EXPECT_LT(pior, 0.004) << "maior desvio " << pior;
}

// The outer index picks the list and the inner one the point along it. Lists may be empty or
// missing altogether, which the test for surfaces without patches relies on.
Superficie::Malha malha(const std::vector<std::vector<Xyz>>& pontos) {
    Superficie::Malha m(pontos.size());
    for (std::size_t a = 0; a < pontos.size(); ++a) {
        for (const auto& p : pontos[a]) {
            m[a].push_back(std::make_unique<Ponto>("", static_cast<float>(p.x),
                                                   static_cast<float>(p.y), static_cast<float>(p.z),
                                                   1.0f));
        }
    }
    return m;
}

TEST(DiferencasAvante, RetalhoUnicoDa52CurvasDe25Cordas) {
    std::vector<std::vector<Xyz>> pontos(4, std::vector<Xyz>(4));
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            pontos[a][b] = {static_cast<double>(b), static_cast<double>(a), (a + b) % 2 * 1.0};
        }
    }
    const Superficie s("s", malha(pontos), Curva::bezier);
    Gravador g;
    diferencasAvante::percorreSuperficie(s, g);
    // Two families of 26 curves each, at j = 0 to 25 with both borders included; 52 curves of 25
    // chords make the 1300 below.
    ASSERT_EQ(g.tracos.size(), 52u);
    std::size_t cordas = 0;
    for (const auto& t : g.tracos) {
        EXPECT_EQ(t.passos, 25);
        EXPECT_EQ(t.cordas.size(), 25u);
        cordas += t.cordas.size();
    }
    EXPECT_EQ(cordas, 1300u);
}

TEST(DiferencasAvante, SuperficieSemRetalhoNaoDesenhaNada) {
    // A patch needs four lists of four points. These shapes have no lists, too few lists despite
    // nine points in each, and enough lists but no points.
    for (const auto& pontos :
         {std::vector<std::vector<Xyz>>{}, std::vector<std::vector<Xyz>>(3, std::vector<Xyz>(9)),
          std::vector<std::vector<Xyz>>(5, std::vector<Xyz>{})}) {
        const Superficie s("s", malha(pontos), Curva::bezier);
        Gravador g;
        diferencasAvante::percorreSuperficie(s, g);
        EXPECT_TRUE(g.tracos.empty());
    }
}

// The first family of each patch runs across the lists (v) at u = j / 25, the second along the
// lists (u) at v = j / 25; every chord end lies on the patch evaluated directly.
TEST(DiferencasAvante, SuperficiesAleatoriasConferemComAvaliacaoDireta) {
    std::mt19937 gerador(777);
    std::uniform_real_distribution<double> coordenada(-100.0, 100.0);
    struct Caso {
        std::uint8_t tipo;
        int listas;
        int pontosPorLista;
    };
    const Caso casos[] = {{Curva::bezier, 4, 4},
                          {Curva::bezier, 7, 4},
                          {Curva::bezier, 7, 7},
                          {Curva::spline, 5, 4},
                          {Curva::spline, 5, 6}};
    double pior = 0;
    for (const auto& caso : casos) {
        std::vector<std::vector<Xyz>> pontos(caso.listas, std::vector<Xyz>(caso.pontosPorLista));
        for (auto& lista : pontos) {
            for (auto& p : lista) {
                p = {static_cast<float>(coordenada(gerador)),
                     static_cast<float>(coordenada(gerador)),
                     static_cast<float>(coordenada(gerador))};
            }
        }
        const Superficie s("s", malha(pontos), caso.tipo);
        Gravador g;
        diferencasAvante::percorreSuperficie(s, g);
        const int avanco = Superficie::avancoPorRetalho(caso.tipo);
        std::vector<std::pair<int, int>> inicios;
        // Rebuilds the expected patch order, lists outside and points inside, keeping only starts
        // with three more entries in both directions. With an advance of 3, a 7 by 7 mesh gives
        // starts 0 and 3 each way: 4 patches and 208 curves.
        for (int a = 0; a + 3 < caso.listas; a += avanco) {
            for (int b = 0; b + 3 < caso.pontosPorLista; b += avanco) {
                inicios.emplace_back(a, b);
            }
        }
        // Stops the test on a wrong count, because the indexing below would otherwise run past the
        // recording.
        ASSERT_EQ(g.tracos.size(), inicios.size() * 52);
        for (std::size_t r = 0; r < inicios.size(); ++r) {
            const auto [a0, b0] = inicios[r];
            for (int familia = 0; familia < 2; ++familia) {
                for (int j = 0; j <= 25; ++j) {
                    // Each patch takes 52 consecutive entries, the first family before the second:
                    // patch 1, second family, j = 3 is entry 52 + 26 + 3 = 81.
                    const auto& t = g.tracos[r * 52 + familia * 26 + j];
                    ASSERT_EQ(t.cordas.size(), 25u);
                    for (int i = 0; i < 25; ++i) {
                        const double fixo = j / 25.0;
                        const double anda = (i + 1) / 25.0;
                        // The fixed parameter is u in the first family and v in the second, so the
                        // last two arguments trade places; the same order for both would compare
                        // against the wrong curve.
                        const Xyz q = familia == 0
                                          ? pontoDoRetalho(caso.tipo, pontos, a0, b0, fixo, anda)
                                          : pontoDoRetalho(caso.tipo, pontos, a0, b0, anda, fixo);
                        const Vertice v = t.cordas[i].fim;
                        pior = std::max({pior, std::fabs(v.x - q.x), std::fabs(v.y - q.y),
                                         std::fabs(v.z - q.z)});
                    }
                }
            }
        }
    }
    // Coordinates up to 100, sixteen of them weighed into each value.
    EXPECT_LT(pior, 0.004) << "maior desvio " << pior;
}

}  // namespace
