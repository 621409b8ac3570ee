// "Abrir descrição do ray tracing...": loading a scene description into the main window.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QRadioButton>

#include "GerenteFixture.h"
#include "ui/AmostraCor.h"

namespace {

// Drives the main window's scene loading with small XML documents written to the fixture's folder,
// and checks the world, the controls and the messages afterwards. Tests that need an earlier world
// build one with every control moved off its starting value, so a reset, or the lack of one, can
// be seen. Three outcomes are told apart: an accepted scene replaces the world and resets the
// controls; a scene refused by a check changes nothing; a scene that cannot be read keeps the
// world but still resets the controls.
const char* const cenaValida = R"(<cena>
  <window><point x="0" y="0" z="0"/><point x="1000" y="1000" z="0"/><vector a="0" b="0" c="1"/></window>
  <light_spot r="1" g="1" b="1"><point x="250" y="850" z="50"/></light_spot>
  <light_spot r="1" g="0" b="0"><point x="750" y="850" z="50"/></light_spot>
  <ambient_light r="0.2" g="0.4" b="0.6"/>
  <object>
    <triangle>
      <point x="150" y="150" z="400"/><point x="850" y="150" z="400"/>
      <point x="500" y="850" z="400"/><vector a="0" b="0" c="-1"/>
    </triangle>
    <diff_ref_coef r="0.2" g="0.3" b="0.7"/>
  </object>
</cena>)";

class CenaTest : public GerenteTest {
  protected:
    // Writes the XML under the given name, replacing an earlier file of that name, and returns its
    // path. The QFile closes when the function returns, which flushes the text before the loader
    // opens it. EXPECT is used because a gtest ASSERT cannot stand in a function that returns a
    // value.
    QString cena(const char* nome, const char* xml) {
        const QString arquivo = pasta.filePath(nome);
        QFile f(arquivo);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        return arquivo;
    }

    // A world with one point, seen in perspective with clipping, ray-tracing mode on and a red
    // ambient colour chosen, saved under a name.
    void preparaMundoAnterior() {
        adicionaPonto("anterior", 500, 500);
        gerente.RadioButton2->setChecked(true);
        gerente.AtivaClipping->setChecked(true);
        // setChecked() does not emit clicked(), so the click handler is called by hand to carry
        // the state into the world.
        gerente.AtivaClippingClick();
        // The answer is queued before the handler that asks for it.
        dialogos.cores.push_back(QColor(255, 0, 0));
        gerente.CorLuzAmbienteClick();
        gerente.RayTracing->setChecked(true);
        gerente.RayTracingClick();
        dialogos.arquivosParaSalvar.push_back(pasta.filePath("anterior.lmv"));
        gerente.Salvar1Click();
        // Messages are counted from here on: the tests expect exactly none or one from the load
        // itself.
        dialogos.mensagens.clear();
    }

    // Widget and world are checked in pairs, since a control can be reset without the world
    // following it.
    void expectControlesDoInicio() {
        EXPECT_FALSE(gerente.RayTracing->isChecked());
        EXPECT_FALSE(mundo().getModoRayTracing());
        EXPECT_TRUE(gerente.RadioButton1->isChecked());
        EXPECT_TRUE(mundo().getParalela());
        EXPECT_FALSE(gerente.AtivaClipping->isChecked());
        EXPECT_FALSE(mundo().getClipping());
    }
};

TEST_F(CenaTest, CenaValidaSubstituiOMundoEReiniciaOsControles) {
    preparaMundoAnterior();
    // Kept only to compare addresses; after the load it must not be dereferenced, as the world it
    // points to has been replaced.
    const Lumivar* anterior = &mundo();
    dialogos.arquivosParaAbrir.push_back(cena("cena.xml", cenaValida));
    gerente.A1Click();

    EXPECT_TRUE(dialogos.mensagens.empty());
    EXPECT_EQ(dialogos.filtros.back(), "Mundo do Ray Tracing|*.xml");
    EXPECT_NE(&mundo(), anterior);
    // Five elements give three rows, in document order: the window and the ambient light are not
    // objects of the world.
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: Light Spot", "Ponto: Light Spot", "objeto"}));
    EXPECT_EQ(mundo().getPontosDeLuz().size(), 2u);
    expectControlesDoInicio();
    // The swatch and the colour dialog show the scene's ambient light.
    const QColor ambiente(51, 102, 153);
    // The fractions become bytes by multiplying by 255: 0.2 gives 51, 0.4 gives 102 and 0.6 gives
    // 153.
    EXPECT_EQ(gerente.getCorDoDialogo(), ambiente);
    EXPECT_EQ(gerente.PaintBoxCor->getCor(), ambiente);
    EXPECT_EQ(mundo().getCorLuzAmbiente(), Cor(0.2f, 0.4f, 0.6f));
    // The world file name stays.
    EXPECT_EQ(gerente.getArquivoAtual(), pasta.filePath("anterior.lmv"));

    // Ray-traced, the facet shows in colour where the vector picture had white.
    gerente.RayTracing->setChecked(true);
    gerente.RayTracingClick();
    // Pixel 220 of 439 lies near 501 of the window's 1000 units on both axes, well inside the
    // triangle.
    EXPECT_NE(pixel(220, 220), QColor(Qt::white));
    EXPECT_TRUE(gerente.Estado->text().startsWith("Ray tracing: 1 triângulo, 2 luzes"))
        << gerente.Estado->text().toStdString();
}

