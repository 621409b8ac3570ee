/*
 * Builds and combines the small matrices used to transform row vectors, and steps cubic curves by
 * forward differences. The builders fill in a zero or identity matrix and return it;
 * diferencasAvante prepares the differences that avanca then advances.
 */
#include "base/Matriz.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Sizes outside 1..4 are clamped, not refused, so the indices below the stored sizes always fit
// the inline array.
Matriz::Matriz(int linhas, int colunas)
    : linhas(std::clamp(linhas, 1, maximo)), colunas(std::clamp(colunas, 1, maximo)) {}

Matriz Matriz::multiplica(const Matriz& a, const Matriz& b) {
    Matriz r(a.linhas, b.colunas);
    if (a.colunas != b.linhas) {
        return r;
    }
    for (int i = 0; i < a.linhas; ++i) {
        for (int j = 0; j < b.colunas; ++j) {
            double soma = 0.0;
            for (int k = 0; k < a.colunas; ++k) {
                soma += static_cast<double>(a.get(i, k)) * static_cast<double>(b.get(k, j));
            }
            r.set(i, j, static_cast<float>(soma));
        }
    }
    return r;
}

Matriz Matriz::identidade() {
    Matriz m(4, 4);
    for (int i = 0; i < 4; ++i) {
        m.set(i, i, 1.0f);
    }
    return m;
}

Matriz Matriz::translacao(const Tripla& v) {
    Matriz m = identidade();
    m.set(3, 0, v[0]);
    m.set(3, 1, v[1]);
    m.set(3, 2, v[2]);
    return m;
}

Matriz Matriz::escala(const Tripla& v) {
    Matriz m(4, 4);
    m.set(0, 0, v[0]);
    m.set(1, 1, v[1]);
    m.set(2, 2, v[2]);
    // Starting from zeros, the last diagonal element must be set, or w would become 0 and
    // translations applied afterwards would be lost.
    m.set(3, 3, 1.0f);
    return m;
}

namespace {

struct CossenoSeno {
    float c;
    float s;
};

CossenoSeno cossenoSeno(float graus) {
    const double radianos = static_cast<double>(graus) * (1.0 / 180.0) * std::numbers::pi;
    return {static_cast<float>(std::cos(radianos)), static_cast<float>(std::sin(radianos))};
}

}  // namespace

Matriz Matriz::rotacaoX(float graus) {
    const auto [c, s] = cossenoSeno(graus);
    Matriz m = identidade();
    m.set(1, 1, c);
    // With row vectors the positive sine sits above the diagonal: at 90 degrees the y axis goes to
    // z.
    m.set(1, 2, s);
    m.set(2, 1, -s);
    m.set(2, 2, c);
    return m;
}

Matriz Matriz::rotacaoY(float graus) {
    const auto [c, s] = cossenoSeno(graus);
    Matriz m = identidade();
    m.set(0, 0, c);
    m.set(0, 2, -s);
    m.set(2, 0, s);
    m.set(2, 2, c);
    return m;
}

Matriz Matriz::rotacaoZ(float graus) {
    const auto [c, s] = cossenoSeno(graus);
    Matriz m = identidade();
    m.set(0, 0, c);
    m.set(0, 1, s);
    m.set(1, 0, -s);
    m.set(1, 1, c);
    return m;
}

Matriz Matriz::diferencasAvante(int n) {
    // n must not be 0, or the step becomes infinite. For f(t) = t³ and n = 2, d is 0.5 and the
    // product with [1, 0, 0, 0] is [0, 0.125, 0.75, 0.75].
    const float d = static_cast<float>(1.0 / n);
    const float d2 = d * d;
    const float d3 = d * d2;
    Matriz m(4, 4);
    m.set(0, 3, 1.0f);
    m.set(1, 0, d3);
    m.set(1, 1, d2);
    m.set(1, 2, d);
    m.set(2, 0, 6.0f * d3);
    m.set(2, 1, 2.0f * d2);
    m.set(3, 0, 6.0f * d3);
    return m;
}

Matriz Matriz::transposta(const Matriz& m) {
    Matriz t(m.colunas, m.linhas);
    for (int l = 0; l < m.linhas; ++l) {
        for (int c = 0; c < m.colunas; ++c) {
            t.set(c, l, m.get(l, c));
        }
    }
    return t;
}

void Matriz::avanca() {
    // Ascending order matters, since row i needs the old value of row i + 1. From [0, 0.125, 0.75,
    // 0.75] one step gives [0.125, 0.875, 1.5, 0.75] and the next puts f(1) = 1 in row 0. The last
    // row is constant for a cubic and stays as it is.
    for (int i = 0; i + 1 < linhas; ++i) {
        for (int c = 0; c < colunas; ++c) {
            set(i, c, get(i, c) + get(i + 1, c));
        }
    }
}
