/*
 * Turns the failures that EntradaLimitada returns as values into thrown ErroAnaliseXML, both on
 * opening and on each read.
 */
#include "raytracing/ArquivoDeEntrada.h"

#include <utility>
#include <variant>

#include "raytracing/ErroAnaliseXML.h"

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

// `entrada` is opened from the member `nome`, the parameter having been moved from, so `nome` must
// stay declared before it.
ArquivoDeEntrada::ArquivoDeEntrada(std::string nomeArquivo)
    : nome(std::move(nomeArquivo)), entrada(abre(nome)) {}

std::size_t ArquivoDeEntrada::le(std::span<char> destino) {
    const auto lidos = entrada.le(destino.data(), destino.size());
    if (!lidos) {
        throw erroDeLeitura(nome, entrada.getMotivo());
    }
    return *lidos;
}
