// The display file's drawing of curves and surfaces: what lands on the viewport and the bitmap.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/Ulumivar.h"
#include "support/AvaliacaoDireta.h"

namespace {

using avaliacaoDireta::Xyz;

constexpr TColor branco = 0xFFFFFF;
// Colours hold red in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000 is
// blue.
constexpr TColor vermelho = 0x0000FF;
constexpr TColor azul = 0xFF0000;
constexpr TColor verde = 0x00FF00;

struct Pixel {
    double x;
    double y;
};

// Where a world point lands with the starting window (0..1000 in x and y, seen head-on).
Pixel pixelDoMundo(double x, double y) {
    // Bitmap rows grow downwards while world y grows upwards, hence 1 - y / 1000. World (0, 0)
    // lands at (15, 425), (1000, 1000) at (425, 15) and (500, 500) at (220, 220). World z plays no
    // part.
    return {15 + x / 1000 * 410, 15 + (1 - y / 1000) * 410};
}

// Scans row by row for exact matches of the colour, so pixels of another object or of the frame
// are left out as long as they have a different colour.
std::vector<std::pair<int, int>> pixelsDaCor(const Bitmap& b, TColor cor) {
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < b.getAltura(); ++y) {
        for (int x = 0; x < b.getLargura(); ++x) {
            if (b.getPixel(x, y) == cor) {
                pixels.emplace_back(x, y);
            }
        }
    }
    return pixels;
}

// The pixels of colour `cor` trace the exact shape given by dense samples: every such pixel has
// a sample within 1.5 pixels, and every sample has such a pixel within 2.2 (the end pixel of the
// last chord is left out, so the very end may lie a diagonal step away). A pixel (x, y) covers
// [x, x + 1) x [y, y + 1), so distances are taken to its centre.
void esperaTracado(const Bitmap& b, TColor cor, const std::vector<Pixel>& amostras) {
    constexpr double folgaDoPixel = 1.5;
    constexpr double folgaDaAmostra = 2.2;
    const int largura = b.getLargura();
    const int altura = b.getAltura();
    // Calls faz for each pixel of the bitmap whose centre is within folga of the sample. The box
    // starts one pixel early because the cast truncates, and hypot then decides: for a.x = 117.5
    // and folga 1.5 it scans columns 115 to 119 and, on the sample's own row of centres, keeps 116
    // to 118. The bounds test comes first, so faz can index the bitmap directly.
    const auto emVolta = [&](Pixel a, double folga, const auto& faz) {
        for (int y = static_cast<int>(a.y - folga) - 1; y <= static_cast<int>(a.y + folga); ++y) {
            for (int x = static_cast<int>(a.x - folga) - 1; x <= static_cast<int>(a.x + folga);
                 ++x) {
                if (x >= 0 && y >= 0 && x < largura && y < altura &&
                    std::hypot(a.x - (x + 0.5), a.y - (y + 0.5)) <= folga) {
                    faz(x, y);
                }
            }
        }
    };
    // Row-major, one flag per pixel. Marking pixels around each sample once lets the later check
    // of every coloured pixel be a lookup instead of a search through thousands of samples.
    std::vector<bool> pertoDeAmostra(static_cast<std::size_t>(largura * altura));
    int descobertas = 0;
    for (const auto& a : amostras) {
        emVolta(a, folgaDoPixel, [&](int x, int y) { pertoDeAmostra[y * largura + x] = true; });
        bool coberta = false;
        emVolta(a, folgaDaAmostra,
                [&](int x, int y) { coberta = coberta || b.getPixel(x, y) == cor; });
        // A sample lying more than 2.2 pixels off the bitmap can find no pixel and counts as
        // uncovered, so callers must pass shapes that stay in view.
        descobertas += !coberta;
    }
    const auto pixels = pixelsDaCor(b, cor);
    // Without this, an empty drawing checked against an empty list of samples would pass with both
    // counts at zero. ASSERT leaves this helper only; the calling test goes on.
    ASSERT_FALSE(pixels.empty());
    int longe = 0;
    for (const auto& [x, y] : pixels) {
        longe += !pertoDeAmostra[y * largura + x];
    }
    EXPECT_EQ(longe, 0) << "pixels fora do tracado, de " << pixels.size();
    EXPECT_EQ(descobertas, 0) << "amostras sem pixel, de " << amostras.size();
}

