#include "tracer/LimitesDeErro.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tracer/CalculoVetorial.h"

#include <immintrin.h>

namespace limitesDeErro {

namespace {

using Vetor = std::array<double, 3>;
constexpr double e = epsilon;

// --- The facet's shape --------------------------------------------------------------------
// Edges shorter than this are not bounded: the bounds below divide by the edge lengths, and
// such a facet (a pixel's thousandth) is left to the plain test, which every facet can take.
constexpr double menorAresta = 1e-3;
// The squared sine of the angle at V0 is computed here in double from three square roots and
// two quotients, some ten roundings of 2^-53 (below 2e-15 in all); taking away a relative
// 1e-12 makes it a lower bound with room to spare.
constexpr double reducaoDoSeno = 1.0 - 1e-12;
// The test's den = uv uv - uu vv is -|u|^2 |v|^2 sin^2 off by its float rounding: uu, uv, vv
// are dot products of three terms, each within gamma(3) of |u|^2, |u||v|, |v|^2; a square or
// product adds e and so does the difference: 2 (3 + 1) + 2 (3 + 1) + 1 = 17 e |u|^2 |v|^2,
// rounded up to 20. The sine the test acts on is at least sin^2 - 20 e.
constexpr double erroDoSenoQuadrado = 20.0;

// --- The hit point: |I - V0| <= alfa + beta |I - V0| --------------------------------------
// s and t come out of two dot products of w with u and v (gamma(3) each), two products and a
// difference (3 e) and a quotient by den (the 20 e above, as a share of sin^2): for each of s
// and t about 27 e (|u| + |v|) / (|u| |v| sin^2) per unit of |w|, twice over for the two, and
// the cross terms of uu, uv, vv in the numerator: 54 e (2 + |u|/|v| + |v|/|u|) / sin^2.
constexpr double betaDaForma = 54.0;
// The computed normal n = fl(u x v) turns from the exact one by at most 2 gamma(2) sqrt(3)
// |u||v| over |u||v| sin, below 7 e / sin; a and b, computed with it, add as much again
// rounded up: the plane the test uses tilts by 12 e / sin over each unit of |I - V0|.
constexpr double betaDoPlano = 12.0;
// I = fl(P + fl(D r)) and w = fl(I - V0): three roundings on the point, gamma(3) plus a third
// of its square, and four more on the dot products that take it in: 7.01 e.
constexpr double betaDoPasso = 7.01;
// Only while beta <= 1/2 does |I - V0| <= alfa / (1 - beta) <= 2 alfa hold with a useful
// bound; beyond it the facet is left to the plain test.
constexpr double betaMaximo = 0.5;
// A point the test accepts has barycentric coordinates in [0, 1] up to the error of s and t:
// (|u| + |v|) times (1 + the quotient's error 100 e / sin^2, five times the 20 e of den).
constexpr double alfaDoSeno = 100.0;
// ... plus ten roundings on the way (the two differences u, v, the sum s + t and the products
// with the edges): 10 e.
constexpr double alfaDaAresta = 10.0;
// The start P - V0 (|P| + |V0| = w0) enters through a = -fl(n . w0): gamma(3) on the dot
// product, gamma(3) on the difference inside, the quotient r and the product D r, and the two
// differences back to V0: 11 roundings, 11.01 e with the second-order terms.
constexpr double alfaDoInicio = 11.01;
// P itself is taken once more when I = P + D r is formed: 1.01 e |P|.
constexpr double alfaDoPonto = 1.01;

// --- The barycentric coordinates ----------------------------------------------------------
// s = (uv wv - vv wu) / den: wu and wv within gamma(3) |w| |u| and |w| |v|, the products and
// the difference 3 e more, and den's 20 e: per unit of |I - V0| over the shorter edge,
// 27 e (1/|u| + 1/|v|) / sin^2.
constexpr double baricentricaDaDistancia = 27.0;
// The rounding of uv, uu, vv inside the numerator, relative to den: 50 e / sin^2.
constexpr double baricentricaDoSeno = 50.0;
// The quotient itself and the comparison of s + t with 1: 5 e.
constexpr double baricentricaFixa = 5.0;
// A facet whose s and t are uncertain by more than a tenth is left to the plain test: the
// margin would cover much of the facet again.
constexpr double baricentricaMaxima = 0.1;

// --- The point off the facet's plane and its rounding -------------------------------------
// The path from the origin to I: |I - V0| + w0 + e |P|, times (1 + 3 e) for three roundings.
constexpr double percursoArredondado = 3.0;
// The point's distance from the exact plane: the tilt of the plane (betaDoPlano again) over
// |I - V0|; gamma(4) on the start w0 (one difference and three products of a), 4.0001 e;
// seven roundings of the path through b, r and D r, 7.002 e; and e |P| for P's own rounding.
constexpr double planoDaDistancia = 12.0;
constexpr double planoDoInicio = 4.0001;
constexpr double planoDoPercurso = 7.002;
// The float point I is off the exact point P + r D by the rounding of D r and of the sum:
// gamma(2) of the path, 2.001 e, plus e |P|.
constexpr double pontoDoPercurso = 2.001;
// The margin: s and t each off by the barycentric slack, each moving the point by up to
// |u| + |v|: twice the slack times the edges.
constexpr double coordenadasBaricentricas = 2.0;
// The whole bound is taken four times over: it is a sum of first-order terms, and a box that
// is too large costs only time.
constexpr double fatorDeSeguranca = 4.0;
// And a little more for the rounding of the box test itself: an absolute millionth and a
// relative 1e-9 of the coordinates involved.
constexpr double margemAbsoluta = 1e-6;
constexpr double margemRelativa = 1e-9;

// --- Overflow -----------------------------------------------------------------------------
// With G the largest |coordinate| of a vertex or a point: u, v up to 2G per component; n up to
// 2 (2G)^2 = 8G^2; a = -n . (P - V0) up to 3 * 8G^2 * 2G = 48G^3; where the test goes on
// |b| >= 0.0001, so r <= 48G^3 / 0.0001 = 4.8e5 G^3, 4.82e5 with the roundings; w = P + D r - V0
// then stays within the path 2G + 4.82e5 G^3 |D|. uu, uv, vv are up to 3 (2G)^2 = 12G^2, wu
// and wv up to 3 * 2G |w| = 6G |w|; the products in s and t up to 12G^2 * 6G |w| = 72 G^3 |w|,
// two of them 144, 145 with the roundings (den, 2 (12G^2)^2 = 288 G^4, stays below
// 145 G^3 * 2G). All of it stays finite while 145 G^3 (2G + 4.82e5 G^3 |D|) <= 1e38, which
// leaves room below the largest float, 3.4e38, for the last rounding.
constexpr double coeficienteDoProduto = 145.0;
constexpr double coeficienteDoParametro = 4.82e5;
constexpr double maiorProduto = 1e38;

// --- The box test of the traversal ---------------------------------------------------------
// Each entry or exit point of the box test is (box - P) * (1 / D) in float: three roundings,
// which move it by at most 3 e (|box| + |P|) per axis; four e of (2 |box| + |P|) covers them.
constexpr double arredondamentosDaCaixa = 4.0;
// An absolute floor for results below float's normal range.
constexpr double folgaMinimaDaCaixa = 1e-30;
// A component below 1e-30 taken as 1e-30 moves the ray by up to 2e-30 per unit of t.
constexpr double desvioDoComponente = 2e-30;
// A ray can still give 1 only when |n . D| >= 0.0001, so |D|'s largest component is at least
// 0.0001 / (|n|1 (1 + 1e-5)); 1e-300 keeps the quotient finite when every normal is null.
constexpr double normalMinima = 1e-300;
// t runs at most over the way across the scene and back (the boxes and the starts), with the
// same 1 + 1e-5: twice their reach.
constexpr double alcanceDaCena = 2.0;

double norma(const Vetor& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// The float differences u = V1 - V0 and v = V2 - V0, exactly as the test computes them.
struct Arestas {
    Vetor u;
    Vetor v;
    double lu;
    double lv;
};

Arestas arestas(const std::array<float, 9>& c) {
    const Vetor u{static_cast<double>(c[3] - c[0]), static_cast<double>(c[4] - c[1]),
                  static_cast<double>(c[5] - c[2])};
    const Vetor v{static_cast<double>(c[6] - c[0]), static_cast<double>(c[7] - c[1]),
                  static_cast<double>(c[8] - c[2])};
    return {u, v, norma(u), norma(v)};
}

// The facet's shape as the bound takes it: the edges' lengths and reciprocals, and a lower
// bound of the sine of the angle at V0 and of its square (a few roundings of 2^-53 below the
// exact ones, which reducaoDoSeno more than covers).
struct Forma {
    double lu;
    double lv;
    double inversoDasArestas;  // 1 / (|u| |v|)
    double seno;
    double seno2;
};

Forma forma(const Arestas& a) {
    const auto& [u, v, lu, lv] = a;
    const Vetor n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double inverso = 1.0 / (lu * lv);
    const double seno = norma(n) * inverso;
    return {lu, lv, inverso, seno * reducaoDoSeno, seno * seno * reducaoDoSeno};
}

// The rest of the bound, once the facet's shape is known to allow one. The quotients are taken
// as products by a few reciprocals (lu / lv + lv / lu as (lu^2 + lv^2) / (lu lv), 1/lu + 1/lv as
// (lu + lv) / (lu lv)): roundings of 2^-53, far inside the safety factor below.
std::optional<double> margemDaFaceBoa(const Forma& f, double seno2Menor, double w0,
                                      double normaLimite) {
    const double lu = f.lu;
    const double lv = f.lv;
    const double soma = lu + lv;
    const double inversoDoSeno2 = 1.0 / seno2Menor;
    const double inversoDoSeno = 1.0 / f.seno;
    const double beta =
        betaDaForma * e * ((lu * lu + lv * lv) * f.inversoDasArestas + 2.0) * inversoDoSeno2 +
        betaDoPlano * e * inversoDoSeno + betaDoPasso * e;
    if (!(beta <= betaMaximo)) {
        return std::nullopt;
    }
    const double alfa = soma * (1.0 + alfaDoSeno * e * inversoDoSeno2 + alfaDaAresta * e) +
                        alfaDoInicio * e * w0 + alfaDoPonto * e * normaLimite;
    const double distancia = alfa / (1.0 - beta);
    const double folgaBaricentrica =
        (baricentricaDaDistancia * e * distancia * soma * f.inversoDasArestas +
         baricentricaDoSeno * e) *
            inversoDoSeno2 +
        baricentricaFixa * e;
    if (!(folgaBaricentrica <= baricentricaMaxima)) {
        return std::nullopt;
    }
    const double percurso = (distancia + w0 + e * normaLimite) * (1.0 + percursoArredondado * e);
    const double foraDoPlano = planoDaDistancia * e * distancia * inversoDoSeno +
                               planoDoInicio * e * w0 + planoDoPercurso * e * percurso +
                               e * normaLimite;
    const double erroDoPonto = e * normaLimite + pontoDoPercurso * e * percurso;
    const double margem =
        coordenadasBaricentricas * folgaBaricentrica * soma + e * soma + foraDoPlano + erroDoPonto;
    if (!std::isfinite(margem)) {
        return std::nullopt;
    }
    return fatorDeSeguranca * margem + margemAbsoluta + margemRelativa * (w0 + normaLimite);
}

// --- A facet in a plane of the axes --------------------------------------------------------
// When the three vertices have the very same float coordinate Y on one axis k, the test runs
// exactly in that plane: u and v have a zero k-component, so the computed normal is (0, N, 0)
// up to the order of the axes (the other two components are 0 * x - y * 0, exactly zero), and
// in w . u and w . v the term of axis k is an exact zero (w stays finite for every ray that the
// fast test takes, see the overflow bound below). Then:
//
// * Across the plane: a = -fl(N fl(P_k - Y)) and b = fl(N D_k), so r D_k is -(P_k - Y) within
//   four roundings, (1 + e)^3 / (1 - e) - 1 <= 4.0001 e, and the exact point P + r D of an
//   accepted ray lies within 4.0001 e |P_k - Y| of the plane. Results below float's normal
//   range add at most 2^-150 to a and to r; with |b| >= 0.0001 and the longest direction that
//   the test is run with (below 1.5e30, maiorComponenteDeD), that is below 1e-10.
constexpr double planoDoEixo = 4.0001;
constexpr double abaixoDoNormalNoEixo = 1e-10;
//
// * In the plane: uu, uv, vv and den depend on the vertices alone, so their floats UU, UV, VV
//   and DEN are known here exactly (computed by the same float operations). Only wu and wv
//   depend on the ray: each is a float dot product of two terms, within gamma(2) |w| |u| (and
//   |w| |v|) of the exact w . u of the float w (its in-plane components). With
//   M = [[-VV, UV], [UV, -UU]] and G the matrix of rows u and v (in-plane), the exact
//   S = UV (w . v) - VV (w . u) and T = UV (w . u) - UU (w . v) are (S, T) = M G w, so
//   w = H (S, T) with H = (M G)^-1. An accepted ray has s = fl(qs), t = fl(qt) with
//   qs = numS / DEN, qt = numT / DEN: qs, qt >= -2^-149 (a tiny negative quotient rounds to
//   -0, which passes) and qs + qt <= (1 + e) / (1 - e) <= 1 + 2.01 e. So
//   w = K (qs, qt) + H (S - numS, T - numT) with K = DEN H: the triangle 0, (1 + 2.01 e) K1,
//   (1 + 2.01 e) K2 (the columns of K) plus an error, where numS = fl(fl(UV wv) - fl(VV wu))
//   is off S by at most 1.01 e |DEN| (|numS| <= (1 + 2.01 e) |DEN|, over 1 - e) and
//   (e (1 + gamma(2)) + gamma(2)) |w| cS <= 3.01 e |w| cS, cS = |UV| |v| + VV |u| (for T:
//   cT = |UV| |u| + UU |v|).
constexpr double somaDasBaricentricas = 2.01;
constexpr double erroDoNumerador = 1.01;
constexpr double erroDoProdutoComW = 3.01;
//   Each float operation there that falls below the normal range adds at most 2^-150: three
//   on each numerator, three on each of wu and wv, which enter times VV, |UV| or UU: at most
//   2^-148 (1 + VV + |UV|) on S (and UU for VV on T).
constexpr double abaixoDoNormal = 0x1p-148;
//   The error grows with |w| itself: |w| <= W = (R + A) / (1 - B), with R the reach of the
//   triangle (the sum over the two axes of its farthest corner), A the part of the error that does
//   not grow with |w| and B the one that does, which is only a bound while B <= 1/2 (else the facet
//   has none of this kind).
constexpr double crescimentoMaximo = 0.5;
//   H, K, |u| and |v| are computed in double from the floats: the determinants of M and G are
//   each a difference of two exact products (one rounding), so every entry is within a few
//   2^-53 of its exact value: a relative 1e-12 on each covers it.
constexpr double folgaDoDouble = 1.0 + 1e-12;
// * From w to the exact point: I = fl(P + fl(D r)) and w = fl(I - V0), so per axis
//   |X - V0 - w| <= 3.03 e |w| + 2.02 e |V0| + 1.02 e |P| for X = P + r D (with |D r| <=
//   |X| + |P| and |X| <= |V0| + |X - V0|, solved for |X - V0 - w|).
constexpr double pontoDoW = 3.03;
constexpr double pontoDoVertice = 2.02;
constexpr double pontoDoInicio = 1.02;
// The errors (not the triangle) are taken twice over.
constexpr double fatorDoPlano = 2.0;

// The axis on which the three vertices share their coordinate, if any.
std::optional<int> eixoDoPlano(const std::array<float, 9>& c) {
    for (int k = 0; k < 3; ++k) {
        if (c[k] == c[3 + k] && c[k] == c[6 + k]) {
            return k;
        }
    }
    return std::nullopt;
}

// What the test computes from the vertices alone, by its own float operations.
struct Gram {
    float uu;
    float uv;
    float vv;
    float den;
};

Gram gramDoTeste(const std::array<float, 9>& c) {
    const PontoSimples v0(c[0], c[1], c[2]);
    const PontoSimples u = PontoSimples(c[3], c[4], c[5]) - v0;
    const PontoSimples v = PontoSimples(c[6], c[7], c[8]) - v0;
    const float uu = calculoVetorial::produtoEscalar(u, u);
    const float uv = calculoVetorial::produtoEscalar(u, v);
    const float vv = calculoVetorial::produtoEscalar(v, v);
    const float den = uv * uv - uu * vv;
    return {uu, uv, vv, den};
}

// For a facet in the plane of axis k: per in-plane axis (the other two, in order), the range of
// X - V0 that an accepted ray can reach (before the final doubling of the errors: lo, hi
// around the triangle, erro beyond it).
struct FaixaNoPlano {
    double lo[2];
    double hi[2];
    double erro[2];
};

std::optional<FaixaNoPlano> faixaNoPlano(const std::array<float, 9>& c, int k, double normaLimite) {
    const int i = (k + 1) % 3 < (k + 2) % 3 ? (k + 1) % 3 : (k + 2) % 3;
    const int j = 3 - k - i;
    const double u[2] = {static_cast<double>(c[3 + i] - c[i]),
                         static_cast<double>(c[3 + j] - c[j])};
    const double v[2] = {static_cast<double>(c[6 + i] - c[i]),
                         static_cast<double>(c[6 + j] - c[j])};
    const Gram g = gramDoTeste(c);
    const double uu = g.uu, uv = g.uv, vv = g.vv, den = g.den;
    const double detM = uu * vv - uv * uv;
    const double detG = u[0] * v[1] - u[1] * v[0];
    if (!std::isfinite(den) || den == 0.0 || !std::isfinite(detM * detG) || detM * detG == 0.0) {
        return std::nullopt;
    }
    // M G, then H = (M G)^-1 and K = DEN H.
    const double mg[2][2] = {{-vv * u[0] + uv * v[0], -vv * u[1] + uv * v[1]},
                             {uv * u[0] - uu * v[0], uv * u[1] - uu * v[1]}};
    const double det = detM * detG;
    const double h[2][2] = {{mg[1][1] / det, -mg[0][1] / det}, {-mg[1][0] / det, mg[0][0] / det}};
    const double lu = std::hypot(u[0], u[1]) * folgaDoDouble;
    const double lv = std::hypot(v[0], v[1]) * folgaDoDouble;
    const double cS = (std::fabs(uv) * lv + vv * lu) * folgaDoDouble;
    const double cT = (std::fabs(uv) * lu + uu * lv) * folgaDoDouble;
    const double baixoS = abaixoDoNormal * (1.0 + vv + std::fabs(uv));
    const double baixoT = abaixoDoNormal * (1.0 + uu + std::fabs(uv));
    const double canto = 1.0 + somaDasBaricentricas * e;
    FaixaNoPlano f{};
    double a[2];
    double b[2];
    double alcance = 0.0;
    for (int eixo = 0; eixo < 2; ++eixo) {
        const double h1 = std::fabs(h[eixo][0]) * folgaDoDouble;
        const double h2 = std::fabs(h[eixo][1]) * folgaDoDouble;
        const double k1 = den * h[eixo][0] * canto;
        const double k2 = den * h[eixo][1] * canto;
        // The corners, and the quotients' tiny negative reach, 2^-149 per column.
        const double folgaDosCantos = abaixoDoNormal * (std::fabs(k1) + std::fabs(k2)) +
                                      1e-12 * (std::fabs(k1) + std::fabs(k2));
        f.lo[eixo] = std::min({0.0, k1, k2}) - folgaDosCantos;
        f.hi[eixo] = std::max({0.0, k1, k2}) + folgaDosCantos;
        alcance += std::max(-f.lo[eixo], f.hi[eixo]);
        a[eixo] = (h1 + h2) * erroDoNumerador * e * std::fabs(den) + h1 * baixoS + h2 * baixoT;
        b[eixo] = erroDoProdutoComW * e * (h1 * cS + h2 * cT);
    }
    const double crescimento = b[0] + b[1];
    if (!(crescimento <= crescimentoMaximo)) {
        return std::nullopt;
    }
    // |w| <= |w_i| + |w_j|, each within the triangle's reach on its axis plus its error.
    const double w = (alcance + a[0] + a[1]) / (1.0 - crescimento);
    for (int eixo = 0; eixo < 2; ++eixo) {
        const double erroDeW = a[eixo] + b[eixo] * w;
        const double maiorW = std::max(-f.lo[eixo], f.hi[eixo]) + erroDeW;
        const double v0 = std::fabs(static_cast<double>(c[eixo == 0 ? i : j]));
        f.erro[eixo] = erroDeW + pontoDoW * e * maiorW + pontoDoVertice * e * v0 +
                       pontoDoInicio * e * normaLimite;
    }
    if (!std::isfinite(f.erro[0] + f.erro[1] + f.lo[0] + f.lo[1] + f.hi[0] + f.hi[1])) {
        return std::nullopt;
    }
    return f;
}

// How far beyond the facet's own box an accepted hit can lie, for a facet in a plane of the
// axes; none when the facet is not in one or the bound does not hold.
std::optional<double> margemNoPlanoDoEixo(const std::array<float, 9>& c, double normaLimite) {
    const auto k = eixoDoPlano(c);
    if (!k) {
        return std::nullopt;
    }
    const auto faixa = faixaNoPlano(c, *k, normaLimite);
    if (!faixa) {
        return std::nullopt;
    }
    const int i = (*k + 1) % 3 < (*k + 2) % 3 ? (*k + 1) % 3 : (*k + 2) % 3;
    const int eixos[2] = {i, 3 - *k - i};
    const double y = std::fabs(static_cast<double>(c[*k]));
    double margem = fatorDoPlano * (planoDoEixo * e * (normaLimite + y) + abaixoDoNormalNoEixo);
    for (int n = 0; n < 2; ++n) {
        const int eixo = eixos[n];
        const double v0 = c[eixo];
        const double menor = std::min({v0, double{c[3 + eixo]}, double{c[6 + eixo]}});
        const double maior = std::max({v0, double{c[3 + eixo]}, double{c[6 + eixo]}});
        const double erro = fatorDoPlano * faixa->erro[n];
        margem = std::max(
            {margem, menor - (v0 + faixa->lo[n] - erro), (v0 + faixa->hi[n] + erro) - maior});
    }
    const double w0 = normaLimite + norma({c[0], c[1], c[2]});
    return margem + margemAbsoluta + margemRelativa * (w0 + normaLimite);
}

// The bound follows the test step by step: the parameter r = a / b and the hit point
// I = P + D r (which lie on the ray, and within 4e|P - V0| + 5e|r D| of the plane whatever the
// rounding of a and b), and the barycentric coordinates s and t (whose error grows with
// |I - V0| over the shorter edge and with 1 over the squared sine of the angle at V0).
std::optional<double> margemDeQualquerFace(const std::array<float, 9>& vertices,
                                           double normaLimite) {
    const Arestas a = arestas(vertices);
    if (!(a.lu >= menorAresta && a.lv >= menorAresta) || !std::isfinite(a.lu * a.lv)) {
        return std::nullopt;
    }
    const Forma f = forma(a);
    const double seno2Menor = f.seno2 - erroDoSenoQuadrado * e;
    if (!(seno2Menor > 0.0)) {
        return std::nullopt;
    }
    const double w0 = normaLimite + norma({vertices[0], vertices[1], vertices[2]});
    return margemDaFaceBoa(f, seno2Menor, w0, normaLimite);
}

}  // namespace

// The bound for facets in a plane of the axes is only worked out where the general one fails,
// so that a pass over a million facets pays for it only on the few that need it.
std::optional<double> margemDaFace(const std::array<float, 9>& vertices, double normaLimite) {
    const auto geral = margemDeQualquerFace(vertices, normaLimite);
    return geral ? geral : margemNoPlanoDoEixo(vertices, normaLimite);
}

namespace {

// Whether this processor runs the 256-bit instructions (and the system keeps their registers).
const bool comAvx = __builtin_cpu_supports("avx");

// The double operations of four lanes, by name.
[[gnu::target("avx")]] inline __m256d emDouble(__m128 x) {
    return _mm256_cvtps_pd(x);
}
[[gnu::target("avx")]] inline __m256d constante(double x) {
    return _mm256_set1_pd(x);
}
[[gnu::target("avx")]] inline __m256d soma(__m256d a, __m256d b) {
    return _mm256_add_pd(a, b);
}
[[gnu::target("avx")]] inline __m256d produto(__m256d a, __m256d b) {
    return _mm256_mul_pd(a, b);
}
[[gnu::target("avx")]] inline __m256d diferenca(__m256d a, __m256d b) {
    return _mm256_sub_pd(a, b);
}
[[gnu::target("avx")]] inline __m256d quociente(__m256d a, __m256d b) {
    return _mm256_div_pd(a, b);
}
[[gnu::target("avx")]] inline __m256d norma3(__m256d x, __m256d y, __m256d z) {
    return _mm256_sqrt_pd(soma(soma(produto(x, x), produto(y, y)), produto(z, z)));
}

// What forma() computes of four facets side by side: the edges' lengths and their product, its
// inverse, the sine and squared sine as the bounds take them, the start's bound, and where the
// shape holds so far (a lane of all ones).
struct FormaDeQuatro {
    __m256d lu, lv, luLv, inverso, seno, seno2Menor, w0, vale;
};

[[gnu::target("avx")]] FormaDeQuatro formaDeQuatro(
    const std::array<const std::array<float, 9>*, 4>& v, double normaLimite) {
    const auto carrega = [&](std::size_t c) {
        return _mm_setr_ps((*v[0])[c], (*v[1])[c], (*v[2])[c], (*v[3])[c]);
    };
    const __m128 c0 = carrega(0), c1 = carrega(1), c2 = carrega(2);
    const __m256d ux = emDouble(_mm_sub_ps(carrega(3), c0));
    const __m256d uy = emDouble(_mm_sub_ps(carrega(4), c1));
    const __m256d uz = emDouble(_mm_sub_ps(carrega(5), c2));
    const __m256d vx = emDouble(_mm_sub_ps(carrega(6), c0));
    const __m256d vy = emDouble(_mm_sub_ps(carrega(7), c1));
    const __m256d vz = emDouble(_mm_sub_ps(carrega(8), c2));
    FormaDeQuatro f{};
    f.lu = norma3(ux, uy, uz);
    f.lv = norma3(vx, vy, vz);
    f.luLv = produto(f.lu, f.lv);
    f.vale = _mm256_and_pd(_mm256_cmp_pd(f.lu, constante(menorAresta), _CMP_GE_OQ),
                           _mm256_cmp_pd(f.lv, constante(menorAresta), _CMP_GE_OQ));
    f.vale = _mm256_and_pd(
        f.vale,
        _mm256_cmp_pd(f.luLv, constante(std::numeric_limits<double>::infinity()), _CMP_LT_OQ));
    const __m256d nx = diferenca(produto(uy, vz), produto(uz, vy));
    const __m256d ny = diferenca(produto(uz, vx), produto(ux, vz));
    const __m256d nz = diferenca(produto(ux, vy), produto(uy, vx));
    f.inverso = quociente(constante(1.0), f.luLv);
    const __m256d senoExato = produto(norma3(nx, ny, nz), f.inverso);
    f.seno = produto(senoExato, constante(reducaoDoSeno));
    const __m256d seno2 = produto(produto(senoExato, senoExato), constante(reducaoDoSeno));
    f.seno2Menor = diferenca(seno2, constante(erroDoSenoQuadrado * e));
    f.vale = _mm256_and_pd(f.vale, _mm256_cmp_pd(f.seno2Menor, constante(0.0), _CMP_GT_OQ));
    const __m256d nl = constante(normaLimite);
    f.w0 = soma(nl, norma3(emDouble(c0), emDouble(c1), emDouble(c2)));
    return f;
}

// What margemDeQualquerFace computes, for four facets side by side in double, operation for
// operation: bit k is set where lane k's bound holds, its value in margens[k].
[[gnu::target("avx")]] int margensGeraisDeQuatro(
    const std::array<const std::array<float, 9>*, 4>& v, double normaLimite,
    std::array<double, 4>& margens) {
    const FormaDeQuatro f = formaDeQuatro(v, normaLimite);
    const __m256d lu = f.lu, lv = f.lv, inverso = f.inverso, seno = f.seno;
    const __m256d seno2Menor = f.seno2Menor, w0 = f.w0;
    const __m256d nl = constante(normaLimite);
    __m256d vale = f.vale;
    // margemDaFaceBoa()
    const __m256d somaDasArestas = soma(lu, lv);
    const __m256d inversoDoSeno2 = quociente(constante(1.0), seno2Menor);
    const __m256d inversoDoSeno = quociente(constante(1.0), seno);
    const __m256d beta =
        soma(soma(produto(produto(constante(betaDaForma * e),
                                  soma(produto(soma(produto(lu, lu), produto(lv, lv)), inverso),
                                       constante(2.0))),
                          inversoDoSeno2),
                  produto(constante(betaDoPlano * e), inversoDoSeno)),
             constante(betaDoPasso * e));
    vale = _mm256_and_pd(vale, _mm256_cmp_pd(beta, constante(betaMaximo), _CMP_LE_OQ));
    const __m256d alfa = soma(
        soma(produto(somaDasArestas,
                     soma(soma(constante(1.0), produto(constante(alfaDoSeno * e), inversoDoSeno2)),
                          constante(alfaDaAresta * e))),
             produto(constante(alfaDoInicio * e), w0)),
        produto(constante(alfaDoPonto * e), nl));
    const __m256d distancia = quociente(alfa, diferenca(constante(1.0), beta));
    const __m256d folgaBaricentrica = soma(
        produto(soma(produto(produto(produto(constante(baricentricaDaDistancia * e), distancia),
                                     somaDasArestas),
                             inverso),
                     constante(baricentricaDoSeno * e)),
                inversoDoSeno2),
        constante(baricentricaFixa * e));
    vale = _mm256_and_pd(
        vale, _mm256_cmp_pd(folgaBaricentrica, constante(baricentricaMaxima), _CMP_LE_OQ));
    const __m256d percurso = produto(soma(soma(distancia, w0), produto(constante(e), nl)),
                                     constante(1.0 + percursoArredondado * e));
    const __m256d foraDoPlano =
        soma(soma(soma(produto(produto(constante(planoDaDistancia * e), distancia), inversoDoSeno),
                       produto(constante(planoDoInicio * e), w0)),
                  produto(constante(planoDoPercurso * e), percurso)),
             produto(constante(e), nl));
    const __m256d erroDoPonto =
        soma(produto(constante(e), nl), produto(constante(pontoDoPercurso * e), percurso));
    const __m256d margem =
        soma(soma(soma(produto(produto(constante(coordenadasBaricentricas), folgaBaricentrica),
                               somaDasArestas),
                       produto(constante(e), somaDasArestas)),
                  foraDoPlano),
             erroDoPonto);
    const __m256d modulo = _mm256_andnot_pd(constante(-0.0), margem);
    vale = _mm256_and_pd(
        vale,
        _mm256_cmp_pd(modulo, constante(std::numeric_limits<double>::infinity()), _CMP_LT_OQ));
    const __m256d resultado =
        soma(soma(produto(constante(fatorDeSeguranca), margem), constante(margemAbsoluta)),
             produto(constante(margemRelativa), soma(w0, nl)));
    _mm256_storeu_pd(margens.data(), resultado);
    return _mm256_movemask_pd(vale);
}

}  // namespace

void margensDeQuatro(const std::array<const std::array<float, 9>*, 4>& vertices, double normaLimite,
                     std::array<std::optional<double>, 4>& margens) {
    if (!comAvx) {
        for (std::size_t k = 0; k < 4; ++k) {
            margens[k] = margemDaFace(*vertices[k], normaLimite);
        }
        return;
    }
    std::array<double, 4> gerais{};
    const int valem = margensGeraisDeQuatro(vertices, normaLimite, gerais);
    for (std::size_t k = 0; k < 4; ++k) {
        margens[k] = (valem >> k & 1) != 0 ? std::optional<double>(gerais[k])
                                           : margemNoPlanoDoEixo(*vertices[k], normaLimite);
    }
}

namespace {

// The float next to each lane of f towards -infinity, where f is finite (abaixoDe by the bits).
[[gnu::target("avx")]] __m128 abaixoDeQuatro(__m128 f) {
    const __m128i bits = _mm_castps_si128(f);
    const __m128i um = _mm_set1_epi32(1);
    const __m128 zero = _mm_setzero_ps();
    __m128i r = _mm_blendv_epi8(_mm_add_epi32(bits, um), _mm_sub_epi32(bits, um),
                                _mm_castps_si128(_mm_cmpgt_ps(f, zero)));
    r = _mm_blendv_epi8(r, _mm_set1_epi32(static_cast<int>(0x80000001U)),
                        _mm_castps_si128(_mm_cmpeq_ps(f, zero)));
    return _mm_castsi128_ps(r);
}

// paraBaixo of four doubles (para cima: paraCima), the four floats in lanes 0 to 3.
[[gnu::target("avx")]] __m128 arredondaQuatro(__m256d x, bool paraCima) {
    const __m128 f = _mm256_cvtpd_ps(x);
    const __m256d volta = _mm256_cvtps_pd(f);
    const __m256d passou =
        paraCima ? _mm256_cmp_pd(volta, x, _CMP_LT_OQ) : _mm256_cmp_pd(volta, x, _CMP_GT_OQ);
    const int lanes = _mm256_movemask_pd(passou);
    const __m128 ajustar = _mm_castsi128_ps(
        _mm_setr_epi32(-(lanes & 1), -(lanes >> 1 & 1), -(lanes >> 2 & 1), -(lanes >> 3 & 1)));
    const __m128 sinal = _mm_set1_ps(-0.0f);
    const __m128 vizinho =
        paraCima ? _mm_xor_ps(sinal, abaixoDeQuatro(_mm_xor_ps(sinal, f))) : abaixoDeQuatro(f);
    return _mm_blendv_ps(f, vizinho, ajustar);
}

[[gnu::target("avx")]] void caixasDeQuatroComAvx(
    const std::array<const std::array<float, 9>*, 4>& v, const std::array<double, 4>& margens,
    CaixasDeQuatro& caixas) {
    const __m256d margem = _mm256_loadu_pd(margens.data());
    const __m128 sinal = _mm_set1_ps(-0.0f);
    __m128 maiorDosVertices = _mm_setzero_ps();
    __m128 maiorDaCaixa = _mm_setzero_ps();
    for (std::size_t eixo = 0; eixo < 3; ++eixo) {
        const auto carrega = [&](std::size_t c) {
            return _mm_setr_ps((*v[0])[c], (*v[1])[c], (*v[2])[c], (*v[3])[c]);
        };
        const __m128 a = carrega(eixo), b = carrega(3 + eixo), c = carrega(6 + eixo);
        // The first of equal ones, as std::min and std::max of a list take it (-0 or +0).
        const __m128 menor = _mm_min_ps(c, _mm_min_ps(b, a));
        const __m128 maior = _mm_max_ps(c, _mm_max_ps(b, a));
        const __m128 minimo = arredondaQuatro(_mm256_sub_pd(_mm256_cvtps_pd(menor), margem), false);
        const __m128 maximo = arredondaQuatro(_mm256_add_pd(_mm256_cvtps_pd(maior), margem), true);
        _mm_storeu_ps(caixas.minimo[eixo], minimo);
        _mm_storeu_ps(caixas.maximo[eixo], maximo);
        maiorDosVertices =
            _mm_max_ps(maiorDosVertices,
                       _mm_max_ps(_mm_max_ps(_mm_andnot_ps(sinal, a), _mm_andnot_ps(sinal, b)),
                                  _mm_andnot_ps(sinal, c)));
        maiorDaCaixa = _mm_max_ps(
            maiorDaCaixa, _mm_max_ps(_mm_andnot_ps(sinal, minimo), _mm_andnot_ps(sinal, maximo)));
    }
    _mm_storeu_ps(caixas.maiorDosVertices, maiorDosVertices);
    _mm_storeu_ps(caixas.maiorDaCaixa, maiorDaCaixa);
}

}  // namespace

void caixasDeQuatro(const std::array<const std::array<float, 9>*, 4>& vertices,
                    const std::array<double, 4>& margens, CaixasDeQuatro& caixas) {
    if (comAvx) {
        caixasDeQuatroComAvx(vertices, margens, caixas);
        return;
    }
    for (std::size_t k = 0; k < 4; ++k) {
        const auto& f = *vertices[k];
        caixas.maiorDosVertices[k] = 0.0f;
        caixas.maiorDaCaixa[k] = 0.0f;
        for (std::size_t eixo = 0; eixo < 3; ++eixo) {
            const float a = f[eixo], b = f[3 + eixo], c = f[6 + eixo];
            const float minimo = paraBaixo(double{std::min({a, b, c})} - margens[k]);
            const float maximo = paraCima(double{std::max({a, b, c})} + margens[k]);
            caixas.minimo[eixo][k] = minimo;
            caixas.maximo[eixo][k] = maximo;
            caixas.maiorDosVertices[k] =
                std::max({caixas.maiorDosVertices[k], std::fabs(a), std::fabs(b), std::fabs(c)});
            caixas.maiorDaCaixa[k] =
                std::max({caixas.maiorDaCaixa[k], std::fabs(minimo), std::fabs(maximo)});
        }
    }
}

double maiorComponenteDeD(double maiorCoordenada) {
    const double g3 = maiorCoordenada * maiorCoordenada * maiorCoordenada;
    return (maiorProduto / (coeficienteDoProduto * g3) - 2.0 * maiorCoordenada) /
           (coeficienteDoParametro * g3);
}

double folgaDaTravessia(double maiorCaixa, double normaLimite, double maiorNormal) {
    const double menorD = limiteDeB / (maiorNormal * folgaDoProduto + normalMinima);
    const double alcance = alcanceDaCena * (maiorCaixa + normaLimite) * folgaDoProduto;
    return arredondamentosDaCaixa * e * (2.0 * maiorCaixa + normaLimite) + folgaMinimaDaCaixa +
           desvioDoComponente * alcance / menorD;
}

}  // namespace limitesDeErro
