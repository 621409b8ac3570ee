// Unsaved changes (the title, the question before the world is replaced or the window closed,
// and its three answers), the controls after a world is replaced, and files dropped on the
// window.
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QRadioButton>
#include <QUndoStack>
#include <QUrl>

#include "GerenteFixture.h"
#include "objects/ArquivoMundo.h"
#include "ui/AmostraCor.h"

namespace {

// The macro must expand to a string literal, because it is joined to the file name at compile
// time.
const QString cena = QStringLiteral(LUMIVAR_EXAMPLES_DIR "/cena-simples.xml");
const QString cubo = QStringLiteral(LUMIVAR_EXAMPLES_DIR "/cubo.lmv");
const QString retas = QStringLiteral(LUMIVAR_EXAMPLES_DIR "/retas.lmv");

// Each test gets a new fixture, with its own window, answer queues and folder. Tests that loop
// over cases share one fixture across the rounds, so they must reset the world and the queues
// themselves.
class AlteracoesTest : public GerenteTest {
  protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on without its
    // folder.
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }

    // A point appended as an undoable change: the world is modified.
    void modifica(const std::string& nome = "novo") {
        std::vector<std::unique_ptr<ObjetoGrafico>> objetos;
        // The object is moved in with push_back because a braced list would have to copy the
        // unique_ptr. Ownership of the whole vector then passes to the window's command.
        objetos.push_back(std::make_unique<Ponto>(nome, 300.0f, 300.0f, 0.0f));
        gerente.acrescentaObjetos("acrescentar objetos", std::move(objetos));
    }

    void abre(const QString& arquivo) {
        // The path must be queued before the click: the scripted dialog answers during the
        // handler, and an empty queue means "cancelled".
        dialogos.arquivosParaAbrir.push_back(arquivo);
        gerente.Abrir1Click();
    }

    static std::size_t objetosNoArquivo(const QString& arquivo) {
        // Counts what the world-file reader finds, so expected totals follow the example files
        // instead of being written into the tests. A file that does not parse records a failure
        // and yields 0; the check is not an ASSERT because those cannot be used in a function that
        // returns a value.
        auto bytes = arquivoMundo::leArquivo(arquivo.toStdString());
        auto objetos = arquivoMundo::le(bytes ? bytes.valor() : std::string());
        EXPECT_TRUE(objetos) << arquivo.toStdString();
        return objetos ? objetos.valor().size() : 0;
    }

    // The colour 0x00BBGGRR as Qt's colour.
    static QColor qcor(TColor c) {
        // Red sits in the lowest byte: 0x00332211 becomes red 0x11, green 0x22, blue 0x33.
        return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                      static_cast<int>((c >> 16) & 0xFF));
    }

    std::string bytesDoMundo() {
        // A snapshot of the world in its file format. Tests compare it before and after a command
        // to show that nothing changed, and with the bytes of a saved file to show what was
        // written.
        auto bytes = arquivoMundo::grava(mundo().getObjetos());
        return bytes ? bytes.valor() : std::string("?");
    }

    QStringList textos() {
        QStringList t;
        for (const auto& m : dialogos.mensagens) {
            t << m.texto;
        }
        return t;
    }
};

TEST_F(AlteracoesTest, OTituloMostraOArquivoEAMarcaDeAlterado) {
    // The "[*]" is Qt's placeholder for the modified mark. windowTitle() returns it unexpanded
    // whether or not the world is modified, so the flag needs its own check.
    EXPECT_EQ(gerente.windowTitle(), "Lumivar - sem título[*]");
    EXPECT_FALSE(gerente.isWindowModified());
    modifica();
    EXPECT_TRUE(gerente.isWindowModified());

    dialogos.arquivosParaSalvar.push_back(caminho("mundo.lmv"));
    gerente.Salvar2Click();
    EXPECT_EQ(gerente.windowTitle(), "Lumivar - mundo.lmv[*]");
    EXPECT_FALSE(gerente.isWindowModified());

    // Navigation and switches do not modify the world; undoing back to the saved state
    // makes it clean again.
    gerente.DirClick();
    gerente.RotacionaDireitaClick();
    gerente.AtivaClipping->click();
    // Clicked twice, so that ray tracing ends switched off as it began.
    gerente.RayTracing->click();
    gerente.RayTracing->click();
    EXPECT_FALSE(gerente.isWindowModified());
    modifica("outro");
    EXPECT_TRUE(gerente.isWindowModified());
    // The history is now first point, save, second point. One undo lands on the saved state and
    // the window is clean; the next goes back past it, and the world differs from its file again.
    gerente.Desfazer1Click();
    EXPECT_FALSE(gerente.isWindowModified());
    gerente.Desfazer1Click();
    EXPECT_TRUE(gerente.isWindowModified());

    abre(cubo);
    // No answer was queued, so the question is cancelled. A count of one also shows that none of
    // the earlier steps asked anything.
    EXPECT_EQ(dialogos.perguntas.size(), 1u);
}

