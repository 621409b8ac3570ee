/*
 * Checks curves made of cubic segments: which control points form each segment, the coefficients
 * that come out, and how finely the curve is to be drawn. The helpers build a curve from plain
 * points and evaluate a segment in double, so results are compared with positions and slopes as
 * well as raw coefficients. Coefficients and step counts are taken from the normalised
 * coordinates, which aplicaMatriz with true writes, while transforma moves the world ones; a moved
 * curve therefore needs the matrix applied again before its coefficients follow.
 */
#include "objects/Curva.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

struct Xyz {
    float x;
    float y;
    float z;
};

std::unique_ptr<Curva> curva(std::uint8_t tipo, const std::vector<Xyz>& pontos) {
    auto c = std::make_unique<Curva>("c", tipo);
    for (const auto& p : pontos) {
        c->adicionaPonto(std::make_unique<Ponto>("", p.x, p.y, p.z, 1.0f));
    }
    return c;
}

// n distinct control points on a zig-zag, so that every segment differs from its neighbours.
std::vector<Xyz> zigueZague(int n) {
    std::vector<Xyz> pontos;
    for (int i = 0; i < n; ++i) {
        // y runs 0, 2, 4, 1, 3 and z runs 0, 1, 1, both repeating; x = i grows steadily and keeps
        // the points distinct.
        pontos.push_back({static_cast<float>(i), static_cast<float>((i * 7) % 5),
                          static_cast<float>(i * i % 3)});
    }
    return pontos;
}

// The cubic of one coordinate (0 x, 1 y, 2 z) of a segment at t, evaluated in double.
double avalia(const Curva::Segmento& s, int coordenada, double t) {
    // A segment is twelve floats, four for each coordinate, highest power first: y starts at index
    // 4.
    const float* c = &s[coordenada * 4];
    return ((c[0] * t + c[1]) * t + c[2]) * t + c[3];
}

double derivada(const Curva::Segmento& s, int coordenada, double t) {
    const float* c = &s[coordenada * 4];
    // The constant term c[3] drops out; at t = 0 the slope is c[2], and at t = 1 it is 3 c[0] + 2
    // c[1] + c[2].
    return (3.0 * c[0] * t + 2.0 * c[1]) * t + c[2];
}

void esperaPonto(const Curva::Segmento& s, double t, Xyz esperado, const char* onde) {
    SCOPED_TRACE(onde);
    EXPECT_NEAR(avalia(s, 0, t), esperado.x, 1e-5);
    EXPECT_NEAR(avalia(s, 1, t), esperado.y, 1e-5);
    EXPECT_NEAR(avalia(s, 2, t), esperado.z, 1e-5);
}

