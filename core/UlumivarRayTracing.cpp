#include "core/Ulumivar.h"

// PLACEHOLDER until the ray tracer lands (it replaces this whole file): a pass only clears the
// buffers the way every pass starts, depth -1.0 (nothing there) and a white picture, and traces
// nothing.
void Lumivar::rayTracing() {
    for (auto& coluna : buffers->profundidade) {
        coluna.fill(-1.0f);
    }
    for (auto& linha : buffers->imagem) {
        linha.fill(255);
    }
}