// The control points are narrowed to float here, while the expected samples are computed from the
// doubles; the tolerances of esperaTracado absorb the difference. The colour is set before the
// curve is handed over, because adding it to a Lumivar draws it. An empty list gives a curve
// without points.
std::unique_ptr<Curva> curva(std::uint8_t tipo, const std::vector<Xyz>& pontos, TColor cor) {
    auto c = std::make_unique<Curva>("c", tipo);
    for (const auto& p : pontos) {
        c->adicionaPonto(std::make_unique<Ponto>(
            "", static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z), 1.0f));
    }
    c->setCor(cor);
    return c;
}

std::vector<Pixel> amostrasDaCurva(std::uint8_t tipo, const std::vector<Xyz>& pontos, double dx = 0,
                                   double dy = 0) {
    std::vector<Pixel> amostras;
    const int n = static_cast<int>(pontos.size());
    // Each segment needs four points, i0 to i0 + 3. With 7 points a step of 3 gives segments at 0
    // and 3, and a step of 1 gives them at 0, 1, 2 and 3. The count is a signed int, so fewer than
    // four points make n - 3 zero or negative and yield no samples.
    for (int i0 = 0; i0 < n - 3; i0 += Curva::avancoPorSegmento(tipo)) {
        // For the arco points below, the longest control leg is about 602 units, so one step of
        // 1/400 moves at most 3 * 602 / 400 = 4.5 units, or 1.9 pixels. That is close enough for
        // each drawn pixel to find a sample within 1.5.
        for (int k = 0; k <= 400; ++k) {
            const Xyz q = avaliacaoDireta::pontoDaCurva(tipo, pontos, i0, k / 400.0);
            // Shifting the evaluated point equals translating the control points, since Bezier
            // weights add up to one.
            amostras.push_back(pixelDoMundo(q.x + dx, q.y + dy));
        }
    }
    return amostras;
}

std::unique_ptr<Superficie> superficie(std::uint8_t tipo,
                                       const std::vector<std::vector<Xyz>>& pontos, TColor cor) {
    // The outer index picks the list and the inner one the point in it. Lists may be empty, which
    // the test of objects without segments uses. The mesh owns its points and is moved into the
    // surface.
    Superficie::Malha m(pontos.size());
    for (std::size_t a = 0; a < pontos.size(); ++a) {
        for (const auto& p : pontos[a]) {
            m[a].push_back(std::make_unique<Ponto>("", static_cast<float>(p.x),
                                                   static_cast<float>(p.y), static_cast<float>(p.z),
                                                   1.0f));
        }
    }
    auto s = std::make_unique<Superficie>("s", std::move(m), tipo);
    s->setCor(cor);
    return s;
}

// The 26 + 26 iso-parameter lines of every patch, sampled densely.
std::vector<Pixel> amostrasDaSuperficie(std::uint8_t tipo,
                                        const std::vector<std::vector<Xyz>>& pontos, double dx = 0,
                                        double dy = 0) {
    std::vector<Pixel> amostras;
    const int listas = static_cast<int>(pontos.size());
    // The first list sets the length for the whole grid, so pontos must have at least one list and
    // the lists must be equally long.
    const int porLista = static_cast<int>(pontos[0].size());
    const int avanco = Superficie::avancoPorRetalho(tipo);
    for (int a = 0; a + 3 < listas; a += avanco) {
        for (int b = 0; b + 3 < porLista; b += avanco) {
            for (int j = 0; j <= 25; ++j) {
                for (int k = 0; k <= 200; ++k) {
                    // Each j fixes one parameter and k runs along the other: the first pair traces
                    // the line u = j / 25, the second the line v = j / 25. That makes 2 * 26 * 201
                    // = 10452 samples per patch.
                    for (const auto& [u, v] :
                         {std::pair{j / 25.0, k / 200.0}, std::pair{k / 200.0, j / 25.0}}) {
                        const Xyz q = avaliacaoDireta::pontoDoRetalho(tipo, pontos, a, b, u, v);
                        amostras.push_back(pixelDoMundo(q.x + dx, q.y + dy));
                    }
                }
            }
        }
    }
    return amostras;
}

