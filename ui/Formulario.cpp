#include "ui/Formulario.h"

#include <QFont>
#include <QLabel>
#include <QWidget>

void aplicaFonteDoFormulario(QWidget& formulario) {
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPixelSize(11);
    formulario.setFont(fonte);
}

QLabel* criaRotulo(QWidget* pai, const QString& texto, int esquerda, int topo) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->move(esquerda, topo);
    rotulo->adjustSize();
    return rotulo;
}

void posiciona(QWidget& w, int esquerda, int topo, int largura, int altura) {
    w.setGeometry(esquerda, topo, largura, altura);
}
