// Picking: the object drawn under a pixel, of every kind, in vector and ray-tracing mode.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Ulumivar.h"
#include "objects/Curva.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Superficies.h"
#include "support/CenaDeTracado.h"

namespace {

// Green has the same value whether the red or the blue byte comes first, and nothing else in these
// scenes is given it. A green pixel therefore belongs to the object under test.
constexpr std::uint32_t verde = 0x00FF00;

std::unique_ptr<Ponto> p(float x, float y, float z = 0.0f) {
    return std::make_unique<Ponto>("", x, y, z);
}

// A kind of object with a function that makes a new one. It is a function and not an object
// because each world takes ownership of what it is given, and every kind is drawn in both
// projections.
struct Tipo {
    const char* nome;
    std::function<std::unique_ptr<ObjetoGrafico>()> cria;
};

const std::vector<Tipo>& tipos() {
    static const std::vector<Tipo> t{
        {"point", [] { return p(400, 600); }},
        {"line", [] { return std::make_unique<Reta>("r", p(200, 300), p(450, 650)); }},
        {"wireframe",
         [] {
             auto w = std::make_unique<WireFrame>("w");
             // The wireframe takes the point and gives back a plain pointer, which the edge then
             // uses for its end. The edge does not own the point.
             Ponto* a = w->adicionaPonto(p(300, 300));
             Ponto* b = w->adicionaPonto(p(600, 300));
             auto r = std::make_unique<Reta>("");
             r->setPontoInicial(a);
             r->setPontoFinal(b);
             w->adicionaAresta(std::move(r));
             return w;
         }},
        {"curve",
         [] {
             auto c = std::make_unique<Curva>("c", Curva::bezier);
             for (const auto& [x, y] :
                  {std::pair{200.f, 200.f}, {300.f, 700.f}, {600.f, 700.f}, {700.f, 200.f}}) {
                 c->adicionaPonto(p(x, y));
             }
             return c;
         }},
        {"surface",
         [] {
             // Four rows of four control points. The z of 20 * a * b bends the sheet: the row and
             // the column of index 0 stay at z = 0, and the corner a = b = 3 lies at (600, 600,
             // 180).
             Superficie::Malha m(4);
             for (int a = 0; a < 4; ++a) {
                 for (int b = 0; b < 4; ++b) {
                     m[static_cast<std::size_t>(a)].push_back(
                         p(300.0f + 100.0f * b, 300.0f + 100.0f * a, 20.0f * a * b));
                 }
             }
             return std::make_unique<Superficie>("s", std::move(m), Curva::bezier);
         }},
        {"triangulated object",
         [] {
             auto o = std::make_unique<ObjetoTriangularizado>("t", 0x333333, 0xb3b3b3, 0, 10.0f);
             o->adicionaTriangulo(cenaDeTracado::trianguloNoMundo({300, 300, 0}, {700, 300, 0},
                                                                  {500, 700, 0}, {0, 0, -1}));
             return o;
         }},
    };
    return t;
}

// A pixel of the bitmap drawn in that colour, or none.
std::optional<std::pair<int, int>> pixelDaCor(const Lumivar& l, std::uint32_t cor) {
    // Scans row by row and returns the first match, so a test gets a place where the object was
    // really drawn and need not work out its projection by hand.
    const Bitmap& b = l.getBitmap();
    for (int y = 0; y < 439; ++y) {
        for (int x = 0; x < 439; ++x) {
            if (static_cast<std::uint32_t>(b.getPixel(x, y)) == cor) {
                return std::pair{x, y};
            }
        }
    }
    return std::nullopt;
}

// Finds each object by its colour in the picture and asks what lies under that pixel. What is
// picked is thus held against what is drawn, for every kind and both projections.
TEST(Escolha, NoDesenhoVetorialCadaTipoEEscolhidoPeloQueDesenha) {
    for (bool paralela : {true, false}) {
        for (const Tipo& tipo : tipos()) {
            const std::string caso =
                std::string(tipo.nome) + (paralela ? ", parallel" : ", persp.");
            Bitmap b(439, 439);
            Lumivar l(b);
            // A blue line elsewhere, index 0.
            auto outra = std::make_unique<Reta>("outra", p(900, 950), p(950, 950));
            // The value has blue in its high byte. This line is there so that the right answer is
            // index 1: a search that always returned the first object would fail.
            outra->setCor(Cor(0xFF0000));
            l.acrescentaObjeto(std::move(outra));
            auto objeto = tipo.cria();
            // A plain point is always drawn black.
            const bool ponto = dynamic_cast<Ponto*>(objeto.get()) != nullptr;
            objeto->setCor(Cor(verde));
            l.acrescentaObjeto(std::move(objeto));
            l.setParalela(paralela);
            const auto onde = pixelDaCor(l, ponto ? 0x000000u : verde);
            // Stops the test if the object left no pixel, because the next line reads the value of
            // the optional.
            ASSERT_TRUE(onde.has_value()) << caso;
            const auto [x, y] = *onde;
            EXPECT_EQ(l.objetoSobOPixel(x, y), std::optional<std::size_t>(1)) << caso;
            // A couple of pixels off still picks it; far from everything picks nothing.
            EXPECT_EQ(l.objetoSobOPixel(x + 2, y), std::optional<std::size_t>(1)) << caso;
            // The first of these pixels is inside the bitmap but far from both objects; the second
            // has a negative x and so lies outside it. Both must give no object, not an error.
            EXPECT_EQ(l.objetoSobOPixel(20, 430), std::nullopt) << caso;
            EXPECT_EQ(l.objetoSobOPixel(-1, 5), std::nullopt) << caso;
        }
    }
}

// The two lines cover the same pixels, so distance cannot decide between them. The later one in
// the list is drawn last and must win, which is index 1.
TEST(Escolha, DoisNoMesmoLugarEscolheODesenhadoPorCima) {
    Bitmap b(439, 439);
    Lumivar l(b);
    l.acrescentaObjeto(std::make_unique<Reta>("a", p(100, 500), p(900, 500)));
    l.acrescentaObjeto(std::make_unique<Reta>("b", p(100, 500), p(900, 500)));
    l.normaliza(0, 0, 0);
    EXPECT_EQ(l.objetoSobOPixel(220, 220), std::optional<std::size_t>(1));
}

// Ray-traced, the facet the depth buffer keeps wins: the nearer of two spheres that overlap on
// the screen, though it was added first and the other is drawn later.
TEST(Escolha, NoRayTracingOBufferDeProfundidadeEscolheOMaisPerto) {
    Bitmap b(439, 439);
    Lumivar l(b);
    // In x the spheres span 250 to 650 and 350 to 750, so both cover the middle at 500, and only
    // the second goes beyond 650. The nearer one is added first, so the order of drawing alone
    // would give the wrong answer.
    for (const auto& [x, z] : {std::pair{450.0f, 100.0f}, {550.0f, 600.0f}}) {
        auto esfera = std::make_unique<ObjetoTriangularizado>("e", 0x333333, 0xb3b3b3, 0, 10.0f);
        cenaDeTracado::poeEsfera(*esfera, 12, {x, 500.0f, z}, 200.0f);
        l.acrescentaObjeto(std::move(esfera));
    }
    l.adicionaPontoDeLuz(std::make_unique<Ponto>("luz", 0.0f, 1000.0f, -1800.0f));
    // The mode is set before normaliza, which redraws, so the picture and the depths that the
    // picks below rely on come from ray tracing.
    l.setModoRayTracing(true);
    l.normaliza(0, 0, 0);
    EXPECT_EQ(l.objetoSobOPixel(220, 220), std::optional<std::size_t>(0));  // both cover it
    EXPECT_EQ(l.objetoSobOPixel(305, 220), std::optional<std::size_t>(1));  // only the far one
    EXPECT_EQ(l.objetoSobOPixel(20, 20), std::nullopt);
}

}  // namespace
