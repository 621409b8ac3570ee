// Navigation by the hand: orbit about a target, the pan that keeps the point under the cursor,
// the zoom toward the cursor; in both projections, the point stays within a pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"
#include "support/CenaDeTracado.h"

namespace {

// A wireframe box off the middle of the first window, and a point.
void povoa(Lumivar& l) {
    // The box spans x 450..750, y 300..500 and z 80..320, so it sits off the window's centre and
    // has depth. A zoom or turn fixed on the middle of the window would show up as an error.
    auto caixa = std::make_unique<WireFrame>("caixa");
    // Plain pointers to the corners; the box owns the points, so they stay valid after the box
    // itself is moved into the world.
    std::vector<Ponto*> cantos;
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the side on each axis: 1 for x, 2 for y, 4 for z. Corner 5 (binary
        // 101) is at (750, 300, 320).
        cantos.push_back(caixa->adicionaPonto(std::make_unique<Ponto>(
            "", 600.0f + ((i & 1) ? 150.0f : -150.0f), 400.0f + ((i & 2) ? 100.0f : -100.0f),
            200.0f + ((i & 4) ? 120.0f : -120.0f))));
    }
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            // An edge joins two corners that differ in one bit. Starting only from the end where
            // that bit is clear gives 4 edges per axis, 12 in all, with none drawn twice: corner 1
            // gets edges to 3 and 5, but not back to 0.
            if ((i & bit) == 0) {
                auto aresta = std::make_unique<Reta>("");
                aresta->setPontoInicial(cantos[static_cast<std::size_t>(i)]);
                aresta->setPontoFinal(cantos[static_cast<std::size_t>(i | bit)]);
                caixa->adicionaAresta(std::move(aresta));
            }
        }
    }
    l.acrescentaObjeto(std::move(caixa));
    l.acrescentaObjeto(std::make_unique<Ponto>("p", 350.0f, 650.0f, 0.0f));
    l.normaliza(0, 0, 0);
}

// The pixel where a world point shows, as fractions of a pixel.
std::array<double, 2> pixel(const Lumivar& l, const Tripla& mundo) {
    // Window fractions grow upwards in v while rows grow downwards, hence 1 - v. With a margin of
    // 15 and a side of 410, the fractions (0.5, 0.5) give pixel (220, 220).
    const auto [u, v] = l.fracaoNaJanela(l.normalizado(mundo));
    const auto& g = l.getGeometria();
    return {g.margem + u * g.ladoJanela, g.margem + (1.0 - v) * g.ladoJanela};
}

std::string projecao(bool paralela) {
    return paralela ? "parallel" : "perspective";
}

TEST(NavegacaoPelaMao, ZoomComCtrlMantemOPontoSobOCursor) {
    for (bool paralela : {true, false}) {
        // Only the first element needs to name std::pair; the list's element type is deduced from
        // it and the other braces convert to it.
        for (const auto& [coluna, linha] : {std::pair{100, 300}, {220, 220}, {400, 50}}) {
            for (int passo : {10, -10, 30}) {
                // A new bitmap and display file for each case, so that zooms do not compound.
                Bitmap b(439, 439);
                Lumivar l(b);
                povoa(l);
                l.setParalela(paralela);
                l.rotacionaY(15);
                // A pixel alone fixes only a line of sight. The depth of the orbit target picks
                // one point on it, which matters in perspective, where points at different depths
                // shift differently.
                const float profundidade = l.normalizado(l.alvoDaOrbita())[2];
                const Tripla q = l.pontoDoPixel(coluna, linha, profundidade);
                const auto antes = pixel(l, q);
                const float largura = l.getWindow().getXMax() - l.getWindow().getXMin();
                int figuras = 0;
                // Hooked up only after the world is filled and turned, so the count covers the
                // zoom alone: one gesture must announce exactly one new picture.
                l.setAvisoNovaImagem([&figuras] { ++figuras; });
                l.zoomNoCursor(passo, coluna, linha);
                const std::string caso = projecao(paralela) + ", step " + std::to_string(passo) +
                                         " at " + std::to_string(coluna) + "," +
                                         std::to_string(linha);
                const auto depois = pixel(l, q);
                // Checks the starting point first: pontoDoPixel must aim at the pixel's centre,
                // hence the half. Otherwise the comparisons below could hold for a point that was
                // never under the cursor.
                EXPECT_NEAR(antes[0], coluna + 0.5, 0.01) << caso;
                EXPECT_NEAR(depois[0], antes[0], 1.0) << caso;
                EXPECT_NEAR(depois[1], antes[1], 1.0) << caso;
                // Each step takes 2% off the original width: 10 leaves 0.8 of it, -10 widens it to
                // 1.2 and 30 leaves 0.4. The tolerance is 1% of that width.
                EXPECT_NEAR(l.getWindow().getXMax() - l.getWindow().getXMin(),
                            largura * (1.0f - 0.02f * static_cast<float>(passo)), 1e-2f * largura)
                    << caso;
                EXPECT_EQ(figuras, 1) << caso;
            }
        }
    }
}

