/*
 * The text is the error's own message, with nothing added.
 */
#include "objects/MensagensDeArquivo.h"

namespace mensagensDeArquivo {

std::string texto(const ErroMundo& erro) {
    return erro.mensagem;
}

}  // namespace mensagensDeArquivo
