#pragma once
// The words and numbers of the text formats of meshes (OFF, PLY, OBJ), as their checks read them
// before the mesh reader sees a file.
#include <string_view>
#include <vector>

#include "core/NumeroLeniente.h"

namespace palavrasDeMalha {

// The words of a line, apart at spaces, tabs and carriage returns.
inline std::vector<std::string_view> palavras(std::string_view linha) {
    const auto espaco = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    std::vector<std::string_view> r;
    std::size_t i = 0;
    while (i < linha.size()) {
        while (i < linha.size() && espaco(linha[i])) {
            ++i;
        }
        const std::size_t inicio = i;
        while (i < linha.size() && !espaco(linha[i])) {
            ++i;
        }
        if (i > inicio) {
            r.push_back(linha.substr(inicio, i - inicio));
        }
    }
    return r;
}

// A decimal number with an optional sign and nothing else.
inline bool numero(std::string_view palavra) {
    if (!palavra.empty() && (palavra.front() == '-' || palavra.front() == '+')) {
        palavra.remove_prefix(1);
    }
    return !palavra.empty() && comprimentoDoNumero(palavra) == palavra.size();
}

}  // namespace palavrasDeMalha
