// TGerente: long work on a thread of its own, with the step and a progress bar in the status
// bar, "Cancelar" and Esc, and the window's commands disabled until it ends.
#include <QAction>
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <chrono>
#include <exception>
#include <thread>

#include "core/Progresso.h"
#include "core/Ulumivar.h"
#include "ui/UGer.h"

namespace {

constexpr int divisoesDaBarra = 1000;
// A ray-traced redraw longer than this shows the bar with "Desenhando...".
constexpr std::chrono::milliseconds desenhoDemorado{300};

}  // namespace

void TGerente::criaBarraDeTrabalho() {
    EtapaDoTrabalho = new QLabel(this);
    BarraDeProgresso = new QProgressBar(this);
    BarraDeProgresso->setRange(0, divisoesDaBarra);
    BarraDeProgresso->setFixedWidth(160);
    Cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    Cancelar->setToolTip(QStringLiteral("Interromper (Esc)"));
    for (QWidget* w :
         std::initializer_list<QWidget*>{EtapaDoTrabalho, BarraDeProgresso, Cancelar}) {
        statusBar()->addPermanentWidget(w);
        w->hide();
    }
    connect(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    AtalhoCancelar = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    AtalhoCancelar->setEnabled(false);
    connect(AtalhoCancelar, &QShortcut::activated, this, [this] { CancelarClick(); });
}

void TGerente::CancelarClick() {
    if (trabalho != nullptr && trabalhoCancelavel) {
        trabalho->cancela();
        EtapaDoTrabalho->setText(QStringLiteral("Cancelando..."));
    }
}

void TGerente::executa(bool cancelavel, const std::function<void(Progresso&)>& fazer) {
    // The work reports on its own thread; what it reports reaches the status bar through this
    // window's event queue.
    Progresso progresso([this](const std::string& etapa, double fracao) {
        QMetaObject::invokeMethod(
            this, [this, e = QString::fromStdString(etapa), fracao] { mostraProgresso(e, fracao); },
            Qt::QueuedConnection);
    });
    if (aoComecarTrabalho) {
        aoComecarTrabalho(progresso);
    }
    comecaTrabalho(progresso, cancelavel);
    QEventLoop espera;
    std::exception_ptr falha;
    std::thread linha([&] {
        try {
            fazer(progresso);
        } catch (...) {
            falha = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &espera, [&espera] { espera.quit(); }, Qt::QueuedConnection);
    });
    espera.exec();
    linha.join();
    terminaTrabalho();
    if (falha) {
        std::rethrow_exception(falha);
    }
}

void TGerente::comecaTrabalho(Progresso& progresso, bool cancelavel) {
    trabalho = &progresso;
    trabalhoCancelavel = cancelavel;
    // Every command of the menus (their shortcuts too) and every control of the form.
    acoesDoTrabalho.clear();
    for (QAction* acao : findChildren<QAction*>()) {
        acoesDoTrabalho.emplace_back(acao, acao->isEnabled());
        acao->setEnabled(false);
    }
    menuBar()->setEnabled(false);
    centralWidget()->setEnabled(false);
    setAcceptDrops(false);
    animacaoAntesDoTrabalho = Timer->isActive();
    Timer->stop();

    EtapaDoTrabalho->setText(QString());
    BarraDeProgresso->setValue(0);
    EtapaDoTrabalho->show();
    BarraDeProgresso->show();
    Cancelar->setVisible(cancelavel);
    AtalhoCancelar->setEnabled(cancelavel);
}

void TGerente::terminaTrabalho() {
    trabalho = nullptr;
    EtapaDoTrabalho->hide();
    BarraDeProgresso->hide();
    Cancelar->hide();
    AtalhoCancelar->setEnabled(false);
    for (const auto& [acao, ativa] : acoesDoTrabalho) {
        acao->setEnabled(ativa);
    }
    acoesDoTrabalho.clear();
    menuBar()->setEnabled(true);
    centralWidget()->setEnabled(true);
    setAcceptDrops(true);
    if (animacaoAntesDoTrabalho) {
        Timer->start();
    }
}

void TGerente::mostraProgresso(const QString& etapa, double fracao) {
    if (trabalho == nullptr) {
        return;  // a report that arrived after its work ended
    }
    if (!trabalho->cancelado()) {
        EtapaDoTrabalho->setText(etapa);
    }
    BarraDeProgresso->setValue(static_cast<int>(fracao * divisoesDaBarra));
    if (aoProgredir) {
        aoProgredir(etapa, fracao);
    }
}

// --- Long redraws -----------------------------------------------------------------------------

void TGerente::comecaDesenho() {
    // A ray-traced pass runs on this thread (every handler finishes its redraw before the next
    // event); when the last pass was long, this one will be too, and the bar says so before it
    // starts. The status bar is painted at once, since no event is handled until the end.
    const bool demorado = lumivar->getModoRayTracing() && figuraDemorada;
    if (!demorado || trabalho != nullptr) {
        return;
    }
    desenhoEmCurso = true;
    EtapaDoTrabalho->setText(QStringLiteral("Desenhando..."));
    BarraDeProgresso->setRange(0, 0);  // busy, with no fraction to show
    EtapaDoTrabalho->show();
    BarraDeProgresso->show();
    statusBar()->repaint();
}

void TGerente::terminaDesenho() {
    figuraDemorada =
        lumivar->getModoRayTracing() && lumivar->getDuracaoDoUltimoDesenho() > desenhoDemorado;
    if (!desenhoEmCurso) {
        return;
    }
    desenhoEmCurso = false;
    BarraDeProgresso->setRange(0, divisoesDaBarra);
    if (trabalho == nullptr) {
        EtapaDoTrabalho->hide();
        BarraDeProgresso->hide();
    }
}
