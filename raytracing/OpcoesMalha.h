#pragma once
// OpcoesMalha: how an imported mesh is placed in the world. Fitted into what a window shows
// (see AjusteNaJanela), or (comoNoArquivo) with the file's own coordinates. The window is read
// once, when the options are made, so the import itself never touches it (and may run on
// another thread while the window's world is in use).
#include <optional>

#include "raytracing/AjusteNaJanela.h"

class Window;

struct OpcoesMalha {
    std::optional<AjusteNaJanela> ajuste;

    static OpcoesMalha ajustadaA(const Window& janela) {
        return OpcoesMalha{AjusteNaJanela(janela)};
    }
    static OpcoesMalha comoNoArquivo() { return OpcoesMalha{}; }
};
