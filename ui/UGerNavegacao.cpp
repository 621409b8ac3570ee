// TGerente: the navigation that goes beyond the buttons: framing the world, the start-up view,
// the mouse wheel and the keys of the viewport.
#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <algorithm>

#include "ui/AmostraCor.h"

#include "core/Ulumivar.h"
#include "ui/Formulario.h"
#include "ui/Icones.h"
#include "ui/QuadroViewport.h"
#include "ui/UGer.h"

namespace {

// The wheel handler turns each full 120 gathered in restoDaRoda into one zoom step.
constexpr int umDente = 120;  // one notch of the mouse wheel, in eighths of a degree

}  // namespace

// Call this once the zoom buttons, the Ajuda1 menu, the viewport and the ambient-colour controls
// exist: the new button, menu and swatch are placed relative to them, and the viewport's callbacks
// are set here.
void TGerente::criaNavegacao() {
    Enquadrar = new QPushButton(Window);
    posiciona(*Enquadrar, 84, 84, 32, 31);
    Enquadrar->setIcon(criaIcone(Icone::enquadrar));
    Enquadrar->setToolTip(QStringLiteral("Enquadrar (Home)"));
    Enquadrar->setAccessibleName(QStringLiteral("Enquadrar"));
    connect(Enquadrar, &QPushButton::clicked, this, [this] { EnquadrarClick(); });
    setTabOrder(ZoomOut, Enquadrar);

    Exibir1 = new QMenu(QStringLiteral("E&xibir"), this);
    menuBar()->insertMenu(Ajuda1->menuAction(), Exibir1);
    Enquadrar1 = Exibir1->addAction(QStringLiteral("&Enquadrar"));
    // The shortcut belongs to the menu action, not to the button; the button's tooltip merely
    // names the key. Both end in EnquadrarClick.
    Enquadrar1->setShortcut(QKeySequence(Qt::Key_Home));
    VistaInicial1 = Exibir1->addAction(QStringLiteral("&Vista inicial"));
    VistaInicial1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    connect(Enquadrar1, &QAction::triggered, this, [this] { EnquadrarClick(); });
    connect(VistaInicial1, &QAction::triggered, this, [this] { VistaInicialClick(); });
    SuavizarSerrilhado = Exibir1->addAction(QStringLiteral("&Suavizar serrilhado"));
    SuavizarSerrilhado->setCheckable(true);
    connect(SuavizarSerrilhado, &QAction::triggered, this, [this] { SuavizarSerrilhadoClick(); });

    Viewport->aoRodar = [this](int delta) { ViewportMouseWheel(delta); };
    ligaNavegacaoPelaMao();
    Viewport->aoTeclar = [this](int tecla) { return ViewportKeyDown(tecla); };

    // Every caption whole at the font the machine gives; the ambient-colour swatch follows its
    // button when that grows.
    ajustaAosTextos(*this);
    // right() is x + width - 1, so adding 5 leaves four free pixels between button and swatch.
    // With a button at x 10 and 75 wide, right() is 84 and the swatch starts at 89 or later;
    // std::max keeps it from moving left.
    PaintBoxCor->move(std::max(PaintBoxCor->x(), CorLuzAmbiente->geometry().right() + 5),
                      PaintBoxCor->y());
}

// Adds up wheel movement across calls, so fine steps smaller than a notch still count. Three
// deltas of 50 give 150: one zoom in, with 30 kept for the next call. Turning back first uses up
// the remainder: 100 followed by -120 leaves -20 and no zoom.
void TGerente::ViewportMouseWheel(int delta) {
    restoDaRoda += delta;
    while (restoDaRoda >= umDente) {
        // The notch is taken off before the click, so a wheel event handled during the click would
        // not count it twice.
        restoDaRoda -= umDente;
        ZoomInClick();
    }
    while (restoDaRoda <= -umDente) {
        restoDaRoda += umDente;
        ZoomOutClick();
    }
}

// Returns true for a key it acted on and false for one it leaves alone. Equal and underscore stand
// beside plus and minus because on many keyboards they share a key, which then zooms with or
// without Shift.
bool TGerente::ViewportKeyDown(int tecla) {
    switch (tecla) {
        case Qt::Key_Right:
            DirClick();
            return true;
        case Qt::Key_Left:
            EsqClick();
            return true;
        case Qt::Key_Up:
            CimaClick();
            return true;
        case Qt::Key_Down:
            BaixoClick();
            return true;
        case Qt::Key_PageUp:
            FrenteClick();
            return true;
        case Qt::Key_PageDown:
            TrazClick();
            return true;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            ZoomInClick();
            return true;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            ZoomOutClick();
            return true;
        default:
            return false;
    }
}

void TGerente::EnquadrarClick() {
    getLumivar().enquadra();
}

void TGerente::VistaInicialClick() {
    getLumivar().vistaInicial();
}
