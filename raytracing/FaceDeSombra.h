#pragma once
// FaceDeSombra: one facet as the shadow test takes it, in tracing space: its three vertices
// (p1, p2, p3) as nine floats (x, y, z each) and the facet itself, which only identifies it.
#include <array>

class Triangulo;

struct FaceDeSombra {
    std::array<float, 9> vertices;
    const Triangulo* triangulo;
};
