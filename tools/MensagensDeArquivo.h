#pragma once
// The texts that the main window shows when a file could not be opened, read or saved, shared
// with lumivar-render, which prints the same text where the window would show its message box.
#include <string>
#include <string_view>

namespace mensagensDeArquivo {

// Caption of the window's message boxes about files.
inline constexpr std::string_view titulo = "ATENÇÃO";

// "Não foi possível <acao> o arquivo <arquivo>:\n<erro>"; acao is "abrir", "ler" or "salvar".
std::string texto(std::string_view acao, std::string_view arquivo, std::string_view erro);

}  // namespace mensagensDeArquivo
