#include "ui/AmostraCor.h"

#include <QPainter>

AmostraCor::AmostraCor(QWidget* pai) : QWidget(pai) {
    // The swatch covers its area itself, so repainting it never repaints the form beneath.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AmostraCor::pinta(const QColor& cor) {
    if (cor == pincel) {
        return;
    }
    pincel = cor;
    update();
}

void AmostraCor::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    pintor.fillRect(0, 0, width(), height(), pincel);
    // A thin dark rim keeps a swatch visible whatever its colour and the form's.
    pintor.setPen(palette().color(QPalette::Dark));
    pintor.setBrush(Qt::NoBrush);
    pintor.drawRect(0, 0, width() - 1, height() - 1);
}
