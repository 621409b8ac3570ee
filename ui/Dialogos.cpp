#include "ui/Dialogos.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

// "Mundo Lumivar|*.lmv" -> "Mundo Lumivar (*.lmv)"
QString filtroQt(const QString& filtro) {
    const auto partes = filtro.split('|');
    if (partes.size() != 2) {
        return filtro;
    }
    return QStringLiteral("%1 (%2)").arg(partes[0], partes[1]);
}

// "Mundo Lumivar|*.lmv" -> "lmv": the extension a save dialog adds to a name typed without one.
QString extensaoDoFiltro(const QString& filtro) {
    const QString padrao = filtro.section('|', 1);
    return padrao.startsWith(QStringLiteral("*.")) ? padrao.mid(2) : QString();
}

}  // namespace

RespostaAlteracoes DialogosQt::perguntaSalvar(QWidget* pai, const QString& texto) {
    QMessageBox caixa(QMessageBox::Warning, QStringLiteral("Lumivar"), texto, QMessageBox::NoButton,
                      pai);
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
    return RespostaAlteracoes::cancelar;
}

void DialogosQt::mensagem(QWidget* pai, const QString& texto, const QString& titulo) {
    QMessageBox::information(pai, titulo, texto, QMessageBox::Ok);
}

std::optional<QString> DialogosQt::abreArquivo(QWidget* pai, const QString& filtro) {
    const QString nome = QFileDialog::getOpenFileName(pai, QString(), QString(), filtroQt(filtro));
    if (nome.isEmpty()) {
        return std::nullopt;
    }
    return nome;
}

std::optional<QString> DialogosQt::salvaArquivo(QWidget* pai, const QString& filtro,
                                                const QString& nomeInicial) {
    QFileDialog dialogo(pai, QString(), nomeInicial, filtroQt(filtro));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setDefaultSuffix(extensaoDoFiltro(filtro));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialogo.selectedFiles().constFirst();
}

std::optional<QColor> DialogosQt::escolheCor(QWidget* pai, const QColor& inicial) {
    const QColor cor = QColorDialog::getColor(inicial, pai);
    if (!cor.isValid()) {
        return std::nullopt;
    }
    return cor;
}
