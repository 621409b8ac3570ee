// The second shortcuts of the file commands and "Arquivo > Recentes".
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>

#include "GerenteFixture.h"

namespace {

class RecentesTest : public GerenteTest {
  protected:
    void SetUp() override { QSettings().remove(QStringLiteral("recentes")); }
    void TearDown() override { QSettings().remove(QStringLiteral("recentes")); }

    QStringList textos(const TGerente& g) const {
        QStringList t;
        for (const QAction* a : g.Recentes1->actions()) {
            t.push_back(a->data().toString());
        }
        return t;
    }
    QString exemplo(const QString& nome) const {
        return QDir(QStringLiteral(LUMIVAR_EXAMPLES_DIR)).absoluteFilePath(nome);
    }
};

TEST_F(RecentesTest, AtalhosDescritosFicamEOsComunsSeJuntam) {
    EXPECT_EQ(gerente.Abrir1->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_A),
                                   QKeySequence(Qt::CTRL | Qt::Key_O)}));
    EXPECT_EQ(gerente.Salvar1->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(gerente.Sair1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
    EXPECT_EQ(gerente.Salvar2->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The submenu stands right before "Sair" and is disabled while it is empty.
    const auto acoes = gerente.Arquivo1->actions();
    const auto sair = acoes.indexOf(gerente.Sair1);
    ASSERT_GT(sair, 0);
    EXPECT_EQ(acoes[sair - 1], gerente.Recentes1->menuAction());
    // (A window made after the settings were emptied: the fixture's was made before.)
    DialogosRoteiro outros;
    TGerente semRecentes(outros);
    EXPECT_FALSE(semRecentes.Recentes1->isEnabled());
}

TEST_F(RecentesTest, OsUltimosOitoPrimeiroONovoEGuardadosEntreExecucoes) {
    // Nine saved world files, then one of them again: it moves to the top, the oldest go (the
    // fixture's window was made before the settings were emptied: nothing of before stays, as
    // nine new files push everything older out).
    adicionaPonto("A", 100, 200);
    for (int i = 0; i < 9; ++i) {
        dialogos.arquivosParaSalvar.push_back(caminho(QStringLiteral("m%1.lmv").arg(i)));
        gerente.Salvar1Click();
    }
    dialogos.arquivosParaSalvar.push_back(caminho("m4.lmv"));
    gerente.Salvar1Click();
    const QStringList esperados{caminho("m4.lmv"), caminho("m8.lmv"), caminho("m7.lmv"),
                                caminho("m6.lmv"), caminho("m5.lmv"), caminho("m3.lmv"),
                                caminho("m2.lmv"), caminho("m1.lmv")};
    EXPECT_EQ(textos(gerente), esperados);
    EXPECT_TRUE(gerente.Recentes1->isEnabled());
    EXPECT_EQ(gerente.Recentes1->actions()[0]->text(), "&1 m4.lmv");
    // A new window (another run) lists the same files.
    DialogosRoteiro outros;
    TGerente outro(outros);
    EXPECT_EQ(textos(outro), esperados);
}

TEST_F(RecentesTest, CadaTipoEntraNaListaEAbreDeNovoPeloSeuTipo) {
    dialogos.arquivosParaAbrir.push_back(exemplo("cubo.lmv"));
    gerente.Abrir1Click();
    dialogos.arquivosParaAbrir.push_back(exemplo("toro.obj"));
    gerente.ImportaMalhaClick();
    dialogos.arquivosParaAbrir.push_back(exemplo("cena-simples.xml"));
    dialogos.respostas = {RespostaAlteracoes::descartar};  // the import changed the world
    gerente.A1Click();
    ASSERT_TRUE(dialogos.mensagens.empty());
    EXPECT_EQ(textos(gerente),
              (QStringList{exemplo("cena-simples.xml"), exemplo("toro.obj"), exemplo("cubo.lmv")}));

    // The world file again from the submenu: opened, and first in the list once more.
    dialogos.respostas = {RespostaAlteracoes::descartar};  // the scene's world is saved nowhere
    gerente.Recentes1->actions()[2]->trigger();
    EXPECT_EQ(gerente.getArquivoAtual(), exemplo("cubo.lmv"));
    EXPECT_EQ(textos(gerente)[0], exemplo("cubo.lmv"));
    const auto objetos = mundo().getObjetos().size();
    // The mesh from the submenu is imported into that world (with the default light).
    gerente.RecenteClick(exemplo("toro.obj"));
    EXPECT_GT(mundo().getObjetos().size(), objetos);
    EXPECT_EQ(gerente.getPilhaDesfazer().undoText(), "importar malha");
}

}  // namespace
