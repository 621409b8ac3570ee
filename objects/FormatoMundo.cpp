#include "objects/FormatoMundo.h"

#include <charconv>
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
