/*
 * Shrinks a picture by summing the channels of each k x k block and writing the rounded mean as
 * one pixel.
 */
#include "core/Suavizacao.h"

#include <array>
#include <cstddef>

namespace suavizacao {

void reduz(const Bitmap& grande, Bitmap& destino, int k) {
    const auto largura = static_cast<std::size_t>(grande.getLargura());
    const std::uint32_t* dados = grande.getDados();
    const auto amostras = static_cast<std::uint32_t>(k * k);
    for (int y = 0; y < destino.getAltura(); ++y) {
        for (int x = 0; x < destino.getLargura(); ++x) {
            std::array<std::uint32_t, 3> soma{};  // red, green, blue
            for (int j = 0; j < k; ++j) {
                // Block (x, y) starts at row y * k, column x * k; the row stride is the width of
                // grande, which may exceed k times that of destino.
                const std::uint32_t* linha = dados + static_cast<std::size_t>(y * k + j) * largura +
                                             static_cast<std::size_t>(x * k);
                for (int i = 0; i < k; ++i) {
                    const std::uint32_t p = linha[i];  // 0xFFRRGGBB
                    soma[0] += (p >> 16) & 0xFFu;
                    soma[1] += (p >> 8) & 0xFFu;
                    soma[2] += p & 0xFFu;
                }
            }
            const auto media = [amostras](std::uint32_t s) {
                // Adding half the divisor rounds to nearest: with 4 samples, a sum of 2 gives 1
                // and a sum of 1 gives 0.
                return (s + amostras / 2) / amostras;
            };
            // TColor 0x00BBGGRR
            destino.setPixel(
                x, y,
                static_cast<TColor>(media(soma[0]) | media(soma[1]) << 8 | media(soma[2]) << 16));
        }
    }
}

}  // namespace suavizacao
