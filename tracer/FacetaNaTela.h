#pragma once
// FacetaNaTela: one facet as the depth pass takes it, made when its vertices are projected:
// the viewport position and normalised depth of its top, middle and bottom vertex (as
// Triangulo::ordemNaTela chooses them) and which facet it is.
#include "tracer/FacetaNoPixel.h"

struct FacetaNaTela {
    struct Vertice {
        int x;
        int y;
        float z;
    };
    Vertice cima;
    Vertice meio;
    Vertice baixo;
    FacetaNoPixel faceta;
};
