/*
 * Shows the forms' modal questions as Qt dialogs with Portuguese captions. A method sets up its
 * dialog, blocks until the user answers, and turns the outcome into a plain return value, with an
 * empty optional for a cancelled choice. The open and save choosers share the helpers that rewrite
 * the filter and set the captions. Nothing is kept from one call to the next.
 */
#include "ui/Dialogos.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// "Mundo Lumivar|*.lmv" -> "Mundo Lumivar (*.lmv)"; several filters are apart at ";;".
QString filtroQt(const QString& filtro) {
    QStringList feitos;
    for (const QString& um : filtro.split(QStringLiteral(";;"))) {
        const auto partes = um.split('|');
        // Only an entry with exactly one '|' is rewritten; one with none, such as a filter already
        // in Qt's form, passes through unchanged.
        feitos << (partes.size() == 2 ? QStringLiteral("%1 (%2)").arg(partes[0], partes[1]) : um);
    }
    return feitos.join(QStringLiteral(";;"));
}

// "Mundo Lumivar|*.lmv" -> "lmv": the extension a save dialog adds to a name typed without one.
QString extensaoDoFiltro(const QString& filtro) {
    // Takes what follows the first '|'. A pattern that does not begin with "*." gives an empty
    // string, and then the save dialog adds no extension.
    const QString padrao = filtro.section('|', 1);
    return padrao.startsWith(QStringLiteral("*.")) ? padrao.mid(2) : QString();
}

// Portuguese captions of the file dialog's own, whether or not Qt's translations are there.
void emPortugues(QFileDialog& dialogo, bool salvar) {
    // Asks for Qt's own widget dialog, since a native one may ignore the label texts set below.
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setWindowTitle(salvar ? QStringLiteral("Salvar como") : QStringLiteral("Abrir"));
    dialogo.setLabelText(QFileDialog::LookIn, QStringLiteral("Examinar:"));
    dialogo.setLabelText(QFileDialog::FileName, QStringLiteral("Nome do arquivo:"));
    dialogo.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo de arquivo:"));
    dialogo.setLabelText(QFileDialog::Accept,
                         salvar ? QStringLiteral("Salvar") : QStringLiteral("Abrir"));
    dialogo.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
}

}  // namespace

RespostaAlteracoes DialogosQt::perguntaSalvar(QWidget* pai, const QString& texto) {
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Lumivar"), texto, QMessageBox::NoButton,
                      pai);
    // The box owns its buttons and lives until the method returns, so these pointers stay valid
    // for the comparisons after exec.
    QPushButton* salvar = caixa.addButton(QStringLiteral("Salvar"), QMessageBox::AcceptRole);
    QPushButton* descartar =
        caixa.addButton(QStringLiteral("Descartar"), QMessageBox::DestructiveRole);
    QPushButton* cancelar = caixa.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    caixa.setDefaultButton(salvar);
    caixa.setEscapeButton(cancelar);
    caixa.exec();
    if (caixa.clickedButton() == salvar) {
        return RespostaAlteracoes::salvar;
    }
    if (caixa.clickedButton() == descartar) {
        return RespostaAlteracoes::descartar;
    }
    // Whatever is not one of the two buttons above counts as cancelling, so an unclear outcome
    // never discards changes.
    return RespostaAlteracoes::cancelar;
}

void DialogosQt::mensagem(QWidget* pai, const QString& texto, const QString& titulo) {
    QMessageBox caixa(QMessageBox::Information, titulo, texto, QMessageBox::Ok, pai);
    // The standard button would otherwise take its caption from Qt's translation or the platform.
    caixa.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    caixa.exec();
}

bool DialogosQt::confirma(QWidget* pai, const QString& texto) {
    QMessageBox caixa(QMessageBox::Question, QStringLiteral("Lumivar"), texto,
                      QMessageBox::NoButton, pai);
    QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
    QPushButton* nao = caixa.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
    // Enter answers "Sim" unless the user moves to the other button.
    caixa.setDefaultButton(sim);
    caixa.setEscapeButton(nao);
    caixa.exec();
    return caixa.clickedButton() == sim;
}

std::optional<QString> DialogosQt::abreArquivo(QWidget* pai, const QString& filtro) {
    QFileDialog dialogo(pai, QString(), QString(), filtroQt(filtro));
    dialogo.setAcceptMode(QFileDialog::AcceptOpen);
    // Accepts a single file that already exists, so a mistyped name is not returned.
    dialogo.setFileMode(QFileDialog::ExistingFile);
    emPortugues(dialogo, false);
    // The empty check protects constFirst, which requires a non-empty list.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialogo.selectedFiles().constFirst();
}

std::optional<QString> DialogosQt::salvaArquivo(QWidget* pai, const QString& filtro,
                                                const QString& nomeInicial) {
    // nomeInicial goes in as the starting path, from which Qt also takes the file name to propose.
    QFileDialog dialogo(pai, QString(), nomeInicial, filtroQt(filtro));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(extensaoDoFiltro(filtro));
    emPortugues(dialogo, true);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialogo.selectedFiles().constFirst();
}

std::optional<QColor> DialogosQt::escolheCor(QWidget* pai, const QColor& inicial) {
    QColorDialog dialogo(inicial, pai);
    dialogo.setOption(QColorDialog::DontUseNativeDialog);
    dialogo.setWindowTitle(QStringLiteral("Cor"));
    // The button box is an inner child of Qt's widget dialog, so it is searched for by type. If it
    // or a button is not found, the captions stay as Qt made them and the dialog still works.
    if (auto* botoes = dialogo.findChild<QDialogButtonBox*>()) {
        if (QPushButton* ok = botoes->button(QDialogButtonBox::Ok)) {
            ok->setText(QStringLiteral("OK"));
        }
        if (QPushButton* cancelar = botoes->button(QDialogButtonBox::Cancel)) {
            cancelar->setText(QStringLiteral("Cancelar"));
        }
    }
    if (dialogo.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // selectedColor is the colour confirmed by accepting, unlike the current colour, which changes
    // while the user tries others.
    return dialogo.selectedColor();
}

std::optional<QString> DialogosQt::escolheTexto(QWidget* pai, const QString& titulo,
                                                const QString& rotulo, const QStringList& itens) {
    bool aceito = false;
    // The list is editable, so the text may be one that itens lacks. Only aceito tells a cancel
    // from an accepted text, which may itself be empty.
    const QString texto = QInputDialog::getItem(pai, titulo, rotulo, itens, 0, true, &aceito);
    if (!aceito) {
        return std::nullopt;
    }
    return texto;
}
