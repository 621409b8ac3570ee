#include "objects/PaginasGrandes.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace paginasGrandes {

std::size_t arredondado(std::size_t bytes) {
    return (bytes + bytesDaPagina - 1) / bytesDaPagina * bytesDaPagina;
}

void* mapeia(std::size_t desejado) {
    const std::size_t bytes = arredondado(desejado);
    // One huge page more than needed, so that the stretch can start on a huge-page boundary.
    const std::size_t pedido = bytes + bytesDaPagina;
    void* mapa = mmap(nullptr, pedido, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapa == MAP_FAILED) {
        throw std::bad_alloc();
    }
    auto* bruto = static_cast<char*>(mapa);
    const auto endereco = reinterpret_cast<std::uintptr_t>(bruto);
    char* inicio = bruto + (arredondado(endereco) - endereco);
    if (inicio != bruto) {
        munmap(bruto, static_cast<std::size_t>(inicio - bruto));
    }
    const std::size_t sobra = static_cast<std::size_t>(bruto + pedido - (inicio + bytes));
    if (sobra != 0) {
        munmap(inicio + bytes, sobra);
    }
    madvise(inicio, bytes, MADV_HUGEPAGE);  // only advice: without it the pages are small
    return inicio;
}

void devolve(void* inicio, std::size_t bytes) noexcept {
    munmap(inicio, arredondado(bytes));
}

}  // namespace paginasGrandes
