/*
 * Gathers bytes in a buffer of 1 MiB, which reaches the descriptor only when more arrives while it
 * is full or when envia is called.
 */
#include "tools/leitor/SaidaDaMensagem.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {
constexpr std::size_t capacidade = std::size_t{1} << 20;
}

SaidaDaMensagem::SaidaDaMensagem(int fd) : fd(fd) {
    buffer.reserve(capacidade);
}

void SaidaDaMensagem::bytes(const void* dados, std::size_t tamanho) {
    const char* p = static_cast<const char*>(dados);
    while (tamanho > 0) {
        // Emptying a full buffer first leaves room for at least one byte, so each round advances.
        if (buffer.size() == capacidade) {
            envia();
        }
        const std::size_t n = std::min(tamanho, capacidade - buffer.size());
        buffer.insert(buffer.end(), p, p + n);
        p += n;
        tamanho -= n;
    }
}

void SaidaDaMensagem::texto(std::string_view t, std::size_t limite) {
    const std::string_view cortado = t.substr(0, limite);
    valor(static_cast<std::uint32_t>(cortado.size()));
    bytes(cortado.data(), cortado.size());
}

void SaidaDaMensagem::envia() {
    std::size_t escritos = 0;
    while (escritos < buffer.size()) {
        // write may take only part of the buffer; the next round goes on from escritos. An
        // interrupted call is repeated.
        const ssize_t n = ::write(fd, buffer.data() + escritos, buffer.size() - escritos);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            ::_exit(EXIT_FAILURE);
        }
        escritos += static_cast<std::size_t>(n);
    }
    buffer.clear();
}
