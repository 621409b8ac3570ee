// Picking: the object drawn under a pixel of the viewport.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"

namespace {

// Finds the object under a pixel of the viewport, in one of two ways. With ray tracing on, the
// answer is looked up in the per-pixel buffers of depth and object index. Otherwise every object's
// points or segments are projected to the screen, and the nearest one within raioDaEscolha is
// taken. Both ways end in an index into objetos, or in nothing when the pixel is outside the
// viewport or shows no object.
double distanciaAoSegmento(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double comprimento2 = dx * dx + dy * dy;
    // A segment of zero length keeps t at 0, so the distance is the one to its first end.
    // Otherwise t is clamped to stay between the ends: for (0,0)-(10,0) and the point (13,4), t is
    // 1.3, becomes 1, and the distance is 5.
    double t = comprimento2 > 0.0 ? ((x - ax) * dx + (y - ay) * dy) / comprimento2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

}  // namespace

// The buffers are indexed column first and without a bounds check, so the caller must have checked
// both numbers, as objetoSobOPixel does.
const ObjetoGrafico* Lumivar::objetoDoPixel(int coluna, int linha) const {
    const FacetaNoPixel q =
        getObjetoNoPixel()[static_cast<std::size_t>(coluna)][static_cast<std::size_t>(linha)];
    // A depth of -1 marks a pixel with nothing in it. The index is also checked against the
    // present list before it is used.
    if (getProfundidade()[static_cast<std::size_t>(coluna)][static_cast<std::size_t>(linha)] ==
            -1.0f ||
        q.objeto >= objetos.size()) {
        return nullptr;
    }
    return dynamic_cast<const ObjetoTriangularizado*>(objetos[q.objeto].get());
}

// The result is in pixels, and is infinity when no part of the object could be projected.
double Lumivar::distanciaNaTela(const ObjetoGrafico& objeto, double x, double y) {
    const auto naTela = [this](const Tripla& p, double& px, double& py) {
        const PontaNaTela ponta = pontaNaTela(p[0], p[1], p[2]);
        // A segment with one refused end is left out whole, not clipped.
        if (!ponta.finita || !ponta.profundidadeFinita || (!paralela && !ponta.naFrente)) {
            return false;
        }
        px = ponta.coluna + 0.5;
        py = ponta.linha + 0.5;
        return true;
    };
    double menor = std::numeric_limits<double>::infinity();
    const auto segmento = [&](const Tripla& a, const Tripla& b) {
        double ax = 0, ay = 0, bx = 0, by = 0;
        if (naTela(a, ax, ay) && naTela(b, bx, by)) {
            menor = std::min(menor, distanciaAoSegmento(x, y, ax, ay, bx, by));
        }
    };
    // A mesh's edges are taken straight from its arrays, as its drawing goes through them: a big
    // one's ends would not fit in memory as points.
    if (const auto* t = dynamic_cast<const ObjetoTriangularizado*>(&objeto)) {
        const MalhaDeFacetas& malha = t->getMalha();
        for (std::size_t f = 0; f < malha.tamanho(); ++f) {
            const auto faceta = malha.faceta(f);
            for (std::size_t k = 0; k < 3; ++k) {
                const auto& a = malha.normalizados[faceta[k]];
                // The modulo closes the triangle: edges 0-1, 1-2 and 2-0.
                const auto& b = malha.normalizados[faceta[(k + 1) % 3]];
                segmento({a[0], a[1], a[2]}, {b[0], b[1], b[2]});
            }
        }
        return menor;
    }
    std::vector<Tripla> pontos;
    // While coleta is set, drawing the object gathers its points here, so they are the same ones
    // its drawing uses.
    coleta = &pontos;
    desenhaObjeto(objeto);
    coleta = nullptr;
    if (dynamic_cast<const Ponto*>(&objeto) != nullptr) {
        for (const Tripla& p : pontos) {
            double px = 0, py = 0;
            if (naTela(p, px, py)) {
                menor = std::min(menor, std::hypot(x - px, y - py));
            }
        }
        return menor;
    }
    // Points come in pairs, 0-1, 2-3 and so on. Writing the test as i + 2 <= size avoids an
    // unsigned wrap on an empty list.
    for (std::size_t i = 0; i + 2 <= pontos.size(); i += 2) {
        segmento(pontos[i], pontos[i + 1]);
    }
    return menor;
}

std::optional<std::size_t> Lumivar::objetoSobOPixel(int coluna, int linha) {
    const GeometriaViewport& g = tela.geometria;
    if (coluna < 0 || linha < 0 || coluna >= g.lado || linha >= g.lado) {
        return std::nullopt;
    }
    if (modoRayTracing) {
        const ObjetoGrafico* o = objetoDoPixel(coluna, linha);
        for (std::size_t i = 0; o != nullptr && i < objetos.size(); ++i) {
            if (objetos[i].get() == o) {
                return i;
            }
        }
        return std::nullopt;
    }
    std::optional<std::size_t> achado;
    // Starting from the radius refuses anything farther, infinity included.
    double menor = raioDaEscolha;
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        const double d = distanciaNaTela(*objetos[i], coluna + 0.5, linha + 0.5);
        // On a tie the later object wins: distances 3, 2, 2 within the radius give index 2.
        if (d <= menor) {
            menor = d;
            achado = i;
        }
    }
    return achado;
}
