// Taking objects out of the display file and putting them back, and putting back the captured
// geometry of a transformed object: the world's file bytes, its light points and its picture
// are exactly those from before.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GeometriaObjeto.h"
#include "core/Ulumivar.h"
#include "objects/ArquivoMundo.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Triangulo.h"

namespace {

// A snapshot of all that must come back. The defaulted comparison covers the three fields, and the
// lights compare by address and in order, so an equal copy of a light or a changed order counts as
// a difference.
struct Estado {
    std::string bytes;
    std::vector<const Ponto*> luzes;
    std::vector<std::uint32_t> figura;
    bool operator==(const Estado&) const = default;
};

class LumivarRetiradaTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(lumivar.carregaMundo(LUMIVAR_EXAMPLES_DIR "/todos-os-tipos.lmv"));
        // Every kind of object, a light point among them, seen from a turned window.
        lumivar.rotacionaY(15.0f);
        // The tests loop over whatever was loaded, so a world that came up short would let them
        // pass having checked little. The single light is also what the test with three lights
        // builds on.
        ASSERT_GE(lumivar.getObjetos().size(), 7u);
        ASSERT_EQ(lumivar.getPontosDeLuz().size(), 1u);
    }

    Estado estado() const {
        auto bytes = arquivoMundo::grava(lumivar.getObjetos());
        // EXPECT rather than ASSERT, because ASSERT can only be used in functions returning void.
        // If writing fails, the bytes stay empty and the failure is already recorded.
        EXPECT_TRUE(bytes);
        const std::uint32_t* dados = viewport.getDados();
        Estado e;
        e.bytes = bytes ? bytes.valor() : std::string();
        e.luzes.assign(lumivar.getPontosDeLuz().begin(), lumivar.getPontosDeLuz().end());
        // Copies the pixels: the viewport is redrawn in place, so a kept pointer would show the
        // later picture in both snapshots.
        e.figura.assign(dados, dados + viewport.getLargura() * viewport.getAltura());
        return e;
    }

    int quantos() const { return static_cast<int>(lumivar.getObjetos().size()); }

    // Declared before the display file that draws on it, since members are built in this order and
    // destroyed in reverse.
    Bitmap viewport{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
    Lumivar lumivar{viewport};
};

TEST_F(LumivarRetiradaTest, TirarEReporCadaObjetoDevolveOMundoExato) {
    const int total = quantos();
    for (int i = 0; i < total; ++i) {
        SCOPED_TRACE(i);
        const Estado antes = estado();
        const ObjetoGrafico* objeto = lumivar.getObjetos()[static_cast<std::size_t>(i)].get();
        // Looked up before the removal, as afterwards the object is in neither list; it is what
        // entreAsLuzes must report.
        const bool eraLuz =
            std::ranges::find(lumivar.getPontosDeLuz(), objeto) != lumivar.getPontosDeLuz().end();

        auto retirado = lumivar.tiraObjeto(i);
        ASSERT_EQ(retirado.objeto.get(), objeto);  // the very object, not destroyed
        EXPECT_EQ(retirado.entreAsLuzes, eraLuz);
        EXPECT_EQ(quantos(), total - 1);
        EXPECT_EQ(std::ranges::find(lumivar.getPontosDeLuz(), objeto),
                  lumivar.getPontosDeLuz().end());
        for (const auto& o : lumivar.getObjetos()) {
            EXPECT_NE(o.get(), objeto);
        }

        lumivar.repoeObjeto(i, std::move(retirado));
        // The snapshot includes the picture, so the world is normalised again before comparing.
        // Only then do the pixels have to match those from before the removal.
        lumivar.normaliza(0.0f, 0.0f, 0.0f);
        EXPECT_EQ(lumivar.getObjetos()[static_cast<std::size_t>(i)].get(), objeto);
        EXPECT_TRUE(estado() == antes);
    }
}

TEST_F(LumivarRetiradaTest, UmaLuzVoltaAoSeuLugarEntreAsLuzes) {
    // Three light points: the middle one taken out and put back keeps the list's order.
    for (float x : {100.0f, 200.0f}) {
        auto luz = std::make_unique<Ponto>("l", x, 500.0f, 0.0f);
        luz->setLuz(true);
        lumivar.adicionaPontoDeLuz(std::move(luz));
    }
    // A copy of the list, which still holds the three addresses after the middle light is taken
    // out. The light from the loaded file comes first, then those at x 100 and 200.
    const auto luzes = lumivar.getPontosDeLuz();
    ASSERT_EQ(luzes.size(), 3u);
    // tiraObjeto counts among all objects, not among the lights, so the middle light's index in
    // the world is found by its address.
    const auto indice = std::ranges::find_if(lumivar.getObjetos(),
                                             [&](const auto& o) { return o.get() == luzes[1]; }) -
                        lumivar.getObjetos().begin();
    auto retirado = lumivar.tiraObjeto(static_cast<int>(indice));
    EXPECT_TRUE(retirado.entreAsLuzes);
    EXPECT_EQ(lumivar.getPontosDeLuz(), (std::vector<Ponto*>{luzes[0], luzes[2]}));
    lumivar.repoeObjeto(static_cast<int>(indice), std::move(retirado));
    EXPECT_EQ(lumivar.getPontosDeLuz(), luzes);
}

