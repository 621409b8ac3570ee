#pragma once
// The words and numbers of the text formats of meshes (OFF, PLY, OBJ), as their checks read them
// before the mesh reader sees a file.
#include <algorithm>
#include <charconv>
#include <optional>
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

// A whole number of digits only, at most `maximo`.
inline std::optional<unsigned long long> inteiro(std::string_view palavra,
                                                 unsigned long long maximo) {
    unsigned long long valor = 0;
    const auto [fim, erro] =
        std::from_chars(palavra.data(), palavra.data() + palavra.size(), valor);
    if (erro != std::errc{} || fim != palavra.data() + palavra.size() || valor > maximo) {
        return std::nullopt;
    }
    return valor;
}

// What ends a line to the mesh reader besides a newline: a carriage return, a form feed, a NUL.
inline bool fimDeLinha(char c) {
    return c == '\r' || c == '\n' || c == '\0' || c == '\f';
}

// Calls cada(linha) for every line of a text line (one ended by "\n") as the mesh reader splits
// it at the other line ends; a carriage return right before the "\n" ends no line of its own.
template <typename F>
void paraCadaLinhaDoLeitor(std::string_view texto, F&& cada) {
    if (texto.ends_with('\r')) {
        texto.remove_suffix(1);
    }
    for (;;) {
        const auto fim = std::find_if(texto.begin(), texto.end(), fimDeLinha);
        const auto tamanho = static_cast<std::size_t>(fim - texto.begin());
        cada(texto.substr(0, tamanho));
        if (fim == texto.end()) {
            return;
        }
        texto.remove_prefix(tamanho + 1);
    }
}

}  // namespace palavrasDeMalha
