#pragma once
// The float error bounds behind the fast shadow test: how far the float computation of
// calculoVetorial::interceptaTriangulo can place a point it accepts from the exact facet, how
// long a direction may be before its products could overflow, how much the box test of the
// hierarchy must widen its boxes for its own rounding, and the directed roundings from double
// to float that keep a box a true bound. Every bound is written with e = 2^-24, the unit
// roundoff of float: one float operation returns x (1 + d) with |d| <= e, and a chain of k of
// them stays within gamma(k) = k e / (1 - k e) of the exact result. The coefficients below are
// such counts of roundings, rounded up; each is named and derived where it is defined.
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>

namespace limitesDeErro {

// The unit roundoff of float, 2^-24 (half an ulp of 1).
inline constexpr double epsilon = 1.0 / 16777216.0;

// How far, in every coordinate, beyond the facet's own box (vertices v0, v1, v2 as nine floats)
// the test can accept a point of a ray whose start has length at most normaLimite; none when no
// bound holds for the facet (an edge shorter than the smallest bounded edge, a needle, a facet
// too large for its own bound). A facet whose three vertices share one coordinate (it lies in a
// plane of the axes, as the slivers of a tessellation often do once x and y are whole pixels)
// has a second bound of its own, which holds for much thinner facets and is used where the
// first one does not hold.
std::optional<double> margemDaFace(const std::array<float, 9>& vertices, double normaLimite);

// The float next to f towards -infinity (f not -infinity nor NaN), and towards +infinity (f
// not +infinity nor NaN), by the bits: a float's neighbours are the floats whose bits are one
// more and one less (the bits of -0 and +0 count as one place).
inline float abaixoDe(float f) {
    if (f == 0.0f) {
        return -std::numeric_limits<float>::denorm_min();
    }
    const auto bits = std::bit_cast<std::uint32_t>(f);
    return std::bit_cast<float>(f > 0.0f ? bits - 1U : bits + 1U);
}

inline float acimaDe(float f) {
    return -abaixoDe(-f);
}

// margemDaFace of four facets at once where the processor runs the 256-bit instructions (else
// one by one): the very values, the general bound worked out for the four side by side (the
// same double operations in the same order), the bound of a facet in a plane of the axes one
// by one where the general one does not hold.
void margensDeQuatro(const std::array<const std::array<float, 9>*, 4>& vertices, double normaLimite,
                     std::array<std::optional<double>, 4>& margens);

// The boxes of four facets widened by their margins, as a face's box in the hierarchy takes
// them: per axis the floats paraBaixo(min - margem) and paraCima(max + margem) of the lane's
// three vertices (the very floats, with the processor's 256-bit instructions where it has
// them); and per lane the largest |coordinate| of its vertices and of its box. Every lane is
// worked out: one without a margin takes any finite one in margens and its results are not
// meant to be read.
struct CaixasDeQuatro {
    float minimo[3][4];
    float maximo[3][4];
    float maiorDosVertices[4];
    float maiorDaCaixa[4];
};
void caixasDeQuatro(const std::array<const std::array<float, 9>*, 4>& vertices,
                    const std::array<double, 4>& margens, CaixasDeQuatro& caixas);

// The largest float not above x, and the smallest float not below x.
inline float paraBaixo(double x) {
    const auto f = static_cast<float>(x);
    return static_cast<double>(f) > x ? abaixoDe(f) : f;
}

inline float paraCima(double x) {
    const auto f = static_cast<float>(x);
    return static_cast<double>(f) < x ? acimaDe(f) : f;
}

// The test's |b| < 0.0001, compared in double.
inline constexpr double limiteDeB = 0.0001;

// The largest float below the test's 0.0001: for a float b, |b| < 0.0001 (compared in double,
// as the test does) exactly when |b| <= limiarDeB.
inline constexpr float limiarDeB = [] {
    const auto f = static_cast<float>(limiteDeB);
    // The float just below a positive float is the one whose bits are one less.
    return static_cast<double>(f) >= limiteDeB
               ? std::bit_cast<float>(std::bit_cast<std::uint32_t>(f) - 1U)
               : f;
}();

// The largest component of a direction for which none of the test's float products can
// overflow, given the largest coordinate of a vertex or a point (at least 1); not positive
// when no direction is safe.
double maiorComponenteDeD(double maiorCoordenada);

// |fl(n . D)| <= (1 + gamma(3)) sum |n_i| |D_i| <= (1 + 3.01 e) |n|1 max |D_i|: 1 + 1e-5 is
// far above 1 + 3.01 e, and 1e-30 covers results below float's normal range.
inline constexpr double folgaDoProduto = 1.0 + 1e-5;
inline constexpr double produtoMinimo = 1e-30;

// True when, for a facet whose computed normal has |n|1 = normaDaNormal and a direction whose
// largest component is maiorD, |fl(n . D)| stays below 0.0001: the test then answers 0 or 2,
// never 1, and the facet can be passed over.
inline bool semResposta1(double normaDaNormal, double maiorD) {
    return normaDaNormal * maiorD * folgaDoProduto + produtoMinimo < limiteDeB;
}

// How much the boxes of the hierarchy must be widened for the rounding of the box test itself:
// maiorCaixa is the largest |coordinate| of a facet's box, normaLimite the largest length of a
// ray's start, maiorNormal the largest |n|1 of a facet in the hierarchy.
double folgaDaTravessia(double maiorCaixa, double normaLimite, double maiorNormal);

// A direction component smaller than this (in absolute value) is taken as this by the box test,
// so that its reciprocal stays finite; folgaDaTravessia allows for the shift.
inline constexpr float menorComponente = 1e-30f;

}  // namespace limitesDeErro
