// Lumivar: start-up of the workbench.
#include <signal.h>

#include <QApplication>
#include <QScreen>
#include <QStandardPaths>

#include "base/DesfazNoSinal.h"
#include "ui/AplicacaoLumivar.h"
#include "ui/Dialogos.h"
#include "ui/PontoFlutuante.h"
#include "ui/Traducao.h"
#include "ui/UGer.h"

int main(int argc, char* argv[]) {
    mascaraExcecoesDePontoFlutuante();
    // Ended from outside, the window leaves no half-written file behind.
    desfazNoSinal::instala({SIGTERM, SIGHUP});
    AplicacaoLumivar app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Lumivar"));
    instalaTraducoesDoQt(app);

    DialogosQt dialogos;
    TGerente gerente(dialogos);
    app.setAoFaltarMemoria([&gerente] { gerente.mostraFaltaDeMemoria(); });
    gerente.adjustSize();
    if (const QScreen* tela = gerente.screen()) {
        QRect lugar = gerente.frameGeometry();
        lugar.moveCenter(tela->availableGeometry().center());
        gerente.move(lugar.topLeft());
    }
    gerente.show();
    // Unsaved work goes to a recovery file now and then; one left by a process that died is
    // offered first.
    gerente.ativaRecuperacao(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    gerente.ofereceRecuperacao();
    return QApplication::exec();
}
