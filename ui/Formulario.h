#pragma once
// Small helpers that the forms share to lay out their controls at fixed places: the form font
// (a sans serif of 11 pixels) and the placing of labels and controls at left, top (and size)
// relative to their parent.
#include <QString>

class QLabel;
class QWidget;

void aplicaFonteDoFormulario(QWidget& formulario);

// A label with texto whose top-left corner is at (esquerda, topo) of pai, sized to its text.
QLabel* criaRotulo(QWidget* pai, const QString& texto, int esquerda, int topo);

// Places w at (esquerda, topo) with the given size.
void posiciona(QWidget& w, int esquerda, int topo, int largura, int altura);

// Widens a check box or radio button whose caption does not fit its width in the font at hand,
// as far as its parent leaves room.
void alargaParaOTexto(QWidget& controle);
