// The whole load of a scene description into a new world on a viewport.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "scene/CenaXML.h"
#include "support/PastaTemporaria.h"

namespace {

// GoogleTest builds a new fixture for each test, so each starts with its own temporary folder and
// viewport. The worlds are locals of the test bodies and are destroyed before the viewport they
// draw on.
class CarregaCenaTest : public testing::Test {
  protected:
    // A refused text records a failure with the reader's message and gives null, but the calling
    // test runs on, so callers check the pointer with ASSERT_TRUE before using it.
    std::unique_ptr<Lumivar> carrega(const std::string& xml) {
        auto r = leCenaXML(pasta.escreve("cena.xml", xml), viewport);
        if (auto* e = std::get_if<ErroCena>(&r)) {
            ADD_FAILURE() << "refused: " << e->mensagem;
            return nullptr;
        }
        return std::move(std::get<std::unique_ptr<Lumivar>>(r));
    }

    PastaTemporaria pasta;
    Bitmap viewport{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
};

TEST_F(CarregaCenaTest, CenaDoExemploViraUmMundoNovo) {
    auto r = leCenaXML(LUMIVAR_EXAMPLES_DIR "/cena-simples.xml", viewport);
    // The streamed std::get<ErroCena> runs only when the assertion fails; on success r holds a
    // world and the same call would throw.
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Lumivar>>(r))
        << std::get<ErroCena>(r).mensagem;
    const Lumivar& mundo = *std::get<std::unique_ptr<Lumivar>>(r);
    const auto& objetos = mundo.getObjetos();
    ASSERT_EQ(objetos.size(), 3u);
    EXPECT_EQ(objetos[0]->getNome(), "Light Spot");
    EXPECT_EQ(objetos[1]->getNome(), "objeto");
    EXPECT_EQ(objetos[2]->getNome(), "objeto");
    ASSERT_EQ(mundo.getPontosDeLuz().size(), 1u);
    // The list of lights points at the world's own objects rather than at copies, so the light is
    // compared by address.
    EXPECT_EQ(mundo.getPontosDeLuz()[0], objetos[0].get());
    EXPECT_TRUE(mundo.getPontosDeLuz()[0]->ehLuz());
    EXPECT_EQ(mundo.getCorLuzAmbiente(), Cor(0.4f, 0.4f, 0.4f));
    EXPECT_TRUE(mundo.getParalela());
    EXPECT_FALSE(mundo.getClipping());
    EXPECT_FALSE(mundo.getModoRayTracing());
    EXPECT_TRUE(mundo.getLuzAmbiente() && mundo.getLuzDifusa() && mundo.getLuzEspecular() &&
                mundo.getSombra());
}

TEST_F(CarregaCenaTest, RaizSemFilhosDaMundoVazioComLuzBranca) {
    auto mundo = carrega("<raiz/>");
    ASSERT_TRUE(mundo);
    EXPECT_TRUE(mundo->getObjetos().empty());
    EXPECT_TRUE(mundo->getPontosDeLuz().empty());
    EXPECT_EQ(mundo->getCorLuzAmbiente(), Cor(1.0f, 1.0f, 1.0f));
}

TEST_F(CarregaCenaTest, AWindowDoArquivoNaoMudaAVista) {
    // This window is complete, with two points and a vector, since an incomplete one would refuse
    // the whole file. It is accepted and then has no effect on the view.
    auto mundo = carrega(
        "<r><window><point x='-50' y='-50' z='30'/><point x='50' y='50' z='30'/>"
        "<vector a='1' b='0' c='0'/></window></r>");
    ASSERT_TRUE(mundo);
    // The window of a new world, normalised as a loaded one is.
    Bitmap outro{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
    Lumivar novo(outro, ConteudoMundo{});
    const Window& w = mundo->getWindow();
    EXPECT_EQ(w.getXMin(), novo.getWindow().getXMin());
    EXPECT_EQ(w.getXMax(), novo.getWindow().getXMax());
    EXPECT_EQ(w.getYMin(), novo.getWindow().getYMin());
    EXPECT_EQ(w.getYMax(), novo.getWindow().getYMax());
    EXPECT_EQ(w.getAnguloX(), novo.getWindow().getAnguloX());
    EXPECT_EQ(w.getDistanciaCOP(), novo.getWindow().getDistanciaCOP());
}

TEST_F(CarregaCenaTest, MundoSalvoELidoDeNovoGuardaAsLuzes) {
    auto r = leCenaXML(LUMIVAR_EXAMPLES_DIR "/cena-simples.xml", viewport);
    ASSERT_TRUE(std::holds_alternative<std::unique_ptr<Lumivar>>(r));
    const Lumivar& mundo = *std::get<std::unique_ptr<Lumivar>>(r);
    std::string arquivo = (pasta.caminho() / "cena.lmv").string();
    auto salvo = mundo.salvaMundo(arquivo);
    ASSERT_TRUE(salvo) << salvo.erro().mensagem;

    Bitmap outro{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
    Lumivar relido(outro);
    auto lido = relido.carregaMundo(arquivo);
    ASSERT_TRUE(lido) << lido.erro().mensagem;
    const auto& objetos = relido.getObjetos();
    ASSERT_EQ(objetos.size(), 3u);
    ASSERT_EQ(relido.getPontosDeLuz().size(), 1u);
    const Ponto* luz = relido.getPontosDeLuz()[0];
    // The light must be the one owned by the reopened world, so its address is checked against
    // that world's first object.
    EXPECT_EQ(luz, objetos[0].get());
    EXPECT_TRUE(luz->ehLuz());
    EXPECT_EQ(luz->getNome(), "Light Spot");
    EXPECT_EQ(luz->getX(), 250.0f);
    // The cast gives null when the third object did not come back as a triangulated one, hence the
    // assertion before its fields are read.
    const auto* piramide = dynamic_cast<const ObjetoTriangularizado*>(objetos[2].get());
    ASSERT_NE(piramide, nullptr);
    EXPECT_EQ(piramide->getTriangulos().size(), 4u);
    EXPECT_EQ(piramide->getBrilho(), 20.0f);
}

// The picture of a world ray-traced in a fresh start: vector mode is the default.
Lumivar::Imagem tracado(Lumivar& mundo) {
    // The mode must be set first, so that redesenha traces the picture which getImagem then
    // returns. The world stays in ray-tracing mode afterwards.
    mundo.setModoRayTracing(true);
    mundo.redesenha();
    return mundo.getImagem();
}

// Colours that are whole bytes (multiples of 0.2 are k / 255 exactly) and coordinates the
// world file keeps exactly: saved and opened again, the world is traced into the same picture.
TEST_F(CarregaCenaTest, MundoColoridoSalvoEAbertoDeNovoDaAMesmaFigura) {
    // Two lights, a square at z 400 made of two facets, and two faces of a pyramid at z 150 to
    // 300, between the lights and the square, so a shadow can fall on it. As bytes, 0.2 is 51 /
    // 255 and 0.6 is 153 / 255.
    const std::string xml = R"(<cena>
  <light_spot r="1" g="1" b="0"><point x="250" y="850" z="50"/></light_spot>
  <light_spot r="0.2" g="0.4" b="1"><point x="900" y="200" z="-100"/></light_spot>
  <ambient_light r="0.4" g="0.2" b="0.6"/>
  <object>
    <triangle><point x="150" y="150" z="400"/><point x="850" y="150" z="400"/>
      <point x="850" y="850" z="400"/><vector a="0" b="0" c="-1"/></triangle>
    <triangle><point x="150" y="150" z="400"/><point x="850" y="850" z="400"/>
      <point x="150" y="850" z="400"/><vector a="0" b="0" c="-1"/></triangle>
    <amb_ref_coef r="0.2" g="0.2" b="0.4"/><diff_ref_coef r="0.2" g="0.4" b="0.8"/>
    <spec_ref_coef r="0.2" g="0.2" b="0.2"/><shine_coef value="4"/>
  </object>
  <object>
    <triangle><point x="500" y="500" z="150"/><point x="350" y="350" z="300"/>
      <point x="650" y="350" z="300"/><vector a="0" b="-0.7071" c="-0.7071"/></triangle>
    <triangle><point x="500" y="500" z="150"/><point x="650" y="350" z="300"/>
      <point x="650" y="650" z="300"/><vector a="0.7071" b="0" c="-0.7071"/></triangle>
    <amb_ref_coef r="0.4" g="0.2" b="0"/><diff_ref_coef r="0.8" g="0.2" b="0.2"/>
    <spec_ref_coef r="0.6" g="0.6" b="0.6"/><shine_coef value="20"/>
  </object>
</cena>)";
    auto cena = carrega(xml);
    ASSERT_TRUE(cena);
    // A scene is traced from the coordinates it was read with until the first view step
    // normalises it, as a load does.
    cena->normaliza(0.0f, 0.0f, 0.0f);
    // Taken after the normalising step: the world opened below is normalised by its load, so a
    // picture of the raw coordinates would not be comparable.
    const auto antes = tracado(*cena);
    const std::string arquivo = (pasta.caminho() / "colorido.lmv").string();
    const auto salvo = cena->salvaMundo(arquivo);
    ASSERT_TRUE(salvo) << salvo.erro().mensagem;

    // Opened: a new world with the file's objects and its ambient light.
    Bitmap outro{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
    Lumivar aberto(outro);
    const auto lido = aberto.carregaMundo(arquivo);
    ASSERT_TRUE(lido) << lido.erro().mensagem;
    // The load reports the file's ambient light but leaves it to the caller to apply, as the last
    // world of this test shows. The optional is checked before it is dereferenced, and the colour
    // is set before the tracing.
    ASSERT_TRUE(lido.valor().corLuzAmbiente);
    aberto.setCorLuzAmbiente(*lido.valor().corLuzAmbiente);
    ASSERT_EQ(aberto.getPontosDeLuz().size(), 2u);
    EXPECT_EQ(aberto.getPontosDeLuz()[0]->getCor(), Cor(1.0f, 1.0f, 0.0f));
    EXPECT_TRUE(tracado(aberto) == antes);

    // Added to a world of its own, the objects come with their colours but the ambient light
    // stays white: the picture is not the same.
    Lumivar adicionado(outro);
    ASSERT_TRUE(adicionado.carregaMundo(arquivo));
    EXPECT_EQ(adicionado.getCorLuzAmbiente(), Cor());
    EXPECT_FALSE(tracado(adicionado) == antes);
}

// A refused file builds no world, so nothing is drawn over the caller's picture.
TEST_F(CarregaCenaTest, ArquivoRecusadoNaoDesenhaNoViewport) {
    const TColor marca = 0x123456;
    viewport.preencheRetangulo(0, 0, GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao,
                               marca);
    // A copy, because getDados points at the live pixels that a drawing would change.
    std::vector<std::uint32_t> antes(
        viewport.getDados(), viewport.getDados() + viewport.getLargura() * viewport.getAltura());
    // The third text fails after a valid, empty object, so that refusal comes when part of the
    // scene has already been read.
    for (const char* xml :
         {"<r><light_spot r='1' g='1' b='1'/></r>", "<r><ambient_light r='1'/></r>",
          "<r><object/><window/></r>", "<r>", "<r><object><triangle/></object></r>"}) {
        auto r = leCenaXML(pasta.escreve("ruim.xml", xml), viewport);
        EXPECT_TRUE(std::holds_alternative<ErroCena>(r)) << xml;
    }
    auto r = leCenaXML((pasta.caminho() / "nao-existe.xml").string(), viewport);
    EXPECT_TRUE(std::holds_alternative<ErroCena>(r));
    // memcmp counts bytes, hence the factor for the pixel size. One comparison at the end covers
    // the six refusals together.
    EXPECT_EQ(std::memcmp(antes.data(), viewport.getDados(), antes.size() * sizeof antes[0]), 0);
}

}  // namespace
