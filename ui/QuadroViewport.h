#pragma once
// QuadroViewport: the main window's 439 x 439 viewport. It shows the pixels of the display
// file's viewport Bitmap as they are (no copy) under a cross-hair cursor and reports mouse
// presses and moves (every move, with or without a button down), the turns of the mouse wheel
// and the keys pressed while it has the focus (a click or the Tab key gives it the focus).
// A picture that the display file has just drawn is announced with novaFigura and is shown by
// the next paint as it is; a paint with no new picture waiting (an expose) first asks the owner
// to redraw (aoPintar), so one change of the world is never drawn twice.
// A highlight (the selected object's place) is drawn over the picture on the screen only; the
// bitmap, and so every saved picture, never has it.
#include <QImage>
#include <QRect>
#include <QWidget>
#include <functional>
#include <optional>

class Bitmap;

class QuadroViewport : public QWidget {
  public:
    QuadroViewport(const Bitmap& figura, QWidget* pai);

    // A new picture is in the bitmap.
    void novaFigura();
    bool temFiguraNova() const { return figuraNova; }
    // The bitmap's pixels as an image (valid while the bitmap lives).
    QImage imagem() const;
    // The rectangle framed as highlight over the picture, or none.
    void setDestaque(const std::optional<QRect>& retangulo);
    const std::optional<QRect>& getDestaque() const { return destaque; }

    std::function<void()> aoPintar;
    std::function<void(int x, int y)> aoPressionar;
    std::function<void(Qt::MouseButtons botoes, int x, int y)> aoMover;
    // Every press, with its button and the modifier keys held (after aoPressionar).
    std::function<void(Qt::MouseButton botao, Qt::KeyboardModifiers teclas, int x, int y)>
        aoPressionarBotao;
    // A button let go, with where.
    std::function<void(Qt::MouseButton botao, int x, int y)> aoSoltar;
    // The wheel's turn in eighths of a degree (120 for one notch), positive away from the user.
    std::function<void(int delta)> aoRodar;
    // The same with Ctrl held, with where the cursor is (instead of aoRodar, when given).
    std::function<void(int delta, int x, int y)> aoRodarComCtrl;
    // A key pressed over the viewport; true when it was used.
    std::function<bool(int tecla)> aoTeclar;

  protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

  private:
    const Bitmap& figura;
    bool figuraNova = false;
    bool pintando = false;
    std::optional<QRect> destaque;
};
