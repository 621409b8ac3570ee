#pragma once
// Building ray-tracing scenes, at world coordinates or by viewport pixel: with no normalisation
// run, a point's normalised coordinates are its world ones, and with the first window (0..1000
// in x and y) a point can be put on any pixel column and row with any normalised depth.
#include <memory>

#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"

namespace cenaDeTracado {

// A point, and a facet of corners a, b, c and vector n, at world coordinates.
std::unique_ptr<Ponto> pontoNoMundo(float x, float y, float z);
std::unique_ptr<Triangulo> trianguloNoMundo(const Tripla& a, const Tripla& b, const Tripla& c,
                                            const Tripla& n);

// The facets of a sphere of t stacks and 2t slices (fans at the poles) with the given centre
// and radius, each facet's vector pointing outwards, added to o.
void poeEsfera(ObjetoTriangularizado& o, int t, const Tripla& centro, float raio);

// World (= normalised) x of a point that maps onto column coluna, and y for row linha.
float xDaColuna(int coluna);
float yDaLinha(int linha);

std::unique_ptr<Ponto> pontoNoPixel(int coluna, int linha, float z, std::string nome = "");

struct Vertice {
    int coluna;
    int linha;
    float z;
};

std::unique_ptr<Triangulo> triangulo(Vertice a, Vertice b, Vertice c, Tripla normal = {0, 0, 1});

// The blue, green and red bytes that imagem holds for viewport column x and row y (any size).
std::array<int, 3> bgr(const Lumivar& lumivar, int x, int y);

}  // namespace cenaDeTracado
