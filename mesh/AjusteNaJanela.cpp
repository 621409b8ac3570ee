/*
 * Projects points onto three unit axes taken from the window, keeps the smallest and largest
 * coordinate along each, and derives a scale, an origin and a destination from that box. The
 * constructor fixes the axes and the window's size, and the inclui overloads only widen the box.
 * Nothing derived is stored: the getters compute from the current box at each call, so they are
 * meant to be read after the last point is in.
 */
#include "mesh/AjusteNaJanela.h"

#include <algorithm>
#include <cmath>

#include "core/EsferaAlemDaJanela.h"
#include "core/Window.h"

namespace {

using Vetor = AjusteNaJanela::Vetor;

Vetor mundo(const Ponto& p) {
    return {p.getX(), p.getY(), p.getZ()};
}

Vetor diferenca(const Vetor& a, const Vetor& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double comprimento(const Vetor& a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

// A vector of zero length gives the zero vector instead of NaN from a division by zero.
Vetor unitario(const Vetor& a) {
    const double c = comprimento(a);
    return c > 0.0 ? Vetor{a[0] / c, a[1] / c, a[2] / c} : Vetor{0.0, 0.0, 0.0};
}

}  // namespace

AjusteNaJanela::AjusteNaJanela(const Window& janela) {
    const auto& cantos = janela.getPontos();
    // The fit relies on the order of the corners: 0 and 1 span the height, 1 and 2 the width.
    const Vetor superiorEsquerdo = mundo(*cantos[0]);
    const Vetor inferiorEsquerdo = mundo(*cantos[1]);
    const Vetor inferiorDireito = mundo(*cantos[2]);
    const Vetor larguraNoMundo = diferenca(inferiorDireito, inferiorEsquerdo);
    const Vetor alturaNoMundo = diferenca(superiorEsquerdo, inferiorEsquerdo);
    largura = comprimento(larguraNoMundo);
    altura = comprimento(alturaNoMundo);
    u = unitario(larguraNoMundo);
    v = unitario(alturaNoMundo);
    const Vetor cop = mundo(*janela.getCop());
    centroDaJanela = mundo(*janela.centro());
    w = unitario(diferenca(centroDaJanela, cop));
}

double AjusteNaJanela::produto(const Vetor& a, const Vetor& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void AjusteNaJanela::inclui(const Vetor& p) {
    const std::array<double, 3> nosEixos{produto(p, u), produto(p, v), produto(p, w)};
    for (std::size_t i = 0; i < 3; ++i) {
        // The first point replaces the initial zeros, which would otherwise stretch the box to the
        // world's origin.
        minimo[i] = temPontos ? std::min(minimo[i], nosEixos[i]) : nosEixos[i];
        maximo[i] = temPontos ? std::max(maximo[i], nosEixos[i]) : nosEixos[i];
    }
    temPontos = true;
}

void AjusteNaJanela::inclui(const AjusteNaJanela& outro) {
    // An empty box still holds zeros, which must not be merged as if they were a point.
    if (!outro.temPontos) {
        return;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        minimo[i] = temPontos ? std::min(minimo[i], outro.minimo[i]) : outro.minimo[i];
        maximo[i] = temPontos ? std::max(maximo[i], outro.maximo[i]) : outro.maximo[i];
    }
    temPontos = true;
}

double AjusteNaJanela::getEscala() const {
    const double du = maximo[0] - minimo[0];
    const double dv = maximo[1] - minimo[1];
    double escala = 0.0;
    if (du > 0.0) {
        escala = fracaoDaJanela * largura / du;
    }
    if (dv > 0.0) {
        const double pelaAltura = fracaoDaJanela * altura / dv;
        // The smaller scale wins so that both sides fit: for a 1000 by 1000 window and a box of
        // 400 by 200, the width gives 2, the height 4, and the result is 2.
        escala = escala > 0.0 ? std::min(escala, pelaAltura) : pelaAltura;
    }
    // An extent so tiny that the division overflows to infinity also falls back to 1.
    return escala > 0.0 && std::isfinite(escala) ? escala : 1.0;
}

AjusteNaJanela::Vetor AjusteNaJanela::getOrigem() const {
    return noMundo((minimo[0] + maximo[0]) / 2.0, (minimo[1] + maximo[1]) / 2.0,
                   (minimo[2] + maximo[2]) / 2.0);
}

// The window's centre across it; along the view, the depth past the window's centre that the
// scaled bounding sphere needs.
AjusteNaJanela::Vetor AjusteNaJanela::getDestino() const {
    const Vetor meiaDiagonal{(maximo[0] - minimo[0]) / 2.0, (maximo[1] - minimo[1]) / 2.0,
                             (maximo[2] - minimo[2]) / 2.0};
    // Half extents of 3, 4 and 12 have length 13, so a scale of 2 gives a radius of 26.
    const double raio = getEscala() * comprimento(meiaDiagonal);
    return noMundo(produto(centroDaJanela, u), produto(centroDaJanela, v),
                   produto(centroDaJanela, w) + esferaAlemDaJanela::profundidadeDoCentro(raio));
}

// Undoes the three products of inclui, which holds only while u, v and w are unit and mutually
// perpendicular.
AjusteNaJanela::Vetor AjusteNaJanela::noMundo(double nu, double nv, double nw) const {
    return {nu * u[0] + nv * v[0] + nw * w[0], nu * u[1] + nv * v[1] + nw * w[1],
            nu * u[2] + nv * v[2] + nw * w[2]};
}
