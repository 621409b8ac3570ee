// The file commands of the main window, through scripted dialogs and temporary files.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QRadioButton>

#include "GerenteFixture.h"
#include "ui/AmostraCor.h"
#include "ui/QuadroViewport.h"

namespace {

class ArquivosTest : public GerenteTest {
  protected:
    // Returns nothing because ASSERT_TRUE needs a void function. The file is flushed and closed
    // when f goes out of scope, so a command can open it right after the call.
    static void escreve(const QString& arquivo, const QByteArray& bytes) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Saves the current world as nome through "Salvar Como...".
    void salvaComo(const QString& nome) {
        // The path is queued before the command, whose scripted dialog takes it. When the save
        // works, it becomes the window's current file.
        dialogos.arquivosParaSalvar.push_back(caminho(nome));
        gerente.Salvar1Click();
    }
};

TEST_F(ArquivosTest, SalvarNumMundoNovoPedeONomeEDepoisSalvaSemPerguntar) {
    ASSERT_TRUE(pasta.isValid());
    adicionaPonto("A", 100, 200);
    dialogos.arquivosParaSalvar.push_back(caminho("mundo.lmv"));
    gerente.Salvar2Click();
    EXPECT_EQ(dialogos.dialogosDeSalvar, 1);
    ASSERT_EQ(dialogos.filtros.size(), 1u);
    EXPECT_EQ(dialogos.filtros[0], "Mundo Lumivar|*.lmv");
    EXPECT_EQ(gerente.getArquivoAtual(), caminho("mundo.lmv"));
    const QByteArray primeiro = conteudo(caminho("mundo.lmv"));
    // The second number is the count of objects: 1 here, and 2 once B has been added and saved.
    EXPECT_TRUE(primeiro.startsWith("201 1 "));

    adicionaPonto("B", 300, 400);
    gerente.Salvar2Click();
    // Still one dialog in all: the second save reuses the name chosen in the first.
    EXPECT_EQ(dialogos.dialogosDeSalvar, 1);
    EXPECT_TRUE(conteudo(caminho("mundo.lmv")).startsWith("201 2 "));
    EXPECT_TRUE(dialogos.mensagens.empty());
}

TEST_F(ArquivosTest, DialogosCanceladosNaoFazemNada) {
    adicionaPonto("A", 100, 200);
    // No path is queued anywhere in this test, so each scripted dialog returns as cancelled. Both
    // save commands ask, since the world has no file yet, which makes the two save dialogs counted
    // below.
    gerente.Salvar2Click();
    gerente.Salvar1Click();
    gerente.Abrir1Click();
    gerente.Adiciona1Click();
    gerente.A1Click();
    EXPECT_EQ(dialogos.dialogosDeSalvar, 2);
    EXPECT_TRUE(gerente.getArquivoAtual().isEmpty());
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A"}));
    EXPECT_TRUE(dialogos.mensagens.empty());
}

TEST_F(ArquivosTest, AbrirTrocaOMundoEVoltaAParalelaSemClipping) {
    adicionaPonto("A", 100, 200);
    adicionaReta("R", {0, 0, 0}, {10, 10, 10});
    salvaComo("a.lmv");

    gerente.Novo1Click();
    adicionaPonto("outro", 1, 1);
    // setChecked does not emit clicked, so the handler is called by hand to carry the switch to
    // the world.
    gerente.AtivaClipping->setChecked(true);
    gerente.AtivaClippingClick();
    gerente.RadioButton2->setChecked(true);
    // Makes sure the projection really is away from the default; otherwise the check after opening
    // would prove nothing.
    ASSERT_FALSE(mundo().getParalela());

    dialogos.arquivosParaAbrir.push_back(caminho("a.lmv"));
    gerente.Abrir1Click();
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A", "Reta: R"}));
    ASSERT_EQ(mundo().getObjetos().size(), 2u);
    EXPECT_EQ(gerente.getArquivoAtual(), caminho("a.lmv"));
    EXPECT_TRUE(gerente.RadioButton1->isChecked());
    EXPECT_TRUE(mundo().getParalela());
    EXPECT_FALSE(gerente.AtivaClipping->isChecked());
    EXPECT_FALSE(mundo().getClipping());
    EXPECT_EQ(dialogos.filtros.back(), "Mundo Lumivar|*.lmv");
    EXPECT_TRUE(dialogos.mensagens.empty());
}

TEST_F(ArquivosTest, AdicionarAcrescentaObjetosEMantemOArquivoAtual) {
    // Both input files are written by the program itself, one point in each, with a new world in
    // between so that b.lmv does not hold A as well.
    adicionaPonto("A", 100, 200);
    salvaComo("a.lmv");
    gerente.Novo1Click();
    adicionaPonto("B", 300, 400);
    salvaComo("b.lmv");

    gerente.Novo1Click();
    dialogos.arquivosParaAbrir.push_back(caminho("a.lmv"));
    gerente.Abrir1Click();
    gerente.AtivaClipping->setChecked(true);
    gerente.AtivaClippingClick();
    dialogos.arquivosParaAbrir.push_back(caminho("b.lmv"));
    gerente.Adiciona1Click();
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A", "Ponto: B"}));
    // Adding must not make b.lmv the current file, or the save below would overwrite the wrong
    // one.
    EXPECT_EQ(gerente.getArquivoAtual(), caminho("a.lmv"));
    EXPECT_TRUE(mundo().getClipping());  // Add objects changes no switch

    // Save writes the combined world over the file that was opened.
    gerente.Salvar2Click();
    EXPECT_TRUE(conteudo(caminho("a.lmv")).startsWith("201 2 "));
}

TEST_F(ArquivosTest, PontoDeLuzVoltaComoLuz) {
    auto luz = std::make_unique<Ponto>("Light Spot", 5, 5, 5);
    luz->setLuz(true);
    mundo().adicionaPontoDeLuz(std::move(luz));
    // The light went straight into the world, past the window's commands, so the list has to be
    // refreshed by hand.
    gerente.atualizaListaObjetos();
    salvaComo("luz.lmv");
    gerente.Novo1Click();
    dialogos.arquivosParaAbrir.push_back(caminho("luz.lmv"));
    gerente.Abrir1Click();
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: Light Spot"}));
    // The list shows a light and a plain point alike as "Ponto", so only this count tells that the
    // light came back as a light.
    EXPECT_EQ(mundo().getPontosDeLuz().size(), 1u);
}

TEST_F(ArquivosTest, AbrirDe202DaACorDaLuzAmbienteEAdicionarNao) {
    // A yellow light, a purple line, a grey ambient light.
    const QByteArray comCores =
        "202 8421504 2 0 65535 5 Ponto1 1 2 3 1 1 8388736 4 Reta0 2 0 0 0 0 0 3 4 5 6 0 ";
    // 8421504 is 0x808080, the grey (128, 128, 128). With red in the lowest byte, 65535 is
    // 0x00FFFF, yellow, and 8388736 is 0x800080, purple. A name follows its length and runs into
    // the next value: "5 Ponto1" is the name Ponto and then 1.
    escreve(caminho("cores.lmv"), comCores);
    escreve(caminho("antigo.lmv"), "201 1 0 1 A1 1 2 3 0 ");
    const QColor cinza(128, 128, 128);
    const QColor antes = gerente.getCorDoDialogo();
    // Without a difference at the start, the checks that adding keeps the old colour could not
    // fail.
    ASSERT_NE(antes, cinza);

    dialogos.arquivosParaAbrir.push_back(caminho("cores.lmv"));
    gerente.Adiciona1Click();
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: Ponto", "Reta: Reta"}));
    ASSERT_EQ(mundo().getPontosDeLuz().size(), 1u);
    EXPECT_EQ(mundo().getPontosDeLuz()[0]->getCor().paraTColor(), 0x00FFFF);
    EXPECT_EQ(mundo().getObjetos()[1]->getCor().paraTColor(), 0x800080);
    // Adding takes the objects with their own colours but leaves the ambient light at its default,
    // in the world as well as in the dialog and the swatch.
    EXPECT_EQ(mundo().getCorLuzAmbiente(), Cor());
    EXPECT_EQ(gerente.getCorDoDialogo(), antes);
    EXPECT_EQ(gerente.PaintBoxCor->getCor(), antes);

    dialogos.respostas.push_back(RespostaAlteracoes::descartar);  // the objects just added
    dialogos.arquivosParaAbrir.push_back(caminho("cores.lmv"));
    gerente.Abrir1Click();
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: Ponto", "Reta: Reta"}));
    EXPECT_EQ(mundo().getObjetos()[1]->getCor().paraTColor(), 0x800080);
    // Opening the very same file does take its ambient light, and the controls follow it.
    EXPECT_EQ(mundo().getCorLuzAmbiente().paraTColor(), 0x808080);
    EXPECT_EQ(gerente.getCorDoDialogo(), cinza);
    EXPECT_EQ(gerente.PaintBoxCor->getCor(), cinza);
    // Saved again, nothing the user sees is lost.
    gerente.Salvar2Click();
    // A comparison byte by byte: opening and saving again must reproduce names, colours, order and
    // spacing.
    EXPECT_EQ(conteudo(caminho("cores.lmv")), comCores);

    // An older file opens as before: black objects under a white light, which the swatch shows.
    dialogos.arquivosParaAbrir.push_back(caminho("antigo.lmv"));
    // The window still holds the grey from cores.lmv, so white below shows that an older file
    // resets the ambient light instead of inheriting it.
    gerente.Abrir1Click();
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A"}));
    EXPECT_EQ(mundo().getObjetos()[0]->getCor().paraTColor(), 0);
    EXPECT_EQ(mundo().getCorLuzAmbiente(), Cor());
    EXPECT_EQ(gerente.getCorDoDialogo(), QColor(Qt::white));
    EXPECT_EQ(gerente.PaintBoxCor->getCor(), QColor(Qt::white));
    EXPECT_TRUE(dialogos.mensagens.empty());
}

TEST_F(ArquivosTest, NovoLimpaMundoListaEArquivo) {
    adicionaPonto("A", 100, 200);
    salvaComo("a.lmv");
    // Projection, clipping and ray tracing are all moved away from their defaults, so each check
    // after Novo1Click can fail on its own.
    gerente.RadioButton2->setChecked(true);
    gerente.AtivaClipping->setChecked(true);
    gerente.AtivaClippingClick();
    gerente.RayTracing->setChecked(true);
    gerente.RayTracingClick();

    gerente.Novo1Click();
    EXPECT_TRUE(mundo().getObjetos().empty());
    EXPECT_EQ(gerente.Itens->count(), 0);
    EXPECT_TRUE(gerente.getArquivoAtual().isEmpty());
    EXPECT_TRUE(gerente.RadioButton1->isChecked());
    EXPECT_TRUE(mundo().getParalela());
    EXPECT_FALSE(gerente.AtivaClipping->isChecked());
    EXPECT_FALSE(mundo().getClipping());
    // The ray-tracing box follows the new world, which starts in vector mode.
    EXPECT_FALSE(gerente.RayTracing->isChecked());
    EXPECT_FALSE(mundo().getModoRayTracing());
    EXPECT_EQ(pixel(220, 220), QColor(Qt::white));
    // Pixel (15, 15) is red even with no objects, so the viewport has been redrawn and not just
    // filled with white.
    EXPECT_EQ(pixel(15, 15), QColor(Qt::red));
}

TEST_F(ArquivosTest, AbrirOuAdicionarArquivoInvalidoAvisaENaoMexeNoMundo) {
    adicionaPonto("A", 500, 500);
    salvaComo("bom.lmv");
    // A projection other than the default would show up a failed open that had already reset the
    // switches.
    gerente.RadioButton2->setChecked(true);
    escreve(caminho("ruim.lmv"), "201 3 0 1 A 1 2 3");  // ends in the middle of the first point
    escreve(caminho("lixo.lmv"), "isto nao e um mundo");
    // A colour out of range in the second object, after an ambient light that must not be taken.
    escreve(caminho("cor.lmv"), "202 8421504 2 0 255 1 B1 1 2 3 0 0 16777216 1 C2 1 2 3 0 ");
    // copy() makes a deep copy, so a later repaint cannot change the picture kept for the
    // comparison.
    const QImage figura = gerente.Viewport->imagem().copy();
    const QColor corAntes = gerente.getCorDoDialogo();

    struct Caso {
        const char* arquivo;
        void (TGerente::*comando)();
    };
    const Caso casos[] = {
        {"ruim.lmv", &TGerente::Abrir1Click},          {"lixo.lmv", &TGerente::Abrir1Click},
        {"ruim.lmv", &TGerente::Adiciona1Click},       {"nao-existe.lmv", &TGerente::Abrir1Click},
        {"nao-existe.lmv", &TGerente::Adiciona1Click}, {"cor.lmv", &TGerente::Abrir1Click},
        {"cor.lmv", &TGerente::Adiciona1Click},
    };
    // The cases share one window and nothing is reset between them but the messages, so damage
    // done by one failed command would also show in the next.
    for (const auto& caso : casos) {
        dialogos.mensagens.clear();
        dialogos.arquivosParaAbrir.push_back(caminho(caso.arquivo));
        (gerente.*caso.comando)();
        // One message for each failure, naming the file, with the main window as its parent.
        ASSERT_EQ(dialogos.mensagens.size(), 1u) << caso.arquivo;
        EXPECT_EQ(dialogos.mensagens[0].titulo, "ATENÇÃO");
        EXPECT_EQ(dialogos.mensagens[0].pai, &gerente);
        EXPECT_TRUE(dialogos.mensagens[0].texto.contains(caso.arquivo))
            << dialogos.mensagens[0].texto.toStdString();
        EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A"})) << caso.arquivo;
        ASSERT_EQ(mundo().getObjetos().size(), 1u) << caso.arquivo;
        EXPECT_EQ(mundo().getObjetos()[0]->getNome(), "A");
        EXPECT_FALSE(mundo().getParalela()) << caso.arquivo;
        EXPECT_EQ(gerente.getArquivoAtual(), caminho("bom.lmv"));
        // QImage compares pixel contents, so this also rules out a redraw of a world that was only
        // partly loaded.
        EXPECT_EQ(gerente.Viewport->imagem(), figura) << caso.arquivo;
        EXPECT_EQ(mundo().getCorLuzAmbiente(), Cor()) << caso.arquivo;
        EXPECT_EQ(gerente.getCorDoDialogo(), corAntes) << caso.arquivo;
    }
}

TEST_F(ArquivosTest, SalvarQueFalhaAvisaEGuardaOQueHavia) {
    adicionaPonto("A", 500, 500);
    salvaComo("bom.lmv");
    // Taken from the disk before B is added, so it holds A alone and can show that the failed
    // saves did not touch the file.
    const QByteArray salvo = conteudo(caminho("bom.lmv"));
    adicionaPonto("B", 100, 100);

    // A folder that does not exist.
    salvaComo("nao-existe/novo.lmv");
    ASSERT_EQ(dialogos.mensagens.size(), 1u);
    EXPECT_EQ(dialogos.mensagens[0].titulo, "ATENÇÃO");
    EXPECT_TRUE(dialogos.mensagens[0].texto.contains("novo.lmv"));
    // A failed save must not take over the new name; the next plain save would go to a path that
    // cannot be written.
    EXPECT_EQ(gerente.getArquivoAtual(), caminho("bom.lmv"));

    // A name taken by a folder with a file in it: the folder and the file stay.
    ASSERT_TRUE(QDir(pasta.path()).mkdir("ocupado.lmv"));
    escreve(caminho("ocupado.lmv/dentro.txt"), "conteudo");
    salvaComo("ocupado.lmv");
    // The messages are not cleared in this test, so the second failure brings the total to two.
    ASSERT_EQ(dialogos.mensagens.size(), 2u);
    EXPECT_EQ(conteudo(caminho("ocupado.lmv/dentro.txt")), "conteudo");
    EXPECT_EQ(gerente.getArquivoAtual(), caminho("bom.lmv"));

    // The world is still whole and the file saved before is untouched.
    EXPECT_EQ(mundo().getObjetos().size(), 2u);
    EXPECT_EQ(conteudo(caminho("bom.lmv")), salvo);
    // A plain save still goes to bom.lmv and now writes both points, so the two failures did not
    // block later saves.
    gerente.Salvar2Click();
    EXPECT_TRUE(conteudo(caminho("bom.lmv")).startsWith("201 2 "));
}

}  // namespace