// The frame is one pixel thick and runs along the edges of the square from 15 to 425, the same
// square that world 0..1000 maps to.
bool naMoldura(int x, int y) {
    const bool dentroDoQuadrado = x >= 15 && x <= 425 && y >= 15 && y <= 425;
    return dentroDoQuadrado && (x == 15 || x == 425 || y == 15 || y == 425);
}

// Counts the pixels that differ from a picture of an empty world, a red frame on white. Zero means
// nothing was drawn, and a shape clear of the frame adds one per pixel.
int diferencasDoVazio(const Bitmap& b) {
    int diferencas = 0;
    for (int y = 0; y < b.getAltura(); ++y) {
        for (int x = 0; x < b.getLargura(); ++x) {
            diferencas += b.getPixel(x, y) != (naMoldura(x, y) ? vermelho : branco);
        }
    }
    return diferencas;
}

class LumivarCurvasTest : public ::testing::Test {
  protected:
    // The bitmap is declared first because lumivar is built on it; members are destroyed in
    // reverse order, so it also outlives lumivar.
    Bitmap viewport{439, 439};
    std::unique_ptr<Lumivar> lumivar = std::make_unique<Lumivar>(viewport);
};

const std::vector<Xyz> arco{{200, 200, 0}, {250, 800, 0}, {750, 800, 0}, {800, 200, 0}};
// The points (350, 100), (500, 500) and (650, 900) lie on one line at equal steps, so read as two
// Bezier segments the curve passes through (500, 500) without a corner.
const std::vector<Xyz> onda{{100, 500, 0}, {200, 900, 0}, {350, 100, 0}, {500, 500, 0},
                            {650, 900, 0}, {800, 100, 0}, {900, 500, 0}};

TEST_F(LumivarCurvasTest, BezierRetaOcupaAsColunasDeUmaReta) {
    lumivar->adicionaCurva(
        curva(Curva::bezier, {{250, 500, 0}, {400, 500, 0}, {600, 500, 0}, {750, 500, 0}}, azul));
    // Like a line from x 250 to 750: columns 117 to 321, the end pixel of the last chord out.
    EXPECT_EQ(viewport.getPixel(116, 220), branco);
    // World x 250 maps to 117.5 and 750 to 322.5, while y 500 maps to row 220.
    for (int x = 117; x < 322; ++x) {
        ASSERT_EQ(viewport.getPixel(x, 220), azul) << x;
    }
    EXPECT_EQ(viewport.getPixel(322, 220), branco);
    // The total equals the 205 pixels of the row, which proves that nothing else, such as the
    // control polygon, was drawn.
    EXPECT_EQ(diferencasDoVazio(viewport), 322 - 117);
}

TEST_F(LumivarCurvasTest, CurvasDeCadaTipoSeguemSuaForma) {
    struct Caso {
        const char* nome;
        std::uint8_t tipo;
        std::vector<Xyz> pontos;
    };
    const Caso casos[] = {
        {"bezier", Curva::bezier, arco},
        {"bezier de dois segmentos", Curva::bezier, onda},
        {"hermite",
         Curva::hermite,
         {{100, 300, 0},
          {300, 900, 0},
          {500, 500, 0},
          {700, 300, 0},
          {900, 300, 0},
          {900, 900, 0}}},
        {"spline", Curva::spline, onda},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Every case gets its own bitmap and world; on a shared one, the blue pixels of an earlier
        // curve would count as stray pixels of the next.
        Bitmap tela{439, 439};
        Lumivar l(tela);
        l.adicionaCurva(curva(caso.tipo, caso.pontos, azul));
        esperaTracado(tela, azul, amostrasDaCurva(caso.tipo, caso.pontos));
    }
}

TEST_F(LumivarCurvasTest, RetalhoPlanoEUmaGradeDe26Por26Linhas) {
    std::vector<std::vector<Xyz>> grade(4, std::vector<Xyz>(4));
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            // Evenly spaced control points make the Bezier patch linear in both parameters, so its
            // lines are straight and equally spaced from 300 to 600.
            grade[a][b] = {300.0 + 100 * b, 300.0 + 100 * a, 0};
        }
    }
    lumivar->adicionaSuperficie(superficie(Curva::bezier, grade, verde));
    esperaTracado(viewport, verde, amostrasDaSuperficie(Curva::bezier, grade));
    // Lines 12 units apart, about 4.9 pixels: the middle of a cell stays empty.
    const Pixel meio = pixelDoMundo(306, 306);
    // World (306, 306) maps to about (140.5, 299.5), hence pixel (140, 299), between the lines at
    // 300 and 312.
    EXPECT_EQ(viewport.getPixel(static_cast<int>(meio.x), static_cast<int>(meio.y)), branco);
}

