#pragma once
// AmostraCor: a colour swatch. Its whole area is filled with the brush colour last given to
// pinta (it starts black) and framed by a one-pixel dark rim, so that a swatch as light as
// the form still shows.
#include <QColor>
#include <QWidget>

class AmostraCor : public QWidget {
    Q_OBJECT
  public:
    explicit AmostraCor(QWidget* pai = nullptr);

    // Sets the brush colour and fills the swatch with it.
    void pinta(const QColor& cor);
    QColor getCor() const { return pincel; }

  protected:
    void paintEvent(QPaintEvent* evento) override;

  private:
    QColor pincel = Qt::black;
};
