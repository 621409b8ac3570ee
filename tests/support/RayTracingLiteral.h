#pragma once
// The ray-tracing pass written plainly, step by step as the system describes it, on one thread
// and with the shadow test run against every facet: the reference the real pass is compared
// with byte for byte, at the size of the display file's viewport. It reads the display file's
// objects, lights, switches and window, gives the points their viewport positions as every pass
// does, and writes its own buffers.
#include <array>
#include <memory>

#include "core/Ulumivar.h"

// The two rules the pass adds to the plain description, each on or off: a shadow ray ignores
// a facet that cannot shadow the shaded facet in the scene (acne, see LadoDaLuz), and an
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
    // [x][y]: for some light, the shadow ray of the pixel meets facets, and the acne rule
    // ignores every one of them (whether the rule is on or not); 1 for yes.
    Grade<unsigned char> sombraSoDeAcne;
};

std::unique_ptr<ResultadoDoTracado> rayTracingLiteral(Lumivar& lumivar,
                                                      RegrasDoTracado regras = {});
