// The display file: construction, redraw, the display-file operations and the switches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/Ulumivar.h"

namespace {

// TColor keeps blue in the high byte and red in the low one, which is why 0x0000FF is red here.
constexpr TColor branco = 0xFFFFFF;
constexpr TColor vermelho = 0x0000FF;
constexpr TColor verde = 0x00FF00;
constexpr TColor preto = 0x000000;

// The caller owns the point until it moves it into the display file. A test that needs the point
// afterwards takes the raw pointer first or looks it up in getObjetos().
std::unique_ptr<Ponto> ponto(float x, float y, float z) {
    return std::make_unique<Ponto>("p", x, y, z, 1.0f);
}

std::unique_ptr<Reta> reta(float x1, float y1, float z1, float x2, float y2, float z2,
                           TColor cor = preto) {
    auto r = std::make_unique<Reta>("r", ponto(x1, y1, z1), ponto(x2, y2, z2));
    r->setCor(cor);
    return r;
}

// The frame is one pixel thick and runs along columns and rows 15 and 425, both included. (15,
// 200) is on it; (14, 200) fails the square test and (200, 200) touches no side.
bool naMoldura(int x, int y) {
    const bool dentroDoQuadrado = x >= 15 && x <= 425 && y >= 15 && y <= 425;
    return dentroDoQuadrado && (x == 15 || x == 425 || y == 15 || y == 425);
}

// Pixels of the viewport that differ from an empty world's picture.
int diferencasDoVazio(const Bitmap& b) {
    int diferencas = 0;
    for (int y = 0; y < b.getAltura(); ++y) {
        for (int x = 0; x < b.getLargura(); ++x) {
            // The comparison yields 0 or 1, so the sum counts pixels. A result of 0 proves the
            // frame is intact, and an exact count in a test also rules out stray pixels elsewhere.
            diferencas += b.getPixel(x, y) != (naMoldura(x, y) ? vermelho : branco);
        }
    }
    return diferencas;
}

class LumivarTest : public ::testing::Test {
  protected:
    // The member initialisers have already run when this body starts, so whatever the constructor
    // of Lumivar draws is not counted. From here on imagens goes up once per notice; tests set it
    // back to 0 after their set-up.
    LumivarTest() {
        lumivar->setAvisoNovaImagem([this] { ++imagens; });
    }

