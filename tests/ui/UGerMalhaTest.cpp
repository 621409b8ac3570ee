// "Importar malha..." in the main window, through scripted dialogs and temporary files.
#include <QFile>
#include <QLabel>

#include "GerenteFixture.h"

namespace {

class MalhaTest : public GerenteTest {
  protected:
    // The QFile closes when the function returns, so the bytes are on disk before the importer
    // opens the path. The open is checked with EXPECT because gtest's ASSERT macros cannot be used
    // in a function that returns a value.
    QString escreve(const QString& nome, const QByteArray& bytes) {
        QFile f(caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho(nome);
    }

    // The path is queued before the handler runs because the scripted open dialog takes its answer
    // from that queue; an empty queue counts as a cancelled dialog.
    void importa(const QString& arquivo) {
        dialogos.arquivosParaAbrir.push_back(arquivo);
        gerente.ImportaMalhaClick();
    }
};

TEST_F(MalhaTest, MalhaAceitaAcrescentaUmaLinhaPorObjetoEDesenhaUmaVez) {
    adicionaPonto("A", 100, 200);
    // The last face uses vertices 1, 2 and 5, at x = 0, 1 and 2 on one axis, so it has no area.
    // The other three count as imported: one in base, two in lado.
    const QString arquivo = escreve("par.obj",
                                    "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nv 2 0 0\n"
                                    "o base\nf 1 3 2\no lado\nf 1 2 4\nf 1 4 3\nf 1 2 5\n");
    const int figuras = gerente.getFigurasProntas();
    importa(arquivo);
    EXPECT_TRUE(dialogos.mensagens.empty());
    EXPECT_EQ(dialogos.filtros.back(), "Malhas 3D|*.obj *.stl *.ply *.gltf *.glb *.off");
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A", "par - base", "par - lado"}));
    EXPECT_EQ(mundo().getObjetos().size(), 3u);
    // Drawing per object would add two to the count, not one.
    EXPECT_EQ(gerente.getFigurasProntas(), figuras + 1);
    EXPECT_EQ(gerente.Estado->text(), "3 faces importadas, 1 degeneradas descartadas");
}

TEST_F(MalhaTest, MalhaRecusadaMostraOMotivoEDeixaOMundoComoEstava) {
    adicionaPonto("A", 100, 200);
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
        dialogos.mensagens.clear();
        // Count and status are read before the import, so a refusal that redraws or rewrites the
        // status shows up.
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
    gerente.ImportaMalhaClick();
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A"}));
    EXPECT_TRUE(dialogos.mensagens.empty());
}

}  // namespace
