// The main window's "Arquivo > Recentes" submenu and the files it lists.
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "ui/UGer.h"

void TGerente::criaRecentes() {
    Recentes1 = new QMenu(QStringLiteral("Recentes"), Arquivo1);
    Arquivo1->insertMenu(Sair1, Recentes1);
    atualizaRecentes();
}

void TGerente::atualizaRecentes() {
    Recentes1->clear();
    const QStringList arquivos = recentes.lista();
    for (qsizetype i = 0; i < arquivos.size(); ++i) {
        const QString arquivo = arquivos[i];
        QAction* acao = Recentes1->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(
            QFileInfo(arquivo).fileName().replace(QLatin1Char('&'), QStringLiteral("&&"))));
        acao->setToolTip(arquivo);
        acao->setData(arquivo);
        connect(acao, &QAction::triggered, this, [this, arquivo] { RecenteClick(arquivo); });
    }
    Recentes1->setEnabled(!arquivos.isEmpty());
}

void TGerente::lembraRecente(const QString& arquivo) {
    recentes.lembra(arquivo);
    atualizaRecentes();
}

void TGerente::RecenteClick(const QString& arquivo) {
    // By its kind, as a file dropped alone: a world file is opened, a scene loaded, a mesh
    // imported (asking first where the world would be replaced).
    FormDragDrop({arquivo});
}
