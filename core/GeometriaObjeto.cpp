/*
 * Copies an object's world coordinates into one flat list and writes such a list back. The entries
 * carry no label: the order of the walk is the only key, so de and restaura must both go through
 * vertices, facet vectors and vertex normals, or through paraCada, in the same order.
 */
#include "core/GeometriaObjeto.h"

#include <cstddef>

#include "core/PontosDoObjeto.h"
#include "objects/Objetotriangularizado.h"

GeometriaObjeto GeometriaObjeto::de(const ObjetoGrafico& objeto) {
    GeometriaObjeto geometria;
    if (const auto* t = dynamic_cast<const ObjetoTriangularizado*>(&objeto)) {
        const MalhaDeFacetas& malha = t->getMalha();
        for (std::size_t v = 0; v < malha.noMundo.size(); ++v) {
            const auto [x, y, z, w] = malha.verticeNoMundo(v);
            geometria.coordenadas.push_back({x, y, z, w});
        }
        // Vectors have no fourth coordinate: the 1.0f only fills the slot, and restaura drops it.
        for (const auto* vetores : {&malha.vetores, &malha.normaisDosVertices}) {
            for (const auto& [x, y, z] : *vetores) {
                geometria.coordenadas.push_back({x, y, z, 1.0f});
            }
        }
        return geometria;
    }
    pontosDoObjeto::paraCada(objeto, [&geometria](const Ponto& p) {
        geometria.coordenadas.push_back({p.getX(), p.getY(), p.getZ(), p.getW()});
    });
    return geometria;
}

void GeometriaObjeto::restaura(ObjetoGrafico& objeto) const {
    // One position runs on through all the loops: after 8 vertices, the first facet vector is
    // entry 8. Each loop also stops at the end of the list, so a shorter capture leaves the
    // remaining points untouched.
    std::size_t i = 0;
    if (auto* t = dynamic_cast<ObjetoTriangularizado*>(&objeto)) {
        const MalhaDeFacetas& malha = t->getMalha();
        for (std::size_t v = 0; v < malha.noMundo.size() && i < coordenadas.size(); ++v, ++i) {
            const Coordenadas& c = coordenadas[i];
            t->setVerticeNoMundo(v, {c.x, c.y, c.z, c.w});
        }
        for (std::size_t f = 0; f < malha.vetores.size() && i < coordenadas.size(); ++f, ++i) {
            const Coordenadas& c = coordenadas[i];
            t->setVetor(f, {c.x, c.y, c.z});
        }
        for (std::size_t v = 0; v < malha.normaisDosVertices.size() && i < coordenadas.size();
             ++v, ++i) {
            const Coordenadas& c = coordenadas[i];
            t->setNormalDoVertice(v, {c.x, c.y, c.z});
        }
        return;
    }
    pontosDoObjeto::paraCada(objeto, [this, &i](Ponto& p) {
        if (i >= coordenadas.size()) {
            return;
        }
        const Coordenadas& c = coordenadas[i++];
        p.setX(c.x);
        p.setY(c.y);
        p.setZ(c.z);
        p.setW(c.w);
    });
}
