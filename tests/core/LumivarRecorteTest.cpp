// Clipping and drawing of segments: Cohen-Sutherland against the window, the perspective rule
// for ends at or behind the centre of projection, and coordinates that are not finite.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
const float nan = std::nanf("");

struct Segmento {
    float x1, y1, x2, y2;
};

// Two display files on the default window normalised once (extents -500..500): one draws with
// the operation under test, the other traces the expected segment unclipped.
class Recorte : public ::testing::Test {
  protected:
    Recorte() {
        testado->normaliza(0, 0, 0);
        esperado->normaliza(0, 0, 0);
    }

    static bool iguais(const Bitmap& a, const Bitmap& b) {
        const auto n = static_cast<std::size_t>(a.getLargura()) * a.getAltura();
        return std::equal(a.getDados(), a.getDados() + n, b.getDados());
    }

    // Draws the expected segment, if any, on the second display file and compares.
    void confere(const std::optional<Segmento>& visivel, const std::string& caso) {
        if (visivel) {
            esperado->tracaReta(visivel->x1, visivel->y1, visivel->x2, visivel->y2);
            EXPECT_FALSE(iguais(esperado->getBitmap(), vazio.getBitmap())) << caso;
        }
        EXPECT_TRUE(iguais(testado->getBitmap(), esperado->getBitmap())) << caso;
    }

    Bitmap viewportTestado{439, 439};
    Bitmap viewportEsperado{439, 439};
    Bitmap viewportVazio{439, 439};
    std::unique_ptr<Lumivar> testado = std::make_unique<Lumivar>(viewportTestado);
    std::unique_ptr<Lumivar> esperado = std::make_unique<Lumivar>(viewportEsperado);
    Lumivar vazio{viewportVazio};
};

TEST_F(Recorte, CodigoDeRegiao) {
    using C = Lumivar::CodigoRegiao;  // left, right, below, above
    EXPECT_EQ(Lumivar::codigoRegiao(0, 0, -1, 1, -1, 1), (C{false, false, false, false}));
    EXPECT_EQ(Lumivar::codigoRegiao(1, -1, -1, 1, -1, 1), (C{false, false, false, false}));
    EXPECT_EQ(Lumivar::codigoRegiao(-2, 2, -1, 1, -1, 1), (C{true, false, false, true}));
    EXPECT_EQ(Lumivar::codigoRegiao(2, -2, -1, 1, -1, 1), (C{false, true, true, false}));
    EXPECT_EQ(Lumivar::codigoRegiao(nan, nan, -1, 1, -1, 1), (C{true, false, true, false}));
}

TEST_F(Recorte, CohenSutherland) {
    struct Caso {
        const char* nome;
        Segmento reta;
        std::optional<Segmento> visivel;
    };
    const Caso casos[] = {
        {"horizontal through", {-1000, 0, 1000, 0}, Segmento{-500, 0, 500, 0}},
        {"from inside to the right", {0, 0, 1000, 0}, Segmento{0, 0, 500, 0}},
        {"from the right to inside", {1000, 0, 0, 0}, Segmento{500, 0, 0, 0}},
        {"cut at the top", {0, 0, 0, 1000}, Segmento{0, 0, 0, 500}},
        {"diagonal through two corners",
         {-1000, -1000, 1000, 1000},
         Segmento{-500, -500, 500, 500}},
        {"wholly inside", {-100, -100, 200, 300}, Segmento{-100, -100, 200, 300}},
        {"on the top edge", {-100, 500, 100, 500}, Segmento{-100, 500, 100, 500}},
        {"above and right, both ends", {600, 600, 700, 800}, std::nullopt},
        {"left, both ends", {-600, -100, -700, 100}, std::nullopt},
        {"misses the corner", {-400, 700, -600, 400}, std::nullopt},
        {"x differences beyond float", {-3e38f, 0, 3e38f, 0}, Segmento{-500, 0, 500, 0}},
    };
    for (const Caso& c : casos) {
        testado->clipReta(c.reta.x1, c.reta.y1, c.reta.x2, c.reta.y2, -500, 500, -500, 500);
        confere(c.visivel, c.nome);
        testado->redesenha();
        esperado->redesenha();
    }
}

