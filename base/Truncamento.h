#pragma once
// Float-to-integer conversion toward zero, as the system defines every pixel and colour byte.
// Values beyond the integer range (and NaN) saturate instead of being undefined behaviour.
#include <cmath>
#include <cstdint>
#include <limits>

template <typename Inteiro = std::int64_t, typename Real>
constexpr Inteiro truncaParaInteiro(Real v) {
    if (std::isnan(v)) {
        return 0;
    }
    constexpr Real menor = static_cast<Real>(std::numeric_limits<Inteiro>::min());
    constexpr Real maior = static_cast<Real>(std::numeric_limits<Inteiro>::max());
    if (v <= menor) {
        return std::numeric_limits<Inteiro>::min();
    }
    if (v >= maior) {
        return std::numeric_limits<Inteiro>::max();
    }
    return static_cast<Inteiro>(v);
}
