// Qt's own texts in Portuguese when the system has the translations, and the program's own
// dialog captions in Portuguese when it has not.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <functional>
#include <memory>

#include "ui/Dialogos.h"
#include "ui/Traducao.h"

namespace {

TEST(Traducao, SemAsTraducoesOsDialogosDoProgramaFalamPortugues) {
    QTemporaryDir vazia;
    ASSERT_TRUE(vazia.isValid());
    // An empty folder has no translation to load, so the call reports false and the captions
    // checked below have to come from the program.
    EXPECT_FALSE(instalaTraducoesDoQt(*QCoreApplication::instance(), vazia.path()));

    struct Caso {
        const char* nome;
        std::function<void(DialogosQt&)> abre;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"open",
         [](DialogosQt& d) { d.abreArquivo(nullptr, "Mundo Lumivar|*.lmv"); },
         {"Abrir", "Abrir", "Cancelar"}},
        {"save",
         [](DialogosQt& d) { d.salvaArquivo(nullptr, "Mundo Lumivar|*.lmv", {}); },
         {"Salvar como", "Salvar", "Cancelar"}},
        {"colour",
         [](DialogosQt& d) { d.escolheCor(nullptr, Qt::white); },
         {"Cor", "OK", "Cancelar"}},
    };
    for (const Caso& caso : casos) {
        QStringList vistos;
        // Queued before caso.abre, which blocks while its dialog is open. The texts are copied out
        // while the dialog still exists and compared after it has closed.
        QTimer::singleShot(0, [&vistos] {
            QWidget* dialogo = QApplication::activeModalWidget();
            ASSERT_NE(dialogo, nullptr);
            vistos.append(dialogo->windowTitle());
            for (auto* caixa : dialogo->findChildren<QDialogButtonBox*>()) {
                for (QAbstractButton* b : caixa->buttons()) {
                    vistos.append(b->text());
                }
            }
            static_cast<QDialog*>(dialogo)->reject();
        });
        DialogosQt dialogos;
        caso.abre(dialogos);
        for (const QString& texto : caso.esperado) {
            // Tests membership and not position, because QDialogButtonBox orders its buttons by
            // platform.
            EXPECT_TRUE(vistos.contains(texto)) << caso.nome << ": " << texto.toStdString()
                                                << " not in " << vistos.join(", ").toStdString();
        }
    }
}

TEST(Traducao, AsTraducoesDoSistemaPoemOsTextosDoQtEmPortugues) {
    ASSERT_TRUE(instalaTraducoesDoQt(*QCoreApplication::instance()))
        << "Qt's pt_BR translations (qt6-translations-l10n) are not installed";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    // Take them out again for the tests that follow.
    for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(t);
        // Deletes the translator at the end of the iteration; the QObject destructor also takes it
        // off its parent, so it is not deleted twice.
        std::unique_ptr<QTranslator> fora(t);
    }
    // The source text coming back shows that no translator is left to change the captions other
    // tests read.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancel");
}

}  // namespace
