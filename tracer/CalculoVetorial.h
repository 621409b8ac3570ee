#pragma once
// The vector arithmetic of the ray tracer, in float (every intermediate result rounded to float)
// except where a step says double: products, the cosine and angle between two vectors, and the
// shadow-ray test against one facet. Lumivar's tracing operations and the acceleration of the
// shadow test both use these very functions, so both give the same bits.
#include <cmath>

#include "base/Pontosimples.h"

namespace calculoVetorial {

// The results of interceptaTriangulo.
inline constexpr int naoIntercepta = 0;
inline constexpr int intercepta = 1;
inline constexpr int paraleloNoPlano = 2;

inline PontoSimples produtoVetorial(const PontoSimples& a, const PontoSimples& b) {
    return {a.getY() * b.getZ() - a.getZ() * b.getY(), a.getZ() * b.getX() - a.getX() * b.getZ(),
            a.getX() * b.getY() - a.getY() * b.getX()};
}

inline float produtoEscalar(const PontoSimples& a, const PontoSimples& b) {
    return a.getX() * b.getX() + a.getY() * b.getY() + a.getZ() * b.getZ();
}

// dot / (|a| |b|) limited to [-1, 1]; 1 when the quotient is undefined (a null vector).
inline float cossenoEntre(const PontoSimples& a, const PontoSimples& b) {
    const float c = produtoEscalar(a, b) / (a.getModulo() * b.getModulo());
    if (std::isnan(c)) {
        return 1.0f;
    }
    if (c > 1.0f) {
        return 1.0f;
    }
    if (c < -1.0f) {
        return -1.0f;
    }
    return c;
}

// The angle in degrees: acos in double, rounded to float, times radianosParaGraus.
inline float anguloEntre(const PontoSimples& a, const PontoSimples& b, float radianosParaGraus) {
    const auto radianos = static_cast<float>(std::acos(static_cast<double>(cossenoEntre(a, b))));
    return radianos * radianosParaGraus;
}

// The ray P + r D (r > parametroMinimo, 0 unless a shadow ray's rule says otherwise) against
// the facet of vertices v0, v1, v2: intercepta when it meets the facet, paraleloNoPlano when the
// ray is parallel to the facet's plane and starts in it, naoIntercepta otherwise. There is no
// upper bound on r.
inline int interceptaTriangulo(const PontoSimples& d, const PontoSimples& v0,
                               const PontoSimples& v1, const PontoSimples& v2,
                               const PontoSimples& p, float parametroMinimo = 0.0f) {
    const PontoSimples u = v1 - v0;
    const PontoSimples v = v2 - v0;
    const PontoSimples n = produtoVetorial(u, v);
    const PontoSimples w0 = p - v0;
    const float a = -produtoEscalar(n, w0);
    const float b = produtoEscalar(n, d);
    if (std::fabs(static_cast<double>(b)) < 0.0001) {
        return a == 0.0f ? paraleloNoPlano : naoIntercepta;
    }
    const float r = a / b;
    if (r <= parametroMinimo) {
        return naoIntercepta;
    }
    const PontoSimples i = p + d * r;
    const PontoSimples w = i - v0;
    const float uu = produtoEscalar(u, u);
    const float uv = produtoEscalar(u, v);
    const float vv = produtoEscalar(v, v);
    const float wu = produtoEscalar(w, u);
    const float wv = produtoEscalar(w, v);
    const float den = uv * uv - uu * vv;
    const float s = (uv * wv - vv * wu) / den;
    if (s < 0.0f || s > 1.0f) {
        return naoIntercepta;
    }
    const float t = (uv * wu - uu * wv) / den;
    if (t < 0.0f || s + t > 1.0f) {
        return naoIntercepta;
    }
    return intercepta;
}

// The specular factor for the angle difference delta (degrees) and the shine n: 0 when delta is
// exactly 0, else pow(cos(delta * grausParaRadianos), n) in double, rounded to float; 0 where
// that power is undefined (a negative cosine and a shine that is not a whole number), so the
// pixel keeps its ambient and diffuse light instead of turning black.
inline float fatorEspecular(float delta, float n, float grausParaRadianos) {
    if (delta == 0.0f) {
        return 0.0f;
    }
    const double angulo = static_cast<double>(delta) * static_cast<double>(grausParaRadianos);
    const double f = std::pow(std::cos(angulo), static_cast<double>(n));
    return std::isnan(f) ? 0.0f : static_cast<float>(f);
}

// The ray parameter of a distance along d: what a shadow ray meets at r <= it is ignored.
// 0 (nothing ignored) when it is undefined, which happens only for a null or an endless d.
inline float parametroMinimo(const PontoSimples& d, float distanciaMinima) {
    const double x = d.getX();
    const double y = d.getY();
    const double z = d.getZ();
    const double r = static_cast<double>(distanciaMinima) / std::sqrt(x * x + y * y + z * z);
    return std::isnan(r) ? 0.0f : static_cast<float>(r);
}

}  // namespace calculoVetorial