// Each command that replaces the world, with each answer to the question.
TEST_F(AlteracoesTest, APerguntaAntesDeTrocarOMundoComCadaResposta) {
    // Six commands with three answers make 18 rounds in one test, all on the same window.
    struct Comando {
        const char* nome;
        std::function<void()> executa;
    };
    // The names are more than labels: the checks below look for "fechar a janela", "cena" and
    // "descrição" in them to choose what to expect.
    const Comando comandos[] = {
        {"Novo", [this] { gerente.Novo1Click(); }},
        {"Abrir", [this] { abre(cubo); }},
        {"Abrir descrição",
         [this] {
             dialogos.arquivosParaAbrir.push_back(cena);
             gerente.A1Click();
         }},
        {"soltar um mundo", [this] { gerente.FormDragDrop({cubo}); }},
        {"soltar uma cena", [this] { gerente.FormDragDrop({cena}); }},
        {"fechar a janela", [this] { gerente.close(); }},
    };
    const RespostaAlteracoes respostas[] = {
        RespostaAlteracoes::cancelar, RespostaAlteracoes::descartar, RespostaAlteracoes::salvar};
    for (const Comando& comando : comandos) {
        for (RespostaAlteracoes resposta : respostas) {
            SCOPED_TRACE(std::string(comando.nome) + " " +
                         std::to_string(static_cast<int>(resposta)));
            // Repeated in each round because a round that closed the window leaves it hidden.
            mostra();
            // A saved world, then changed.
            dialogos.respostas = {RespostaAlteracoes::descartar};
            // The last round may have left the world modified, and then this consumes the discard
            // answer. If the world was clean no question is asked and the answer stays queued, so
            // the queue is cleared next; otherwise it would be given in place of the answer under
            // test.
            gerente.Novo1Click();
            dialogos.respostas.clear();
            dialogos.perguntas.clear();
            // A path that an earlier round did not use must not be opened by this one.
            dialogos.arquivosParaAbrir.clear();
            modifica("salvo");
            const QString arquivo = caminho("mundo.lmv");
            dialogos.arquivosParaSalvar.push_back(arquivo);
            gerente.Salvar1Click();
            // The file holds one point and the changed world holds two, so the saved and the
            // discarded outcomes can be told apart by their bytes.
            const QByteArray salvo = conteudo(arquivo);
            modifica("alterado");
            const std::string alterado = bytesDoMundo();
            const auto linhasAlteradas = linhas();

            dialogos.respostas.push_back(resposta);
            comando.executa();
            // The whole list is compared, so a command that asked twice would fail as surely as
            // one that did not ask.
            ASSERT_EQ(dialogos.perguntas,
                      std::vector<QString>{"Salvar as alterações em mundo.lmv?"});
            EXPECT_TRUE(dialogos.mensagens.empty());
            if (resposta == RespostaAlteracoes::cancelar) {
                // Cancelling must leave everything as it was: the objects, their lines in the
                // list, the modified mark, the visible window, the file on disk and its name.
                EXPECT_EQ(bytesDoMundo(), alterado);
                EXPECT_EQ(linhas(), linhasAlteradas);
                EXPECT_TRUE(gerente.isWindowModified());
                EXPECT_TRUE(gerente.isVisible());
                EXPECT_EQ(conteudo(arquivo), salvo);
                EXPECT_EQ(gerente.getArquivoAtual(), arquivo);
                continue;
            }
            if (resposta == RespostaAlteracoes::salvar) {
                // Compared with the snapshot taken before the command, since by now the world may
                // have been replaced. No new save path was queued, so the save has to go to the
                // file already named.
                EXPECT_EQ(conteudo(arquivo).toStdString(), alterado);
            } else {
                EXPECT_EQ(conteudo(arquivo), salvo);
            }
            if (std::string(comando.nome) == "fechar a janela") {
                EXPECT_FALSE(gerente.isVisible());
                // Closing does not replace the world: discarded changes are still there and still
                // marked, whereas saving them clears the mark. The next round's Novo deals with
                // what is left.
                EXPECT_EQ(gerente.isWindowModified(), resposta == RespostaAlteracoes::descartar);
            } else {
                // A scene's world is saved in no world file yet; any other new world is.
                const bool cena = std::string(comando.nome).find("cena") != std::string::npos ||
                                  std::string(comando.nome).find("descrição") != std::string::npos;
                // True for "Abrir descrição" and "soltar uma cena" only. This local flag hides the
                // path of the same name declared at the top of the file.
                EXPECT_EQ(gerente.isWindowModified(), cena);
                EXPECT_NE(bytesDoMundo(), alterado);
                // The old world's commands must go with it, or an undo would apply them to objects
                // of the new one.
                EXPECT_TRUE(gerente.getPilhaDesfazer().count() == 0);
            }
        }
    }
}

