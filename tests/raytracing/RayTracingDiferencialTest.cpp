// The real pass against the plain one, byte for byte, on generated scenes: random, degenerate,
// coplanar and touching facets, facets across the viewport's edges, lights on both sides,
// every switch, both projections, after turns of the window, with one thread and with two, on
// the window's viewport and on a larger one.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "commands/ComandosDeArquivo.h"
#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"
#include "scene/CenaXML.h"
#include "support/CenaDeTracado.h"
#include "support/PastaTemporaria.h"
#include "support/RayTracingLiteral.h"
#include "tools/CenaGrande.h"
#include "tracer/TesteDeSombra.h"

namespace {

using cenaDeTracado::pontoNoMundo;
using cenaDeTracado::trianguloNoMundo;

Cor corAleatoria(std::mt19937& g) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    return Cor(u(g), u(g), u(g));
}

// A world of facets in world coordinates around the first window (0..1000, depth 0).
void geraMundo(Lumivar& lumivar, unsigned semente, int faces) {
    std::mt19937 g(semente);
    std::uniform_real_distribution<float> pos(-150.0f, 1150.0f);
    std::uniform_real_distribution<float> tam(-90.0f, 90.0f);
    std::uniform_real_distribution<float> prof(-300.0f, 300.0f);
    std::uniform_real_distribution<float> normal(-1.0f, 1.0f);
    std::uniform_real_distribution<float> brilho(0.0f, 8.0f);
    auto novoObjeto = [&] {
        auto o = std::make_unique<ObjetoTriangularizado>("o");
        o->setReflexaoAmbiente(corAleatoria(g));
        o->setReflexaoDifusa(corAleatoria(g));
        o->setReflexaoEspecular(corAleatoria(g));
        // Whole and fractional shines: negative and undefined specular factors appear.
        o->setBrilho(g() % 2 ? std::floor(brilho(g)) : brilho(g));
        return o;
    };
    // Random facets, a few per object.
    for (int i = 0; i < faces;) {
        auto o = novoObjeto();
        for (int k = 0; k < 4 && i < faces; ++k, ++i) {
            const Tripla c{pos(g), pos(g), prof(g)};
            const Tripla a{c[0] + tam(g), c[1] + tam(g), c[2] + tam(g)};
            const Tripla b{c[0] + tam(g), c[1] + tam(g), c[2] + tam(g)};
            o->adicionaTriangulo(trianguloNoMundo(a, b, c, {normal(g), normal(g), normal(g)}));
        }
        lumivar.adicionaObjetoTriangularizado(std::move(o));
    }
    // A ground of touching, coplanar facets sharing their edges.
    auto chao = novoObjeto();
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const float x = 100.0f + 200.0f * i;
            const float y = 100.0f + 200.0f * j;
            chao->adicionaTriangulo(
                trianguloNoMundo({x, y, 200}, {x + 200, y, 200}, {x, y + 200, 200}, {0, 0, 1}));
            chao->adicionaTriangulo(trianguloNoMundo({x + 200, y, 200}, {x + 200, y + 200, 200},
                                                     {x, y + 200, 200}, {0, 0, 1}));
        }
    }
    // Degenerate ones: a point, a segment, collinear vertices, a null vector.
    chao->adicionaTriangulo(
        trianguloNoMundo({300, 300, 50}, {300, 300, 50}, {300, 300, 50}, {0, 0, 1}));
    chao->adicionaTriangulo(
        trianguloNoMundo({200, 700, 60}, {600, 700, 60}, {400, 700, 60}, {0, 1, 0}));
    chao->adicionaTriangulo(
        trianguloNoMundo({100, 100, 0}, {500, 500, 100}, {900, 900, 200}, {0, 0, 0}));
    lumivar.adicionaObjetoTriangularizado(std::move(chao));
    // Lights in front of and behind the facets, coloured.
    for (const Tripla& l :
         {Tripla{500, 1400, -500}, Tripla{-200, 300, 600}, Tripla{700, 200, 150}}) {
        auto luz = pontoNoMundo(l[0], l[1], l[2]);
        luz->setLuz(true);
        luz->setCor(corAleatoria(g));
        lumivar.adicionaPontoDeLuz(std::move(luz));
    }
    lumivar.setCorLuzAmbiente(corAleatoria(g));
}