TEST(Curva, BezierDoExemploTemCoeficientesEPontoNoMeio) {
    const auto c = curva(Curva::bezier, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    const auto segmentos = c->coeficientes();
    ASSERT_EQ(segmentos.size(), 1u);
    // For x, with control values 0, 0, 1, 1, the cubic term is -3 * 1 + 1 = -2 and the square term
    // 3 * 1 = 3. At t = 0.5 that gives -0.25 + 0.75 = 0.5.
    const Curva::Segmento esperado{-2, 3, 0, 0, 0, -3, 3, 0, 0, 0, 0, 0};
    EXPECT_EQ(segmentos[0], esperado);
    esperaPonto(segmentos[0], 0.5, {0.5f, 0.75f, 0.0f}, "t = 0.5");
}

TEST(Curva, MatrizesBase) {
    // The floats nearest to 1/6 and 2/3, written out in full because the entries are compared for
    // exact equality.
    const float sexto = 0.16666667163372040f;
    const float doisTercos = 0.66666668653488159f;
    struct Caso {
        int tipo;
        // Rows go from the cubic power down to the constant, columns by geometric input. For
        // Hermite these are start, end, start tangent and end tangent, not the order in which the
        // control points are stored.
        std::array<std::array<float, 4>, 4> linhas;
    };
    const Caso casos[] = {
        {0, {{{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}}}},
        {1, {{{2, -2, 1, 1}, {-3, 3, -2, -1}, {0, 0, 1, 0}, {1, 0, 0, 0}}}},
        {2,
         {{{-sexto, 0.5f, -0.5f, sexto},
           {0.5f, -1, 0.5f, 0},
           {-0.5f, 0, 0.5f, 0},
           {sexto, doisTercos, sexto, 0}}}},
        // An unknown code is drawn as a Spline.
        {3,
         {{{-sexto, 0.5f, -0.5f, sexto},
           {0.5f, -1, 0.5f, 0},
           {-0.5f, 0, 0.5f, 0},
           {sexto, doisTercos, sexto, 0}}}},
        {255,
         {{{-sexto, 0.5f, -0.5f, sexto},
           {0.5f, -1, 0.5f, 0},
           {-0.5f, 0, 0.5f, 0},
           {sexto, doisTercos, sexto, 0}}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        const auto tipo = static_cast<std::uint8_t>(caso.tipo);
        const Matriz m = Curva::matrizBasePara(tipo);
        ASSERT_EQ(m.getLinhas(), 4);
        ASSERT_EQ(m.getColunas(), 4);
        for (int l = 0; l < 4; ++l) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_EQ(m.get(l, c), caso.linhas[l][c]) << l << "," << c;
            }
        }
        EXPECT_EQ(Curva("c", tipo).getMatrizBase(), m);
    }
}

// Segment s of a curve must be exactly the single segment of a four-point curve of the same
// type made of the control points the window starts at.
TEST(Curva, SegmentosPorTipoEQuantidadeDePontos) {
    struct Caso {
        int tipo;
        int pontos;
        // Index of the first control point of each segment. Bezier advances by 3, sharing the end
        // point; Hermite by 2, sharing a point and its tangent; a Spline by 1. Eight Bezier points
        // thus give segments at 0 and 3 and leave the last point unused.
        std::vector<int> primeiros;
    };
    const Caso casos[] = {
        {0, 0, {}},     {0, 3, {}},     {0, 4, {0}},          {0, 6, {0}},       {0, 7, {0, 3}},
        {0, 8, {0, 3}}, {0, 9, {0, 3}}, {0, 10, {0, 3, 6}},   {1, 3, {}},        {1, 4, {0}},
        {1, 5, {0}},    {1, 6, {0, 2}}, {1, 7, {0, 2}},       {1, 8, {0, 2, 4}}, {2, 3, {}},
        {2, 4, {0}},    {2, 5, {0, 1}}, {2, 7, {0, 1, 2, 3}}, {9, 3, {}},        {9, 6, {0, 1, 2}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message()
                     << "tipo " << caso.tipo << ", " << caso.pontos << " pontos");
        const auto tipo = static_cast<std::uint8_t>(caso.tipo);
        const auto pontos = zigueZague(caso.pontos);
        const auto segmentos = curva(tipo, pontos)->coeficientes();
        ASSERT_EQ(segmentos.size(), caso.primeiros.size());
        for (std::size_t s = 0; s < segmentos.size(); ++s) {
            const auto inicio = pontos.begin() + caso.primeiros[s];
            // The four-point curve goes through the same arithmetic on the same values, so exact
            // equality can be asked even of floats.
            const auto sozinho = curva(tipo, {inicio, inicio + 4})->coeficientes();
            EXPECT_EQ(segmentos[s], sozinho.at(0)) << "segmento " << s;
        }
    }
}

// A count is complete when every control point belongs to some segment.
TEST(Curva, ContagemCompletaSemPontosSobrando) {
    struct Caso {
        int tipo;
        std::size_t pontos;
        bool completa;
    };
    const Caso casos[] = {
        {0, 0, false}, {0, 3, false}, {0, 4, true},  {0, 6, false}, {0, 7, true},  {0, 10, true},
        {1, 3, false}, {1, 4, true},  {1, 5, false}, {1, 6, true},  {1, 7, false}, {2, 3, false},
        {2, 4, true},  {2, 5, true},  {9, 3, false}, {9, 5, true},
    };
    for (const auto& caso : casos) {
        // Bezier needs 4, 7, 10 and so on, Hermite an even number from 4 up, and a Spline any
        // number from 4 up; code 9 counts as a Spline.
        EXPECT_EQ(Curva::contagemCompleta(static_cast<std::uint8_t>(caso.tipo), caso.pontos),
                  caso.completa)
            << "tipo " << caso.tipo << ", " << caso.pontos << " pontos";
    }
}

TEST(Curva, BezierSegmentosPassamPelosPontosDeJuncao) {
    const auto pontos = zigueZague(7);
    const auto segmentos = curva(Curva::bezier, pontos)->coeficientes();
    ASSERT_EQ(segmentos.size(), 2u);
    esperaPonto(segmentos[0], 0.0, pontos[0], "inicio do primeiro");
    esperaPonto(segmentos[0], 1.0, pontos[3], "fim do primeiro");
    esperaPonto(segmentos[1], 0.0, pontos[3], "inicio do segundo");
    esperaPonto(segmentos[1], 1.0, pontos[6], "fim do segundo");
}

TEST(Curva, HermiteUsaPontosETangentesIntercalados) {
    const std::vector<Xyz> pontos{{0, 0, 0},  {1, 2, 0},  {4, 0, 1},
                                  {5, -1, 3}, {8, 2, -1}, {8, 5, -2}};
    const auto segmentos = curva(Curva::hermite, pontos)->coeficientes();
    ASSERT_EQ(segmentos.size(), 2u);
    struct Caso {
        int segmento;
        int ponto0;  // the segment runs from P(ponto0) to P(ponto0 + 2)
    };
    for (const Caso caso : {Caso{0, 0}, Caso{1, 2}}) {
        SCOPED_TRACE(caso.segmento);
        const auto& s = segmentos[caso.segmento];
        const Xyz& p0 = pontos[caso.ponto0];
        const Xyz& t0 = pontos[caso.ponto0 + 1];
        const Xyz& p1 = pontos[caso.ponto0 + 2];
        const Xyz& t1 = pontos[caso.ponto0 + 3];
        esperaPonto(s, 0.0, p0, "inicio");
        esperaPonto(s, 1.0, p1, "fim");
        // The stored tangent is the tip of the vector, not the vector: the slope is tip minus
        // point. At the end of segment 0 it is (5, -1, 3) - (4, 0, 1) = (1, -1, 2).
        const float inicial[3] = {t0.x - p0.x, t0.y - p0.y, t0.z - p0.z};
        const float final_[3] = {t1.x - p1.x, t1.y - p1.y, t1.z - p1.z};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(derivada(s, k, 0.0), inicial[k], 1e-5) << "coordenada " << k;
            EXPECT_NEAR(derivada(s, k, 1.0), final_[k], 1e-5) << "coordenada " << k;
        }
    }
}