TEST_F(CenaTest, CenaSemLuzAmbienteDeixaAAmostraBrancaEListaVazia) {
    preparaMundoAnterior();
    // An empty root is accepted as a scene. The swatch must turn white here instead of keeping the
    // red chosen for the earlier world.
    gerente.carregaCenaXML(cena("vazia.xml", "<cena/>"));
    EXPECT_TRUE(dialogos.mensagens.empty());
    EXPECT_EQ(gerente.Itens->count(), 0);
    EXPECT_TRUE(mundo().getObjetos().empty());
    EXPECT_EQ(gerente.PaintBoxCor->getCor(), QColor(Qt::white));
    expectControlesDoInicio();
}

TEST_F(CenaTest, VerificacaoQueParaACargaNaoMudaNada) {
    struct Caso {
        const char* xml;
        const char* mensagem;
    };
    // Each document is well formed but breaks one structural rule: one window point, then two
    // points without a vector, then a light whose single point has an XML comment beside it, then
    // a triangle with one point.
    const Caso casos[] = {
        {"<c><window><point x='0' y='0' z='0'/></window></c>", "Window precisa de dois pontos"},
        {"<c><window><point x='0' y='0' z='0'/><point x='1' y='1' z='1'/></window></c>",
         "Window precisa de um vetor"},
        {"<c><light_spot r='1' g='1' b='1'><point x='1' y='2' z='3'/><!-- x --></light_spot></c>",
         "Light Spot precisa em 1 ponto"},
        {"<c><object><triangle><point x='0' y='0' z='0'/></triangle></object></c>",
         "Triangulo precisa de tres pontos e um vetor"},
    };
    // Prepared once for all the cases: a refusal changes nothing, so each round also starts from
    // what the previous one left intact.
    preparaMundoAnterior();
    const Lumivar* anterior = &mundo();
    for (const auto& caso : casos) {
        dialogos.mensagens.clear();
        gerente.carregaCenaXML(cena("recusada.xml", caso.xml));
        // ASSERT, because the lines below index the first message.
        ASSERT_EQ(dialogos.mensagens.size(), 1u) << caso.mensagem;
        EXPECT_EQ(dialogos.mensagens[0].texto, caso.mensagem);
        EXPECT_EQ(dialogos.mensagens[0].titulo, "ERRO AO LER O ARQUIVO");
        EXPECT_EQ(dialogos.mensagens[0].pai, &gerente);
        EXPECT_EQ(&mundo(), anterior);
        EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: anterior"}));
        EXPECT_TRUE(gerente.RayTracing->isChecked());
        EXPECT_TRUE(mundo().getModoRayTracing());
        EXPECT_TRUE(gerente.RadioButton2->isChecked());
        EXPECT_TRUE(mundo().getClipping());
        EXPECT_EQ(gerente.PaintBoxCor->getCor(), QColor(255, 0, 0));
    }
}

TEST_F(CenaTest, FalhaDeLeituraMantemOMundoMasReiniciaOsControles) {
    struct Caso {
        const char* xml;
        // Only the beginning is compared, as the position and details that follow come from the
        // parsing.
        const char* inicioDaMensagem;
        const char* titulo;
    };
    const Caso casos[] = {
        {"<c><window>\n</c>", "Erro no arquivo XML, linha 2, posicao ", "ERRO AO LER O ARQUIVO"},
        {"<c><ambient_light r='1' g='1'/></c>", "Erro no XML", ""},
    };
    for (const auto& caso : casos) {
        // Prepared again in each round, since every failure resets the controls.
        preparaMundoAnterior();
        const Lumivar* anterior = &mundo();
        gerente.carregaCenaXML(cena("ruim.xml", caso.xml));
        ASSERT_EQ(dialogos.mensagens.size(), 1u) << caso.xml;
        EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(caso.inicioDaMensagem))
            << dialogos.mensagens[0].texto.toStdString();
        EXPECT_EQ(dialogos.mensagens[0].titulo, caso.titulo);
        EXPECT_EQ(&mundo(), anterior);
        EXPECT_EQ(mundo().getObjetos().size(), 1u);
        EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: anterior"}));
        expectControlesDoInicio();
        // The swatch shows the current world's ambient light, red as chosen before.
        EXPECT_EQ(gerente.PaintBoxCor->getCor(), QColor(255, 0, 0));
        // Empties the world; otherwise the next round would add a second "anterior" and the counts
        // of one would fail.
        gerente.Novo1Click();
    }
}

TEST_F(CenaTest, ArquivoQueNaoExisteEhFalhaDeLeitura) {
    // A missing file is reported with the same title and opening words as malformed XML.
    gerente.carregaCenaXML(pasta.filePath("nao-existe.xml"));
    ASSERT_EQ(dialogos.mensagens.size(), 1u);
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith("Erro no arquivo XML"));
    EXPECT_EQ(dialogos.mensagens[0].titulo, "ERRO AO LER O ARQUIVO");
}

}  // namespace
