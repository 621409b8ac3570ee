#pragma once
// The message box that the main window shows when a world or picture file could not be read or
// written, shared with lumivar-render, which prints the same caption and text on standard error
// where the window would show the box.
#include <string>
#include <string_view>

#include "base/ErroMundo.h"

namespace mensagensDeArquivo {

// Caption of the window's message boxes about files.
inline constexpr std::string_view titulo = "ATENÇÃO";

// The text of the box: the library's own account of what failed and why.
std::string texto(const ErroMundo& erro);

}  // namespace mensagensDeArquivo
