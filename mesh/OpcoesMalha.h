#pragma once
// OpcoesMalha: how an imported mesh is placed in the world. Fitted into what a window shows
// (see AjusteNaJanela), or (comoNoArquivo) with the file's own coordinates. The window is read
// once, when the options are made, so the import itself never touches it (and may run on
// another thread while the window's world is in use).
// For a world (paraOMundo), the caller also gives the matrix that normalises it, read with the
// window: the new points get their normalised coordinates as they are made, and adding them to a
// world still seen that way (acrescentaMalha) need not walk them again.
#include <optional>

#include "base/Matriz.h"
#include "mesh/AjusteNaJanela.h"
#include "mesh/LimitesDoLeitor.h"

class Window;

struct OpcoesMalha {
    std::optional<AjusteNaJanela> ajuste;
    std::optional<Matriz> normalizacao;
    // What the process that reads the file may take (and which executable it is).
    LimitesDoLeitor leitor;

    static OpcoesMalha ajustadaA(const Window& janela) {
        return OpcoesMalha{AjusteNaJanela(janela), std::nullopt, {}};
    }
    static OpcoesMalha comoNoArquivo() { return OpcoesMalha{}; }
    // Fitted into a world's window (ajusta) or as in the file, normalised with the matrix that
    // the world applies with that window (Lumivar::getMatrizDeNormalizacao).
    static OpcoesMalha paraOMundo(const Window& janela, const Matriz& normalizacao, bool ajusta) {
        OpcoesMalha opcoes = ajusta ? ajustadaA(janela) : comoNoArquivo();
        opcoes.normalizacao = normalizacao;
        return opcoes;
    }
};
