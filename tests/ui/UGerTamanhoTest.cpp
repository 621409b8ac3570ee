// The main window grows and can be maximised; the viewport follows as the largest square beside
// the controls, drawn at its side with the geometry of a picture of that size.
#include <QGroupBox>
#include <QStatusBar>
#include <cstring>

#include "GerenteFixture.h"
#include "core/Ulumivar.h"

namespace {

class TamanhoTest : public GerenteTest {
  protected:
    // The area resized as a window manager would, in steps, then left alone until the wait is
    // over.
    void redimensiona(std::initializer_list<QSize> passos) {
        for (const QSize& s : passos) {
            gerente.resize(s + (gerente.size() - gerente.centralWidget()->size()));
            QApplication::processEvents();
        }
        QTest::qWait(TGerente::esperaDoTamanhoMs + 200);
    }
    static bool iguais(const Bitmap& a, const Bitmap& b) {
        return a.getLargura() == b.getLargura() && a.getAltura() == b.getAltura() &&
               std::memcmp(a.getDados(), b.getDados(),
                           static_cast<std::size_t>(a.getBytesPorLinha()) *
                               static_cast<std::size_t>(a.getAltura())) == 0;
    }
    // The same world drawn on its own viewport of that side.
    static Bitmap desenhoDe(int lado) {
        Bitmap b(lado, lado);
        Lumivar l(b);
        l.adicionaReta(std::make_unique<Reta>("r", std::make_unique<Ponto>("", 100, 200, 0),
                                              std::make_unique<Ponto>("", 800, 700, 0)));
        return b;
    }
};

TEST(LadoDoViewport, OMaiorQuadradoAoLadoDosControles) {
    const struct {
        QSize area;
        int lado;
    } casos[] = {
        {{660, 493}, 439},    // the start-up size
        {{1000, 493}, 439},   // only wider: the height binds
        {{660, 900}, 439},    // only taller: the width binds
        {{1000, 800}, 746},   // 800 - 54
        {{1600, 950}, 896},   // a maximised window on a 1600 x 1000 screen, about
        {{1200, 2000}, 979},  // 1200 - 221
        {{400, 300}, 439},    // never below the start-up side
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TGerente::ladoDoViewportPara(c.area), c.lado)
            << c.area.width() << " x " << c.area.height();
    }
}

TEST_F(TamanhoTest, AJanelaCresceEPodeSerMaximizada) {
    EXPECT_TRUE(gerente.windowFlags() & Qt::WindowMaximizeButtonHint);
    gerente.adjustSize();
    EXPECT_EQ(gerente.centralWidget()->size(), QSize(660, 493));
    EXPECT_EQ(gerente.centralWidget()->minimumSize(), QSize(660, 493));
    EXPECT_GT(gerente.maximumWidth(), 4000);
    EXPECT_GT(gerente.maximumHeight(), 4000);
}

TEST_F(TamanhoTest, NoTamanhoInicialAFiguraEAMesmaByteAByte) {
    adicionaReta("r", {100, 200, 0}, {800, 700, 0});
    mostra();
    redimensiona({QSize(660, 493)});
    EXPECT_EQ(gerente.Viewport->size(), QSize(439, 439));
    EXPECT_EQ(gerente.ViewportGB->geometry(), QRect(204, 8, 453, 462));
    EXPECT_TRUE(iguais(gerente.getFiguraViewport(), desenhoDe(439)));
}

TEST_F(TamanhoTest, MaiorOViewportDesenhaNoLadoNovoUmaVezQuandoOArrasteParar) {
    adicionaReta("r", {100, 200, 0}, {800, 700, 0});
    mostra();
    const int antes = gerente.getFigurasProntas();
    redimensiona({QSize(700, 520), QSize(800, 600), QSize(900, 700), QSize(1000, 800)});
    EXPECT_EQ(gerente.getFigurasProntas(), antes + 1);  // once, when the steps stopped
    EXPECT_EQ(gerente.Viewport->size(), QSize(746, 746));
    EXPECT_EQ(gerente.ViewportGB->geometry(), QRect(204, 8, 760, 769));
    EXPECT_EQ(mundo().getGeometria(), GeometriaViewport::deLado(746));
    EXPECT_TRUE(iguais(gerente.getFiguraViewport(), desenhoDe(746)));
    // Back to the start-up size: the 439 picture again, byte for byte.
    redimensiona({QSize(660, 493)});
    EXPECT_EQ(gerente.Viewport->size(), QSize(439, 439));
    EXPECT_TRUE(iguais(gerente.getFiguraViewport(), desenhoDe(439)));
}

}  // namespace