struct Comparacao {
    int imagem = 0;
    int profundidade = 0;
    int objetos = 0;
    int cobertos = 0;
};

Comparacao compara(Lumivar& lumivar) {
    const auto literal = rayTracingLiteral(lumivar, RegrasDoTracado::atuais());
    Comparacao c;
    const GeometriaViewport& g = lumivar.getGeometria();
    const auto lado = static_cast<std::size_t>(g.tamanhoBitmap);
    for (std::size_t x = 0; x < lado; ++x) {
        for (std::size_t y = 0; y < lado; ++y) {
            const float z = lumivar.getProfundidade()[x][y];
            c.profundidade += std::memcmp(&z, &literal->profundidade[x][y], sizeof z) != 0;
            if (z != -1.0f) {
                ++c.cobertos;
                c.objetos += lumivar.getObjetoNoPixel()[x][y] != literal->objetoNoPixel[x][y];
            }
        }
    }
    for (std::size_t r = 0; r < lado; ++r) {
        for (std::size_t b = 0; b < static_cast<std::size_t>(g.bytesPorLinhaImagem); ++b) {
            c.imagem += lumivar.getImagem()[r][b] != literal->imagem[r][b];
        }
    }
    return c;
}

void tracaEConfere(Lumivar& lumivar, int threads) {
    lumivar.setThreads(threads);
    lumivar.rayTracing();
    const Comparacao c = compara(lumivar);
    EXPECT_EQ(c.imagem, 0);
    EXPECT_EQ(c.profundidade, 0);
    EXPECT_EQ(c.objetos, 0);
    EXPECT_GT(c.cobertos, 1000);
}

class RayTracingDiferencial : public ::testing::Test {
  protected:
    Bitmap viewport{439, 439};
};

TEST_F(RayTracingDiferencial, CenasGeradasNasDuasProjecoesComGiros) {
    const struct {
        unsigned semente;
        bool paralela;
        float giroX, giroY, giroZ;
    } casos[] = {
        {11, true, 0, 0, 0},    {12, false, 0, 0, 0},    {13, true, 15, -30, 0},
        {14, false, 10, 0, 20}, {15, false, 0, 25, -10},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.semente);
        Lumivar lumivar(viewport);
        geraMundo(lumivar, caso.semente, 24);
        lumivar.setParalela(caso.paralela);
        lumivar.rotacionaX(caso.giroX);
        lumivar.rotacionaY(caso.giroY);
        lumivar.rotacionaZ(caso.giroZ);
        if (!caso.paralela) {
            lumivar.move(20, Direcao::frente);  // forward: facets nearer than the window
        }
        tracaEConfere(lumivar, 2);
    }
}

// Redraws after changes of the view (a move, a zoom, turns up to 40 degrees, the projection)
// keep the shadow test's hierarchy and refit its boxes; a new object builds it again. Every
// picture is the plain pass's.
TEST_F(RayTracingDiferencial, HierarquiaMantidaEntreVistas) {
    Lumivar lumivar(viewport);
    geraMundo(lumivar, 31, 40);
    lumivar.setThreads(2);
    const auto construcoes = [&] { return lumivar.getTesteDeSombra()->getConstrucoes(); };
    const std::function<void()> passos[] = {
        [] {},
        [&] { lumivar.rotacionaY(5); },
        [&] { lumivar.move(10, Direcao::esquerda); },
        [&] { lumivar.zoomIn(10); },
        [&] { lumivar.rotacionaX(-15); },
        [&] { lumivar.setParalela(false); },
        [&] { lumivar.rotacionaY(40); },
    };
    for (std::size_t i = 0; i < std::size(passos); ++i) {
        SCOPED_TRACE(i);
        passos[i]();
        tracaEConfere(lumivar, 2);
    }
    EXPECT_EQ(construcoes(), 1u);
    const std::size_t antes = construcoes();
    auto outro = std::make_unique<ObjetoTriangularizado>("outro");
    outro->adicionaTriangulo(
        trianguloNoMundo({200, 200, 100}, {400, 200, 100}, {200, 400, 100}, {0, 0, 1}));
    lumivar.adicionaObjetoTriangularizado(std::move(outro));
    tracaEConfere(lumivar, 2);
    EXPECT_EQ(construcoes(), antes + 1);
}

