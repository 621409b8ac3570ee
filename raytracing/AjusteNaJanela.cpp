/*
 * Computes a scale and a pair of points, origin and destination, for fitting a box of points into
 * a window. The constructor takes three axes from the window: u along its width, v up its height
 * and w along the view. inclui then widens a box measured on those axes, so the points must be
 * added before getEscala and getOrigem are read; getDestino depends on the window alone.
 */
#include "raytracing/AjusteNaJanela.h"

#include <algorithm>
#include <cmath>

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

// A vector of length zero stays zero instead of becoming NaN.
Vetor unitario(const Vetor& a) {
    const double c = comprimento(a);
    return c > 0.0 ? Vetor{a[0] / c, a[1] / c, a[2] / c} : Vetor{0.0, 0.0, 0.0};
}

}  // namespace

AjusteNaJanela::AjusteNaJanela(const Window& janela) {
    // The corner order matters: both sides are measured from corner 1, to corner 2 for the width
    // and to corner 0 for the height.
    const auto& cantos = janela.getPontos();
    const Vetor superiorEsquerdo = mundo(*cantos[0]);
    const Vetor inferiorEsquerdo = mundo(*cantos[1]);
    const Vetor inferiorDireito = mundo(*cantos[2]);
    const Vetor larguraNoMundo = diferenca(inferiorDireito, inferiorEsquerdo);
    const Vetor alturaNoMundo = diferenca(superiorEsquerdo, inferiorEsquerdo);
    largura = comprimento(larguraNoMundo);
    altura = comprimento(alturaNoMundo);
    u = unitario(larguraNoMundo);
    v = unitario(alturaNoMundo);
    cop = mundo(*janela.getCop());
    const auto c = janela.centro();
    const Vetor olhar = diferenca(mundo(*c), cop);
    w = unitario(olhar);
    // At least folgaAlemDaJanela past the window's centre, and farther when getDistanciaCOP is
    // larger.
    distanciaAlvo = std::max(comprimento(olhar) + folgaAlemDaJanela,
                             static_cast<double>(janela.getDistanciaCOP()));
}

double AjusteNaJanela::produto(const Vetor& a, const Vetor& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void AjusteNaJanela::inclui(const Vetor& p) {
    const std::array<double, 3> nosEixos{produto(p, u), produto(p, v), produto(p, w)};
    for (std::size_t i = 0; i < 3; ++i) {
        // The first point sets both bounds; comparing it with the starting values would pull those
        // into the box.
        minimo[i] = temPontos ? std::min(minimo[i], nosEixos[i]) : nosEixos[i];
        maximo[i] = temPontos ? std::max(maximo[i], nosEixos[i]) : nosEixos[i];
    }
    temPontos = true;
}

// The tighter direction decides: a 4 by 3 window and a 2 by 1 box give limits of 2 and 3 times
// fracaoDaJanela, and 2 is used. A direction without extent sets no limit, and if no positive
// finite scale results the answer is 1.
double AjusteNaJanela::getEscala() const {
    const double du = maximo[0] - minimo[0];
    const double dv = maximo[1] - minimo[1];
    double escala = 0.0;
    if (du > 0.0) {
        escala = fracaoDaJanela * largura / du;
    }
    if (dv > 0.0) {
        const double pelaAltura = fracaoDaJanela * altura / dv;
        escala = escala > 0.0 ? std::min(escala, pelaAltura) : pelaAltura;
    }
    return escala > 0.0 && std::isfinite(escala) ? escala : 1.0;
}

// The box's reference point: its centre across the window, its near face along the view.
AjusteNaJanela::Vetor AjusteNaJanela::getOrigem() const {
    return noMundo((minimo[0] + maximo[0]) / 2.0, (minimo[1] + maximo[1]) / 2.0, minimo[2]);
}

// The window's centre across it, and the near face's depth along the view.
AjusteNaJanela::Vetor AjusteNaJanela::getDestino() const {
    return noMundo(produto(cop, u), produto(cop, v), produto(cop, w) + distanciaAlvo);
}

// Undoes the projections made in inclui, provided the three axes are perpendicular and of unit
// length.
AjusteNaJanela::Vetor AjusteNaJanela::noMundo(double nu, double nv, double nw) const {
    return {nu * u[0] + nv * v[0] + nw * w[0], nu * u[1] + nv * v[1] + nw * w[1],
            nu * u[2] + nv * v[2] + nw * w[2]};
}
