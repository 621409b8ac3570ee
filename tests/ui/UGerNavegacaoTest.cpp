// The viewport's wheel and keys, Enquadrar and Vista inicial, through the window's own events.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QWheelEvent>
#include <cstring>

#include "GerenteFixture.h"

namespace {

class NavegacaoTest : public GerenteTest {
  protected:
    // The form is shown before setFocus because the keys have to reach a viewport that really
    // holds the focus. The step stays at its default of 10.
    void SetUp() override {
        mostra();
        adicionaPonto("P", 500, 500);  // normalises: the window spans -500 to 500
        gerente.Viewport->setFocus();
    }

    // Qt gives angleDelta in eighths of a degree, and 120 is one notch of a common wheel. The
    // pixel delta is left empty, so the handler has to work from the angle.
    void roda(int delta) {
        QWheelEvent evento(QPointF(200, 200), gerente.Viewport->mapToGlobal(QPointF(200, 200)),
                           QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                           Qt::NoScrollPhase, false);
        QApplication::sendEvent(gerente.Viewport, &evento);
    }

    float largura() { return mundo().getWindow().getXMax() - mundo().getWindow().getXMin(); }
};

TEST_F(NavegacaoTest, TeclasMovemEAproximamPeloPasso) {
    struct Caso {
        Qt::Key tecla;
        Tripla deslocamento;  // of the window's centre, world coordinates
        float largura;        // normalised width of the window afterwards
    };
    const Caso casos[] = {
        {Qt::Key_Right, {100, 0, 0}, 1000},  {Qt::Key_Left, {-100, 0, 0}, 1000},
        {Qt::Key_Up, {0, 100, 0}, 1000},     {Qt::Key_Down, {0, -100, 0}, 1000},
        {Qt::Key_PageUp, {0, 0, 100}, 1000}, {Qt::Key_PageDown, {0, 0, -100}, 1000},
        {Qt::Key_Plus, {0, 0, 0}, 800},      {Qt::Key_Minus, {0, 0, 0}, 1200},
    };
    for (const Caso& caso : casos) {
        // Going back to the initial view keeps the cases apart. With a step of 10 a move is 10% of
        // 1000, and a zoom shifts both sides by 10%, giving 800 or 1200 about the same centre.
        gerente.VistaInicialClick();
        const Tripla antes = centroDaWindow();
        QTest::keyClick(gerente.Viewport, caso.tecla);
        const Tripla depois = centroDaWindow();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(depois[i] - antes[i], caso.deslocamento[i], 1e-2) << caso.tecla;
        }
        EXPECT_NEAR(largura(), caso.largura, 1e-2) << caso.tecla;
    }
    // Other keys are left to the window (a letter changes nothing).
    gerente.VistaInicialClick();
    QTest::keyClick(gerente.Viewport, Qt::Key_A);
    EXPECT_NEAR(largura(), 1000, 1e-2);
}

TEST_F(NavegacaoTest, ARodaAproximaEAfastaUmPassoPorDente) {
    gerente.PassoEB->setText("20");
    roda(120);
    // A step of 20 takes 20% off both sides: 1000 * 0.6 = 600. The way back is measured on the
    // current width, so it gives 600 * 1.4 = 840 and not 1000.
    EXPECT_NEAR(largura(), 600, 1e-2);
    roda(-120);
    EXPECT_NEAR(largura(), 600 * 1.4f, 1e-2);
    // Half notches (fine wheels, touchpads) add up to one.
    roda(60);
    EXPECT_NEAR(largura(), 600 * 1.4f, 1e-2);
    // 60 + 60 reaches 120, so the first half has to be kept between events; then 840 * 0.6 = 504.
    roda(60);
    EXPECT_NEAR(largura(), 600 * 1.4f * 0.6f, 1e-2);
}

TEST_F(NavegacaoTest, EnquadrarPeloBotaoEPelaTeclaHomeEVistaInicial) {
    adicionaReta("R", {4000, 4000, 0}, {4400, 4200, 0});
    // The turn puts the X angle at 105, which framing must keep and Vista inicial must take back
    // to 90.
    gerente.RotacionaDireitaClick();
    for (auto enquadra :
         {std::function<void()>([this] { gerente.Enquadrar->click(); }),
          std::function<void()>([this] { QTest::keyClick(&gerente, Qt::Key_Home); })}) {
        // The zoom and the move spoil the framing, so both ways of asking for it have work to do.
        gerente.ZoomInClick();
        gerente.DirClick();
        const float anguloX = mundo().getWindow().getAnguloX();
        enquadra();
        EXPECT_EQ(mundo().getWindow().getAnguloX(), anguloX);
        // Both the point and the line are in the viewport's mapped window.
        for (const Tripla& p : mundo().pontosDesenhados()) {
            const int x = mundo().colunaViewport(p[0]);
            const int y = mundo().linhaViewport(p[1]);
            EXPECT_GE(x, Lumivar::margem);
            EXPECT_LE(x, Lumivar::margem + Lumivar::ladoJanela);
            EXPECT_GE(y, Lumivar::margem);
            EXPECT_LE(y, Lumivar::margem + Lumivar::ladoJanela);
        }
    }

    gerente.VistaInicial1->trigger();
    // The reference is a second world with the same objects and no navigation. The pictures are
    // compared byte by byte, so a leftover zoom, shift or turn fails.
    Bitmap figura(Lumivar::tamanhoViewport, Lumivar::tamanhoViewport);
    Lumivar inicial(figura);
    inicial.adicionaPonto(std::make_unique<Ponto>("P", 500, 500, 0));
    inicial.adicionaReta(std::make_unique<Reta>("R", std::make_unique<Ponto>("a", 4000, 4000, 0),
                                                std::make_unique<Ponto>("b", 4400, 4200, 0)));
    EXPECT_EQ(mundo().getWindow().getAnguloX(), 90.0f);
    EXPECT_EQ(
        std::memcmp(gerente.getFiguraViewport().getDados(), figura.getDados(),
                    sizeof(std::uint32_t) * Lumivar::tamanhoViewport * Lumivar::tamanhoViewport),
        0);
}

}  // namespace
