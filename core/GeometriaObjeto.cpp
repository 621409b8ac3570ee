#include "core/GeometriaObjeto.h"

#include <cstddef>

#include "core/PontosDoObjeto.h"
#include "raytracing/Objetotriangularizado.h"
#include "raytracing/Triangulo.h"

namespace {

// What the object computes from the world coordinates of its points, computed again (a
// surface's coefficients come from the normalised ones, remade by the next normalisation).
void renovaDerivados(ObjetoGrafico& objeto) {
    if (auto* triangularizado = dynamic_cast<ObjetoTriangularizado*>(&objeto)) {
        for (const auto& t : triangularizado->getTriangulos()) {
            t->renovaNormal();
        }
    }
}

}  // namespace

GeometriaObjeto GeometriaObjeto::de(const ObjetoGrafico& objeto) {
    GeometriaObjeto geometria;
    pontosDoObjeto::paraCada(objeto, true, [&geometria](const Ponto& p) {
        geometria.coordenadas.push_back({p.getX(), p.getY(), p.getZ(), p.getW()});
    });
    return geometria;
}

void GeometriaObjeto::restaura(ObjetoGrafico& objeto) const {
    std::size_t i = 0;
    pontosDoObjeto::paraCada(objeto, true, [this, &i](Ponto& p) {
        if (i >= coordenadas.size()) {
            return;
        }
        const Coordenadas& c = coordenadas[i++];
        p.setX(c.x);
        p.setY(c.y);
        p.setZ(c.z);
        p.setW(c.w);
    });
    renovaDerivados(objeto);
}
