#pragma once
// OpcoesMalha: how an imported mesh is placed in the world. With a window, the mesh is fitted
// into what that window shows (see AjusteNaJanela); without one (comoNoArquivo) it keeps the
// file's own coordinates. The window is only read, during the import.
class Window;

struct OpcoesMalha {
    const Window* janela = nullptr;

    static OpcoesMalha ajustadaA(const Window& janela) { return OpcoesMalha{&janela}; }
    static OpcoesMalha comoNoArquivo() { return OpcoesMalha{}; }
};