    // Lumivar draws into this bitmap and the tests read the result straight from it. It is
    // declared before lumivar so that it is built first and destroyed last.
    Bitmap viewport{439, 439};
    std::unique_ptr<Lumivar> lumivar = std::make_unique<Lumivar>(viewport);
    int imagens = 0;
};

// No redraw is asked for here: construction alone must leave the white picture and the frame.
// (426, 426) and (14, 200) lie one pixel outside the frame, so they catch a frame that is too
// thick or shifted.
TEST_F(LumivarTest, NovoMostraBrancoComMolduraVermelha) {
    EXPECT_EQ(diferencasDoVazio(viewport), 0);
    EXPECT_EQ(viewport.getPixel(15, 15), vermelho);
    EXPECT_EQ(viewport.getPixel(425, 425), vermelho);
    EXPECT_EQ(viewport.getPixel(426, 426), branco);
    EXPECT_EQ(viewport.getPixel(14, 200), branco);
}

TEST_F(LumivarTest, ValoresIniciais) {
    EXPECT_TRUE(lumivar->getObjetos().empty());
    EXPECT_TRUE(lumivar->getPontosDeLuz().empty());
    EXPECT_FALSE(lumivar->getClipping());
    EXPECT_TRUE(lumivar->getParalela());
    EXPECT_FALSE(lumivar->getModoRayTracing());
    EXPECT_TRUE(lumivar->getLuzAmbiente());
    EXPECT_TRUE(lumivar->getLuzDifusa());
    EXPECT_TRUE(lumivar->getLuzEspecular());
    EXPECT_TRUE(lumivar->getSombra());
    EXPECT_FLOAT_EQ(lumivar->getValorK(), 0.01f);
    EXPECT_EQ(lumivar->getCorLuzAmbiente(), Cor(1.0f, 1.0f, 1.0f));
    // Compared without tolerance: both factors must be exactly these float values, since a
    // last-digit change would shift every angle computed from them.
    EXPECT_EQ(lumivar->getGrausParaRadianos(), 0.01745329238474369f);
    EXPECT_EQ(lumivar->getRadianosParaGraus(), 57.295780181884766f);
    // No normalisation at construction: the corners keep their world coordinates.
    EXPECT_EQ(lumivar->getWindow().getXMin(), 0.0f);
    EXPECT_EQ(lumivar->getWindow().getXMax(), 1000.0f);
    EXPECT_EQ(lumivar->getWindow().getYMax(), 1000.0f);
}

TEST_F(LumivarTest, PontoSaiPretoQualquerQueSejaSuaCor) {
    auto p = ponto(500, 500, 0);
    p->setCor(vermelho);
    lumivar->adicionaPonto(std::move(p));
    // World (500, 500) normalises to (0, 0), the middle of the window: 0.5 * 410 + 15 = 220 for
    // the column and likewise for the row. The red given above must not show.
    EXPECT_EQ(viewport.getPixel(220, 220), preto);
    EXPECT_EQ(diferencasDoVazio(viewport), 1);
    EXPECT_EQ(imagens, 1);
}

TEST_F(LumivarTest, RetaSaiNaSuaCorSemOUltimoPixel) {
    lumivar->adicionaReta(reta(250, 500, 0, 750, 500, 0, vermelho));
    // Normalised x from -250 to 250: columns 117 to 322, the last one left out.
    EXPECT_EQ(viewport.getPixel(116, 220), branco);
    // The column comes from 0.25 * 410 = 102.5, cut to 102, plus 15 = 117; the end gives 307 + 15
    // = 322. ASSERT stops at the first wrong column instead of reporting 205 of them.
    for (int x = 117; x < 322; ++x) {
        ASSERT_EQ(viewport.getPixel(x, 220), vermelho) << x;
    }
    EXPECT_EQ(viewport.getPixel(322, 220), branco);
    EXPECT_EQ(diferencasDoVazio(viewport), 322 - 117);
}

TEST_F(LumivarTest, NormalizacaoPadrao) {
    lumivar->adicionaPonto(ponto(500, 500, 0));
    const Window& w = lumivar->getWindow();
    EXPECT_EQ(w.getXMin(), -500.0f);
    EXPECT_EQ(w.getXMax(), 500.0f);
    EXPECT_EQ(w.getYMin(), -500.0f);
    EXPECT_EQ(w.getYMax(), 500.0f);
    const auto& p = static_cast<const Ponto&>(*lumivar->getObjetos()[0]);
    EXPECT_EQ(p.getXNormalizado(), 0.0f);
    EXPECT_EQ(p.getYNormalizado(), 0.0f);
    EXPECT_EQ(p.getZNormalizado(), 1000.0f);
    EXPECT_EQ(lumivar->colunaViewport(0.0f), 220);
    EXPECT_EQ(lumivar->linhaViewport(0.0f), 220);
}

// The centre of projection is at (500, 500, -1800) and the window 800 in front of it. The
// normalised x stays unprojected at 500; only drawing scales it by 800 / 1800 to 2000 / 9, about
// 222.2. That gives 0.7222 * 410 = 296.1, cut to 296, plus 15 = column 311.
TEST_F(LumivarTest, PerspectivaProjetaPelaDistanciaDoCOP) {
    lumivar->setParalela(false);
    lumivar->adicionaPonto(ponto(1000, 500, 0));
    const auto& p = static_cast<const Ponto&>(*lumivar->getObjetos()[0]);
    EXPECT_EQ(p.getXNormalizado(), 500.0f);
    EXPECT_EQ(p.getYNormalizado(), 0.0f);
    EXPECT_EQ(p.getZNormalizado(), 1800.0f);
    // The corners have normalised z 800, so they project onto themselves.
    const Window& w = lumivar->getWindow();
    EXPECT_EQ(w.getPontos()[0]->getZNormalizado(), 800.0f);
    EXPECT_EQ(w.getXMin(), -500.0f);
    EXPECT_EQ(lumivar->colunaViewport(2000.0f / 9.0f), 311);
    EXPECT_EQ(viewport.getPixel(311, 220), preto);
    EXPECT_EQ(diferencasDoVazio(viewport), 1);
}

TEST_F(LumivarTest, PerspectivaEspelhaPontoDeProfundidadeNegativa) {
    lumivar->setParalela(false);
    // Normalised (100, 100, -800): divided by -1, it shows at (-100, -100). The row is
    // trunc((1 - 0.4f) * 410) + 15 = 260, as 0.4f lies just above 0.4.
    lumivar->adicionaPonto(ponto(600, 600, -2600));
    EXPECT_EQ(viewport.getPixel(179, 260), preto);
    EXPECT_EQ(diferencasDoVazio(viewport), 1);
    // Clipping does not remove this point, because its projected position (-100, -100) lies within
    // -500 to 500 although its depth is negative.
    lumivar->setClipping(true);
    lumivar->redesenha();
    EXPECT_EQ(viewport.getPixel(179, 260), preto);
}

TEST_F(LumivarTest, ClippingEscondePontoForaDaWindow) {
    lumivar->adicionaPonto(ponto(1020, 500, 0));  // normalised x 520: right of the window
    // 1.02 * 410 = 418.2, cut to 418, plus 15 = 433: right of the frame but still on the 439-pixel
    // bitmap, so without clipping the point is visible in the margin.
    EXPECT_EQ(viewport.getPixel(433, 220), preto);
    lumivar->setClipping(true);
    lumivar->redesenha();
    EXPECT_EQ(diferencasDoVazio(viewport), 0);
    // A point exactly on an edge or a corner is visible.
    EXPECT_TRUE(lumivar->pontoVisivel(500.0f, 500.0f));
    EXPECT_TRUE(lumivar->pontoVisivel(-500.0f, 0.0f));
    EXPECT_FALSE(lumivar->pontoVisivel(500.0f, 500.01f));
    // Every ordered comparison with NaN is false, so a test that asks for "inside all limits"
    // rejects it. Rewriting it as "not outside any limit" would let NaN through.
    EXPECT_FALSE(lumivar->pontoVisivel(std::nanf(""), 0.0f));
}

TEST_F(LumivarTest, WireFrameDesenhaSoAsArestas) {
    auto w = std::make_unique<WireFrame>("w");
    // Each point is moved into the wireframe and can afterwards be reached only by the returned
    // pointer, so points have to be added before the edge that joins them.
    Ponto* a = w->adicionaPonto(ponto(250, 500, 0));
    Ponto* b = w->adicionaPonto(ponto(750, 500, 0));
    w->adicionaPonto(ponto(500, 750, 0));  // no edge uses it
    auto aresta = std::make_unique<Reta>("a-b");
    aresta->setPontoInicial(a);
    aresta->setPontoFinal(b);
    w->adicionaAresta(std::move(aresta));
    // The edge has no colour set of its own; the green expected below comes from the wireframe.
    w->setCor(verde);
    lumivar->adicionaWireFrame(std::move(w));
    EXPECT_EQ(viewport.getPixel(200, 220), verde);
    // The unused point would fall at column 220 and row 0.25 * 410 = 102.5, cut to 102, plus 15 =
    // 117.
    EXPECT_EQ(viewport.getPixel(220, 117), branco);
    EXPECT_EQ(diferencasDoVazio(viewport), 322 - 117);
}

// adicionaPontoDeLuz stores the point and lists it as a light, but neither normalises nor redraws.
// The ordinary point added first has already set the extents to -500..500, and its notice is
// cleared from the counter.
TEST_F(LumivarTest, PontoDeLuzSoApareceNoProximoRedesenho) {
    lumivar->adicionaPonto(ponto(0, 0, 0));
    imagens = 0;
    const Bitmap antes = viewport;
    auto luz = ponto(100, 100, 0);
    luz->setLuz(true);
    Ponto* p = luz.get();
    lumivar->adicionaPontoDeLuz(std::move(luz));
    EXPECT_EQ(imagens, 0);
    EXPECT_TRUE(std::equal(antes.getDados(), antes.getDados() + 439 * 439, viewport.getDados()));
    ASSERT_EQ(lumivar->getPontosDeLuz().size(), 1u);
    // Both lists must refer to the very same object, not to a copy.
    EXPECT_EQ(lumivar->getPontosDeLuz()[0], p);
    EXPECT_EQ(lumivar->getObjetos().back().get(), p);
    // Until the next normalisation it is drawn where its world coordinates say.
    EXPECT_EQ(p->getXNormalizado(), 100.0f);
    lumivar->redesenha();
    // x 100 gives 0.6 * 410 + 15 = 261. For the row, 1 - 0.6f lies just under 0.4, so the product
    // is cut to 163 and the row is 178, not 179.
    EXPECT_EQ(viewport.getPixel(261, 178), preto);
    // With zero increments the window does not turn, but the objects are normalised and the
    // picture is redrawn, so the light moves to its proper place.
    lumivar->normaliza(0, 0, 0);
    EXPECT_EQ(viewport.getPixel(261, 178), branco);
    EXPECT_EQ(viewport.getPixel(56, 383), preto);  // normalised (-400, -400)
}

// acrescentaObjeto recognises a light point by its mark and lists it by itself. Since it leaves
// normalising and drawing to the caller, many objects can be added at the cost of one redraw.
TEST_F(LumivarTest, AcrescentarNaoNormalizaNemRedesenha) {
    auto luz = ponto(100, 100, 0);
    luz->setLuz(true);
    Ponto* p = luz.get();
    lumivar->acrescentaObjeto(std::move(luz));
    lumivar->acrescentaObjeto(ponto(200, 200, 0));
    lumivar->acrescentaObjeto(reta(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(imagens, 0);
    EXPECT_EQ(diferencasDoVazio(viewport), 0);
    ASSERT_EQ(lumivar->getObjetos().size(), 3u);
    ASSERT_EQ(lumivar->getPontosDeLuz().size(), 1u);
    EXPECT_EQ(lumivar->getPontosDeLuz()[0], p);
    EXPECT_EQ(p->getXNormalizado(), 100.0f);
}

TEST_F(LumivarTest, RemocaoMantemPontosDeLuzCertos) {
    lumivar->adicionaPonto(ponto(100, 100, 0));
    auto luz = ponto(500, 500, 0);
    luz->setLuz(true);
    lumivar->adicionaPontoDeLuz(std::move(luz));
    lumivar->adicionaPonto(ponto(200, 200, 0));

    imagens = 0;
    // The light moves from index 1 to index 0, yet its entry in the light list must still name the
    // same object.
    lumivar->removeObjeto(0);  // an ordinary point
    EXPECT_EQ(imagens, 1);
    ASSERT_EQ(lumivar->getObjetos().size(), 2u);
    EXPECT_EQ(lumivar->getPontosDeLuz().size(), 1u);
    EXPECT_EQ(lumivar->getObjetos()[0].get(), lumivar->getPontosDeLuz()[0]);

    lumivar->removeObjeto(0);  // the only light point
    // Removal destroys the object, so its entry in the light list has to go too, or it would
    // dangle.
    EXPECT_TRUE(lumivar->getPontosDeLuz().empty());
    ASSERT_EQ(lumivar->getObjetos().size(), 1u);
    EXPECT_EQ(static_cast<const Ponto&>(*lumivar->getObjetos()[0]).getX(), 200.0f);
}

// Removal has to look the object up in the light list itself. Going by the mark would skip this
// point and leave an entry for a destroyed object.
TEST_F(LumivarTest, RemocaoDePontoListadoComoLuzSemAMarcaNaoDeixaReferenciaPerdida) {
    lumivar->adicionaPontoDeLuz(ponto(500, 500, 0));  // light mark left at 0
    lumivar->removeObjeto(0);
    EXPECT_TRUE(lumivar->getPontosDeLuz().empty());
    EXPECT_TRUE(lumivar->getObjetos().empty());
}

TEST_F(LumivarTest, IndicesForaDaListaSaoIgnorados) {
    lumivar->adicionaPonto(ponto(500, 500, 0));
    imagens = 0;
    // -1 is just below the range, 1 equals the size of the list and is the first index past its
    // end, and 1000 is far beyond. None of the three calls may change the object or cause a
    // redraw.
    for (int indice : {-1, 1, 1000}) {
        lumivar->removeObjeto(indice);
        lumivar->transformaObjeto(Tripla{1, 1, 1}, std::nullopt, std::nullopt, indice);
        lumivar->alternaAnimacao(indice);
    }
    EXPECT_EQ(imagens, 0);
    ASSERT_EQ(lumivar->getObjetos().size(), 1u);
    EXPECT_EQ(static_cast<const Ponto&>(*lumivar->getObjetos()[0]).getX(), 500.0f);
    EXPECT_FALSE(lumivar->getObjetos()[0]->estaAnimado());
}

TEST_F(LumivarTest, TransformaObjetoNormalizaERedesenha) {
    lumivar->adicionaPonto(ponto(500, 500, 0));
    imagens = 0;
    lumivar->transformaObjeto(Tripla{100, 0, 0}, std::nullopt, std::nullopt, 0);
    EXPECT_EQ(imagens, 1);
    const auto& p = static_cast<const Ponto&>(*lumivar->getObjetos()[0]);
    EXPECT_EQ(p.getX(), 600.0f);
    EXPECT_EQ(p.getXNormalizado(), 100.0f);
    EXPECT_EQ(viewport.getPixel(261, 220), preto);
    // The old position is white again, so a redraw starts from a cleared viewport rather than
    // drawing over the last picture.
    EXPECT_EQ(viewport.getPixel(220, 220), branco);
}

TEST_F(LumivarTest, AnimaGiraSoOsAnimadosERedesenhaUmaVezPorObjetoEMaisUma) {
    lumivar->adicionaReta(reta(0, 0, 0, 0, 0, 4));
    lumivar->adicionaReta(reta(0, 0, 0, 0, 0, 4));
    lumivar->adicionaReta(reta(10, 0, 0, 10, 0, 4));
    lumivar->alternaAnimacao(0);
    lumivar->alternaAnimacao(2);

    imagens = 0;
    lumivar->anima();
    // Two of the three lines are animated: one picture after each, plus a final one. With nothing
    // animated, as checked at the end, even the final one is left out.
    EXPECT_EQ(imagens, 3);
    const auto& girada = static_cast<const Reta&>(*lumivar->getObjetos()[0]);
    const auto& parada = static_cast<const Reta&>(*lumivar->getObjetos()[1]);
    // 5 degrees about Y about the midpoint (0, 0, 2): (x, z) turns to (x c + z s, -x s + z c).
    const float s = std::sin(5.0f * std::numbers::pi_v<float> / 180.0f);
    const float c = std::cos(5.0f * std::numbers::pi_v<float> / 180.0f);
    // Relative to the midpoint the start is (0, -2) in (x, z). It turns to (-2s, -2c), and adding
    // the midpoint back gives about (-0.174, 0.008).
    EXPECT_NEAR(girada.getPontoInicial()->getX(), -2 * s, 1e-5);
    EXPECT_NEAR(girada.getPontoInicial()->getZ(), 2 - 2 * c, 1e-5);
    EXPECT_NEAR(girada.getPontoFinal()->getX(), 2 * s, 1e-5);
    EXPECT_EQ(parada.getPontoInicial()->getX(), 0.0f);
    EXPECT_EQ(parada.getPontoFinal()->getZ(), 4.0f);

    // alternaAnimacao is a toggle, so the second call on the same index switches the animation off
    // again.
    lumivar->alternaAnimacao(0);
    lumivar->alternaAnimacao(2);
    imagens = 0;
    lumivar->anima();
    EXPECT_EQ(imagens, 0);
}

TEST_F(LumivarTest, SetParalelaNormalizaERedesenhaDuasVezes) {
    lumivar->adicionaPonto(ponto(1000, 500, 0));
    imagens = 0;
    lumivar->setParalela(false);
    EXPECT_EQ(imagens, 2);
    EXPECT_FALSE(lumivar->getParalela());
    // Perspective normalises from the centre of projection (500, 500, -1800).
    const auto& p = static_cast<const Ponto&>(*lumivar->getObjetos()[0]);
    EXPECT_EQ(p.getZNormalizado(), 1800.0f);
    lumivar->setParalela(true);
    // p still refers to the same object: switching the projection updates the normalised
    // coordinates in place.
    EXPECT_EQ(p.getZNormalizado(), 1000.0f);
    // The black point lands on this pixel too, so red here shows that the frame is drawn after the
    // objects.
    EXPECT_EQ(viewport.getPixel(425, 220), vermelho);  // x 500 falls on the frame column
}

TEST_F(LumivarTest, ZoomSoRedesenhaSemNormalizar) {
    lumivar->adicionaPonto(ponto(700, 500, 0));  // normalised x 200
    imagens = 0;
    lumivar->zoomIn(10);
    EXPECT_EQ(imagens, 1);
    EXPECT_FLOAT_EQ(lumivar->getWindow().getXMin(), -400.0f);
    EXPECT_FLOAT_EQ(lumivar->getWindow().getXMax(), 400.0f);
    const auto& p = static_cast<const Ponto&>(*lumivar->getObjetos()[0]);
    EXPECT_EQ(p.getXNormalizado(), 200.0f);
    EXPECT_EQ(viewport.getPixel(322, 220), preto);  // (200 + 400) / 800 of 410, plus 15
    // Each zoom moves every side by a percentage of the current size: 10% of 1000 takes 500 to
    // 400, then 10% of 800 takes 400 to 480. Zooming in and out by the same figure therefore does
    // not restore the window.
    lumivar->zoomOut(10);
    EXPECT_EQ(imagens, 2);
    EXPECT_FLOAT_EQ(lumivar->getWindow().getXMax(), 480.0f);
}

TEST_F(LumivarTest, MoveDeslocaAWindowENormaliza) {
    lumivar->adicionaPonto(ponto(500, 500, 0));
    imagens = 0;
    // The corners and the centre of projection shift together in world coordinates, so the view
    // keeps its shape and the objects seem to move the other way: x goes from 0 to -100, and
    // moving forward brings the depth from 1000 to 900.
    lumivar->move(10, Direcao::direita);  // right by 10% of the width: 100
    EXPECT_EQ(imagens, 1);
    const Window& w = lumivar->getWindow();
    EXPECT_FLOAT_EQ(w.getPontos()[0]->getX(), 100.0f);
    EXPECT_FLOAT_EQ(w.getCop()->getX(), 600.0f);
    const auto& p = static_cast<const Ponto&>(*lumivar->getObjetos()[0]);
    EXPECT_FLOAT_EQ(p.getXNormalizado(), -100.0f);
    lumivar->move(10, Direcao::frente);  // forward
    EXPECT_FLOAT_EQ(p.getZNormalizado(), 900.0f);
}

TEST_F(LumivarTest, ModoRayTracingMostraAImagemSemMoldura) {
    // The address is kept to show at the end that redraws reuse the depth buffer instead of
    // allocating a new one.
    const float* profundidade = &lumivar->getProfundidade()[0][0];
    // In the normal mode this line would blacken row 220 through the centre; white at (220, 220)
    // below shows that the image replaced the line drawing.
    lumivar->adicionaReta(reta(0, 500, 0, 1000, 500, 0));
    lumivar->setModoRayTracing(true);
    imagens = 0;
    lumivar->redesenha();
    EXPECT_EQ(imagens, 1);
    EXPECT_EQ(viewport.getPixel(15, 15), branco);
    EXPECT_EQ(viewport.getPixel(220, 220), branco);
    EXPECT_EQ(lumivar->getProfundidade()[439][0], -1.0f);
    lumivar->redesenha();
    EXPECT_EQ(&lumivar->getProfundidade()[0][0], profundidade);
}

TEST_F(LumivarTest, DesenhaImagemMostraAsLinhasDeBaixoParaCima) {
    // The reference matters: the bytes must be written into Lumivar's own image, since
    // desenhaImagem takes no argument.
    auto& imagem = lumivar->getImagem();
    for (auto& linha : imagem) {
        linha.fill(0);
    }
    // Image row r appears at viewport row 438 - r, so row 0 is at the bottom and row 438 at the
    // top. Three bytes per pixel put column 5 at bytes 15 to 17.
    imagem[0][3 * 5 + 0] = 0x11;  // row 0, column 5: blue, green, red
    imagem[0][3 * 5 + 1] = 0x22;
    imagem[0][3 * 5 + 2] = 0x33;
    imagem[438][3 * 438 + 2] = 0xFF;
    imagem[439][0] = 0xFF;       // row 439 is never shown
    imagem[10][3 * 439] = 0xFF;  // nor column 439
    imagens = 0;
    lumivar->desenhaImagem();
    EXPECT_EQ(imagens, 1);
    EXPECT_EQ(viewport.getPixel(5, 438), 0x112233);
    EXPECT_EQ(viewport.getPixel(438, 0), vermelho);
    EXPECT_EQ(viewport.getPixel(0, 0), preto);
    int naoPretos = 0;
    for (int y = 0; y < 439; ++y) {
        for (int x = 0; x < 439; ++x) {
            naoPretos += viewport.getPixel(x, y) != preto;
        }
    }
    // Four places were given colour and only two may show, which proves that row 439 and column
    // 439 are left out.
    EXPECT_EQ(naoPretos, 2);
}

TEST_F(LumivarTest, CorDaLuzAmbienteCopiaOsCanais) {
    // The channel of 2.0 must come back as it is, not cut to 1. The byte value is truncated: 0.5 *
    // 255 = 127.5 becomes 127.
    lumivar->setCorLuzAmbiente(Cor(0.5f, 0.25f, 2.0f));
    EXPECT_EQ(lumivar->getCorLuzAmbiente().getVermelho(), 0.5f);
    EXPECT_EQ(lumivar->getCorLuzAmbiente().getAzul(), 2.0f);
    EXPECT_EQ(lumivar->getCorLuzAmbiente().getVermelhoByte(), 127);
}

}  // namespace
