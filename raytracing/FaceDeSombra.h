#pragma once
// FaceDeSombra: one facet as the shadow test takes it, in tracing space: its three vertices
// (p1, p2, p3) as nine floats (x, y, z each) and the facet itself, which only identifies it;
// then the same vertices in the scene's coordinates (LadoDaLuz::naCena of the facet), which
// only the rule against acne reads (they may stay 0 where the test is never given a rule).
#include <array>

class Triangulo;

struct FaceDeSombra {
    std::array<float, 9> vertices;
    const Triangulo* triangulo;
    std::array<float, 9> naCena;
};
