// The main window's navigation by the hand: middle-button orbit and Shift pan, Ctrl + wheel,
// through the viewport's own mouse events.
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "GerenteFixture.h"
#include "core/Ulumivar.h"
#include "ui/UTrans.h"

namespace {

// Sends made-up mouse, wheel and key events to the viewport and checks what they do to the view
// and the selection. The navigation tests pick a world point, send a gesture, and project the
// point again to see where it went on the screen, within one pixel. The picking tests further down
// use a fixture of their own and compare the selected row, the list and the world after clicks, a
// drag, Delete and a double click. Events are delivered synchronously, so each result can be read
// on the next line.
class MaoTest : public GerenteTest {
  protected:
    void SetUp() override {
        adicionaReta("r", {300, 300, 100}, {700, 600, 300});
        adicionaPonto("p", 450, 500, 200);
    }

    // As Qt defines it, botao is the button that changed and botoes those held afterwards: a move
    // passes NoButton with the middle button held, a release passes the middle button with none
    // held.
    void envia(QEvent::Type tipo, Qt::MouseButton botao, Qt::MouseButtons botoes,
               Qt::KeyboardModifiers teclas, QPoint onde) {
        QMouseEvent e(tipo, QPointF(onde), gerente.Viewport->mapToGlobal(QPointF(onde)), botao,
                      botoes, teclas);
        QApplication::sendEvent(gerente.Viewport, &e);
    }
    // A delta of 120 is one notch of a common wheel.
    void roda(int delta, Qt::KeyboardModifiers teclas, QPoint onde) {
        QWheelEvent e(QPointF(onde), gerente.Viewport->mapToGlobal(QPointF(onde)), QPoint(),
                      QPoint(0, delta), Qt::NoButton, teclas, Qt::NoScrollPhase, false);
        QApplication::sendEvent(gerente.Viewport, &e);
    }
    // Where a world point shows, in pixels (fractions kept).
    std::array<double, 2> ondeMostra(const Tripla& p) {
        const auto [u, v] = mundo().fracaoNaJanela(mundo().normalizado(p));
        return {15 + u * 410, 15 + (1 - v) * 410};
    }
};

TEST_F(MaoTest, ArrasteDoMeioOrbitaEmTornoDoCentroDoQueSeVe) {
    const Tripla alvo = mundo().alvoDaOrbita();
    const auto antes = ondeMostra(alvo);
    envia(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier, {200, 200});
    envia(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, Qt::NoModifier, {240, 180});
    envia(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier, {240, 180});
    // 40 pixels right and 20 up: -20 degrees about Y, +10 about X.
    EXPECT_FLOAT_EQ(mundo().getWindow().getAnguloY(), 90.0f - 40 * TGerente::grausPorPixel);
    EXPECT_FLOAT_EQ(mundo().getWindow().getAnguloX(), 90.0f + 20 * TGerente::grausPorPixel);
    const auto depois = ondeMostra(alvo);
    EXPECT_NEAR(depois[0], antes[0], 1.0);
    EXPECT_NEAR(depois[1], antes[1], 1.0);
    // Nothing of it is an undoable change of the world.
    EXPECT_EQ(gerente.getPilhaDesfazer().count(), 0);
}

TEST_F(MaoTest, ArrasteDoMeioComShiftLevaOPontoSobOCursor) {
    // A pixel alone fixes only a line of sight; the depth of the orbit target picks the one point
    // on it that the pan must carry along.
    const float profundidade = mundo().normalizado(mundo().alvoDaOrbita())[2];
    const Tripla q = mundo().pontoDoPixel(150, 260, profundidade);
    envia(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, Qt::ShiftModifier,
          {150, 260});
    envia(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, Qt::ShiftModifier, {170, 250});
    // The second move counts from the first, not from the press: (20, -10) and (40, 50) add up to
    // (60, 40), taking pixel (150, 260) to (210, 300). The expected .5 is the pixel's centre.
    envia(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, Qt::ShiftModifier, {210, 300});
    const auto depois = ondeMostra(q);
    EXPECT_NEAR(depois[0], 210.5, 1.0);
    EXPECT_NEAR(depois[1], 300.5, 1.0);
    EXPECT_FLOAT_EQ(mundo().getWindow().getAnguloY(), 90.0f);
}

TEST_F(MaoTest, CtrlERodaAproximaDoCursorERodaSoComoAntes) {
    const float profundidade = mundo().normalizado(mundo().alvoDaOrbita())[2];
    const Tripla q = mundo().pontoDoPixel(100, 120, profundidade);
    const float largura = mundo().getWindow().getXMax() - mundo().getWindow().getXMin();
    roda(120, Qt::ControlModifier, {100, 120});
    // One notch at the step 10: 20% narrower, the point still under the cursor.
    EXPECT_NEAR(mundo().getWindow().getXMax() - mundo().getWindow().getXMin(), 0.8f * largura,
                1e-2f);
    const auto depois = ondeMostra(q);
    EXPECT_NEAR(depois[0], 100.5, 1.0);
    EXPECT_NEAR(depois[1], 120.5, 1.0);
    // The plain wheel zooms about the middle, as described: the window's centre stays.
    const Tripla centro = centroDaWindow();
    // Sent away from the middle on purpose: a zoom about the cursor would shift the window's
    // centre.
    roda(-120, Qt::NoModifier, {100, 120});
    const Tripla depoisDaRoda = centroDaWindow();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(depoisDaRoda[i], centro[i], 1e-2f);
    }
}

}  // namespace