TEST_F(RayTracingDiferencial, TodasAsCombinacoesDosInterruptores) {
    Lumivar lumivar(viewport);
    geraMundo(lumivar, 21, 10);
    lumivar.rotacionaY(20);
    lumivar.zoomOut(50);  // a smaller picture: sixteen passes
    for (int bits = 0; bits < 16; ++bits) {
        SCOPED_TRACE(bits);
        lumivar.setLuzAmbiente(bits & 1);
        lumivar.setLuzDifusa(bits & 2);
        lumivar.setLuzEspecular(bits & 4);
        lumivar.setSombra(bits & 8);
        tracaEConfere(lumivar, bits % 2 + 1);
    }
}

TEST_F(RayTracingDiferencial, MesmaImagemComUmOuDoisFios) {
    Lumivar lumivar(viewport);
    geraMundo(lumivar, 31, 30);
    lumivar.setThreads(1);
    lumivar.rayTracing();
    const Lumivar::Imagem umFio = lumivar.getImagem();
    lumivar.setThreads(2);
    lumivar.rayTracing();
    EXPECT_EQ(lumivar.getImagem(), umFio);
}

// The depth pass splits the rows into bands, four per thread, and lists each facet under the
// bands it fills: facets across the bands' edges and across many bands (at 15 threads a band is
// 7 rows), and facets wholly above the first row or wholly below the last one (which still fills
// the last row).
TEST_F(RayTracingDiferencial, FaixasDeLinhasDoPassoDeProfundidade) {
    Lumivar lumivar(viewport);
    geraMundo(lumivar, 51, 60);
    for (const int fios : {3, 4, 7, 15}) {
        SCOPED_TRACE(fios);
        tracaEConfere(lumivar, fios);
    }
}

// A viewport twice as wide: the buffers, the mapping and the clipping to the last row and column
// follow its side, and the picture is the same with one thread or two.
TEST_F(RayTracingDiferencial, ViewportMaiorComUmOuDoisFios) {
    Bitmap grande{878, 878};
    Lumivar lumivar(grande);
    ASSERT_EQ(lumivar.getImagem().size(), 879u);
    ASSERT_EQ(lumivar.getImagem().getColunas(), 2640u);
    geraMundo(lumivar, 41, 12);
    lumivar.rotacionaY(-15);
    for (const int fios : {1, 2}) {
        SCOPED_TRACE(fios);
        lumivar.setThreads(fios);
        lumivar.rayTracing();
        const Comparacao c = compara(lumivar);
        EXPECT_EQ(c.imagem, 0);
        EXPECT_EQ(c.profundidade, 0);
        EXPECT_EQ(c.objetos, 0);
        EXPECT_GT(c.cobertos, 4000);
    }
}

// The generated scene of the benchmarks (a sphere over a ground plane, two lights) at 10,000
// facets, loaded as the window loads it: its sphere has facets smaller than a pixel, whose
// corners share pixels, so the shadow test meets many needle-like and null facets.
TEST_F(RayTracingDiferencial, CenaGeradaDeDezMilFacetas) {
    const PastaTemporaria pasta;
    const auto arquivo = (pasta.caminho() / "cena.xml").string();
    ASSERT_TRUE(escreveCenaGrande(arquivo, 10000, 2));
    auto lida = leCenaXML(arquivo, viewport);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Lumivar>>(lida));
    Lumivar& lumivar = *std::get<std::unique_ptr<Lumivar>>(lida);
    lumivar.interruptoresDeMundoNovo();
    tracaEConfere(lumivar, 2);
}

}  // namespace
