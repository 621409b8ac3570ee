#include "ui/Numeros.h"

#include <charconv>
#include <limits>
#include <string>

namespace {

bool ehBranco(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool ehDigito(char c) {
    return c >= '0' && c <= '9';
}

std::string_view semBrancosIniciais(std::string_view texto) {
    std::size_t i = 0;
    while (i < texto.size() && ehBranco(texto[i])) {
        ++i;
    }
    return texto.substr(i);
}

std::size_t contaDigitos(std::string_view texto, std::size_t inicio) {
    std::size_t i = inicio;
    while (i < texto.size() && ehDigito(texto[i])) {
        ++i;
    }
    return i - inicio;
}

// Length of the longest decimal number at the start of texto ([+-] digits [. digits]
// [e [+-] digits], at least one digit in the mantissa), 0 when there is none.
std::size_t prefixoNumerico(std::string_view texto) {
    std::size_t i = 0;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
        ++i;
    }
    const std::size_t inteiros = contaDigitos(texto, i);
    i += inteiros;
    std::size_t decimais = 0;
    if (i < texto.size() && texto[i] == '.') {
        decimais = contaDigitos(texto, i + 1);
        if (inteiros > 0 || decimais > 0) {
            i += 1 + decimais;
        }
    }
    if (inteiros == 0 && decimais == 0) {
        return 0;
    }
    if (i < texto.size() && (texto[i] == 'e' || texto[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < texto.size() && (texto[j] == '+' || texto[j] == '-')) {
            ++j;
        }
        const std::size_t expoente = contaDigitos(texto, j);
        if (expoente > 0) {
            i = j + expoente;
        }
    }
    return i;
}

// The number of a text that prefixoNumerico accepted whole.
double valorDe(std::string_view numero) {
    std::string limpo(numero);
    if (!limpo.empty() && limpo.front() == '+') {
        limpo.erase(0, 1);
    }
    double valor = 0.0;
    const auto [fim, erro] = std::from_chars(limpo.data(), limpo.data() + limpo.size(), valor);
    if (erro == std::errc::result_out_of_range) {
        // from_chars leaves the value alone when it does not fit a double.
        const bool negativo = limpo.front() == '-';
        const auto posE = limpo.find_first_of("eE");
        const bool expoenteNegativo =
            posE != std::string::npos && posE + 1 < limpo.size() && limpo[posE + 1] == '-';
        if (expoenteNegativo) {
            return negativo ? -0.0 : 0.0;
        }
        const double infinito = std::numeric_limits<double>::infinity();
        return negativo ? -infinito : infinito;
    }
    (void)fim;
    return valor;
}

}  // namespace

std::optional<double> converteRealEstrito(std::string_view texto) {
    texto = semBrancosIniciais(texto);
    while (!texto.empty() && ehBranco(texto.back())) {
        texto.remove_suffix(1);
    }
    const std::size_t tamanho = prefixoNumerico(texto);
    if (tamanho == 0 || tamanho != texto.size()) {
        return std::nullopt;
    }
    return valorDe(texto);
}

int leInteiroInicial(std::string_view texto) {
    texto = semBrancosIniciais(texto);
    std::size_t i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
        negativo = texto[i] == '-';
        ++i;
    }
    long long valor = 0;
    constexpr long long limite = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < texto.size() && ehDigito(texto[i]); ++i) {
        if (valor < limite) {
            valor = valor * 10 + (texto[i] - '0');
        }
    }
    if (negativo) {
        valor = -valor;
    }
    if (valor > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (valor < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(valor);
}
