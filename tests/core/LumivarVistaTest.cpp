// The viewing pipeline: viewport mapping and the turning of the window by normaliza.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/Ulumivar.h"

namespace {

class Vista : public ::testing::Test {
  protected:
    Bitmap viewport{439, 439};
    std::unique_ptr<Lumivar> lumivar = std::make_unique<Lumivar>(viewport);
};

TEST_F(Vista, MapeamentoDoViewport) {
    lumivar->normaliza(0, 0, 0);  // extents -500..500
    struct Caso {
        float valor;
        int coluna;
        int linha;
    };
    const Caso casos[] = {
        {500.0f, 425, 15},               // xmax, ymax
        {-500.0f, 15, 425},              // xmin, ymin
        {0.0f, 220, 220},                // centre
        {-500.01f, 15, 425},             // just outside: truncation toward zero keeps the edge
        {-505.0f, 13, 427},              // further out: outside 15..425
        {520.0f, 433, 7},                // beyond xmax, still on the bitmap
        {1e30f, INT_MAX, INT_MIN + 15},  // far away: saturated, never wrapped round
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(lumivar->colunaViewport(c.valor), c.coluna) << c.valor;
        EXPECT_EQ(lumivar->linhaViewport(c.valor), c.linha) << c.valor;
    }
}

TEST_F(Vista, WindowDeLarguraOuAlturaNulaMapeiaTudoNaMargem) {
    Window& w = lumivar->getWindow();
    w.setXMin(3.0f);
    w.setXMax(3.0f);
    w.setYMin(-7.0f);
    w.setYMax(-7.0f);
    for (float v : {-1e6f, 0.0f, 3.0f, 1e6f}) {
        EXPECT_EQ(lumivar->colunaViewport(v), 15);
        EXPECT_EQ(lumivar->linhaViewport(v), 425);
    }
}

// After any turn the window is seen face on from its own reference point: the corners'
// normalised coordinates are the extents -500..500 at depth 0 (parallel) or 800
// (perspective).
TEST_F(Vista, GirosMantemAWindowDeFrenteEOPontoDeReferenciaParado) {
    for (bool paralela : {true, false}) {
        for (int eixo = 0; eixo < 3; ++eixo) {
            Bitmap b(439, 439);
            Lumivar l(b);
            l.setParalela(paralela);
            const auto referencia = [&l, paralela] {
                const auto c = l.getWindow().centro();
                const Ponto& p = paralela ? *c : *l.getWindow().getCop();
                return Tripla{p.getX(), p.getY(), p.getZ()};
            };
            const Tripla antes = referencia();
            for (int vez = 0; vez < 3; ++vez) {
                eixo == 0 ? l.rotacionaX(15) : eixo == 1 ? l.rotacionaY(15) : l.rotacionaZ(15);
            }
            const std::string caso =
                (paralela ? "parallel, axis " : "perspective, axis ") + std::to_string(eixo);
            const Tripla depois = referencia();
            for (int i = 0; i < 3; ++i) {
                EXPECT_NEAR(depois[i], antes[i], 1e-3) << caso;
            }
            const Window& w = l.getWindow();
            EXPECT_NEAR(w.getXMin(), -500, 1e-2) << caso;
            EXPECT_NEAR(w.getXMax(), 500, 1e-2) << caso;
            EXPECT_NEAR(w.getYMin(), -500, 1e-2) << caso;
            EXPECT_NEAR(w.getYMax(), 500, 1e-2) << caso;
            for (const auto& canto : w.getPontos()) {
                EXPECT_NEAR(canto->getZNormalizado(), paralela ? 0 : 800, 1e-2) << caso;
            }
            // The corners turned about the reference point: their distance to it is kept.
            const Ponto& p1 = *w.getPontos()[0];
            const float dx = p1.getX() - depois[0];
            const float dy = p1.getY() - depois[1];
            const float dz = p1.getZ() - depois[2];
            const float esperada = paralela ? std::sqrt(2.0f) * 500 : std::sqrt(500000.0f + 640000);
            EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), esperada, 1e-2) << caso;
            EXPECT_GT(
                std::abs(p1.getX() - 0) + std::abs(p1.getY() - 1000) + std::abs(p1.getZ() + 1000),
                10)
                << caso << ": the window did not turn";
        }
    }
}

