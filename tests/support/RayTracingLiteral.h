#pragma once
// The ray-tracing pass written plainly, step by step as the system describes it, on one thread
// and with the shadow test run against every facet: the reference the real pass is compared
// with byte for byte, at the size of the display file's viewport. It reads the display file's
// objects, lights, switches and window, gives the points their viewport positions as every pass
// does, and writes its own buffers.
#include <memory>

#include "core/Ulumivar.h"

struct ResultadoDoTracado {
    Lumivar::Profundidade profundidade;
    Lumivar::Imagem imagem;
    Lumivar::ObjetoNoPixel objetoNoPixel;
};

std::unique_ptr<ResultadoDoTracado> rayTracingLiteral(Lumivar& lumivar);
