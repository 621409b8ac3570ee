// Navigation by the hand: orbit about a target, a pan that follows the cursor, a zoom toward it.
#include <algorithm>
#include <limits>

#include "core/Ulumivar.h"

namespace {

// Turns cursor movements into movements of the window. A pixel becomes a fraction of the window,
// then a normalised point at some depth, then a world point. Each gesture notes a world point and
// the fraction where it should show, changes the view, and shifts the window until the point shows
// there. Dragging and zooming make that shift through levaA, while orbita makes its own because it
// must restore depth too. The depth comes from the ray tracing buffer when the pixel has one, and
// otherwise from the orbit's target.
Tripla pontoDe(const std::array<float, 4>& linha) {
    return {linha[0], linha[1], linha[2]};
}

}  // namespace

// The result holds only for the matrix as it stands; after a turn or a shift it has to be asked
// for again, as orbita does.
Tripla Lumivar::normalizado(const Tripla& mundo) const {
    return pontoDe(getMatrizDeNormalizacao().transformaLinha(mundo[0], mundo[1], mundo[2]));
}

// Inverse of normalizadoNaFracao: 0 is xmin or ymin, 1 is xmax or ymax, and points outside the
// window give values beyond that range. In perspective, with x from -10 to 10 and the distance 20,
// a point at x 10 and depth 40 has q 2, projects to 5 and gives 0.75.
std::array<double, 2> Lumivar::fracaoNaJanela(const Tripla& n) const {
    double x = n[0];
    double y = n[1];
    if (!paralela) {
        const double q = static_cast<double>(n[2]) / window->getDistanciaCOP();
        x /= q;
        y /= q;
    }
    const double xmin = window->getXMin();
    const double ymin = window->getYMin();
    return {(x - xmin) / (window->getXMax() - xmin), (y - ymin) / (window->getYMax() - ymin)};
}

// Uses the pixel's centre, and flips rows because they grow downwards while v grows upwards. With
// a margin of 10 and a side of 100, column 59 gives u 0.495 and row 10 gives v 0.995.
std::array<double, 2> Lumivar::fracaoDoPixel(int coluna, int linha) const {
    const GeometriaViewport& g = tela.geometria;
    return {(coluna + 0.5 - g.margem) / g.ladoJanela,
            1.0 - (linha + 0.5 - g.margem) / g.ladoJanela};
}

// A pixel covers a whole line of sight, so the depth, a normalised z, is what picks one point on
// it.
Tripla Lumivar::pontoDoPixel(int coluna, int linha, float profundidade) const {
    const auto [u, v] = fracaoDoPixel(coluna, linha);
    const Tripla n = normalizadoNaFracao(u, v, profundidade);
    // Normalised coordinates are world ones less P, turned by RX' RY' RZ': back by RZ RY RX.
    const Orientacao o = orientacaoDaWindow();
    const Tripla p = pontoDeReferencia();
    const auto m = (o.rz * o.ry * o.rx).transformaLinha(n[0], n[1], n[2]);
    return {m[0] + p[0], m[1] + p[1], m[2] + p[2]};
}

Tripla Lumivar::normalizadoNaFracao(double u, double v, float profundidade) const {
    const double xmin = window->getXMin();
    const double ymin = window->getYMin();
    double x = xmin + u * (window->getXMax() - xmin);
    double y = ymin + v * (window->getYMax() - ymin);
    // Undoes the perspective division: a projected 5 at depth 40 and distance 20 goes back to 10.
    if (!paralela) {
        const double q = static_cast<double>(profundidade) / window->getDistanciaCOP();
        x *= q;
        y *= q;
    }
    return {static_cast<float>(x), static_cast<float>(y), profundidade};
}

// Gives the centre of the box around the points that show in the window; if none shows, around all
// the finite ones; if there are none, the window's own centre.
Tripla Lumivar::alvoDaOrbita() {
    calculaNormalizadas(0.0f, 0.0f, 0.0f);
    const auto pontos = pontosDesenhadosSemLuzes();
    std::array<double, 3> minimo{}, maximo{};
    bool algum = false;
    const auto junta = [&](bool soOsVisiveis) {
        for (const Tripla& p : pontos) {
            const PontaNaTela ponta = pontaNaTela(p[0], p[1], p[2]);
            const bool naFrente = paralela || ponta.naFrente;
            const auto& g = tela.geometria;
            const bool dentro = ponta.finita && naFrente && ponta.coluna >= g.margem &&
                                ponta.coluna <= g.margem + g.ladoJanela &&
                                ponta.linha >= g.margem && ponta.linha <= g.margem + g.ladoJanela;
            // The second pass accepts points behind the eye or outside the window, but still no
            // point that isn't finite, which would spoil the box.
            if (!ponta.profundidadeFinita || !ponta.finita || (soOsVisiveis && !dentro)) {
                continue;
            }
            for (std::size_t i = 0; i < 3; ++i) {
                // The first point accepted sets both limits. Starting from the zeros instead would
                // pull the box to the origin: x values 5 and 9 would give the centre 4.5, not 7.
                minimo[i] = algum ? std::min<double>(minimo[i], p[i]) : p[i];
                maximo[i] = algum ? std::max<double>(maximo[i], p[i]) : p[i];
            }
            algum = true;
        }
    };
    junta(true);
    if (!algum) {
        junta(false);
    }
    if (!algum) {
        const auto c = window->centro();
        return {c->getX(), c->getY(), c->getZ()};
    }
    // The box's centre in normalised coordinates, taken back to the world.
    const Orientacao o = orientacaoDaWindow();
    const Tripla p = pontoDeReferencia();
    const auto m = (o.rz * o.ry * o.rx)
                       .transformaLinha(static_cast<float>((minimo[0] + maximo[0]) / 2.0),
                                        static_cast<float>((minimo[1] + maximo[1]) / 2.0),
                                        static_cast<float>((minimo[2] + maximo[2]) / 2.0));
    return {m[0] + p[0], m[1] + p[1], m[2] + p[2]};
}

