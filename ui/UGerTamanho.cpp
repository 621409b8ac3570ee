// TGerente: the viewport that grows with the window.
#include <QEvent>
#include <QGroupBox>
#include <QResizeEvent>
#include <QTimer>
#include <algorithm>

#include "core/GeometriaViewport.h"
#include "core/Ulumivar.h"
#include "ui/QuadroViewport.h"
#include "ui/UGer.h"

namespace {

// Where the viewport's group box stands in the central area, and its frame around the
// viewport, as at the start-up size (204, 8, 453 x 462 holding the 439 viewport at 7, 15).
constexpr int esquerdaDoQuadro = 204;
constexpr int topoDoQuadro = 8;
constexpr int folgaDireita = 3;
constexpr int folgaDeBaixo = 23;
constexpr int bordaHorizontal = 14;
constexpr int bordaVertical = 23;

// Starts the timer at every change of the area's size that changes the viewport's side.
class AoRedimensionar : public QObject {
  public:
    AoRedimensionar(QWidget& alvo, QTimer& timer, const Bitmap& figura)
        : QObject(&alvo), timer(timer), figura(figura) {
        alvo.installEventFilter(this);
    }
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() == QEvent::Resize) {
            const QSize tamanho = static_cast<QResizeEvent*>(evento)->size();
            if (timer.isActive() || TGerente::ladoDoViewportPara(tamanho) != figura.getLargura()) {
                timer.start();
            }
        }
        return QObject::eventFilter(alvo, evento);
    }

  private:
    QTimer& timer;
    const Bitmap& figura;
};

}  // namespace

int TGerente::ladoDoViewportPara(QSize area) {
    const int largura = area.width() - esquerdaDoQuadro - folgaDireita - bordaHorizontal;
    const int altura = area.height() - topoDoQuadro - folgaDeBaixo - bordaVertical;
    return std::clamp(std::min(largura, altura), GeometriaViewport::ladoPadrao,
                      GeometriaViewport::ladoMaximo);
}

void TGerente::criaAjusteDoTamanho(QWidget& area) {
    TimerDoTamanho = new QTimer(this);
    TimerDoTamanho->setSingleShot(true);
    TimerDoTamanho->setInterval(esperaDoTamanhoMs);
    connect(TimerDoTamanho, &QTimer::timeout, this, [this] { AreaResize(); });
    new AoRedimensionar(area, *TimerDoTamanho, figuraViewport);
}

void TGerente::AreaResize() {
    if (getOcupado()) {
        TimerDoTamanho->start();  // the world is in use on another thread: later
        return;
    }
    const int lado = ladoDoViewportPara(centralWidget()->size());
    if (lado == figuraViewport.getLargura()) {
        return;
    }
    ViewportGB->resize(lado + bordaHorizontal, lado + bordaVertical);
    figuraViewport = Bitmap(lado, lado);
    Viewport->setFixedSize(lado, lado);
    lumivar->mudaLadoDoViewport(figuraViewport);
    atualizaDestaque();
}
