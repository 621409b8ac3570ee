// TGerente: navigation by the hand: the middle-button orbit and pan, Ctrl + wheel zoom.
#include <QListWidget>
#include <QShortcut>
#include <cstdlib>

#include "core/Ulumivar.h"
#include "ui/QuadroViewport.h"
#include "ui/UGer.h"

namespace {

constexpr int umDente = 120;  // one notch of the mouse wheel, in eighths of a degree

}  // namespace

void TGerente::ligaNavegacaoPelaMao() {
    // Only remembers where the left button went down; whether it was a click is decided on
    // release.
    Viewport->aoPressionarBotao = [this](Qt::MouseButton botao, Qt::KeyboardModifiers teclas, int x,
                                         int y) {
        if (botao == Qt::MiddleButton) {
            ViewportMiddleDown(x, y, (teclas & Qt::ShiftModifier) != 0);
        } else if (botao == Qt::LeftButton) {
            cliqueX = x;
            cliqueY = y;
        }
    };
    Viewport->aoSoltar = [this](Qt::MouseButton botao, int x, int y) {
        // Up to two pixels of movement per axis still count as a click: pressed at (100, 100), a
        // release at (102, 99) selects, one at (103, 100) does not.
        if (botao == Qt::LeftButton && std::abs(x - cliqueX) <= 2 && std::abs(y - cliqueY) <= 2) {
            ViewportClick(x, y);
        }
    };
    connect(Itens, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* linha) {
        Itens->setCurrentItem(linha);
        AplicTrans2DClick();
    });
    auto* apagar = new QShortcut(QKeySequence(QKeySequence::Delete), this);
    connect(apagar, &QShortcut::activated, this, [this] {
        // The shortcut does not pass through a menu, so it checks for itself that no work is
        // running.
        if (!getOcupado()) {
            Apaga1Click();
        }
    });
    Viewport->aoRodarComCtrl = [this](int delta, int x, int y) { ViewportCtrlWheel(delta, x, y); };
}

void TGerente::ViewportMiddleDown(int x, int y, bool shift) {
    meioX = x;
    meioY = y;
    meioArrasta = shift;
    if (!shift) {
        // The centre is chosen once, at the press, and kept for the whole drag; picking it again
        // on each move would make the view jump between surfaces.
        alvoDaOrbita = lumivar->pontoSobOPixel(x, y).value_or(lumivar->alvoDaOrbita());
    }
}

void TGerente::ViewportMiddleMove(int x, int y) {
    if (x == meioX && y == meioY) {
        return;
    }
    if (meioArrasta) {
        lumivar->arrasta(meioX, meioY, x, y);
    } else {
        // Dragging right turns the world to the right, dragging down tips it towards the user.
        lumivar->orbita(static_cast<float>(meioY - y) * grausPorPixel,
                        static_cast<float>(meioX - x) * grausPorPixel, alvoDaOrbita);
    }
    // Each move is measured from the previous one, not from the press, so the steps add up without
    // being applied twice.
    meioX = x;
    meioY = y;
}

void TGerente::ViewportClick(int x, int y) {
    if (const auto indice = lumivar->objetoSobOPixel(x, y)) {
        Itens->setCurrentRow(static_cast<int>(*indice));
        Itens->scrollToItem(Itens->currentItem());
    } else {
        Itens->clearSelection();
    }
}

void TGerente::ViewportCtrlWheel(int delta, int x, int y) {
    // Fine wheels and touchpads send parts of a notch, which are summed until they make a whole
    // one. Three deltas of 50 reach 150: one zoom step, with 30 left for the next event.
    restoDaRodaComCtrl += delta;
    while (restoDaRodaComCtrl >= umDente) {
        restoDaRodaComCtrl -= umDente;
        lumivar->zoomNoCursor(passo(), x, y);
    }
    while (restoDaRodaComCtrl <= -umDente) {
        restoDaRodaComCtrl += umDente;
        lumivar->zoomNoCursor(-passo(), x, y);
    }
}