// Ends near the float limit: the differences overflow float, the intersections lose their
// precision to cancellation, but the loop ends and the clipped part stays inside the window.
TEST_F(Recorte, PontasNoLimiteDoFloatFicamDentroDaWindow) {
    testado->clipReta(-3e38f, -3e38f, 3e38f, 3e38f, -500, 500, -500, 500);
    testado->clipReta(3e38f, -3e38f, -3e38f, 3e38f, -500, 500, -500, 500);
    const Bitmap& b = testado->getBitmap();
    int diferentes = 0;
    for (int y = 0; y < b.getAltura(); ++y) {
        for (int x = 0; x < b.getLargura(); ++x) {
            if (b.getPixel(x, y) != vazio.getBitmap().getPixel(x, y)) {
                ++diferentes;
                EXPECT_TRUE(x >= 15 && x <= 425 && y >= 15 && y <= 425) << x << "," << y;
            }
        }
    }
    EXPECT_GT(diferentes, 0);
}

TEST_F(Recorte, RetaNaBordaDeCimaFicaNaLinha15) {
    testado->clipReta(-100, 500, 100, 500, -500, 500, -500, 500);
    EXPECT_EQ(testado->getBitmap().getPixel(179, 15), 0x000000);
    EXPECT_EQ(testado->getBitmap().getPixel(179, 16), 0xFFFFFF);
}

TEST_F(Recorte, HorizontalRecortadaVaiDaColuna15AteAntesDa425) {
    testado->clipReta(-1000, 0, 1000, 0, -500, 500, -500, 500);
    const Bitmap& b = testado->getBitmap();
    EXPECT_EQ(b.getPixel(15, 220), 0x000000);
    EXPECT_EQ(b.getPixel(424, 220), 0x000000);
    EXPECT_EQ(b.getPixel(425, 220), 0x0000FF);  // the frame, not the segment
    EXPECT_EQ(b.getPixel(14, 220), 0xFFFFFF);
}

TEST_F(Recorte, SemClippingARetaVaiAteABordaDoBitmap) {
    testado->desenhaReta(-1000, 0, 1, 1000, 0, 1);
    const Bitmap& b = testado->getBitmap();
    EXPECT_EQ(b.getPixel(0, 220), 0x000000);
    EXPECT_EQ(b.getPixel(439, 220), 0x000000);
}

TEST_F(Recorte, PerspectivaComPontaNoCentroDeProjecaoOuAtras) {
    testado->setParalela(false);
    esperado->setParalela(false);
    for (bool clipping : {false, true}) {
        testado->setClipping(clipping);
        // Both ends at or behind the centre of projection: nothing.
        testado->desenhaReta(1, 0, 0, 100, 0, -5);
        confere(std::nullopt, "z 0 and -5");
        // z 0 becomes 0.1: the first end is divided by 0.1 / 800, to (8000, 0).
        testado->desenhaReta(1, 0, 0, 100, 0, 1600);
        confere(clipping ? Segmento{500, 0, 50, 0} : Segmento{8000, 0, 50, 0}, "z 0 and 1600");
        testado->redesenha();
        esperado->redesenha();
        // Both ends in front: each divided by its own depth over 800.
        testado->desenhaReta(100, 40, 1600, -100, -40, 400);
        confere(Segmento{50, 20, -200, -80}, "both in front");
        testado->redesenha();
        esperado->redesenha();
    }
}