TEST(NavegacaoPelaMao, ArrasteComShiftLevaOPontoComOCursor) {
    for (bool paralela : {true, false}) {
        Bitmap b(439, 439);
        Lumivar l(b);
        povoa(l);
        l.setParalela(paralela);
        l.rotacionaX(-15);
        const Tripla q = l.pontoDoPixel(200, 200, l.normalizado(l.alvoDaOrbita())[2]);
        const float profundidade = l.normalizado(q)[2];
        // The cursor goes 63 columns right and 59 rows up, and the point must land at the centre
        // of the destination pixel, (263.5, 141.5).
        l.arrasta(200, 200, 263, 141);
        const auto depois = pixel(l, q);
        EXPECT_NEAR(depois[0], 263.5, 1.0) << projecao(paralela);
        EXPECT_NEAR(depois[1], 141.5, 1.0) << projecao(paralela);
        // Across the line of sight only: the point keeps its depth.
        EXPECT_NEAR(l.normalizado(q)[2], profundidade, 1e-2) << projecao(paralela);
    }
}

TEST(NavegacaoPelaMao, OrbitaGiraEmTornoDoAlvoQueFicaNoLugar) {
    for (bool paralela : {true, false}) {
        // A turn about Y alone, one about X alone, and both at once; the check of the way back
        // depends on which it is.
        for (const auto& [gx, gy] : {std::pair{0.0f, 30.0f}, {-20.0f, 0.0f}, {25.0f, -40.0f}}) {
            Bitmap b(439, 439);
            Lumivar l(b);
            povoa(l);
            l.setParalela(paralela);
            // Kept in world coordinates and passed to every orbit below, so the turn and its
            // undoing share one centre even after the view has changed.
            const Tripla alvo = l.alvoDaOrbita();
            const Tripla antes = l.normalizado(alvo);
            const auto alvoAntes = pixel(l, alvo);
            const Tripla ponto{350.0f, 650.0f, 0.0f};
            const auto pontoAntes = pixel(l, ponto);
            l.orbita(gx, gy, alvo);
            const std::string caso = projecao(paralela) + ", " + std::to_string(gx) + " about X, " +
                                     std::to_string(gy) + " about Y";
            EXPECT_NEAR(l.normalizado(alvo)[2], antes[2], 0.05) << caso;
            EXPECT_NEAR(pixel(l, alvo)[0], alvoAntes[0], 1.0) << caso;
            EXPECT_NEAR(pixel(l, alvo)[1], alvoAntes[1], 1.0) << caso;
            // The window's angles start at 90 degrees and the orbit adds to them: a turn of -20
            // about X gives 70.
            EXPECT_FLOAT_EQ(l.getWindow().getAnguloX(), 90.0f + gx) << caso;
            EXPECT_FLOAT_EQ(l.getWindow().getAnguloY(), 90.0f + gy) << caso;
            // The rest of the world turned about it: the other point moved on the screen.
            const auto pontoDepois = pixel(l, ponto);
            // Without this an orbit that did nothing would pass, since the target stays in place
            // either way.
            EXPECT_GT(std::hypot(pontoDepois[0] - pontoAntes[0], pontoDepois[1] - pontoAntes[1]),
                      5.0)
                << caso;
            // Turning back the other way about the same target gives the view back.
            l.orbita(-gx, 0.0f, alvo);
            l.orbita(0.0f, -gy, alvo);
            const auto deVolta = pixel(l, ponto);
            // Rotations about different axes do not commute, so undoing X and then Y need not
            // cancel a combined turn. The case (25, -40) is therefore left out; in the others one
            // of the two calls is a turn by zero.
            if (gx == 0.0f || gy == 0.0f) {
                EXPECT_NEAR(deVolta[0], pontoAntes[0], 1.0) << caso;
                EXPECT_NEAR(deVolta[1], pontoAntes[1], 1.0) << caso;
            }
        }
    }
}

TEST(NavegacaoPelaMao, NoRayTracingOPontoEscolhidoVemDoBufferDeProfundidade) {
    Bitmap b(439, 439);
    Lumivar l(b);
    auto esfera =
        std::make_unique<ObjetoTriangularizado>("esfera", 0x333333, 0xb3b3b3, 0x4d4d4d, 10.0f);
    cenaDeTracado::poeEsfera(*esfera, 20, {500.0f, 500.0f, 300.0f}, 200.0f);
    l.acrescentaObjeto(std::move(esfera));
    // On the viewer's side of the sphere, whose near surface is the one picked below.
    l.adicionaPontoDeLuz(std::make_unique<Ponto>("luz", 0.0f, 1000.0f, -1800.0f));
    l.setModoRayTracing(true);
    l.normaliza(0, 0, 0);
    EXPECT_FALSE(l.pontoSobOPixel(20, 20).has_value());  // nothing drawn there
    const auto ponto = l.pontoSobOPixel(220, 220);
    // Must stop the test here: dereferencing an empty optional below would be undefined behaviour.
    ASSERT_TRUE(ponto.has_value());
    // The sphere's nearest point, seen straight on: 200 in front of its centre.
    EXPECT_NEAR((*ponto)[2], 100.0f, 2.0f);
    // The same pixel that gave a point gives none outside ray tracing, so an empty result does not
    // always mean that nothing is drawn there.
    l.setModoRayTracing(false);
    EXPECT_FALSE(l.pontoSobOPixel(220, 220).has_value());
}

}  // namespace