TEST_F(Vista, GiroDe90GrausEmYPoeOPontoDaFrenteNaEsquerda) {
    lumivar->adicionaPonto(std::make_unique<Ponto>("p", 500, 500, 0));
    lumivar->rotacionaY(90);
    const auto& p = static_cast<const Ponto&>(*lumivar->getObjetos()[0]);
    EXPECT_NEAR(p.getXNormalizado(), -1000, 1e-3);
    EXPECT_NEAR(p.getYNormalizado(), 0, 1e-3);
    EXPECT_NEAR(p.getZNormalizado(), 0, 1e-3);
    EXPECT_EQ(lumivar->getWindow().getAnguloY(), 180.0f);
}

TEST_F(Vista, GiroEDesgiroVoltamAosAngulosIniciais) {
    lumivar->rotacionaY(15);
    lumivar->rotacionaY(-15);
    lumivar->rotacionaX(-15);
    lumivar->rotacionaX(15);
    lumivar->rotacionaZ(30);
    lumivar->rotacionaZ(-30);
    const Window& w = lumivar->getWindow();
    EXPECT_EQ(w.getAnguloX(), 90.0f);
    EXPECT_EQ(w.getAnguloY(), 90.0f);
    EXPECT_EQ(w.getAnguloZ(), 0.0f);
    EXPECT_NEAR(w.getPontos()[0]->getX(), 0, 1e-2);
    EXPECT_NEAR(w.getPontos()[0]->getY(), 1000, 1e-2);
    EXPECT_NEAR(w.getPontos()[0]->getZ(), -1000, 1e-2);
}

// With the window already turned 15 degrees about Y, a turn about X or Z goes about that axis as
// the window's Y orientation carries it: the corners keep their component along the axis, and
// their distance to it, while they move.
TEST_F(Vista, GiroEmTornoDoEixoLevadoPelaOrientacao) {
    const float c = std::cos(15.0f * std::numbers::pi_v<float> / 180.0f);
    const float s = std::sin(15.0f * std::numbers::pi_v<float> / 180.0f);
    struct Caso {
        int eixo;
        Tripla direcao;  // (1, 0, 0) or (0, 0, 1) times rotacaoY(15)
    };
    for (const Caso& caso : {Caso{0, {c, 0, -s}}, Caso{2, {s, 0, c}}}) {
        Bitmap b(439, 439);
        Lumivar l(b);
        l.getWindow().setAnguloY(105);
        const auto centro = l.getWindow().centro();
        const Tripla p{centro->getX(), centro->getY(), centro->getZ()};
        const auto componente = [&](const Ponto& q) {
            return (q.getX() - p[0]) * caso.direcao[0] + (q.getY() - p[1]) * caso.direcao[1] +
                   (q.getZ() - p[2]) * caso.direcao[2];
        };
        std::vector<float> antes;
        std::vector<Tripla> posicoes;
        for (const auto& canto : l.getWindow().getPontos()) {
            antes.push_back(componente(*canto));
            posicoes.push_back({canto->getX(), canto->getY(), canto->getZ()});
        }
        caso.eixo == 0 ? l.rotacionaX(40) : l.rotacionaZ(40);
        for (std::size_t i = 0; i < 4; ++i) {
            const Ponto& canto = *l.getWindow().getPontos()[i];
            EXPECT_NEAR(componente(canto), antes[i], 1e-2) << caso.eixo << " " << i;
            const float movimento = std::abs(canto.getX() - posicoes[i][0]) +
                                    std::abs(canto.getY() - posicoes[i][1]) +
                                    std::abs(canto.getZ() - posicoes[i][2]);
            EXPECT_GT(movimento, 10) << caso.eixo << " " << i;
        }
    }
}

// Only the first non-zero increment turns the window.
TEST_F(Vista, SoOPrimeiroIncrementoNaoNuloGira) {
    Bitmap outro(439, 439);
    Lumivar so(outro);
    for (Lumivar* l : {lumivar.get(), &so}) {
        l->getWindow().setAnguloX(105);
    }
    lumivar->normaliza(15, 10, 0);
    so.normaliza(15, 0, 0);
    for (int i = 0; i < 4; ++i) {
        const Ponto& a = *lumivar->getWindow().getPontos()[static_cast<std::size_t>(i)];
        const Ponto& b = *so.getWindow().getPontos()[static_cast<std::size_t>(i)];
        EXPECT_EQ(a.getX(), b.getX());
        EXPECT_EQ(a.getY(), b.getY());
        EXPECT_EQ(a.getZ(), b.getZ());
    }
    EXPECT_NE(lumivar->getWindow().getPontos()[0]->getZ(), -1000.0f);
}

}  // namespace
