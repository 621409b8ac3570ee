/*
 * Maps errno values to short Portuguese phrases through one switch. The phrases have no capital or
 * full stop because callers such as EntradaLimitada append them to a sentence of their own.
 * Numbers without a case end in a text that carries the number.
 */
#include "base/ErroDoSistema.h"

#include <cerrno>
#include <string>

std::string motivoDoErro(int erro) {
    switch (erro) {
        case ENOENT:
            return "o arquivo ou a pasta não existe";
        case EACCES:
        case EPERM:
            return "sem permissão";
        // EntradaLimitada::abre also passes this constant directly, when the file it opened turns
        // out to be a folder.
        case EISDIR:
            return "é uma pasta, não um arquivo";
        case ENOTDIR:
            return "uma parte do caminho não é uma pasta";
        case ENOSPC:
            return "o disco está cheio";
        case EDQUOT:
            return "a cota de disco acabou";
        // This is the system's own size limit; the reading limit of EntradaLimitada has separate
        // messages.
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
        case EIO:
            return "erro de entrada e saída no dispositivo";
        case EEXIST:
            return "o arquivo já existe";
        case EBUSY:
        case ETXTBSY:
            return "o arquivo está em uso";
        case EMFILE:
        case ENFILE:
            return "há arquivos abertos demais";
        case EXDEV:
            return "os nomes estão em sistemas de arquivos diferentes";
        case EMLINK:
            return "o arquivo tem links demais";
        case ENXIO:
        case ENODEV:
            return "o dispositivo não existe";
        case EINVAL:
            return "a operação não vale para este arquivo";
        // On Linux EWOULDBLOCK has this same value, so it is covered too, and a case of its own
        // would be a duplicate label that does not compile.
        case EAGAIN:
            return "o recurso está ocupado agora";
        case ENOTEMPTY:
            return "a pasta não está vazia";
        case ENOTSUP:
            return "a operação não é aceita por este sistema de arquivos";
        case ECONNREFUSED:
            return "nenhum programa aceita a conexão";
        case ENOTCONN:
            return "não está conectado";
        case EINTR:
            return "interrompido por um sinal";
        default:
            // The system's own text is English; its number says the same to anyone who looks it
            // up.
            return "erro do sistema número " + std::to_string(erro);
    }
}
