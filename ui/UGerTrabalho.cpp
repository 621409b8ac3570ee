// TGerente: long work on a thread of its own, with the step and a progress bar in the status
// bar, "Cancelar" and Esc, and the window's commands disabled until it ends.
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QStatusBar>
#include <QThread>
#include <QTimer>
#include <new>
#include <stdexcept>
#include <thread>

#include "base/Cancelamento.h"
#include "base/Progresso.h"
#include "core/Ulumivar.h"
#include "tracer/EtapasDoTracado.h"
#include "ui/QuadroViewport.h"
#include "ui/UGer.h"

namespace {

constexpr int divisoesDaBarra = 1000;
// A drawing that has not ended after this long shows the bar and disables the commands.
constexpr std::chrono::milliseconds desenhoDemorado{300};

// The bar of a ray-traced pass runs once over all its stages; any other step fills it alone.
double fracaoDaBarra(const QString& etapa, double fracao) {
    const auto& nomes = etapasDoTracado::nomes;
    for (std::size_t i = 0; i < nomes.size(); ++i) {
        if (etapa == QString::fromUtf8(nomes[i].data(), static_cast<qsizetype>(nomes[i].size()))) {
            return (static_cast<double>(i) + fracao) / static_cast<double>(nomes.size());
        }
    }
    return fracao;
}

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

std::function<void(const std::string&, double)> TGerente::observadorDaJanela() {
    // The work reports on its own thread; what it reports reaches the status bar through this
    // window's event queue.
    return [this](const std::string& etapa, double fracao) {
        QMetaObject::invokeMethod(
            this, [this, e = QString::fromStdString(etapa), fracao] { mostraProgresso(e, fracao); },
            Qt::QueuedConnection);
    };
}

bool TGerente::executa(bool cancelavel, const std::function<void(Progresso&)>& fazer) {
    Progresso progresso(observadorDaJanela());
    if (aoComecarTrabalho) {
        aoComecarTrabalho(progresso);
    }
    comecaTrabalho(progresso, cancelavel);
    mostraTrabalho();
    const std::exception_ptr falha =
        rodaNumaLinha(progresso, fazer, std::chrono::milliseconds::zero(), {});
    terminaTrabalho();
    if (!falha) {
        return true;
    }
    try {
        std::rethrow_exception(falha);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    mostraFaltaDeMemoria();
    return false;
}

void TGerente::mostraFaltaDeMemoria() {
    dialogos.mensagem(this,
                      QStringLiteral("Falta memória para concluir o comando. O mundo e os "
                                     "arquivos ficaram como estavam."),
                      QStringLiteral("ATENÇÃO"));
}

std::function<void(const std::function<void(Progresso&)>&)> TGerente::executorDeLeitura() {
    return [this](const std::function<void(Progresso&)>& passo) { executa(true, passo); };
}

void TGerente::executaDesenho(const std::function<void(Progresso&)>& fazer) {
    if (trabalho != nullptr || QThread::currentThread() != thread()) {
        Progresso aqui;
        fazer(aqui);
        return;
    }
    Progresso progresso(observadorDaJanela());
    if (aoComecarTrabalho) {
        aoComecarTrabalho(progresso);
    }
    comecaTrabalho(progresso, true);
    const std::exception_ptr falha =
        rodaNumaLinha(progresso, fazer, desenhoDemorado, [this] { mostraTrabalho(); });
    terminaTrabalho();
    if (!falha) {
        return;
    }
    try {
        std::rethrow_exception(falha);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // The pass ends as a cancelled one, so the picture stays as it was; a traced pass that does
    // not fit would fail again at every repaint, so the viewport goes back to the vector
    // drawing once the pass is over.
    dialogos.mensagem(this,
                      QStringLiteral("Falta memória para o desenho. O ray tracing foi desligado; "
                                     "o mundo ficou como estava."),
                      QStringLiteral("ATENÇÃO"));
    if (lumivar->getModoRayTracing()) {
        lumivar->setModoRayTracing(false);
        mostraChavesDoMundo();
        QTimer::singleShot(0, this, [this] { lumivar->redesenha(); });
    }
    throw Cancelamento{};
}

std::exception_ptr TGerente::rodaNumaLinha(Progresso& progresso,
                                           const std::function<void(Progresso&)>& fazer,
                                           std::chrono::milliseconds semEntrada,
                                           const std::function<void()>& mostrando) {
    QEventLoop espera;
    bool terminou = false;  // set on this thread, when the work's end reaches the queue
    std::exception_ptr falha;
    std::thread linha([&] {
        try {
            fazer(progresso);
        } catch (...) {
            falha = std::current_exception();
        }
        QMetaObject::invokeMethod(
            &espera,
            [&] {
                terminou = true;
                espera.quit();
            },
            Qt::QueuedConnection);
    });
    if (semEntrada > std::chrono::milliseconds::zero()) {
        // Input waits meanwhile and is handled afterwards, as after a drawing on this thread.
        QTimer::singleShot(semEntrada, &espera, [&espera] { espera.quit(); });
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!terminou) {
        if (mostrando) {
            mostrando();
        }
        espera.exec();
    }
    linha.join();
    return falha;
}

void TGerente::comecaTrabalho(Progresso& progresso, bool cancelavel) {
    trabalho = &progresso;
    trabalhoCancelavel = cancelavel;
    ultimaEtapa.clear();
    ultimaFracao = 0.0;
    EtapaDoTrabalho->setText(QString());
    BarraDeProgresso->setValue(0);
}

void TGerente::mostraTrabalho() {
    trabalhoMostrado = true;
    // Every command of the menus (their shortcuts too), every control of the form, and any
    // dialog open over the window.
    acoesDoTrabalho.clear();
    for (QAction* acao : findChildren<QAction*>()) {
        acoesDoTrabalho.emplace_back(acao, acao->isEnabled());
        acao->setEnabled(false);
    }
    janelasDoTrabalho.clear();
    for (QWidget* janela : QApplication::topLevelWidgets()) {
        if (janela != this && janela->isVisible() && janela->isEnabled()) {
            janela->setEnabled(false);
            janelasDoTrabalho.emplace_back(janela);
        }
    }
    menuBar()->setEnabled(false);
    centralWidget()->setEnabled(false);
    setAcceptDrops(false);
    animacaoAntesDoTrabalho = Timer->isActive();
    Timer->stop();

    EtapaDoTrabalho->show();
    BarraDeProgresso->show();
    Cancelar->setVisible(trabalhoCancelavel);
    AtalhoCancelar->setEnabled(trabalhoCancelavel);
    if (!ultimaEtapa.isEmpty()) {
        mostraProgresso(ultimaEtapa, ultimaFracao);
    }
}

void TGerente::terminaTrabalho() {
    trabalho = nullptr;
    if (trabalhoMostrado) {
        trabalhoMostrado = false;
        EtapaDoTrabalho->hide();
        BarraDeProgresso->hide();
        Cancelar->hide();
        AtalhoCancelar->setEnabled(false);
        for (const auto& [acao, ativa] : acoesDoTrabalho) {
            acao->setEnabled(ativa);
        }
        acoesDoTrabalho.clear();
        for (const auto& janela : janelasDoTrabalho) {
            if (janela) {
                janela->setEnabled(true);
            }
        }
        janelasDoTrabalho.clear();
        menuBar()->setEnabled(true);
        centralWidget()->setEnabled(true);
        setAcceptDrops(true);
        // The viewport holds the picture of the world as it stands (the old one after a
        // cancelled or refused piece of work): the repaint that enabling it brings shows that
        // picture again rather than drawing the world anew.
        Viewport->novaFigura();
        if (animacaoAntesDoTrabalho) {
            Timer->start();
        }
    }
}

void TGerente::mostraProgresso(const QString& etapa, double fracao) {
    if (trabalho == nullptr) {
        return;  // a report that arrived after its work ended
    }
    ultimaEtapa = etapa;
    ultimaFracao = fracao;
    if (!trabalho->cancelado()) {
        EtapaDoTrabalho->setText(etapa);
    }
    BarraDeProgresso->setValue(static_cast<int>(fracaoDaBarra(etapa, fracao) * divisoesDaBarra));
    if (aoProgredir && trabalhoMostrado) {
        aoProgredir(etapa, fracao);
    }
}
