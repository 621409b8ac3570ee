/*
 * Serves a file's bytes under the process's input limit and turns a refused opening or a failed
 * read into an ErroAnaliseXML that names the file. Small requests are copied out of a block that
 * is refilled only when nothing is left in it; the others go straight to the file.
 */
#include "scene/ArquivoDeEntrada.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <variant>

#include "scene/ErroAnaliseXML.h"

namespace {

ErroAnaliseXML erroDeLeitura(const std::string& nome, const std::string& motivo) {
    return ErroAnaliseXML(0, 0, "\"" + nome + "\": " + motivo);
}

EntradaLimitada abre(const std::string& nome) {
    auto aberta = EntradaLimitada::abre(nome);
    if (const auto* porque = std::get_if<std::string>(&aberta)) {
        throw erroDeLeitura(nome, *porque);
    }
    return std::get<EntradaLimitada>(std::move(aberta));
}

}  // namespace

// abre receives the member nome, not the parameter that was just moved from; this works because
// nome is declared before entrada.
ArquivoDeEntrada::ArquivoDeEntrada(std::string nomeArquivo)
    : nome(std::move(nomeArquivo)), entrada(abre(nome)) {}

std::size_t ArquivoDeEntrada::le(std::span<char> destino) {
    if (inicio == fim) {
        const std::uint64_t ateOLimite = entrada.getLimiteDaEntrada() - entrada.getLidos();
        // A big piece, or one that reaches the limit, is read directly.
        if (destino.size() >= tamanhoDoBloco || ateOLimite < destino.size()) {
            return leDoArquivo(destino);
        }
        // Allocated at the first small piece, so a source read only in big ones never holds a
        // block.
        if (!bloco) {
            bloco = std::make_unique_for_overwrite<char[]>(tamanhoDoBloco);
        }
        const auto pedido =
            static_cast<std::size_t>(std::min<std::uint64_t>(tamanhoDoBloco, ateOLimite));
        inicio = 0;
        fim = leDoArquivo({bloco.get(), pedido});
    }
    // At the end of the file the refill gives 0 bytes, so n is 0 and so is the result.
    const std::size_t n = std::min(destino.size(), fim - inicio);
    std::copy_n(bloco.get() + inicio, n, destino.data());
    inicio += n;
    return n;
}

std::size_t ArquivoDeEntrada::leDoArquivo(std::span<char> destino) {
    const auto lidos = entrada.le(destino.data(), destino.size());
    if (!lidos) {
        throw erroDeLeitura(nome, entrada.getMotivo());
    }
    return *lidos;
}
