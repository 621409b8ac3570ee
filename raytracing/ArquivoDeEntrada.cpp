#include "raytracing/ArquivoDeEntrada.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "raytracing/ErroAnaliseXML.h"

namespace {

ErroAnaliseXML erroDeLeitura(const std::string& nome, int erro) {
    return ErroAnaliseXML(0, 0, "cannot read file \"" + nome + "\": " + std::strerror(erro));
}

}  // namespace

ArquivoDeEntrada::ArquivoDeEntrada(std::string nomeArquivo) : nome(std::move(nomeArquivo)) {
    errno = 0;
    arquivo.reset(std::fopen(nome.c_str(), "rb"));
    if (!arquivo) {
        throw erroDeLeitura(nome, errno != 0 ? errno : ENOENT);
    }
}

std::size_t ArquivoDeEntrada::le(std::span<char> destino) {
    errno = 0;
    const std::size_t lidos = std::fread(destino.data(), 1, destino.size(), arquivo.get());
    if (lidos == 0 && std::ferror(arquivo.get())) {
        throw erroDeLeitura(nome, errno != 0 ? errno : EIO);
    }
    return lidos;
}