TEST_F(AlteracoesTest, UmMundoNuncaSalvoPedeONomeAoSalvarECancelarOSalvarCancelaTudo) {
    modifica();
    const std::string alterado = bytesDoMundo();
    // One answer for each Novo below. The first finds no save path queued, which cancels the save
    // dialog; the second finds a name.
    dialogos.respostas = {RespostaAlteracoes::salvar, RespostaAlteracoes::salvar};
    gerente.Novo1Click();  // the save dialog is cancelled: nothing happens
    EXPECT_EQ(dialogos.perguntas.back(), "Salvar as alterações em sem título?");
    // Shows that the save dialog was really opened, so it was its cancelling that stopped the
    // command.
    EXPECT_EQ(dialogos.dialogosDeSalvar, 1);
    EXPECT_EQ(bytesDoMundo(), alterado);
    EXPECT_TRUE(gerente.isWindowModified());

    dialogos.arquivosParaSalvar.push_back(caminho("nome.lmv"));
    gerente.Novo1Click();
    EXPECT_EQ(conteudo(caminho("nome.lmv")).toStdString(), alterado);
    EXPECT_TRUE(mundo().getObjetos().empty());
    // The name given belongs to the world that was saved; the empty one that replaces it starts
    // untitled.
    EXPECT_EQ(gerente.windowTitle(), "Lumivar - sem título[*]");
}

TEST_F(AlteracoesTest, SalvarQueFalhaAoFecharMantemAJanelaAbertaComOErro) {
    mostra();
    // The world gets a folder of its own so that the folder can be removed later, which makes the
    // next save to that path fail.
    QDir(pasta.path()).mkdir("sub");
    const QString arquivo = caminho("sub/mundo.lmv");
    modifica();
    dialogos.arquivosParaSalvar.push_back(arquivo);
    gerente.Salvar1Click();
    ASSERT_FALSE(gerente.isWindowModified());
    modifica("outro");
    const std::string alterado = bytesDoMundo();
    // Fatal, because with the folder still in place the save would succeed and the checks below
    // would mean nothing.
    ASSERT_TRUE(QDir(caminho("sub")).removeRecursively());

    dialogos.respostas.push_back(RespostaAlteracoes::salvar);
    // QWidget::close() returns false when the close event is ignored, which is how the window
    // refuses to go while its changes are unsaved.
    EXPECT_FALSE(gerente.close());
    EXPECT_TRUE(gerente.isVisible());
    ASSERT_EQ(dialogos.mensagens.size(), 1u);
    EXPECT_TRUE(dialogos.mensagens[0].texto.contains("não foi salvo"))
        << dialogos.mensagens[0].texto.toStdString();
    EXPECT_EQ(bytesDoMundo(), alterado);
    EXPECT_TRUE(gerente.isWindowModified());
}

// --- Controls after a world is replaced -------------------------------------------------------

