/*
 * Reads numbers from text in two ways: one demands that the whole text be a number, the other
 * takes the leading digits as an int and gives 0 without any. Both skip leading blanks and handle
 * one sign themselves; the strict one leaves the rest to comprimentoDoNumero and valorDoNumero.
 */
#include "ui/Numeros.h"

#include "base/NumeroLeniente.h"

#include <limits>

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

}  // namespace

std::optional<double> converteRealEstrito(std::string_view texto) {
    texto = semBrancosIniciais(texto);
    while (!texto.empty() && ehBranco(texto.back())) {
        texto.remove_suffix(1);
    }
    bool negativo = false;
    if (!texto.empty() && (texto.front() == '+' || texto.front() == '-')) {
        negativo = texto.front() == '-';
        texto.remove_prefix(1);
    }
    const std::size_t tamanho = comprimentoDoNumero(texto);
    // A number shorter than the remaining text means leftover characters, which refuse the whole
    // text.
    if (tamanho == 0 || tamanho != texto.size()) {
        return std::nullopt;
    }
    const double valor = valorDoNumero(texto);
    return negativo ? -valor : valor;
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
    // One above the int maximum, the magnitude of the int minimum, so "-2147483648" is read
    // exactly.
    constexpr long long limite = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    for (; i < texto.size() && ehDigito(texto[i]); ++i) {
        // Further digits are skipped once the limit is reached, so valor cannot overflow:
        // "99999999999" stops at 9999999999 and is clamped to 2147483647 below.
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