TEST_F(LumivarCurvasTest, SuperficiesCurvasSeguemSuaForma) {
    struct Caso {
        const char* nome;
        std::uint8_t tipo;
        int listas;
        int pontos;
    };
    for (const Caso caso :
         {Caso{"bezier 4 x 7", Curva::bezier, 4, 7}, Caso{"spline 5 x 5", Curva::spline, 5, 5}}) {
        SCOPED_TRACE(caso.nome);
        std::vector<std::vector<Xyz>> grade(caso.listas, std::vector<Xyz>(caso.pontos));
        for (int a = 0; a < caso.listas; ++a) {
            for (int b = 0; b < caso.pontos; ++b) {
                // Odd a + b pushes a point 40 units right, which bends the lines, and z takes 0,
                // 100 or 200, which must not show in the head-on view. In the 4 x 7 grid, a = 1
                // and b = 2 give (423.3, 383.3, 200). The largest x is at most 890, inside the
                // window.
                grade[a][b] = {150.0 + 700.0 * b / (caso.pontos - 1) + 40 * ((a + b) % 2),
                               150.0 + 700.0 * a / (caso.listas - 1), 100.0 * ((a * b) % 3)};
            }
        }
        Bitmap tela{439, 439};
        Lumivar l(tela);
        l.adicionaSuperficie(superficie(caso.tipo, grade, verde));
        esperaTracado(tela, verde, amostrasDaSuperficie(caso.tipo, grade));
    }
}

TEST_F(LumivarCurvasTest, RedesenhoETransformacaoSeguemOsPontos) {
    lumivar->adicionaCurva(curva(Curva::bezier, arco, azul));
    std::vector<std::vector<Xyz>> grade(4, std::vector<Xyz>(4));
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            // The grid spans x 20 to 200 and y 700 to 910, above the curve, which peaks at y 650.
            // Neither shape hides the other, before or after the moves below.
            grade[a][b] = {20.0 + 60 * b, 700.0 + 60 * a + 30 * (b % 2), 0};
        }
    }
    lumivar->adicionaSuperficie(superficie(Curva::bezier, grade, verde));
    lumivar->redesenha();
    esperaTracado(viewport, azul, amostrasDaCurva(Curva::bezier, arco));
    esperaTracado(viewport, verde, amostrasDaSuperficie(Curva::bezier, grade));

    // The last argument is the position in the object list: 0 is the curve and 1 the surface, in
    // the order they were added. No redesenha follows, so the transformation itself has to bring
    // the picture up to date.
    lumivar->transformaObjeto(Tripla{-100, -150, 0}, std::nullopt, std::nullopt, 0);
    lumivar->transformaObjeto(Tripla{700, 0, 0}, std::nullopt, std::nullopt, 1);
    // Pixels left at the old place would be far from the shifted samples, so this also checks that
    // the old drawing was erased.
    esperaTracado(viewport, azul, amostrasDaCurva(Curva::bezier, arco, -100, -150));
    esperaTracado(viewport, verde, amostrasDaSuperficie(Curva::bezier, grade, 700, 0));
}

