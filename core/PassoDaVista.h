#pragma once
// The step of the view's moves and zooms, in percent of the window: the range that every front
// end accepts and the message that refuses any other value.
#include <string_view>

namespace passoDaVista {

inline constexpr int minimo = 1;
inline constexpr int maximo = 30;
inline constexpr std::string_view foraDaFaixa = "O passo deve estar entre 1% e 30%";

constexpr bool aceito(long long passo) {
    return passo >= minimo && passo <= maximo;
}

}  // namespace passoDaVista
