// "Importar malha..." in the main window, through scripted dialogs and temporary files.
#include <QFile>
#include <QLabel>

#include "GerenteFixture.h"

namespace {

// Runs the mesh import on small files and compares what the command touches: list rows, objects
// and lights of the world, status text, count of finished pictures and undo stack. A test writes
// its input into the temporary folder, queues the path as the open dialog's answer and calls the
// command; messages and filter strings are then read back from the same scripted dialogs. An
// accepted file goes in as one undoable step, while a refused or cancelled one leaves the list as
// it was.
class MalhaTest : public GerenteTest {
  protected:
    QString escreve(const QString& nome, const QByteArray& bytes) {
        QFile f(caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho(nome);
    }

    // The path is queued first because the command asks the dialog while it runs. Callers check
    // results right after, so the import must be finished when this returns.
    void importa(const QString& arquivo) {
        dialogos.arquivosParaAbrir.push_back(arquivo);
        gerente.ImportaMalhaClick();
    }
};

TEST_F(MalhaTest, MalhaAceitaAcrescentaUmaLinhaPorObjetoEDesenhaUmaVez) {
    adicionaPonto("A", 100, 200);
    // Face 1 2 5 joins (0,0,0), (1,0,0) and (2,0,0), which lie on one line, so it has no area and
    // is dropped. One face in base and two in lado remain: the 3 of the status text.
    const QString arquivo = escreve("par.obj",
                                    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nv 2 0 0\n"
                                    "o base\nf 1 3 2\no lado\nf 1 2 4\nf 1 4 3\nf 1 2 5\n");
    // Read after the point was added, so the difference counts the import's own drawing: two
    // meshes and a light, yet one picture.
    const int figuras = gerente.getFigurasProntas();
    importa(arquivo);
    EXPECT_TRUE(dialogos.mensagens.empty());
    // Every format first, then the groups.
    EXPECT_TRUE(dialogos.filtros.back().startsWith(
        "Malhas 3D|*.obj *.stl *.ply *.gltf *.glb *.off *.fbx *.dae *.3ds"))
        << dialogos.filtros.back().toStdString();
    EXPECT_TRUE(dialogos.filtros.back().contains(";;Malhas comuns|*.obj "));
    EXPECT_TRUE(dialogos.filtros.back().contains(";;Jogos|*.md2 "));
    EXPECT_EQ(linhas(),
              (std::vector<QString>{"Ponto: A", "par - base", "par - lado", "Ponto: Luz padrão"}));
    EXPECT_EQ(mundo().getObjetos().size(), 4u);
    EXPECT_EQ(gerente.getFigurasProntas(), figuras + 1);
    EXPECT_EQ(gerente.Estado->text(),
              "3 faces importadas, 1 degeneradas descartadas; o mundo não tinha luzes: "
              "acrescentado um ponto de luz branco");
}

// Into a world without light points the import brings a white one above and to the left of
// the eye, in the same command: one undo takes both away, one redo brings both back. A world
// with a light point keeps its lights as they are.
TEST_F(MalhaTest, MundoSemLuzesGanhaUmaLuzBrancaNoMesmoComando) {
    const QString arquivo = escreve("tri.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    importa(arquivo);
    ASSERT_EQ(mundo().getPontosDeLuz().size(), 1u);
    const Ponto& luz = *mundo().getPontosDeLuz()[0];
    EXPECT_EQ(luz.getNome(), "Luz padrão");
    EXPECT_EQ(luz.getCor().paraTColor(), 0xFFFFFFu);
    const Ponto& olho = *mundo().getWindow().getCop();
    EXPECT_LT(luz.getX(), olho.getX());  // to the left
    EXPECT_GT(luz.getY(), olho.getY());  // above
    EXPECT_EQ(luz.getZ(), olho.getZ());
    EXPECT_EQ(gerente.getPilhaDesfazer().count(), 1);
    EXPECT_EQ(gerente.getPilhaDesfazer().undoText(), "importar malha");

    gerente.Desfazer1Click();
    EXPECT_TRUE(mundo().getObjetos().empty());
    EXPECT_TRUE(mundo().getPontosDeLuz().empty());
    EXPECT_TRUE(linhas().empty());
    gerente.Refazer1Click();
    EXPECT_EQ(linhas(), (std::vector<QString>{"tri", "Ponto: Luz padrão"}));
    EXPECT_EQ(mundo().getPontosDeLuz().size(), 1u);

    // A second import: the world has a light now, so none is added.
    importa(arquivo);
    EXPECT_EQ(mundo().getPontosDeLuz().size(), 1u);
    EXPECT_EQ(gerente.Estado->text(), "1 faces importadas, 0 degeneradas descartadas");
    // Two rows named tri and the one light from before.
    EXPECT_EQ(linhas().size(), 3u);
}

TEST_F(MalhaTest, MalhaRecusadaMostraOMotivoEDeixaOMundoComoEstava) {
    adicionaPonto("A", 100, 200);
    // The first file has no bytes, the second has vertices and a line element but no face, and the
    // third path is the temporary folder itself.
    const struct {
        QString arquivo;
        QString trecho;
    } casos[] = {
        {escreve("vazio.obj", ""), "está vazio"},
        {escreve("linhas.obj", "v 0 0 0\nv 1 0 0\nl 1 2\n"), "nenhuma face"},
        {pasta.path(), "é uma pasta"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.arquivo.toStdString());
        // Messages pile up across the cases; without this the count of one would fail from the
        // second case on.
        dialogos.mensagens.clear();
        const int figuras = gerente.getFigurasProntas();
        const QString estado = gerente.Estado->text();
        importa(c.arquivo);
        ASSERT_EQ(dialogos.mensagens.size(), 1u);
        EXPECT_EQ(dialogos.mensagens[0].titulo, "ATENÇÃO");
        EXPECT_TRUE(dialogos.mensagens[0].texto.contains(c.trecho))
            << dialogos.mensagens[0].texto.toStdString();
        EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A"}));
        EXPECT_EQ(mundo().getObjetos().size(), 1u);
        EXPECT_EQ(gerente.getFigurasProntas(), figuras);
        EXPECT_EQ(gerente.Estado->text(), estado);
    }
}

TEST_F(MalhaTest, DialogoCanceladoNaoFazNada) {
    adicionaPonto("A", 100, 200);
    // No path was queued, which stands for a cancelled dialog.
    gerente.ImportaMalhaClick();
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A"}));
    EXPECT_TRUE(dialogos.mensagens.empty());
}

}  // namespace
