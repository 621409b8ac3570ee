/*
 * Turns an errno value into a Portuguese phrase for the user, falling back on the C library's text
 * for codes it does not list; it works from its argument alone and leaves errno unread.
 */
#include "core/ErroDoSistema.h"

#include <cerrno>
#include <cstring>

std::string motivoDoErro(int erro) {
    switch (erro) {
        case ENOENT:
            return "o arquivo ou a pasta não existe";
        case EACCES:
        case EPERM:
            return "sem permissão";
        case EISDIR:
            return "é uma pasta, não um arquivo";
        case ENOTDIR:
            return "uma parte do caminho não é uma pasta";
        case ENOSPC:
            return "o disco está cheio";
        case EDQUOT:
            return "a cota de disco acabou";
        case EFBIG:
            return "o arquivo passaria do tamanho máximo permitido";
        case EROFS:
            return "o disco só permite leitura";
        case ENAMETOOLONG:
            return "o nome é longo demais";
        case ELOOP:
            return "os links simbólicos do caminho formam um ciclo";
        case EPIPE:
            return "o programa que lia a saída a fechou";
        case ENOMEM:
            return "falta memória";
        default:
            // The returned string copies the text at once, because strerror may reuse its buffer
            // on a later call.
            return std::strerror(erro);
    }
}
