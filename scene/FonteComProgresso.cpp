/*
 * Forwards pieces and reports progress: 50 of 200 bytes gives 0.25.
 */
#include "scene/FonteComProgresso.h"

std::size_t FonteComProgresso::le(std::span<char> destino) {
    const std::size_t n = origem.le(destino);
    dados += n;
    progresso.informa(total == 0 ? 0.0 : static_cast<double>(dados) / static_cast<double>(total));
    return n;
}