TEST_F(LumivarRetiradaTest, IndicesForaDoMundo) {
    const Estado antes = estado();
    // One before the first and one past the last: both hand back no object and leave the world as
    // it was.
    for (int indice : {-1, quantos()}) {
        EXPECT_EQ(lumivar.tiraObjeto(indice).objeto, nullptr);
    }
    EXPECT_TRUE(estado() == antes);

    // Putting back past either end puts the object at that end.
    auto ultimo = lumivar.tiraObjeto(quantos() - 1);
    const ObjetoGrafico* objeto = ultimo.objeto.get();
    // quantos() is already one less here, as the last object is out; the index is 5 past the end
    // and must be brought back to it.
    lumivar.repoeObjeto(quantos() + 5, std::move(ultimo));
    EXPECT_EQ(lumivar.getObjetos().back().get(), objeto);
    auto primeiro = lumivar.tiraObjeto(0);
    objeto = primeiro.objeto.get();
    lumivar.repoeObjeto(-3, std::move(primeiro));
    EXPECT_EQ(lumivar.getObjetos().front().get(), objeto);
    // Putting back an empty result must add nothing, not even a null entry. The final comparison
    // would catch it.
    lumivar.repoeObjeto(0, {});
    lumivar.normaliza(0.0f, 0.0f, 0.0f);
    EXPECT_TRUE(estado() == antes);
}

TEST_F(LumivarRetiradaTest, AGeometriaCapturadaDesfazUmaTransformacao) {
    const TriplaOpcional translacao = Tripla{13.5f, -7.25f, 3.0f};
    const TriplaOpcional escala = Tripla{1.7f, 0.3f, 2.1f};
    const TriplaOpcional rotacao = Tripla{33.0f, 71.0f, -12.0f};
    for (int i = 0; i < quantos(); ++i) {
        SCOPED_TRACE(i);
        const Estado antes = estado();
        // Captured before the transformation and held apart from the object, whose own coordinates
        // are about to be overwritten.
        const auto geometria =
            GeometriaObjeto::de(*lumivar.getObjetos()[static_cast<std::size_t>(i)]);
        lumivar.transformaObjeto(translacao, escala, rotacao, i);
        // Shows that the transformation really changed the object; otherwise the restored state
        // would match without anything having been restored.
        EXPECT_NE(estado().bytes, antes.bytes);
        EXPECT_FALSE(GeometriaObjeto::de(*lumivar.getObjetos()[static_cast<std::size_t>(i)]) ==
                     geometria);
        lumivar.restauraGeometria(i, geometria);
        // The match must be exact, which applying the inverse transformation could not promise
        // because of float rounding. No normaliza comes in between, so restauraGeometria must also
        // bring the picture up to date.
        EXPECT_TRUE(estado() == antes);
    }
}

TEST_F(LumivarRetiradaTest, AGeometriaDeUmObjetoTriangularizadoLevaOsVetoresEAsNormais) {
    auto objeto = std::make_unique<ObjetoTriangularizado>("t", 0xFF, 0xFF00, 0xFF0000, 5.0f);
    objeto->adicionaTriangulo(
        std::make_unique<Triangulo>("f", std::make_unique<Ponto>("a", 100.0f, 100.0f, 0.0f),
                                    std::make_unique<Ponto>("b", 900.0f, 100.0f, 0.0f),
                                    std::make_unique<Ponto>("c", 500.0f, 900.0f, 0.0f),
                                    std::make_unique<Ponto>("v", 0.0f, 0.0f, -1.0f)));
    // The view reads through to the object's storage: taken once here, it shows the turned values
    // and then the restored ones.
    const VistaDoTriangulo facet = objeto->getTriangulos().front();
    const auto geometria = GeometriaObjeto::de(*objeto);
    objeto->transforma(std::nullopt, std::nullopt, Tripla{0.0f, 90.0f, 0.0f}, false);
    // A quarter turn about Y swings the normal (0, 0, -1) onto the x axis, leaving z near 0. This
    // proves that the normal was altered before it is restored.
    ASSERT_NE(facet.getNormal().getZ(), -1.0f);
    geometria.restaura(*objeto);
    EXPECT_EQ(facet.getPonto2()->getX(), 900.0f);
    // The facet's stored vector and its normal are checked separately, because bringing back only
    // the vertices would leave both turned.
    EXPECT_EQ(facet.getVetor()->getZ(), -1.0f);
    EXPECT_EQ(facet.getNormal().getX(), 0.0f);
    EXPECT_EQ(facet.getNormal().getZ(), -1.0f);
}

TEST(LumivarRetanguloNaTelaTest, OsPontosDoObjetoNoQuadradoDaWindow) {
    struct Caso {
        const char* nome;
        Tripla a, b;
        // Left, top, right and bottom pixel. On the default window x 250 gives 15 + 0.25 * 410 =
        // 117.5, so column 117; y 750 lies a quarter down from the top, so row 117, and y 250
        // gives row 322. An x of 2000 is cut to the border, 425. With no part inside there is no
        // rectangle.
        std::optional<std::array<int, 4>> esperado;
    };
    // The default window spans 0..1000 on x and y, mapped onto columns and rows 15..425.
    const Caso casos[] = {
        {"dentro", {250, 750, 0}, {500, 250, 0}, std::array{117, 117, 220, 322}},
        {"metade fora", {250, 750, 0}, {2000, 250, 0}, std::array{117, 117, 425, 322}},
        {"toda fora", {1500, 750, 0}, {2000, 250, 0}, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Bitmap viewport{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
        Lumivar lumivar{viewport};
        lumivar.adicionaReta(
            std::make_unique<Reta>("r", std::make_unique<Ponto>("a", c.a[0], c.a[1], c.a[2]),
                                   std::make_unique<Ponto>("b", c.b[0], c.b[1], c.b[2])));
        EXPECT_EQ(lumivar.retanguloNaTela(0), c.esperado);
        // The world holds one object, so 1 and -1 are the nearest indices outside it; they give no
        // rectangle, just like an object out of view.
        EXPECT_EQ(lumivar.retanguloNaTela(1), std::nullopt);
        EXPECT_EQ(lumivar.retanguloNaTela(-1), std::nullopt);
    }
}

}  // namespace
