#pragma once
// TemposDoTracado: how long each stage of the last ray-tracing pass took, in wall time: the
// projection of the vertices, the eye and the lights onto the viewport (with each facet laid out
// for the depth pass and, when there are shadows, for the shadow test); the depth pass
// (clearing the buffers and scan-converting every facet); building the shadow test (the
// facets' margins and boxes and their hierarchy); the shadow rays (one per covered pixel and
// light); and the shading of the pixels with those answers. All zero before the first pass.
// processador holds the same stages in processor time of the whole process (every thread's): a
// stage's processor time over its wall time is how many cores it had on average.
#include <chrono>

struct TemposDoTracado {
    using Duracao = std::chrono::duration<double>;
    struct Etapas {
        Duracao projecao{};
        Duracao profundidade{};
        Duracao hierarquia{};
        Duracao sombras{};
        Duracao sombreamento{};
    };
    Duracao projecao{};
    Duracao profundidade{};
    Duracao hierarquia{};
    Duracao sombras{};
    Duracao sombreamento{};
    Etapas processador;
};
