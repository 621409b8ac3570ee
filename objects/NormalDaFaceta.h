#pragma once
// The unit normal of a facet from the winding order of its vertices a, b, c (in double), or
// nothing when the facet has no area (or is not finite).
#include <array>
#include <cmath>
#include <optional>

namespace normalDaFaceta {

using Vetor = std::array<double, 3>;

inline Vetor vetorial(const Vetor& a, const Vetor& b, const Vetor& c) {
    const Vetor u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const Vetor v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

inline std::optional<Vetor> normalUnitaria(const Vetor& a, const Vetor& b, const Vetor& c) {
    const Vetor n = vetorial(a, b, c);
    const double comprimento = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(comprimento > 0.0) || !std::isfinite(comprimento)) {
        return std::nullopt;
    }
    return Vetor{n[0] / comprimento, n[1] / comprimento, n[2] / comprimento};
}

// Whether normalUnitaria(a, b, c) gives a normal, told without the square root and the
// divisions: the squared length is positive and finite exactly when the length is.
inline bool temArea(const Vetor& a, const Vetor& b, const Vetor& c) {
    const Vetor n = vetorial(a, b, c);
    const double quadrado = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    return quadrado > 0.0 && std::isfinite(quadrado);
}

}  // namespace normalDaFaceta
