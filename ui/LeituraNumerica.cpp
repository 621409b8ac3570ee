/*
 * Both readers measure the numeric prefix with comprimentoDoNumero and convert only that span with
 * valorDoNumero, so the conversion never meets text that was not scanned first. The strict reader
 * trims both ends and demands that the span cover the whole text; the lenient one trims the front
 * and ignores what follows the span.
 */
#include "ui/LeituraNumerica.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

bool ehBranco(char c) {
    return c == ' ' || c == '\t';
}
bool ehDigito(char c) {
    return c >= '0' && c <= '9';
}

std::size_t pulaDigitos(std::string_view s, std::size_t i) {
    while (i < s.size() && ehDigito(s[i])) {
        ++i;
    }
    return i;
}

// Length of the longest prefix of s that forms a decimal number, 0 when there is none.
std::size_t comprimentoDoNumero(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    const std::size_t inicioInteiro = i;
    i = pulaDigitos(s, i);
    bool temDigitos = i > inicioInteiro;
    if (i < s.size() && s[i] == '.') {
        const std::size_t fim = pulaDigitos(s, i + 1);
        // Digits on either side of the point are enough, but a lone "." or "-." is no number.
        temDigitos = temDigitos || fim > i + 1;
        i = fim;
    }
    if (!temDigitos) {
        return 0;
    }
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        const std::size_t fim = pulaDigitos(s, j);
        // An exponent counts only with digits: "1e+" stops after the "1", so the lenient reader
        // gives 1 and the strict one refuses the text.
        if (fim > j) {
            i = fim;
        }
    }
    return i;
}

// The value of a text that is exactly one decimal number; an overflow gives an infinity.
double valorDoNumero(std::string_view numero) {
    bool negativo = false;
    if (numero.front() == '+' || numero.front() == '-') {
        negativo = numero.front() == '-';
        // from_chars does not accept a leading "+", so the sign is taken off here and applied at
        // the end.
        numero.remove_prefix(1);
    }
    double valor = 0.0;
    const auto [fim, erro] = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    if (erro == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched: tell an underflow from an overflow.
        const auto posE = numero.find_first_of("eE");
        const bool expoenteNegativo =
            posE != std::string_view::npos && posE + 1 < numero.size() && numero[posE + 1] == '-';
        // "1e-400" becomes 0 and "1e400" an infinity.
        valor = expoenteNegativo ? 0.0 : std::numeric_limits<double>::infinity();
    }
    (void)fim;
    return negativo ? -valor : valor;
}

std::string_view semBrancosNaFrente(std::string_view s) {
    while (!s.empty() && ehBranco(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

}  // namespace

std::optional<float> conversaoEstrita(const QString& texto) {
    // The views below point into this string, so it must stay alive as long as they are used.
    const std::string utf8 = texto.toStdString();
    std::string_view s = semBrancosNaFrente(utf8);
    while (!s.empty() && ehBranco(s.back())) {
        s.remove_suffix(1);
    }
    const std::size_t n = comprimentoDoNumero(s);
    // For an empty text n equals the size, so the test for 0 is what refuses it.
    if (n == 0 || n != s.size()) {
        return std::nullopt;
    }
    const float valor = static_cast<float>(valorDoNumero(s));
    // "1e39" fits a double but not a float, so finiteness is checked after the narrowing.
    if (!std::isfinite(valor)) {
        return std::nullopt;
    }
    return valor;
}

float leituraLeniente(const QString& texto) {
    const std::string utf8 = texto.toStdString();
    const std::string_view s = semBrancosNaFrente(utf8);
    const std::size_t n = comprimentoDoNumero(s);
    if (n == 0) {
        return 0.0f;
    }
    return static_cast<float>(valorDoNumero(s.substr(0, n)));
}
