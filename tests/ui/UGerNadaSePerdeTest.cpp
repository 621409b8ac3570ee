// The main window loses nothing to memory that runs out in a command, and marks every change
// that a world file keeps: a loaded scene and a new ambient colour are modified worlds, asked
// about before they go, and the colour change is undone like any other.
#include <QCheckBox>
#include <QUndoStack>
#include <new>

#include "GerenteFixture.h"
#include "base/Cor.h"
#include "base/Progresso.h"

namespace {

const QString exemplo(const char* nome) {
    return QStringLiteral(LUMIVAR_EXAMPLES_DIR "/") + QString::fromUtf8(nome);
}

class NadaSePerdeTest : public GerenteTest {
  protected:
    // A world with two objects added by an undoable command, not saved.
    void mundoModificado() {
        std::vector<std::unique_ptr<ObjetoGrafico>> objetos;
        objetos.push_back(std::make_unique<Ponto>("p", 10.0f, 20.0f, 0.0f));
        objetos.push_back(std::make_unique<Ponto>("q", 30.0f, 40.0f, 0.0f));
        gerente.acrescentaObjetos("acrescentar objetos", std::move(objetos));
        ASSERT_TRUE(gerente.getModificado());
    }
};

// The work of each command runs out of memory on its own thread (its first step throws
// std::bad_alloc): the command is refused with "falta memória" and the world, its list, its
// undo stack and its modified mark are as they were; a save leaves no file.
TEST_F(NadaSePerdeTest, MemoriaQueAcabaNoTrabalhoEUmaRecusa) {
    mundoModificado();
    gerente.setAoComecarTrabalho([](Progresso& progresso) {
        progresso.observa([](const std::string&, double) { throw std::bad_alloc(); });
    });
    const auto antes = linhas();
    const int passos = gerente.getPilhaDesfazer().count();
    const struct {
        const char* comando;
        std::function<void()> roda;
    } casos[] = {
        {"importar malha",
         [&] {
             dialogos.arquivosParaAbrir.push_back(exemplo("toro.ply"));
             gerente.ImportaMalhaClick();
         }},
        {"abrir",
         [&] {
             dialogos.respostas.push_back(RespostaAlteracoes::descartar);
             dialogos.arquivosParaAbrir.push_back(exemplo("cubo.lmv"));
             gerente.Abrir1Click();
         }},
        {"adicionar",
         [&] {
             dialogos.arquivosParaAbrir.push_back(exemplo("cubo.lmv"));
             gerente.Adiciona1Click();
         }},
        {"cena", [&] { gerente.carregaCenaXML(exemplo("cena-simples.xml")); }},
        {"salvar como",
         [&] {
             dialogos.arquivosParaSalvar.push_back(caminho("salvo.lmv"));
             gerente.Salvar1Click();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.comando);
        dialogos.mensagens.clear();
        c.roda();
        ASSERT_EQ(dialogos.mensagens.size(), 1u);
        EXPECT_TRUE(dialogos.mensagens[0].texto.contains(QStringLiteral("falta memória"),
                                                         Qt::CaseInsensitive))
            << dialogos.mensagens[0].texto.toStdString();
        EXPECT_EQ(linhas(), antes);
        EXPECT_EQ(mundo().getObjetos().size(), 2u);
        EXPECT_EQ(gerente.getPilhaDesfazer().count(), passos);
        EXPECT_TRUE(gerente.getModificado());
        EXPECT_FALSE(gerente.getOcupado());
    }
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    // The commands work again once memory is there.
    gerente.setAoComecarTrabalho({});
    dialogos.arquivosParaAbrir.push_back(exemplo("cubo.lmv"));
    gerente.Adiciona1Click();
    EXPECT_EQ(mundo().getObjetos().size(), 3u);
}

// A traced redraw that runs out of memory keeps the picture the viewport had, says so and
// turns ray tracing off; the world and its mark stay.
TEST_F(NadaSePerdeTest, MemoriaQueAcabaNoTracadoDesligaORayTracing) {
    gerente.carregaCenaXML(exemplo("cena-simples.xml"));
    const auto objetos = mundo().getObjetos().size();
    const QImage antes = gerente.Viewport->imagem().copy();
    gerente.setAoComecarTrabalho([](Progresso& progresso) {
        progresso.observa([](const std::string&, double) { throw std::bad_alloc(); });
    });
    gerente.RayTracing->setChecked(true);
    gerente.RayTracingClick();
    ASSERT_EQ(dialogos.mensagens.size(), 1u);
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith(QStringLiteral("Falta memória")));
    EXPECT_FALSE(gerente.RayTracing->isChecked());
    EXPECT_FALSE(mundo().getModoRayTracing());
    EXPECT_EQ(gerente.Viewport->imagem(), antes);
    EXPECT_EQ(mundo().getObjetos().size(), objetos);
    EXPECT_TRUE(gerente.getModificado());
    EXPECT_FALSE(gerente.getOcupado());
}

// A loaded scene is a world saved nowhere: modified from the start (the title keeps the last
// world file's name), still modified after a change and its undo, asked about by "Novo".
TEST_F(NadaSePerdeTest, CenaCarregadaEModificada) {
    gerente.carregaCenaXML(exemplo("cena-simples.xml"));
    EXPECT_TRUE(gerente.getModificado());
    EXPECT_TRUE(gerente.isWindowModified());
    mundoModificado();
    gerente.Desfazer1Click();
    EXPECT_TRUE(gerente.getModificado());
    dialogos.respostas.push_back(RespostaAlteracoes::cancelar);
    gerente.Novo1Click();
    ASSERT_EQ(dialogos.perguntas.size(), 1u);
    EXPECT_FALSE(mundo().getObjetos().empty());  // cancelled: the scene stays
    // Saved, it is no longer modified.
    dialogos.arquivosParaSalvar.push_back(caminho("cena.lmv"));
    gerente.Salvar1Click();
    EXPECT_FALSE(gerente.getModificado());
    // A new world after a discarded scene is marked again by its first change.
    gerente.carregaCenaXML(exemplo("cena-simples.xml"));
    dialogos.respostas.push_back(RespostaAlteracoes::descartar);
    gerente.Novo1Click();
    EXPECT_FALSE(gerente.getModificado());
    mundoModificado();
    EXPECT_TRUE(gerente.getModificado());
}

// The ambient colour, which a world file keeps: a change marks the world, is undone (the light
// and the swatch go back) and redone, and "Novo" asks before it is lost.
TEST_F(NadaSePerdeTest, CorDaLuzAmbienteMarcaEDesfaz) {
    ASSERT_FALSE(gerente.getModificado());
    const TColor branca = mundo().getCorLuzAmbiente().paraTColor();
    dialogos.cores.push_back(QColor(128, 64, 32));
    gerente.CorLuzAmbienteClick();
    const TColor nova = mundo().getCorLuzAmbiente().paraTColor();
    EXPECT_NE(nova, branca);
    EXPECT_TRUE(gerente.getModificado());
    EXPECT_EQ(gerente.getPilhaDesfazer().undoText(), "mudar a cor da luz ambiente");

    gerente.Desfazer1Click();
    EXPECT_EQ(mundo().getCorLuzAmbiente().paraTColor(), branca);
    EXPECT_EQ(gerente.getCorDoDialogo(), QColor(255, 255, 255));
    EXPECT_FALSE(gerente.getModificado());
    gerente.Refazer1Click();
    EXPECT_EQ(mundo().getCorLuzAmbiente().paraTColor(), nova);
    EXPECT_EQ(gerente.getCorDoDialogo(), QColor(128, 64, 32));

    dialogos.respostas.push_back(RespostaAlteracoes::cancelar);
    gerente.Novo1Click();
    EXPECT_EQ(dialogos.perguntas.size(), 1u);
    EXPECT_EQ(mundo().getCorLuzAmbiente().paraTColor(), nova);
    // A cancelled colour dialog changes nothing.
    gerente.CorLuzAmbienteClick();
    EXPECT_EQ(gerente.getPilhaDesfazer().count(), 1);
}

}  // namespace
