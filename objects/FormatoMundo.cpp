#include "objects/FormatoMundo.h"

#include <charconv>
#include <ostream>
#include <system_error>

namespace formatoMundo {

void escreveInteiro(std::ostream& saida, std::int64_t valor) {
    char texto[32];
    const auto fim = std::to_chars(texto, texto + sizeof texto, valor).ptr;
    saida.write(texto, fim - texto);
    saida.put(' ');
}

void escreveReal(std::ostream& saida, float valor) {
    char texto[64];
    const auto [fim, erro] = std::to_chars(texto, texto + sizeof texto, static_cast<double>(valor),
                                           std::chars_format::general, 6);
    if (erro == std::errc{}) {
        saida.write(texto, fim - texto);
    }
    saida.put(' ');
}

void escreveNome(std::ostream& saida, std::string_view nome) {
    escreveInteiro(saida, static_cast<std::int64_t>(nome.size()));
    saida.write(nome.data(), static_cast<std::streamsize>(nome.size()));
}

}  // namespace formatoMundo
