#pragma once
// AlocadorGrande: storage for the big working arrays of an import (millions of vertices and
// facets, filled once and dropped when the objects are built). An array of a huge page or more
// takes whole huge pages of its own (paginasGrandes), so filling it costs a few page faults
// instead of one per 4 KiB; a smaller one comes from the heap. No state: any array can free what
// another one took. Under AddressSanitizer every array comes from the heap, so the sanitizer
// still sees it.
#include <cstddef>
#include <memory>
#include <vector>

#include "objects/PaginasGrandes.h"

template <typename T>
class AlocadorGrande {
  public:
    using value_type = T;

    AlocadorGrande() noexcept = default;
    template <typename U>
    explicit AlocadorGrande(const AlocadorGrande<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (emPaginasGrandes(n)) {
            return static_cast<T*>(paginasGrandes::mapeia(n * sizeof(T)));
        }
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T* inicio, std::size_t n) noexcept {
        if (emPaginasGrandes(n)) {
            paginasGrandes::devolve(inicio, n * sizeof(T));
        } else {
            std::allocator<T>().deallocate(inicio, n);
        }
    }

    friend bool operator==(const AlocadorGrande&, const AlocadorGrande&) noexcept { return true; }

  private:
    static constexpr bool emPaginasGrandes(std::size_t n) {
        return !paginasGrandes::soNoHeap && n >= paginasGrandes::bytesDaPagina / sizeof(T);
    }
};

// A vector whose storage is an AlocadorGrande's.
template <typename T>
using VetorGrande = std::vector<T, AlocadorGrande<T>>;