TEST_F(Recorte, CoordenadasNaoFinitasNaoDesenhamNada) {
    const Segmento casos[] = {
        {nan, 0, 100, 100}, {0, nan, 100, 100}, {0, 0, nan, nan},     {inf, 0, 0, 0},
        {0, 0, 0, -inf},    {-inf, 0, inf, 0},  {nan, nan, nan, nan},
    };
    for (bool clipping : {false, true}) {
        testado->setClipping(clipping);
        for (const Segmento& s : casos) {
            testado->desenhaReta(s.x1, s.y1, 1, s.x2, s.y2, 1);
            testado->clipReta(s.x1, s.y1, s.x2, s.y2, -500, 500, -500, 500);
            testado->tracaReta(s.x1, s.y1, s.x2, s.y2);
        }
        confere(std::nullopt, clipping ? "clipping on" : "clipping off");
    }
    // A clip rectangle that is not finite draws nothing either.
    testado->clipReta(0, 0, 100, 100, nan, 500, -500, 500);
    testado->clipReta(0, 0, 100, 100, -500, inf, -500, 500);
    confere(std::nullopt, "rectangle");
}

TEST_F(Recorte, PerspectivaComProfundidadeNaoFinitaNaoDesenha) {
    testado->setParalela(false);
    esperado->setParalela(false);
    testado->desenhaReta(10, 10, inf, 100, 100, 800);
    testado->desenhaReta(10, 10, nan, 100, 100, 800);
    testado->desenhaReta(10, 10, 800, 100, 100, -inf);
    confere(std::nullopt, "depth");
}

// Objects whose coordinates went non-finite leave the picture as it was without them; so does
// an object scaled by 0 (all its points on its centre) and then moved.
TEST_F(Recorte, ObjetosNaoFinitosOuDegeneradosNaoAparecem) {
    auto reta = [](float a, float b) {
        return std::make_unique<Reta>("r", std::make_unique<Ponto>("a", a, a, 0),
                                      std::make_unique<Ponto>("b", b, b, 0));
    };
    auto infinita = reta(100, 200);
    infinita->transforma(std::nullopt, Tripla{inf, inf, inf}, std::nullopt, false);
    infinita->transforma(Tripla{10, 10, 10}, std::nullopt, std::nullopt, false);
    testado->adicionaReta(std::move(infinita));
    auto nula = reta(300, 700);
    nula->transforma(std::nullopt, Tripla{0, 0, 0}, std::nullopt, false);
    nula->transforma(Tripla{10, 10, 10}, std::nullopt, std::nullopt, false);
    testado->adicionaReta(std::move(nula));
    testado->adicionaPonto(std::make_unique<Ponto>("q", nan, 0, 0));
    testado->adicionaPonto(std::make_unique<Ponto>("q", 0, inf, 0));
    for (bool paralela : {true, false}) {
        for (bool clipping : {false, true}) {
            testado->setClipping(clipping);
            testado->setParalela(paralela);
            esperado->setClipping(clipping);
            esperado->setParalela(paralela);
            confere(std::nullopt, std::string(paralela ? "parallel" : "perspective") +
                                      (clipping ? ", clipping on" : ", clipping off"));
        }
    }
}

// In perspective a point in the plane of the centre of projection is divided by a zero depth.
TEST_F(Recorte, PontoComProfundidadeZeroNaPerspectivaNaoAparece) {
    testado->setParalela(false);
    esperado->setParalela(false);
    testado->adicionaPonto(std::make_unique<Ponto>("p", 600, 600, -1800));
    testado->adicionaPonto(std::make_unique<Ponto>("o", 500, 500, -1800));  // 0 / 0
    ASSERT_EQ(static_cast<const Ponto&>(*testado->getObjetos()[0]).getZNormalizado(), 0.0f);
    confere(std::nullopt, "zero depth");
}