// The adding operations draw the new object once more onto the offscreen bitmap after the
// redraw. In ray-tracing mode the redraw leaves the bitmap alone, so that drawing is all the
// bitmap gets, and the viewport shows only the traced picture.
TEST_F(LumivarCurvasTest, AdicionarDesenhaMaisUmaVezNoBitmap) {
    std::vector<std::vector<Xyz>> grade(4, std::vector<Xyz>(4));
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < 4; ++b) {
            grade[a][b] = {300.0 + 100 * b, 300.0 + 100 * a, 0};
        }
    }
    struct Caso {
        const char* nome;
        std::function<void(Lumivar&)> adiciona;
        std::vector<Pixel> amostras;
    };
    const Caso casos[] = {
        {"curva", [](Lumivar& l) { l.adicionaCurva(curva(Curva::bezier, arco, azul)); },
         amostrasDaCurva(Curva::bezier, arco)},
        {"superficie",
         [&](Lumivar& l) { l.adicionaSuperficie(superficie(Curva::bezier, grade, azul)); },
         amostrasDaSuperficie(Curva::bezier, grade)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Bitmap tela{439, 439};
        Lumivar l(tela);
        // The pen of the last vector redraw is the one the extra drawing uses; this line lies
        // far outside the bitmap and leaves no pixel.
        l.adicionaReta(std::make_unique<Reta>("r",
                                              std::make_unique<Ponto>("", -5000, -5000, 0, 1.0f),
                                              std::make_unique<Ponto>("", -5000, -4990, 0, 1.0f)));
        // The colour is set after the line was added and drawn, so the redraw that follows is what
        // makes blue the current pen. It must come before ray-tracing mode is switched on. The
        // line's start maps to (-2035, 2475), well off the bitmap.
        l.getObjetos().back()->setCor(azul);
        l.redesenha();
        l.setModoRayTracing(true);
        caso.adiciona(l);
        // The viewport must hold no blue while the offscreen bitmap holds the whole shape;
        // checking both tells the two targets apart.
        EXPECT_TRUE(pixelsDaCor(tela, azul).empty());
        esperaTracado(l.getBitmap(), azul, caso.amostras);
    }
}

// None of these reaches four points in each direction: no points, three points, no lists, five
// empty lists, and three lists of nine. They must still be kept as objects and accept a
// transformation, including the curve at 0 and the surface at 2, which have no points at all.
TEST_F(LumivarCurvasTest, ObjetosSemSegmentoNaoDesenhamNada) {
    lumivar->adicionaCurva(curva(Curva::bezier, {}, azul));
    lumivar->adicionaCurva(curva(Curva::spline, {{1, 2, 3}, {400, 400, 0}, {600, 600, 0}}, azul));
    lumivar->adicionaSuperficie(superficie(Curva::bezier, {}, azul));
    lumivar->adicionaSuperficie(
        superficie(Curva::spline, std::vector<std::vector<Xyz>>(5, std::vector<Xyz>{}), azul));
    lumivar->adicionaSuperficie(superficie(
        Curva::bezier, std::vector<std::vector<Xyz>>(3, std::vector<Xyz>(9, {500, 500, 0})), azul));
    lumivar->transformaObjeto(Tripla{1, 1, 1}, Tripla{2, 2, 2}, Tripla{10, 20, 30}, 0);
    lumivar->transformaObjeto(Tripla{1, 1, 1}, Tripla{2, 2, 2}, Tripla{10, 20, 30}, 2);
    EXPECT_EQ(lumivar->getObjetos().size(), 5u);
    EXPECT_EQ(diferencasDoVazio(viewport), 0);
}

TEST_F(LumivarCurvasTest, TipoDesconhecidoDesenhaComoSpline) {
    lumivar->adicionaCurva(curva(7, onda, azul));
    // The samples use the spline's step as well as its formula, so type 7 must match in how it
    // splits the points into segments too.
    esperaTracado(viewport, azul, amostrasDaCurva(Curva::spline, onda));
}

TEST_F(LumivarCurvasTest, ClippingCortaCurvaNaWindow) {
    lumivar->setClipping(true);
    // The curve reaches x 1075 at its middle parameter and ends at -300, so it leaves the window
    // on both sides while y stays between 500 and 900.
    const std::vector<Xyz> saindo{{500, 500, 0}, {1400, 500, 0}, {1400, 900, 0}, {-300, 900, 0}};
    lumivar->adicionaCurva(curva(Curva::bezier, saindo, azul));
    const auto pixels = pixelsDaCor(viewport, azul);
    ASSERT_FALSE(pixels.empty());
    for (const auto& [x, y] : pixels) {
        // The bitmap extends beyond the square, with columns 0 to 14 and 426 to 438, so a curve
        // that was not cut would leave blue pixels there.
        EXPECT_TRUE(x >= 15 && x <= 425 && y >= 15 && y <= 425) << x << "," << y;
    }
}

}  // namespace
