// Lumivar: start-up of the workbench.
#include <QApplication>
#include <QScreen>

#include "ui/Dialogos.h"
#include "ui/PontoFlutuante.h"
#include "ui/Traducao.h"
#include "ui/UGer.h"

int main(int argc, char* argv[]) {
    mascaraExcecoesDePontoFlutuante();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumivar"));
    instalaTraducoesDoQt(app);

    DialogosQt dialogos;
    // Declared after dialogos, so it is destroyed first and the object passed to it is still
    // alive.
    TGerente gerente(dialogos);
    gerente.adjustSize();
    // Centring needs the size settled by adjustSize; without a screen the window keeps its default
    // position.
    if (const QScreen* tela = gerente.screen()) {
        QRect lugar = gerente.frameGeometry();
        lugar.moveCenter(tela->availableGeometry().center());
        gerente.move(lugar.topLeft());
    }
    gerente.show();
    return QApplication::exec();
}
