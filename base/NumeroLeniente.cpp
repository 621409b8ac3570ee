#include "base/NumeroLeniente.h"

#include <charconv>
#include <cstddef>
#include <limits>
#include <system_error>

namespace {

bool ehDigito(char c) {
    return c >= '0' && c <= '9';
}

bool ehEspaco(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Length of the run of digits at the start of s.
std::size_t digitos(std::string_view s) {
    std::size_t n = 0;
    while (n < s.size() && ehDigito(s[n])) {
        ++n;
    }
    return n;
}

// Decimal order of magnitude of a well-formed number (the power of ten of its first non-zero
// digit), saturated far beyond the double range; only its sign is used, to tell an overflow
// from an underflow when the value is out of range.
long long ordemDeGrandeza(std::string_view numero) {
    std::size_t e = numero.find_first_of("eE");
    std::string_view mantissa = numero.substr(0, e);
    std::size_t ponto = mantissa.find('.');
    std::string_view inteira = mantissa.substr(0, ponto);
    std::string_view fracao =
        ponto == std::string_view::npos ? std::string_view{} : mantissa.substr(ponto + 1);
    long long ordem = 0;
    std::size_t primeiro = inteira.find_first_not_of('0');
    if (primeiro != std::string_view::npos) {
        ordem = static_cast<long long>(inteira.size() - primeiro) - 1;
    } else {
        std::size_t zeros = fracao.find_first_not_of('0');
        if (zeros == std::string_view::npos) {
            return -1;  // zero itself
        }
        ordem = -static_cast<long long>(zeros) - 1;
    }
    if (e != std::string_view::npos) {
        std::string_view expoente = numero.substr(e + 1);
        bool negativo = expoente.front() == '-';
        if (expoente.front() == '+' || expoente.front() == '-') {
            expoente.remove_prefix(1);
        }
        long long valor = 0;
        for (char c : expoente) {
            valor = valor < 1000000000LL ? valor * 10 + (c - '0') : valor;
        }
        ordem += negativo ? -valor : valor;
    }
    return ordem;
}

}  // namespace

std::size_t comprimentoDoNumero(std::string_view s) {
    std::size_t n = digitos(s);
    std::size_t total = n;
    if (n < s.size() && s[n] == '.') {
        std::size_t fracao = digitos(s.substr(n + 1));
        total += fracao;
        n += 1 + fracao;
    }
    if (total == 0) {
        return 0;
    }
    if (n < s.size() && (s[n] == 'e' || s[n] == 'E')) {
        std::size_t k = n + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) {
            ++k;
        }
        std::size_t expoente = digitos(s.substr(k));
        if (expoente > 0) {
            n = k + expoente;
        }
    }
    return n;
}

double valorDoNumero(std::string_view numero) {
    double valor = 0.0;
    auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    (void)fim;
    if (erro == std::errc::result_out_of_range) {
        return ordemDeGrandeza(numero) >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return valor;
}

float leNumeroLeniente(std::string_view texto) {
    std::size_t i = 0;
    while (i < texto.size() && ehEspaco(texto[i])) {
        ++i;
    }
    bool negativo = false;
    if (i < texto.size() && (texto[i] == '+' || texto[i] == '-')) {
        negativo = texto[i] == '-';
        ++i;
    }
    std::string_view resto = texto.substr(i);
    std::string_view numero = resto.substr(0, comprimentoDoNumero(resto));
    if (numero.empty()) {
        return 0.0f;
    }
    const double valor = valorDoNumero(numero);
    // At or past the midpoint between the largest float and 2^128 the value rounds to an
    // infinity; converting such a double to float directly is undefined in C++.
    constexpr double limiteDoFloat = 0x1.ffffffp127;
    float resultado =
        valor >= limiteDoFloat ? std::numeric_limits<float>::infinity() : static_cast<float>(valor);
    return negativo ? -resultado : resultado;
}