namespace {

class EscolhaTest : public GerenteTest {
  protected:
    void clica(QPoint onde) {
        QTest::mouseClick(gerente.Viewport, Qt::LeftButton, Qt::NoModifier, onde);
    }
};

TEST_F(EscolhaTest, CliqueNoViewportEscolheOObjetoESuaLinha) {
    adicionaPonto("longe", 950, 950);
    // Height 500 is half of the window, so 15 + 0.5 * 410 = 220. The click goes one pixel lower,
    // so picking must allow a small miss.
    adicionaReta("r", {100, 500, 0}, {900, 500, 0});  // row 220 of the viewport
    clica({220, 221});
    EXPECT_EQ(gerente.linhaSelecionada(), 1);
    clica({60, 60});  // nothing there
    EXPECT_EQ(gerente.linhaSelecionada(), -1);
    // A drag with the left button pans, as described, and picks nothing.
    QTest::mousePress(gerente.Viewport, Qt::LeftButton, Qt::NoModifier, {220, 220});
    // The press was on the line itself, so a pick at press time would have selected row 1.
    QTest::mouseRelease(gerente.Viewport, Qt::LeftButton, Qt::NoModifier, {260, 220});
    EXPECT_EQ(gerente.linhaSelecionada(), -1);
}

TEST_F(EscolhaTest, DeleteApagaOEscolhidoEDesfazTrazDeVolta) {
    // Keyboard focus needs a visible window.
    mostra();
    adicionaPonto("A", 100, 200);
    adicionaReta("r", {100, 500, 0}, {900, 500, 0});
    clica({220, 221});
    ASSERT_EQ(gerente.linhaSelecionada(), 1);
    gerente.Viewport->setFocus();
    QTest::keyClick(gerente.Viewport, Qt::Key_Delete);
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A"}));
    EXPECT_EQ(mundo().getObjetos().size(), 1u);
    gerente.Desfazer1Click();
    EXPECT_EQ(mundo().getObjetos().size(), 2u);
    EXPECT_EQ(linhas().size(), 2u);
    // In a number box, Delete is the box's own key.
    gerente.PassoEB->setFocus();
    // With a row selected, Delete has something to remove if the key ever reached the window's
    // command.
    seleciona(0);
    QTest::keyClick(gerente.PassoEB, Qt::Key_Delete);
    EXPECT_EQ(mundo().getObjetos().size(), 2u);
}

TEST_F(EscolhaTest, DuploCliqueNaLinhaAbreATransformacao) {
    adicionaPonto("A", 100, 200);
    adicionaPonto("B", 300, 200);
    bool aberta = false;
    // The dialog is modal and blocks the emit below in its own event loop. The timer is set
    // beforehand so that it fires inside that loop, notes which dialog is open and closes it;
    // otherwise the test would hang.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        aberta = modal != nullptr && modal == static_cast<QWidget*>(gerente.getTransformacao());
        if (modal != nullptr) {
            modal->close();
        }
    });
    // Row 1 was not selected beforehand, so the check after this shows that the double click
    // selects it too.
    emit gerente.Itens->itemDoubleClicked(gerente.Itens->item(1));
    EXPECT_TRUE(aberta);
    EXPECT_EQ(gerente.linhaSelecionada(), 1);
}

}  // namespace
