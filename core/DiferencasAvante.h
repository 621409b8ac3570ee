#pragma once
// The forward-difference walk that draws curves and surfaces, kept apart from the display file
// so that what it produces can be checked chord by chord. Every function hands its output to a
// callable: `percorre` gives the chords of one cubic, `percorreCurva` and `percorreSuperficie`
// give the forward-difference state and step count of every cubic to be drawn. The display file
// passes callables that draw; tests pass callables that record.
//
// A state holds, for x, then y, then z, the value f and its differences df, d2f, d3f. Each step
// adds, in float, df to f, d2f to df and d3f to d2f (each from before the step), so n steps walk
// the cubic from t = 0 to t = 1 with additions only.
#include <array>

#include "base/Matriz.h"
#include "objects/Curva.h"
#include "objects/Superficies.h"

namespace diferencasAvante {

using Estado = std::array<float, 12>;

struct Vertice {
    float x;
    float y;
    float z;
};

// Each patch is drawn with this many steps in both parameters: 26 curves per direction.
constexpr int passosDaSuperficie = 25;

// `passos` steps from the state e; corda(inicio, fim) for each chord, in order. Nothing for
// passos <= 0.
template <typename Corda>
void percorre(Estado e, int passos, Corda&& corda) {
    for (int i = 0; i < passos; ++i) {
        const Vertice inicio{e[0], e[4], e[8]};
        for (int k = 0; k < 12; k += 4) {
            e[k] += e[k + 1];
            e[k + 1] += e[k + 2];
            e[k + 2] += e[k + 3];
        }
        corda(inicio, Vertice{e[0], e[4], e[8]});
    }
}

// The start state of a curve segment: the forward-difference matrix times each coordinate's
// coefficient column.
Estado estadoDoSegmento(const Matriz& diferencas, const Curva::Segmento& segmento);

// The state made of row 0 of the x, y and z matrices.
Estado estadoDaLinha0(const std::array<Matriz, 3>& d);

// Every segment of the curve, in order: desenha(estado, n), with n = numeroDePassos(largura,
// pixels) for all of them.
template <typename Desenha>
void percorreCurva(const Curva& curva, float largura, int pixels, Desenha&& desenha) {
    const int n = curva.numeroDePassos(largura, pixels);
    const Matriz e = Matriz::diferencasAvante(n);
    for (const auto& segmento : curva.coeficientes()) {
        desenha(estadoDoSegmento(e, segmento), n);
    }
}

// 26 curves of one family: row 0 of the three matrices, then one step of the other parameter.
template <typename Desenha>
void percorreFamilia(std::array<Matriz, 3> d, Desenha& desenha) {
    for (int i = 0; i <= passosDaSuperficie; ++i) {
        desenha(estadoDaLinha0(d), passosDaSuperficie);
        for (auto& m : d) {
            m.avanca();
        }
    }
}

// Every patch, in order, as 26 curves along one parameter and then 26 along the other, each of
// 25 steps: desenha(estado, 25) per curve.
template <typename Desenha>
void percorreSuperficie(const Superficie& superficie, Desenha&& desenha) {
    const Matriz e = Matriz::diferencasAvante(passosDaSuperficie);
    const Matriz et = Matriz::transposta(e);
    const auto& cx = *superficie.getCoeficientes(0);
    const auto& cy = *superficie.getCoeficientes(1);
    const auto& cz = *superficie.getCoeficientes(2);
    for (std::size_t i = 0; i < cx.size(); ++i) {
        const std::array<Matriz, 3> dd{e * cx[i] * et, e * cy[i] * et, e * cz[i] * et};
        const std::array<Matriz, 3> dt{Matriz::transposta(dd[0]), Matriz::transposta(dd[1]),
                                       Matriz::transposta(dd[2])};
        percorreFamilia(dd, desenha);
        percorreFamilia(dt, desenha);
    }
}

}  // namespace diferencasAvante
