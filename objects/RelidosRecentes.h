#pragma once
// RelidosRecentes: formatoMundo::comoRelido with a memory of the values it was given lately (a
// small table indexed by the value's bits), for the passes that round millions of values among
// which the same ones come again and again (a vertex that several facets repeat, the rows of a
// height field). It gives, to the bit, what comoRelido gives. One per thread (a few pages).
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "objects/FormatoMundo.h"

class RelidosRecentes {
  public:
    float operator()(float valor) {
        const auto chave = std::bit_cast<std::uint32_t>(valor);
        const std::size_t i = (chave * 0x9E3779B1u) >> (32 - bitsDoIndice);
        if (chaves[i] != chave) {
            chaves[i] = chave;
            relidos[i] = formatoMundo::comoRelido(valor);
        }
        return relidos[i];
    }

  private:
    static constexpr int bitsDoIndice = 12;
    // Every place starts as +0, which comoRelido gives back as it is.
    std::array<std::uint32_t, std::size_t{1} << bitsDoIndice> chaves{};
    std::array<float, std::size_t{1} << bitsDoIndice> relidos{};
};
