/*
 * Counts what the last picture holds by reading the world's objects, lights and depth buffer,
 * without drawing anything; the pixel count is therefore only as recent as that buffer.
 */
#include "core/EstatisticasDoDesenho.h"

#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"

namespace {

// A pixel that no facet covers keeps the depth buffer's starting value.
constexpr float semFaceta = -1.0f;

std::size_t pixelsCobertos(const Lumivar::Profundidade& profundidade) {
    std::size_t cobertos = 0;
    for (const auto& coluna : profundidade) {
        for (const float z : coluna) {
            // The exact float comparison works because an untouched pixel still holds the very
            // value it started with.
            cobertos += z != semFaceta ? 1 : 0;
        }
    }
    return cobertos;
}

}  // namespace

EstatisticasDoDesenho estatisticasDoDesenho(const Lumivar& mundo) {
    EstatisticasDoDesenho e;
    e.objetos = mundo.getObjetos().size();
    e.rayTracing = mundo.getModoRayTracing();
    // In vector mode the remaining counts stay at 0 and the depth buffer is not scanned.
    if (!e.rayTracing) {
        return e;
    }
    for (const auto& o : mundo.getObjetos()) {
        if (const auto* t = dynamic_cast<const ObjetoTriangularizado*>(o.get())) {
            ++e.objetosTriangularizados;
            e.triangulos += t->getTriangulos().size();
        }
    }
    e.luzes = mundo.getPontosDeLuz().size();
    e.pixelsCobertos = pixelsCobertos(mundo.getProfundidade());
    return e;
}
