#pragma once
// Caixa: an axis-aligned box in tracing space, in float, with the operations the hierarchy of
// the shadow test builds from. The empty box has minimum +inf and maximum -inf, so that the
// union with any box is that box.
#include <algorithm>
#include <array>
#include <limits>

struct Caixa {
    std::array<float, 3> minimo;
    std::array<float, 3> maximo;

    static Caixa vazia() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {{inf, inf, inf}, {-inf, -inf, -inf}};
    }

    void une(const Caixa& outra) {
        for (int eixo = 0; eixo < 3; ++eixo) {
            minimo[eixo] = std::min(minimo[eixo], outra.minimo[eixo]);
            maximo[eixo] = std::max(maximo[eixo], outra.maximo[eixo]);
        }
    }

    // Half the surface area (the sum of the three faces' areas), in float.
    float area() const {
        const float dx = maximo[0] - minimo[0];
        const float dy = maximo[1] - minimo[1];
        const float dz = maximo[2] - minimo[2];
        return dx * dy + dy * dz + dz * dx;
    }
};
