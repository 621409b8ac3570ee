/*
 * Unpacks the kept colour for the chooser and packs the picked one again; 0x00FF8000 unpacks to
 * red 0, green 128, blue 255. Alpha is dropped.
 */
#include "ui/DialogoCor.h"

#include "ui/Dialogos.h"

bool DialogoCor::executa(QWidget* pai) {
    const auto escolhida = dialogos.escolheCor(pai, getQColor());
    if (!escolhida) {
        return false;
    }
    cor = paraTColor(*escolhida);
    return true;
}

QColor DialogoCor::paraQColor(TColor c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor DialogoCor::paraTColor(const QColor& c) {
    const QColor rgb = c.toRgb();
    return static_cast<TColor>(rgb.red() | (rgb.green() << 8) | (rgb.blue() << 16));
}
