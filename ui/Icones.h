#pragma once
// The pictures of the main window's navigation, zoom, framing and turn buttons, drawn in code.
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
    enquadrar,
};

QIcon criaIcone(Icone qual);
