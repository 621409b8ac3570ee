#include "raytracing/ConferePly.h"

#include <fstream>
#include <string_view>

#include "core/NumeroLeniente.h"

namespace {

bool numero(std::string_view palavra) {
    if (!palavra.empty() && (palavra.front() == '-' || palavra.front() == '+')) {
        palavra.remove_prefix(1);
    }
    return !palavra.empty() && comprimentoDoNumero(palavra) == palavra.size();
}

std::string_view semEspacosNoFim(std::string_view linha) {
    while (!linha.empty() &&
           (linha.back() == '\r' || linha.back() == ' ' || linha.back() == '\t')) {
        linha.remove_suffix(1);
    }
    return linha;
}

}  // namespace

std::optional<std::string> conferePly(const std::string& arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    std::string linha;
    bool ascii = false;
    long long linhaAtual = 0;
    while (std::getline(entrada, linha)) {
        ++linhaAtual;
        const std::string_view l = semEspacosNoFim(linha);
        if (l.starts_with("format ascii")) {
            ascii = true;
        }
        if (l == "end_header") {
            break;
        }
    }
    if (!ascii) {
        return std::nullopt;
    }
    std::string palavra;
    while (std::getline(entrada, linha)) {
        ++linhaAtual;
        std::size_t i = 0;
        const std::string_view l = linha;
        while (i < l.size()) {
            while (i < l.size() && (l[i] == ' ' || l[i] == '\t' || l[i] == '\r')) {
                ++i;
            }
            const std::size_t inicio = i;
            while (i < l.size() && l[i] != ' ' && l[i] != '\t' && l[i] != '\r') {
                ++i;
            }
            if (i > inicio && !numero(l.substr(inicio, i - inicio))) {
                return "A linha " + std::to_string(linhaAtual) + " tem um valor que não é número.";
            }
        }
    }
    return std::nullopt;
}