std::optional<Tripla> Lumivar::pontoSobOPixel(int coluna, int linha) const {
    const auto& g = tela.geometria;
    // The depth buffer is consulted only in ray tracing mode, and the bounds are checked before it
    // is indexed.
    if (!modoRayTracing || coluna < 0 || linha < 0 || coluna >= g.lado || linha >= g.lado) {
        return std::nullopt;
    }
    const float z =
        tela.buffers
            ->profundidade[static_cast<std::size_t>(coluna)][static_cast<std::size_t>(linha)];
    if (z == -1.0f) {
        return std::nullopt;
    }
    return pontoDoPixel(coluna, linha, z);
}

// Returns a normalised depth, as pontoDoPixel expects. Not const, because the fallback
// recalculates the normalised coordinates.
float Lumivar::profundidadeNoPixel(int coluna, int linha) {
    if (const auto p = pontoSobOPixel(coluna, linha)) {
        return normalizado(*p)[2];
    }
    return normalizado(alvoDaOrbita())[2];
}

void Lumivar::orbita(float grausX, float grausY, const Tripla& alvo) {
    // The place and depth must be noted before any turn, since the matrix they come from changes
    // below.
    const Tripla n = normalizado(alvo);
    const auto [u, v] = fracaoNaJanela(n);
    if (grausY != 0.0f) {
        // The window's angle and the matrix are turned by the same amount, one axis at a time, to
        // keep them in step.
        window->setAnguloY(window->getAnguloY() + grausY);
        calculaNormalizadas(0.0f, grausY, 0.0f);
    }
    if (grausX != 0.0f) {
        window->setAnguloX(window->getAnguloX() + grausX);
        calculaNormalizadas(grausX, 0.0f, 0.0f);
    }
    // Back to where it showed and at its depth, with the window's extents as the turns left
    // them (turns about two axes, conjugated as the buttons do, may change them).
    window->aplicaMatriz(getMatrizDeNormalizacao(), true);
    const Tripla depois = normalizado(alvo);
    const Tripla lugar = normalizadoNaFracao(u, v, n[2]);
    // The window moves by the point's error: if it is now at x 7 and belongs at 5, a shift of +2
    // makes it read 5. The third component restores the depth.
    window->desloca({depois[0] - lugar[0], depois[1] - lugar[1], depois[2] - lugar[2]});
    normaliza(0.0f, 0.0f, 0.0f);
}

void Lumivar::levaA(const Tripla& mundo, double u, double v) {
    const Tripla n = normalizado(mundo);
    const auto [uAgora, vAgora] = fracaoNaJanela(n);
    // Across the line of sight the window's width and height are what the fractions measure;
    // in perspective a move at the point's depth shows scaled by distanciaCOP / depth.
    const double escala =
        paralela ? 1.0 : static_cast<double>(n[2]) / static_cast<double>(window->getDistanciaCOP());
    const double largura = static_cast<double>(window->getXMax()) - window->getXMin();
    const double altura = static_cast<double>(window->getYMax()) - window->getYMin();
    // With width 20 and scale 2, going from fraction 0.75 to 0.5 shifts the window by 0.25 * 20 *
    // 2 = 10. The zero keeps the point's depth unchanged.
    window->desloca({static_cast<float>((uAgora - u) * largura * escala),
                     static_cast<float>((vAgora - v) * altura * escala), 0.0f});
    normaliza(0.0f, 0.0f, 0.0f);
}

void Lumivar::arrasta(int deColuna, int deLinha, int paraColuna, int paraLinha) {
    // The world point is fixed before the window moves, so what was under the starting pixel ends
    // up under the final one.
    const Tripla ponto = pontoDoPixel(deColuna, deLinha, profundidadeNoPixel(deColuna, deLinha));
    const auto [u, v] = fracaoDoPixel(paraColuna, paraLinha);
    levaA(ponto, u, v);
}

void Lumivar::zoomNoCursor(int passo, int coluna, int linha) {
    if (passo == 0) {
        return;
    }
    // Taken before the zoom, while the pixel still matches the present extents.
    const Tripla ponto = pontoDoPixel(coluna, linha, profundidadeNoPixel(coluna, linha));
    const auto [u, v] = fracaoNaJanela(normalizado(ponto));
    // The sign picks the direction and the size is passed as positive: -3 becomes zoomOut(3).
    const bool feito = passo > 0 ? window->zoomIn(static_cast<float>(passo))
                                 : window->zoomOut(static_cast<float>(-passo));
    // A refused zoom leaves nothing to bring back under the cursor, so it only redraws.
    if (!feito) {
        redesenha();
        return;
    }
    // The extents as the zoomed window gives them (in perspective its centre of projection
    // moved too).
    window->aplicaMatriz(getMatrizDeNormalizacao(), true);
    // u and v date from before the zoom, while levaA measures the present place with the new
    // extents; the difference is what the zoom displaced.
    levaA(ponto, u, v);
}
