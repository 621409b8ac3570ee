#pragma once
// The defining points of a graphic object, visited always in the same order: a point itself; a
// line's two ends; a wireframe's points; a curve's control points; a surface's grid, list by
// list. Objects of any other kind have none (a triangulated object keeps its points in arrays,
// MalhaDeFacetas). Objeto may be const or not; visita receives each point with the same
// constness.
#include <type_traits>

#include "objects/Curva.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Superficies.h"
#include "objects/Wireframe.h"

namespace pontosDoObjeto {

// T with the constness of Objeto.
template <class Objeto, class T>
using ComoObjeto = std::conditional_t<std::is_const_v<Objeto>, const T, T>;

template <class Objeto, class Visita>
void paraCada(Objeto& objeto, Visita&& visita) {
    if (auto* ponto = dynamic_cast<ComoObjeto<Objeto, Ponto>*>(&objeto)) {
        visita(*ponto);
    } else if (auto* reta = dynamic_cast<ComoObjeto<Objeto, Reta>*>(&objeto)) {
        visita(*reta->getPontoInicial());
        visita(*reta->getPontoFinal());
    } else if (auto* wireFrame = dynamic_cast<ComoObjeto<Objeto, WireFrame>*>(&objeto)) {
        for (const auto& p : wireFrame->getPontos()) {
            visita(*p);
        }
    } else if (auto* curva = dynamic_cast<ComoObjeto<Objeto, Curva>*>(&objeto)) {
        for (const auto& p : curva->getPontosDeControle()) {
            visita(*p);
        }
    } else if (auto* superficie = dynamic_cast<ComoObjeto<Objeto, Superficie>*>(&objeto)) {
        for (const auto& lista : superficie->getMalha()) {
            for (const auto& p : lista) {
                visita(*p);
            }
        }
    }
}

// The vertices of a triangulated object's facets, facet by facet, first to third (a vertex
// shared by several facets once for each): visita(world coordinates, normalised coordinates).
template <class Visita>
void paraCadaVerticeDasFacetas(const ObjetoTriangularizado& objeto, Visita&& visita) {
    const MalhaDeFacetas& malha = objeto.getMalha();
    for (std::size_t f = 0; f < malha.tamanho(); ++f) {
        for (const std::uint32_t v : malha.faceta(f)) {
            visita(malha.noMundo[v], malha.normalizados[v]);
        }
    }
}

}  // namespace pontosDoObjeto
