#pragma once
// Direct evaluation of curves and surface patches, in double, from their control points and the
// textbook blending functions of each basis: the reference the forward-difference drawing is
// compared with.
#include <array>
#include <cstdint>
#include <vector>

namespace avaliacaoDireta {

struct Xyz {
    double x;
    double y;
    double z;
};

// Weights of the four control values at t: Bezier (Bernstein), Hermite (P0, P1, tangent at P0,
// tangent at P1), anything else the uniform cubic B-spline.
inline std::array<double, 4> pesos(std::uint8_t tipo, double t) {
    const double s = 1.0 - t;
    switch (tipo) {
        case 0:
            return {s * s * s, 3 * t * s * s, 3 * t * t * s, t * t * t};
        case 1:
            return {2 * t * t * t - 3 * t * t + 1, -2 * t * t * t + 3 * t * t,
                    t * t * t - 2 * t * t + t, t * t * t - t * t};
        default:
            return {s * s * s / 6, (3 * t * t * t - 6 * t * t + 4) / 6,
                    (-3 * t * t * t + 3 * t * t + 3 * t + 1) / 6, t * t * t / 6};
    }
}

// The point at t of the segment whose window of four starts at control point i0. For Hermite,
// P(i0) and P(i0 + 2) are the ends and P(i0 + 1), P(i0 + 3) the tangent tips.
inline Xyz pontoDaCurva(std::uint8_t tipo, const std::vector<Xyz>& p, int i0, double t) {
    const auto w = pesos(tipo, t);
    std::array<Xyz, 4> g{p[i0], p[i0 + 1], p[i0 + 2], p[i0 + 3]};
    if (tipo == 1) {
        const auto menos = [](const Xyz& a, const Xyz& b) {
            return Xyz{a.x - b.x, a.y - b.y, a.z - b.z};
        };
        g = {p[i0], p[i0 + 2], menos(p[i0 + 1], p[i0]), menos(p[i0 + 3], p[i0 + 2])};
    }
    Xyz q{0, 0, 0};
    for (int k = 0; k < 4; ++k) {
        q.x += w[k] * g[k].x;
        q.y += w[k] * g[k].y;
        q.z += w[k] * g[k].z;
    }
    return q;
}

// Q(u, v) of the patch whose first grid point is [a0][b0]: u weighs the points along a list,
// v the lists.
inline Xyz pontoDoRetalho(std::uint8_t tipo, const std::vector<std::vector<Xyz>>& p, int a0, int b0,
                          double u, double v) {
    const auto wu = pesos(tipo, u);
    const auto wv = pesos(tipo, v);
    Xyz q{0, 0, 0};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            const Xyz& g = p[a0 + i][b0 + j];
            const double w = wv[i] * wu[j];
            q.x += w * g.x;
            q.y += w * g.y;
            q.z += w * g.z;
        }
    }
    return q;
}

}  // namespace avaliacaoDireta