TEST_F(AlteracoesTest, OsControlesMostramAsChavesDoNovoMundo) {
    struct Troca {
        const char* nome;
        std::function<void()> executa;
    };
    const Troca trocas[] = {
        {"Novo", [this] { gerente.Novo1Click(); }},
        {"Abrir", [this] { abre(cubo); }},
        {"Abrir descrição",
         [this] {
             dialogos.arquivosParaAbrir.push_back(cena);
             gerente.A1Click();
         }},
    };
    for (const Troca& troca : trocas) {
        SCOPED_TRACE(troca.nome);
        // Every control away from a new world's defaults.
        gerente.AtivaClipping->click();
        gerente.RadioButton2->click();
        for (QCheckBox* c : {gerente.CBAmbiente, gerente.CBDifusa, gerente.CBEspecular,
                             gerente.CBSombra, gerente.RayTracing}) {
            c->click();
        }
        dialogos.cores.push_back(QColor(255, 0, 0));
        gerente.CorLuzAmbienteClick();
        // Confirms that the clicks reached the world. Without this, controls that had done nothing
        // would pass the checks for restored defaults.
        ASSERT_TRUE(mundo().getModoRayTracing());
        ASSERT_FALSE(mundo().getSombra());

        // The ambient colour is a change of the world, so the world goes only when discarded.
        const int figuras = gerente.getFigurasProntas();
        dialogos.respostas = {RespostaAlteracoes::descartar};
        troca.executa();
        dialogos.respostas.clear();
        EXPECT_TRUE(dialogos.mensagens.empty());
        const Lumivar& m = mundo();
        EXPECT_FALSE(gerente.AtivaClipping->isChecked());
        EXPECT_FALSE(gerente.RayTracing->isChecked());
        EXPECT_FALSE(m.getModoRayTracing());
        EXPECT_TRUE(gerente.RadioButton1->isChecked());
        EXPECT_FALSE(gerente.RadioButton2->isChecked());
        // The light switches are compared with the new world and not with fixed values, so the
        // check holds whatever the opened file sets.
        EXPECT_EQ(gerente.CBAmbiente->isChecked(), m.getLuzAmbiente());
        EXPECT_EQ(gerente.CBDifusa->isChecked(), m.getLuzDifusa());
        EXPECT_EQ(gerente.CBEspecular->isChecked(), m.getLuzEspecular());
        EXPECT_EQ(gerente.CBSombra->isChecked(), m.getSombra());
        EXPECT_TRUE(gerente.CBSombra->isChecked());
        // The ambient colour is kept in three places that must agree: the world, the colour
        // dialog's starting value and the painted sample. The red chosen above must not linger in
        // the last two.
        const QColor corDoMundo = qcor(m.getCorLuzAmbiente().paraTColor());
        EXPECT_EQ(gerente.getCorDoDialogo(), corDoMundo);
        EXPECT_EQ(gerente.PaintBoxCor->getCor(), corDoMundo);
        if (std::string(troca.nome) != "Abrir descrição") {
            // The new world's own picture, announced once: setting the controls draws nothing.
            EXPECT_EQ(gerente.getFigurasProntas(), figuras + 1);
        }
    }
}

// --- Dropped files ----------------------------------------------------------------------------

