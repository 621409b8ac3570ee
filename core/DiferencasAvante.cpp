/*
 * Builds the start states that percorre steps through, from a curve segment's coefficients or from
 * three matrices. Both use one layout: x from index 0, y from 4, z from 8, each as value then
 * three differences.
 */
#include "core/DiferencasAvante.h"

namespace diferencasAvante {

Estado estadoDoSegmento(const Matriz& diferencas, const Curva::Segmento& segmento) {
    Estado estado{};
    for (int coordenada = 0; coordenada < 3; ++coordenada) {
        Matriz coluna(4, 1);
        for (int k = 0; k < 4; ++k) {
            // The segment stores four coefficients per coordinate, x first.
            coluna.set(k, 0, segmento[coordenada * 4 + k]);
        }
        const Matriz d = diferencas * coluna;
        for (int k = 0; k < 4; ++k) {
            estado[coordenada * 4 + k] = d.get(k, 0);
        }
    }
    return estado;
}

Estado estadoDaLinha0(const std::array<Matriz, 3>& d) {
    Estado estado{};
    for (int coordenada = 0; coordenada < 3; ++coordenada) {
        for (int k = 0; k < 4; ++k) {
            estado[coordenada * 4 + k] = d[coordenada].get(0, k);
        }
    }
    return estado;
}

}  // namespace diferencasAvante
