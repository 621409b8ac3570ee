#include "objects/FormatoMundo.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <system_error>

namespace formatoMundo {

namespace {

// Raw bytes straight into the stream's buffer: no formatting, no locale, and no sentry per
// token (the tokens of a world are many and short). A short write marks the stream bad.
void escreveBytes(std::ostream& saida, const char* bytes, std::size_t n) {
    if (!saida) {
        return;
    }
    const auto tamanho = static_cast<std::streamsize>(n);
    if (saida.rdbuf()->sputn(bytes, tamanho) != tamanho) {
        saida.setstate(std::ios::badbit);
    }
}

// 10^0 to 10^22: every one of them is a double exactly.
constexpr std::array<double, 23> potenciasDeDez = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr double log10De2 = 0.30102999566398120;

// comoRelido without text, for the values where that is sure to give the same float: the six
// digits R of the value and its power of ten k are found with one rounded product, which is
// far from a tie, and R * 10^k (both exact doubles) is then rounded once, as the reader's
// conversion rounds the text "R e k". Values near a tie of the sixth digit, zero, and very
// large or small values take the text's way.
std::optional<float> relidoSemTexto(float valor) {
    const double absoluto = std::fabs(static_cast<double>(valor));
    if (!(absoluto >= 1e-15 && absoluto < 1e15)) {
        return std::nullopt;
    }
    // 2^b <= absoluto < 2^(b + 1), b read from its bits (a normal double here), so the decade
    // of absoluto is floor(b log10 2) or the one above it: no logarithm per value (a world
    // holds millions of them).
    const int binario = static_cast<int>(std::bit_cast<std::uint64_t>(absoluto) >> 52) - 1023;
    const int expoente = static_cast<int>(std::floor(binario * log10De2));
    int k = 0;
    double escala = 1.0;
    double digitos = 0.0;
    for (const int decada : {expoente, expoente + 1}) {
        k = 5 - decada;  // digits are absoluto * 10^k, from 10^5 to 10^6
        if (k < -22 || k > 22) {
            return std::nullopt;
        }
        escala = potenciasDeDez[static_cast<std::size_t>(k < 0 ? -k : k)];
        // Exact operands: the product is the exact value within half a unit in its last
        // place, about 1e-10 for these magnitudes.
        digitos = k >= 0 ? absoluto * escala : absoluto / escala;
        if (digitos < 1e6) {
            break;
        }
    }
    if (digitos < 1e5 || digitos >= 1e6) {
        return std::nullopt;  // the decade was missed
    }
    const double fracao = digitos - std::floor(digitos);
    if (std::fabs(fracao - 0.5) < 1e-7) {
        return std::nullopt;
    }
    const double arredondado = std::floor(digitos) + (fracao > 0.5 ? 1.0 : 0.0);
    const double relido = k >= 0 ? arredondado / escala : arredondado * escala;
    const auto f = static_cast<float>(relido);
    return valor < 0 ? -f : f;
}

}  // namespace

void escreveInteiro(std::ostream& saida, std::int64_t valor) {
    char texto[32];
    char* fim = std::to_chars(texto, texto + sizeof texto - 1, valor).ptr;
    *fim++ = ' ';
    escreveBytes(saida, texto, static_cast<std::size_t>(fim - texto));
}

void escreveReal(std::ostream& saida, float valor) {
    char texto[64];
    const auto [fim, erro] = std::to_chars(
        texto, texto + sizeof texto - 1, static_cast<double>(valor), std::chars_format::general, 6);
    char* depois = erro == std::errc{} ? fim : texto;
    *depois++ = ' ';
    escreveBytes(saida, texto, static_cast<std::size_t>(depois - texto));
}

float comoRelido(float valor) {
    if (valor == 0.0f) {
        return valor;  // "0" or "-0": the same zero, its sign kept (most of a box's normals)
    }
    if (const auto rapido = relidoSemTexto(valor)) {
        return *rapido;
    }
    char texto[64];
    const auto escrito = std::to_chars(texto, texto + sizeof texto, static_cast<double>(valor),
                                       std::chars_format::general, 6);
    if (escrito.ec != std::errc{}) {
        return valor;
    }
    double relido = 0.0;
    const auto lido = std::from_chars(texto, escrito.ptr, relido);
    return lido.ec == std::errc{} ? static_cast<float>(relido) : valor;
}

void escreveNome(std::ostream& saida, std::string_view nome) {
    escreveInteiro(saida, static_cast<std::int64_t>(nome.size()));
    escreveBytes(saida, nome.data(), nome.size());
}

std::uint32_t corGuardada(const Cor& cor) {
    return static_cast<std::uint32_t>(cor.getVermelhoByte()) |
           static_cast<std::uint32_t>(cor.getVerdeByte()) << 8 |
           static_cast<std::uint32_t>(cor.getAzulByte()) << 16;
}

void escreveCor(std::ostream& saida, const Cor& cor) {
    escreveInteiro(saida, corGuardada(cor));
}

}  // namespace formatoMundo
