/*
 * Words each kind of failed load for the user, with its caption and the flag that tells an
 * unreadable file from a refused description.
 */
#include "scene/ErroCena.h"

#include <utility>

#include "objects/MensagensDeArquivo.h"
#include "scene/ErroAnaliseXML.h"

namespace {

const std::string tituloErroDeArquivo = "ERRO AO LER O ARQUIVO";

}  // namespace

ErroCena ErroCena::deVerificacao(std::string mensagem) {
    return ErroCena{std::move(mensagem), tituloErroDeArquivo, false};
}

// A file that cannot be opened carries zeros, so its text says "linha 0, posicao 0".
ErroCena ErroCena::deAnalise(const ErroAnaliseXML& erro) {
    return ErroCena{"Erro no arquivo XML, linha " + std::to_string(erro.getLinha()) + ", posicao " +
                        std::to_string(erro.getPosicao()) + "\nMotivo: " + erro.getMotivo(),
                    tituloErroDeArquivo, true};
}

ErroCena ErroCena::erroNoXML() {
    return ErroCena{"Erro no XML", "", true};
}

// falhaDeLeitura stays false here: the file itself was not at fault.
ErroCena ErroCena::faltaMemoria(const std::string& nomeArquivo) {
    return ErroCena{"A cena não foi carregada de \"" + nomeArquivo +
                        "\": falta memória para o seu mundo. O mundo atual não mudou.",
                    std::string(mensagensDeArquivo::titulo), false};
}
