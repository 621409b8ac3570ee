#pragma once
// The ray-tracing pass written plainly, step by step as the system describes it, on one thread
// and with the shadow test run against every facet: the reference the real pass is compared
// with byte for byte. It reads the display file's objects, lights, switches and window, gives
// the points their viewport positions as every pass does, and writes its own buffers.
#include <array>
#include <memory>

#include "core/Ulumivar.h"

// The two rules the pass adds to the plain description, each on or off: a shadow ray ignores
// what it meets within 2^-18 of the largest coordinate of the shading points (acne), and an
// undefined specular factor counts as 0. Both off: the pass exactly as described, the oracle
// that the rules are measured against.
struct RegrasDoTracado {
    bool semAcne = false;
    bool especularIndefinidoNulo = false;

    static RegrasDoTracado atuais() { return {true, true}; }
};

struct ResultadoDoTracado {
    Lumivar::Profundidade profundidade;
    Lumivar::Imagem imagem;
    Lumivar::ObjetoNoPixel objetoNoPixel;
    // [x][y]: for some light, the shadow ray of the pixel meets facets, and all of them within
    // the acne rule's distance of its start (whether the rule is on or not).
    std::array<std::array<bool, 440>, 440> sombraSoDeAcne{};
};

std::unique_ptr<ResultadoDoTracado> rayTracingLiteral(Lumivar& lumivar,
                                                      RegrasDoTracado regras = {});
