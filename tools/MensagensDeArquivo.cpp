/*
 * Builds the text of a file error, with the reason on its own line.
 */
#include "tools/MensagensDeArquivo.h"

namespace mensagensDeArquivo {

std::string texto(std::string_view acao, std::string_view arquivo, std::string_view erro) {
    std::string t = "Não foi possível ";
    t.append(acao).append(" o arquivo ").append(arquivo).append(":\n").append(erro);
    return t;
}

}  // namespace mensagensDeArquivo
