#pragma once
// Small helpers that the forms share to lay out their controls at fixed places: the form font
// (a sans serif of 11 pixels) and the placing of labels and controls at left, top (and size)
// relative to their parent.
#include <QSize>
#include <QString>

class QKeyEvent;
class QLabel;
class QPushButton;
class QWidget;

// The form font and the look of the form's group boxes (title on the frame's top line).
void aplicaFonteDoFormulario(QWidget& formulario);

// A label with texto whose top-left corner is at (esquerda, topo) of pai, sized to its text.
QLabel* criaRotulo(QWidget* pai, const QString& texto, int esquerda, int topo);

// Places w at (esquerda, topo) with the given size.
void posiciona(QWidget& w, int esquerda, int topo, int largura, int altura);

// Widens a check box or radio button whose caption does not fit its width in the font at hand,
// as far as its parent leaves room.
void alargaParaOTexto(QWidget& controle);

// Enter and Esc in a dialog whose controls did not take the key: Enter presses ok as a click
// does, with the focus moved to it first (so the box being left checks its text, and a box that
// refuses its text keeps the focus and nothing is pressed); the press comes from the event loop,
// after that check. Esc presses cancelar at once. True when the key was one of them.
bool pressionaPorTecla(const QKeyEvent& tecla, QPushButton& ok, QPushButton& cancelar);
// The width and height that the caption of a label, check box, radio button or push button
// takes at the control's font (an invalid size for other controls or no caption).
QSize tamanhoDoTexto(const QWidget& controle);

// Grows every label, check box, radio button and push button of the form whose caption does
// not fit it: wider to the right (as far as its parent leaves room) and taller about its middle.
void ajustaAosTextos(QWidget& formulario);