TEST(Curva, SplineNaoPassaPelosPontosMasEContinua) {
    const std::vector<Xyz> pontos{{0, 0, 0}, {6, 12, 0}, {12, 0, 6}, {18, 12, 0}, {24, 0, 0}};
    const auto segmentos = curva(Curva::spline, pontos)->coeficientes();
    ASSERT_EQ(segmentos.size(), 2u);
    // A uniform B-spline starts at (P0 + 4 P1 + P2) / 6 and ends at (P1 + 4 P2 + P3) / 6.
    esperaPonto(segmentos[0], 0.0, {6, 8, 1}, "inicio");
    // From points 1 to 3: x = (6 + 4 * 12 + 18) / 6 = 12, y = (12 + 0 + 12) / 6 = 4, z = 4 * 6 / 6
    // = 4.
    esperaPonto(segmentos[0], 1.0, {12, 4, 4}, "fim");
    esperaPonto(segmentos[1], 0.0, {12, 4, 4}, "juncao");
    for (const auto& s : segmentos) {
        for (const double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            for (const auto& p : pontos) {
                const double distancia = std::fabs(avalia(s, 0, t) - p.x) +
                                         std::fabs(avalia(s, 1, t) - p.y) +
                                         std::fabs(avalia(s, 2, t) - p.z);
                EXPECT_GT(distancia, 0.5) << "t " << t;
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        // The slope at the joint is half of point 3 minus point 1, (6, 0, 0), from both sides, so
        // the curve has no corner there.
        EXPECT_NEAR(derivada(segmentos[0], k, 1.0), derivada(segmentos[1], k, 0.0), 1e-5);
    }
}

TEST(Curva, CoeficientesSaoDasCoordenadasNormalizadas) {
    const auto c = curva(Curva::bezier, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    c->aplicaMatriz(Matriz::translacao({10, 20, 30}), true);
    const auto depois = c->coeficientes();
    ASSERT_EQ(depois.size(), 1u);
    esperaPonto(depois[0], 0.0, {10, 20, 30}, "normalizado");
    esperaPonto(depois[0], 0.5, {10.5f, 20.75f, 30}, "normalizado");
    // The world coordinate is untouched: the matrix went into the normalised set only.
    EXPECT_EQ(c->getPontosDeControle()[0]->getX(), 0.0f);
}

TEST(Curva, TransladarMoveOsPontosEOProximoCalculoSegue) {
    const auto c = curva(Curva::spline, zigueZague(5));
    const auto antes = c->coeficientes();
    c->transforma(Tripla{1, 2, 3}, std::nullopt, std::nullopt, false);
    for (std::size_t i = 0; i < 5; ++i) {
        const auto& p = *c->getPontosDeControle()[i];
        const Xyz original = zigueZague(5)[i];
        EXPECT_EQ(p.getX(), original.x + 1);
        EXPECT_EQ(p.getY(), original.y + 2);
        EXPECT_EQ(p.getZ(), original.z + 3);
    }
    // The world moved; the drawing follows once the pipeline renormalises.
    c->aplicaMatriz(Matriz::identidade(), true);
    const auto depois = c->coeficientes();
    ASSERT_EQ(depois.size(), antes.size());
    for (std::size_t s = 0; s < depois.size(); ++s) {
        // The spline weights add up to 1, so moving the control points moves each point of the
        // curve by the same amount.
        EXPECT_NEAR(avalia(depois[s], 0, 0.3), avalia(antes[s], 0, 0.3) + 1, 1e-5);
        EXPECT_NEAR(avalia(depois[s], 1, 0.3), avalia(antes[s], 1, 0.3) + 2, 1e-5);
        EXPECT_NEAR(avalia(depois[s], 2, 0.3), avalia(antes[s], 2, 0.3) + 3, 1e-5);
    }
}

TEST(Curva, CentroEMediaDosPontosDeControle) {
    const auto c = curva(Curva::hermite, {{0, 0, 0}, {2, 4, 6}, {4, 2, 0}, {2, 2, 2}});
    const auto centro = c->centro();
    EXPECT_EQ(centro->getNome(), "Centro");
    // The mean for x is (0 + 2 + 4 + 2) / 4 = 2; y and z also add up to 8.
    EXPECT_EQ(centro->getX(), 2.0f);
    EXPECT_EQ(centro->getY(), 2.0f);
    EXPECT_EQ(centro->getZ(), 2.0f);
    EXPECT_EQ(centro->getW(), 1.0f);
    // Scaling about the centre keeps the centre where it was.
    c->transforma(std::nullopt, Tripla{2, 2, 2}, Tripla{0, 0, 90}, false);
    const auto depois = c->centro();
    EXPECT_NEAR(depois->getX(), 2.0f, 1e-5f);
    EXPECT_NEAR(depois->getY(), 2.0f, 1e-5f);
    EXPECT_NEAR(depois->getZ(), 2.0f, 1e-5f);
}

TEST(Curva, SemPontosNadaQuebra) {
    Curva vazia("vazia", Curva::bezier);
    EXPECT_TRUE(vazia.coeficientes().empty());
    // Without points there is no length to divide into steps, so the minimum applies.
    EXPECT_EQ(vazia.numeroDePassos(1000.0f, 410), Curva::passosMinimo);
    const auto centro = vazia.centro();
    // The mean of no points would divide by zero; the origin is given instead.
    EXPECT_EQ(centro->getX(), 0.0f);
    EXPECT_EQ(centro->getY(), 0.0f);
    EXPECT_EQ(centro->getZ(), 0.0f);
    vazia.transforma(Tripla{1, 1, 1}, Tripla{2, 2, 2}, Tripla{3, 3, 3}, false);
    std::ostringstream saida;
    vazia.grava(saida);
    // Length of the name, the name, the type code right after it without a space, then the count
    // 0.
    EXPECT_EQ(saida.str(), "5 vazia0 0 ");
}

TEST(Curva, NumeroDePassosLimitadoDe10A100) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Caso {
        const char* nome;
        std::vector<Xyz> pontos;
        float largura;
        int pixels;
        int esperado;
    };
    // With a width of 410 drawn 410 pixels wide, five pixels are 5 units: one step per 5 units
    // of the control polygon's longer extent.
    const Caso casos[] = {
        {"minusculo", {{0, 0, 0}, {1, 1, 0}}, 410, 410, 10},
        {"logo abaixo de 10", {{0, 0, 0}, {49.9f, 0, 0}}, 410, 410, 10},
        {"exatamente 10", {{0, 0, 0}, {50, 0, 0}}, 410, 410, 10},
        {"meio", {{0, 0, 0}, {250, 10, 0}}, 410, 410, 50},
        {"y mais longo", {{0, 0, 0}, {10, 250, 0}}, 410, 410, 50},
        {"soma ida e volta", {{0, 0, 0}, {100, 0, 0}, {0, 0, 0}, {100, 0, 0}}, 410, 410, 60},
        {"z nao conta", {{0, 0, 0}, {0, 0, 5000}}, 410, 410, 10},
        {"exatamente 100", {{0, 0, 0}, {500, 0, 0}}, 410, 410, 100},
        {"enorme", {{0, 0, 0}, {1e6f, 0, 0}}, 410, 410, 100},
        {"janela estreita", {{0, 0, 0}, {1, 0, 0}}, 4.1f, 410, 20},
        {"um ponto", {{3, 3, 3}}, 410, 410, 10},
        {"largura zero", {{0, 0, 0}, {1, 0, 0}}, 0, 410, 100},
        {"largura zero e nada", {{0, 0, 0}, {0, 0, 0}}, 0, 410, 10},
        {"largura negativa", {{0, 0, 0}, {300, 0, 0}}, -410, 410, 10},
        {"zero pixels", {{0, 0, 0}, {300, 0, 0}}, 410, 0, 10},
        {"coordenada NaN", {{0, 0, 0}, {nan, nan, 0}}, 410, 410, 10},
        {"coordenada infinita", {{0, 0, 0}, {inf, 0, 0}}, 410, 410, 100},
        {"largura infinita", {{0, 0, 0}, {300, 0, 0}}, inf, 410, 10},
    };
    for (const auto& caso : casos) {
        const auto c = curva(Curva::bezier, caso.pontos);
        // The extent adds up |dx| and |dy| over the polygon separately and takes the larger, so
        // crossing 100 units three times counts 300, or 60 steps. A width of 4.1 over 410 pixels
        // makes five pixels 0.05 units, and a length of 1 gives 20 steps. A NaN coordinate, a
        // negative width or zero pixels end at 10, and an infinite length at 100.
        EXPECT_EQ(c->numeroDePassos(caso.largura, caso.pixels), caso.esperado) << caso.nome;
    }
}

TEST(Curva, PassosUsamCoordenadasNormalizadas) {
    const auto c = curva(Curva::spline, {{0, 0, 0}, {10, 0, 0}});
    EXPECT_EQ(c->numeroDePassos(410, 410), 10);
    c->aplicaMatriz(Matriz::escala({40, 1, 1}), true);
    // 40 times 10 is 400 units, at 5 units a step 80 steps; before the matrix, 2 steps were raised
    // to the minimum of 10.
    EXPECT_EQ(c->numeroDePassos(410, 410), 80);
}

TEST(Curva, SetPontosDeControleSubstituiALista) {
    const auto c = curva(Curva::bezier, zigueZague(7));
    std::vector<std::unique_ptr<Ponto>> novos;
    for (int i = 0; i < 4; ++i) {
        novos.push_back(std::make_unique<Ponto>("n", static_cast<float>(i), 0.0f, 0.0f, 1.0f));
    }
    // Taken before the move empties novos, to show that the curve takes over these very points and
    // makes no copies.
    const Ponto* primeiro = novos[0].get();
    c->setPontosDeControle(std::move(novos));
    ASSERT_EQ(c->getPontosDeControle().size(), 4u);
    EXPECT_EQ(c->getPontosDeControle()[0].get(), primeiro);
    EXPECT_EQ(c->coeficientes().size(), 1u);
}

TEST(Curva, GravaTipoQuantidadeEPontos) {
    struct Caso {
        int tipo;
        const char* tipoEscrito;
    };
    // Code 200 must come out as digits: streamed as a std::uint8_t it would be written as a single
    // character.
    for (const Caso caso : {Caso{1, "1"}, Caso{2, "2"}, Caso{200, "200"}}) {
        Curva c("Minha curva", static_cast<std::uint8_t>(caso.tipo));
        const auto* a = c.adicionaPonto(std::make_unique<Ponto>("A", 1.5f, 2, 3, 1.0f));
        const auto* b = c.adicionaPonto(std::make_unique<Ponto>("", -1, 0, 1e6f, 1.0f));
        std::ostringstream saida;
        c.grava(saida);
        std::ostringstream esperado;
        // The identifiers are read back from the points because the test does not choose them. In
        // " 1.5 2 3 0 0 " the first 0 closes point A and the second is the length of the next
        // point's empty name.
        esperado << "11 Minha curva" << caso.tipoEscrito << " 2 1 A" << a->getIdentificador()
                 << " 1.5 2 3 0 0 " << b->getIdentificador() << " -1 0 1e+06 0 ";
        EXPECT_EQ(saida.str(), esperado.str()) << caso.tipo;
    }
}

}  // namespace