TEST_F(AlteracoesTest, ArquivosSoltosDeCadaTipo) {
    const QString texto = caminho("notas.txt");
    const QString malha = caminho("modelo.obj");
    const QString malhaAc = QStringLiteral(LUMIVAR_EXAMPLES_DIR "/toro.ac");
    for (const auto& [arquivo, bytes] :
         {std::pair{texto, QByteArray("nada")}, {malha, "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"}}) {
        // The file object is destroyed at the end of each round, which flushes and closes the file
        // before any drop reads it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const std::size_t noCubo = objetosNoArquivo(cubo);
    const std::size_t nasRetas = objetosNoArquivo(retas);
    // The table below uses 0 objects to mean that the world stays as it was, so an example file
    // without objects would send its case to the wrong branch.
    ASSERT_GT(noCubo, 0u);
    ASSERT_GT(nasRetas, 0u);

    struct Caso {
        QStringList arquivos;
        QString mensagem;      // a part of the one message expected; empty: none
        QString arquivoAtual;  // after the drop
        std::size_t objetos;   // 0: the world as it was
        int comandos;          // on the undo stack after the drop
    };
    // The first world file replaces the world and empties the undo stack; each file after it adds
    // one command, so cubo and two retas leave 2. A mesh alone keeps the "antes" point: with the
    // light and the mesh that makes 3 objects, and 2 commands, the point's and the import's.
    const Caso casos[] = {
        {{cubo}, "", cubo, noCubo, 0},
        {{cubo, retas}, "", cubo, noCubo + nasRetas, 1},
        {{cubo, retas, retas}, "", cubo, noCubo + 2 * nasRetas, 2},
        {{cena}, "", "", 0, 0},
        // A mesh into a world without light points brings the default light.
        {{malha}, "", "", 3, 2},
        // Any format the import reads, here AC3D.
        {{malhaAc}, "", "", 3, 2},
        {{cubo, malha}, "", cubo, noCubo + 2, 1},
        {{texto}, "notas.txt", "", 0, 0},
        {{cubo, texto}, "notas.txt", "", 0, 0},
        {{cubo, cena}, "sozinha", "", 0, 0},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.arquivos.join(' ').toStdString());
        dialogos.respostas = {RespostaAlteracoes::descartar};
        // Starts from an untitled empty world, so the current file is an empty name wherever the
        // drop opens no world file.
        gerente.Novo1Click();
        dialogos.mensagens.clear();
        modifica("antes");  // one modified world the question is answered for
        const std::string antes = bytesDoMundo();
        // Assigning replaces whatever Novo left in the queue, so exactly one answer is waiting for
        // the drop.
        dialogos.respostas = {RespostaAlteracoes::descartar};
        dialogos.perguntas.clear();

        gerente.FormDragDrop(caso.arquivos);
        if (caso.mensagem.isEmpty()) {
            EXPECT_EQ(textos(), QStringList());
        } else {
            // Fatal, because the next line reads the first message.
            ASSERT_EQ(textos().size(), 1);
            EXPECT_TRUE(textos()[0].contains(caso.mensagem)) << textos()[0].toStdString();
        }
        EXPECT_EQ(gerente.getArquivoAtual(), caso.arquivoAtual);
        // Must be tested before the refused cases: the scene's row also has 0 objects, though its
        // drop does replace the world.
        if (caso.arquivos == QStringList{cena}) {
            EXPECT_EQ(dialogos.perguntas.size(), 1u);
            EXPECT_NE(bytesDoMundo(), antes);
            EXPECT_TRUE(gerente.isWindowModified());  // saved in no world file yet
        } else if (caso.objetos == 0) {               // refused: nothing asked, nothing changed
            EXPECT_TRUE(dialogos.perguntas.empty());
            // A bad file anywhere in the drop refuses all of it: with cubo and notas.txt together,
            // not even cubo is opened.
            EXPECT_EQ(bytesDoMundo(), antes);
            EXPECT_TRUE(gerente.isWindowModified());
        } else {
            // A world file dropped first replaces the world and asks; a mesh is only added.
            EXPECT_EQ(dialogos.perguntas.size(), caso.arquivos[0] == cubo ? 1u : 0u);
            EXPECT_EQ(mundo().getObjetos().size(), caso.objetos);
            // The list on the form must keep one line for each object of the world.
            EXPECT_EQ(static_cast<std::size_t>(gerente.Itens->count()), caso.objetos);
            EXPECT_EQ(gerente.getPilhaDesfazer().count(), caso.comandos);
            // An opened world is clean with its stack empty, and each file added afterwards
            // modifies it. In the mesh-only cases the earlier point alone would be enough.
            EXPECT_EQ(gerente.isWindowModified(), caso.comandos > 0);
            // The text comes from the last command, so it depends on the last file dropped; with
            // an empty stack Qt returns an empty string.
            EXPECT_EQ(gerente.getPilhaDesfazer().undoText(),
                      caso.comandos == 0 ? ""
                      : caso.arquivos.back() == malha || caso.arquivos.back() == malhaAc
                          ? "importar malha"
                          : "adicionar objetos do arquivo");
        }
    }
}

TEST_F(AlteracoesTest, UmArquivoSoltoNaJanelaChegaAoComando) {
    // The events keep only a pointer to this object, so it is declared before them and outlives
    // both.
    QMimeData dados;
    dados.setUrls({QUrl::fromLocalFile(cubo)});
    QDragEnterEvent entrada(QPoint(50, 50), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once and returns when the handler is done, so the results can be
    // checked on the next line without running the event loop.
    QCoreApplication::sendEvent(&gerente, &entrada);
    EXPECT_TRUE(entrada.isAccepted());
    QDropEvent soltura(QPointF(50, 50), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    // The other tests call FormDragDrop directly; this one covers the way from Qt's event to the
    // command. The world is unmodified, so no answer is queued: a question here would be cancelled
    // and cubo would not be opened.
    QCoreApplication::sendEvent(&gerente, &soltura);
    EXPECT_EQ(gerente.getArquivoAtual(), cubo);
    EXPECT_EQ(mundo().getObjetos().size(), objetosNoArquivo(cubo));
}

}  // namespace
