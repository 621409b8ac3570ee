#pragma once
// FaceDeSombra: one facet as the shadow test takes it, in tracing space: its three vertices
// (p1, p2, p3) as nine floats (x, y, z each) and the facet's number in the pass, which only
// identifies it (a shadow ray leaves the facet of its number alone);
// then the same vertices in the scene's coordinates (LadoDaLuz::naCena of the facet), which
// only the rule against acne reads (they may stay 0 where the test is never given a rule).
#include <array>
#include <cstdint>

struct FaceDeSombra {
    std::array<float, 9> vertices;
    std::uint32_t faceta;
    std::array<float, 9> naCena;
};
