#pragma once
// FacetaNaTela: one facet as the depth pass takes it, made when its vertices are projected:
// the viewport position and normalised depth of its top, middle and bottom vertex (as
// Triangulo's pontoDeCima, pontoDoMeio and pontoDeBaixo choose them) and the facet itself.
class Triangulo;

struct FacetaNaTela {
    struct Vertice {
        int x;
        int y;
        float z;
    };
    Vertice cima;
    Vertice meio;
    Vertice baixo;
    Triangulo* triangulo;
};
