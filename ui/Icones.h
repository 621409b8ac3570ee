#pragma once
// The pictures of the main window's navigation, zoom and turn buttons, drawn in code.
#include <QIcon>

enum class Icone {
    cima,
    baixo,
    esquerda,
    direita,
    frente,
    tras,
    zoomIn,
    zoomOut,
    rotacionaDireita,
    rotacionaEsquerda,
};

QIcon criaIcone(Icone qual);
