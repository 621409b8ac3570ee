/*
 * Shows a bitmap owned elsewhere and passes Qt's mouse, wheel and key events on to the callbacks
 * the owner has set; an empty callback is skipped. The flag figuraNova links novaFigura to
 * paintEvent, which clears it, and pintando covers the time in which aoPintar draws from inside a
 * paint. A picture announced during that time is shown by the same paint.
 */
#include "ui/QuadroViewport.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QWheelEvent>

#include "core/Bitmap.h"

QuadroViewport::QuadroViewport(const Bitmap& bitmap, QWidget* pai) : QWidget(pai), figura(bitmap) {
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(bitmap.getLargura(), bitmap.getAltura());
}

void QuadroViewport::novaFigura() {
    figuraNova = true;
    // Inside a paint the new picture is shown as soon as aoPintar returns; an update here would
    // queue another paint, which would ask for another redraw, and so on.
    if (!pintando) {
        update();
    }
}

QImage QuadroViewport::imagem() const {
    return QImage(reinterpret_cast<const uchar*>(figura.getDados()), figura.getLargura(),
                  figura.getAltura(), figura.getBytesPorLinha(), QImage::Format_RGB32);
}

void QuadroViewport::setDestaque(const std::optional<QRect>& retangulo) {
    if (retangulo == destaque) {
        return;
    }
    destaque = retangulo;
    update();
}

void QuadroViewport::paintEvent(QPaintEvent*) {
    if (!figuraNova && aoPintar) {
        pintando = true;
        aoPintar();
        pintando = false;
    }
    figuraNova = false;
    QPainter pintor(this);
    pintor.drawImage(0, 0, imagem());
    if (destaque) {
        pintor.setPen(QPen(QColor(255, 128, 0), 1, Qt::DashLine));
        // With a pen one pixel wide the frame ends one pixel past the rectangle: a 10 x 10 one at
        // 0, 0 is framed from 0 to 10.
        pintor.drawRect(*destaque);
    }
}

void QuadroViewport::mousePressEvent(QMouseEvent* evento) {
    if (aoPressionar) {
        const QPoint p = evento->position().toPoint();
        aoPressionar(p.x(), p.y());
    }
    if (aoPressionarBotao) {
        const QPoint p = evento->position().toPoint();
        aoPressionarBotao(evento->button(), evento->modifiers(), p.x(), p.y());
    }
}

void QuadroViewport::mouseReleaseEvent(QMouseEvent* evento) {
    if (aoSoltar) {
        const QPoint p = evento->position().toPoint();
        aoSoltar(evento->button(), p.x(), p.y());
    }
}

void QuadroViewport::mouseMoveEvent(QMouseEvent* evento) {
    if (aoMover) {
        const QPoint p = evento->position().toPoint();
        aoMover(evento->buttons(), p.x(), p.y());
    }
}

void QuadroViewport::wheelEvent(QWheelEvent* evento) {
    const int delta = evento->angleDelta().y();
    // With Ctrl held but aoRodarComCtrl not set, the turn falls through to aoRodar; a delta of 0
    // (a sideways turn) goes on to QWidget.
    if (aoRodarComCtrl && delta != 0 && (evento->modifiers() & Qt::ControlModifier)) {
        const QPoint p = evento->position().toPoint();
        aoRodarComCtrl(delta, p.x(), p.y());
        evento->accept();
        return;
    }
    if (aoRodar && delta != 0) {
        aoRodar(delta);
        evento->accept();
        return;
    }
    QWidget::wheelEvent(evento);
}

void QuadroViewport::keyPressEvent(QKeyEvent* evento) {
    if (aoTeclar && aoTeclar(evento->key())) {
        evento->accept();
        return;
    }
    QWidget::keyPressEvent(evento);
}
