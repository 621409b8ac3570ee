#pragma once
// DialogoCor: a colour dialog that keeps its colour between runs, as the forms' colour choosers
// do. Running it shows the chooser (through Dialogos) opened on the kept colour; the colour
// changes only when the user picks one, so a cancelled run keeps the old colour. The colour is a
// packed value 0x00BBGGRR (red in the low byte).
#include <QColor>

#include "base/Cor.h"

class Dialogos;
class QWidget;

class DialogoCor {
  public:
    explicit DialogoCor(Dialogos& dialogos) : dialogos(dialogos) {}

    // Runs the chooser; true when the user picked a colour.
    bool executa(QWidget* pai);

    TColor getCor() const { return cor; }
    void setCor(TColor c) { cor = c; }
    QColor getQColor() const { return paraQColor(cor); }

    static QColor paraQColor(TColor c);
    static TColor paraTColor(const QColor& c);

  private:
    Dialogos& dialogos;
    TColor cor = 0;
};