// Without clipping a facet takes each vertex to the screen once instead of once per edge: the
// picture is the one of its three edges drawn by desenhaReta, in both projections, also with
// vertices behind the centre of projection or not finite.
TEST_F(Recorte, FacetaSemClippingEASuasTresArestas) {
    using V = std::array<float, 3>;
    struct Caso {
        const char* nome;
        std::array<V, 3> vertices;  // normalised coordinates
    };
    const Caso casos[] = {
        {"in front", {V{-300, -200, 800}, V{250, -100, 900}, V{0, 350, 1200}}},
        {"one vertex behind", {V{-300, -200, 800}, V{250, -100, -50}, V{0, 350, 1200}}},
        {"two behind", {V{-300, -200, -800}, V{250, -100, 0}, V{0, 350, 1200}}},
        {"all behind", {V{-0.02f, -0.01f, -800}, V{0.03f, -0.01f, -1}, V{0, 0.02f, 0}}},
        {"past the window", {V{-3000, -200, 80}, V{250, -1e30f, 900}, V{0, 350, 1}}},
        {"a depth not finite", {V{-300, -200, nan}, V{250, -100, 900}, V{0, 350, inf}}},
        {"x not finite", {V{inf, -200, 800}, V{250, -100, 900}, V{0, 350, 1200}}},
        {"a point", {V{10, 10, 10}, V{10, 10, 10}, V{10, 10, 10}}},
    };
    for (const bool paralela : {true, false}) {
        for (const Caso& c : casos) {
            const std::string caso = std::string(c.nome) + (paralela ? ", parallel" : "");
            testado->setParalela(paralela);
            esperado->setParalela(paralela);
            const auto ponto = [](const V& p) {
                return std::make_unique<Ponto>("p", p[0], p[1], p[2], 1.0f);
            };
            ObjetoTriangularizado objeto("faceta");
            objeto.adicionaTriangulo(
                std::make_unique<Triangulo>("t", ponto(c.vertices[0]), ponto(c.vertices[1]),
                                            ponto(c.vertices[2]), ponto({0, 0, 1})));
            testado->desenhaObjetoTriangularizado(objeto);
            for (std::size_t i = 0; i < 3; ++i) {
                const V& a = c.vertices[i];
                const V& b = c.vertices[(i + 1) % 3];
                esperado->desenhaReta(a[0], a[1], a[2], b[0], b[1], b[2]);
            }
            EXPECT_TRUE(iguais(testado->getBitmap(), esperado->getBitmap())) << caso;
        }
    }
}

// An object of many facets is drawn half on another core onto a surface of its own, whose
// strokes are then taken over: still the picture of every edge drawn by desenhaReta in order.
TEST_F(Recorte, MuitasFacetasEmDuasPartesEASuasArestas) {
    std::mt19937 gerador(5);
    std::uniform_real_distribution<float> lado(-700.0f, 700.0f);
    std::uniform_real_distribution<float> fundo(-200.0f, 3000.0f);
    std::uniform_real_distribution<float> perto(-40.0f, 40.0f);
    ObjetoTriangularizado objeto("muitas");
    std::vector<std::array<float, 9>> facetas;
    for (int i = 0; i < 70'000; ++i) {  // more than one core draws
        const float x = lado(gerador);
        const float y = lado(gerador);
        const float z = fundo(gerador);
        facetas.push_back({x, y, z, x + perto(gerador), y + perto(gerador), z + perto(gerador),
                           x + perto(gerador), y + perto(gerador), z});
        const auto& f = facetas.back();
        objeto.adicionaTriangulo(
            std::make_unique<Triangulo>("t", std::make_unique<Ponto>("p", f[0], f[1], f[2]),
                                        std::make_unique<Ponto>("p", f[3], f[4], f[5]),
                                        std::make_unique<Ponto>("p", f[6], f[7], f[8]),
                                        std::make_unique<Ponto>("n", 0.0f, 0.0f, 1.0f)));
    }
    for (const bool paralela : {true, false}) {
        testado->setParalela(paralela);
        esperado->setParalela(paralela);
        testado->desenhaObjetoTriangularizado(objeto);
        for (const auto& f : facetas) {
            esperado->desenhaReta(f[0], f[1], f[2], f[3], f[4], f[5]);
            esperado->desenhaReta(f[3], f[4], f[5], f[6], f[7], f[8]);
            esperado->desenhaReta(f[6], f[7], f[8], f[0], f[1], f[2]);
        }
        EXPECT_FALSE(iguais(esperado->getBitmap(), vazio.getBitmap()));
        EXPECT_TRUE(iguais(testado->getBitmap(), esperado->getBitmap()))
            << (paralela ? "parallel" : "perspective");
    }
}

}  // namespace
