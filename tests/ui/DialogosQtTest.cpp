// The real Qt dialogs behind the forms, driven while they are open.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "ui/Dialogos.h"

namespace {

// Once a file dialog is open, does to it what age says.
template <typename Acao>
void quandoAbrir(Acao age) {
    // An open dialog blocks its caller in its own event loop, so the action is queued beforehand
    // and the timer fires inside that loop. Call this before the method that opens the dialog. The
    // ASSERT leaves only the lambda, not the test.
    QTimer::singleShot(0, [age] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        age(*dialogo);
    });
}

// Once the save dialog is open, types nome in it and accepts it.
void digitaNoDialogoDeSalvar(const QString& nome) {
    quandoAbrir([nome](QFileDialog& dialogo) {
        dialogo.selectFile(nome);
        // QFileDialog declares accept as protected, while QDialog has it public; the call is
        // virtual and still runs the file dialog's version.
        static_cast<QDialog&>(dialogo).accept();  // what pressing "Save" does
    });
}

TEST(DialogosQtTest, SalvarAcrescentaAExtensaoDoFiltroQuandoFalta) {
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    struct Caso {
        QString filtro;
        QString digitado;
        QString esperado;
    };
    // A name without an extension takes the one of the filter, "mundo" giving "mundo.lmv"; a name
    // that has one keeps it, even the foreign "notas.txt".
    for (const Caso& c : {Caso{"Mundo Lumivar|*.lmv", "mundo", "mundo.lmv"},
                          Caso{"Imagem PNG|*.png", "figura", "figura.png"},
                          Caso{"Mundo Lumivar|*.lmv", "mundo.lmv", "mundo.lmv"},
                          Caso{"Mundo Lumivar|*.lmv", "notas.txt", "notas.txt"}}) {
        DialogosQt dialogos;
        digitaNoDialogoDeSalvar(pasta.filePath(c.digitado));
        const auto nome = dialogos.salvaArquivo(nullptr, c.filtro, QString());
        ASSERT_TRUE(nome.has_value()) << c.digitado.toStdString();
        EXPECT_EQ(nome->toStdString(), pasta.filePath(c.esperado).toStdString());
    }
}

TEST(DialogosQtTest, SalvarCanceladoNaoDaNome) {
    quandoAbrir([](QFileDialog& dialogo) { dialogo.reject(); });
    DialogosQt dialogos;
    // nullopt is what tells a cancelled dialog from a chosen name.
    EXPECT_EQ(dialogos.salvaArquivo(nullptr, "Mundo Lumivar|*.lmv", QString()), std::nullopt);
}

TEST(DialogosQtTest, PerguntaSalvarDaABotaoEscolhido) {
    struct Caso {
        QString botao;  // empty: Esc
        RespostaAlteracoes resposta;
    };
    for (const Caso& c :
         {Caso{"Salvar", RespostaAlteracoes::salvar},
          Caso{"Descartar", RespostaAlteracoes::descartar},
          Caso{"Cancelar", RespostaAlteracoes::cancelar}, Caso{"", RespostaAlteracoes::cancelar}}) {
        SCOPED_TRACE(c.botao.toStdString());
        QString texto;
        // c and texto can be captured by reference because the timer fires while perguntaSalvar
        // below is still waiting, within the same turn of the loop.
        QTimer::singleShot(0, [&c, &texto] {
            auto* caixa = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(caixa, nullptr);
            // The text is copied while the box is open and compared after it has closed.
            texto = caixa->text();
            if (c.botao.isEmpty()) {
                QTest::keyClick(caixa, Qt::Key_Escape);
                return;
            }
            for (QAbstractButton* b : caixa->buttons()) {
                if (b->text() == c.botao) {
                    b->click();
                    return;
                }
            }
            ADD_FAILURE() << "no button";
            // Without this the box would stay open and the test would wait forever.
            caixa->reject();
        });
        DialogosQt dialogos;
        EXPECT_EQ(dialogos.perguntaSalvar(nullptr, "Salvar as alterações em a.lmv?"), c.resposta);
        EXPECT_EQ(texto, "Salvar as alterações em a.lmv?");
    }
}

}  // namespace
