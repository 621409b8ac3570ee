/*
 * Checks how a viewing window is built, zoomed and moved together with its COP point. A window
 * keeps two sets of coordinates: the limits from getXMin() and its siblings follow the normalised
 * set, while the corners from getPontos() give the world values. That is why a helper applies the
 * normalising matrix before the ten percent zoom and the moves, whose effect is then read in the
 * world corners.
 */
#include "core/Window.h"

#include <gtest/gtest.h>

namespace {

void normalizaComoOPipeline(Window& w) {
    // Parallel mode with the default angles: the normalising matrix is a plain translation by
    // minus the window centre.
    const auto c = w.centro();
    // The true sends the result to the normalised coordinates only: for the window 0 to 1000,
    // getXMin() becomes -500 while the world corners stay put.
    w.aplicaMatriz(Matriz::translacao({-c->getX(), -c->getY(), -c->getZ()}), true);
}

TEST(Window, ConstrucaoPadrao) {
    Window w(0, 1000, 0, 1000);
    EXPECT_EQ(w.getNome(), "Window");
    ASSERT_EQ(w.getPontos().size(), 4u);
    EXPECT_EQ(w.getPontos()[0]->getNome(), "p1");
    EXPECT_EQ(w.getPontos()[0]->getY(), 1000);
    EXPECT_EQ(w.getPontos()[1]->getY(), 0);
    EXPECT_EQ(w.getPontos()[2]->getX(), 1000);
    EXPECT_TRUE(w.getArestas().empty());
    const Ponto* cop = w.getCop();
    EXPECT_EQ(cop->getNome(), "COP");
    EXPECT_EQ(cop->getX(), 500);
    EXPECT_EQ(cop->getY(), 500);
    // The window plane lies at z = -1000 and the COP 800 behind it: -1000 - 800 = -1800.
    EXPECT_EQ(cop->getZ(), -1800);
    EXPECT_EQ(w.getAnguloX(), 90);
    EXPECT_EQ(w.getAnguloY(), 90);
    EXPECT_EQ(w.getAnguloZ(), 0);
    EXPECT_EQ(w.getDistanciaCOP(), 800);
    EXPECT_EQ(w.getXMin(), 0);
    EXPECT_EQ(w.getYMax(), 1000);
}

TEST(Window, ZoomInDezPorCento) {
    Window w(0, 1000, 0, 1000);
    normalizaComoOPipeline(w);
    ASSERT_EQ(w.getXMin(), -500);
    ASSERT_TRUE(w.zoomIn(10));
    // Ten percent of the width, 100, comes off each side: -500 to 500 becomes -400 to 400, a
    // factor of 0.8.
    EXPECT_FLOAT_EQ(w.getXMin(), -400);
    EXPECT_FLOAT_EQ(w.getXMax(), 400);
    EXPECT_FLOAT_EQ(w.getYMin(), -400);
    EXPECT_FLOAT_EQ(w.getYMax(), 400);
    // Corners scaled by 0.8 about (500, 500, -1000).
    EXPECT_FLOAT_EQ(w.getPontos()[0]->getX(), 100);
    EXPECT_FLOAT_EQ(w.getPontos()[0]->getY(), 900);
    EXPECT_FLOAT_EQ(w.getPontos()[0]->getZ(), -1000);
    // The COP is scaled about the same centre: -1000 + 0.8 * (-800) = -1640.
    EXPECT_FLOAT_EQ(w.getCop()->getZ(), -1640);
}

TEST(Window, LimitesDoZoom) {
    Window estreita(0, 0, 0, 1000);
    EXPECT_FALSE(estreita.zoomIn(10));
    // A tenth of a zero width is zero, so zooming out has to fall back on one unit per side.
    ASSERT_TRUE(estreita.zoomOut(10));
    EXPECT_EQ(estreita.getXMin(), -1);
    EXPECT_EQ(estreita.getXMax(), 1);

    // Another 10 percent per side would take the limits to about 3.6e38, past the largest float
    // (about 3.4e38), so the zoom is refused.
    Window enorme(-3e38f, 3e38f, 0, 1);
    EXPECT_FALSE(enorme.zoomOut(10));
}

TEST(Window, MoveNasSeisDirecoesComAngulosIniciais) {
    const struct {
        Direcao direcao;
        Tripla deslocamento;
    } casos[] = {{Direcao::direita, {100, 0, 0}}, {Direcao::esquerda, {-100, 0, 0}},
                 {Direcao::cima, {0, 100, 0}},    {Direcao::baixo, {0, -100, 0}},
                 {Direcao::frente, {0, 0, 100}},  {Direcao::traz, {0, 0, -100}}};
    for (const auto& caso : casos) {
        Window w(0, 1000, 0, 1000);
        normalizaComoOPipeline(w);
        w.move(10, caso.direcao);
        SCOPED_TRACE(static_cast<int>(caso.direcao));
        // Ten percent of 1000 units is a step of 100. Corner 1 starts at (0, 0, -1000), so its x
        // and y read directly as the displacement.
        EXPECT_NEAR(w.getPontos()[1]->getX(), caso.deslocamento[0], 1e-3f);
        EXPECT_NEAR(w.getPontos()[1]->getY(), caso.deslocamento[1], 1e-3f);
        EXPECT_NEAR(w.getPontos()[1]->getZ(), -1000 + caso.deslocamento[2], 1e-3f);
        EXPECT_NEAR(w.getCop()->getX(), 500 + caso.deslocamento[0], 1e-3f);
        EXPECT_NEAR(w.getCop()->getZ(), -1800 + caso.deslocamento[2], 1e-3f);
    }
}

TEST(Window, MoveComAngulosGirados) {
    // Right and left turn with Y then X then Z; up, down, forward and back with X then Y then Z.
    const struct {
        const char* nome;
        // The resting angles are 90, 90, 0, and each case adds 90 to one of them. Right, (100, 0,
        // 0) at rest, becomes (0, 0, -100) after a quarter turn about Y.
        Tripla angulos;  // X, Y, Z
        Direcao direcao;
        Tripla deslocamento;
    } casos[] = {
        {"direita, Y girado 90", {90, 180, 0}, Direcao::direita, {0, 0, -100}},
        {"esquerda, Z girado 90", {90, 90, 90}, Direcao::esquerda, {0, -100, 0}},
        {"cima, Z girado 90", {90, 90, 90}, Direcao::cima, {-100, 0, 0}},
        {"frente, X girado 90", {180, 90, 0}, Direcao::frente, {0, -100, 0}},
        {"tras, Y girado 90", {90, 180, 0}, Direcao::traz, {-100, 0, 0}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Window w(0, 1000, 0, 1000);
        normalizaComoOPipeline(w);
        w.setAnguloX(caso.angulos[0]);
        w.setAnguloY(caso.angulos[1]);
        w.setAnguloZ(caso.angulos[2]);
        w.move(10, caso.direcao);
        EXPECT_NEAR(w.getPontos()[1]->getX(), caso.deslocamento[0], 1e-3f);
        EXPECT_NEAR(w.getPontos()[1]->getY(), caso.deslocamento[1], 1e-3f);
        EXPECT_NEAR(w.getPontos()[1]->getZ(), -1000 + caso.deslocamento[2], 1e-3f);
    }
}

}  // namespace
