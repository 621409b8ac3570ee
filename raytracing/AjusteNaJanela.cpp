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

Vetor unitario(const Vetor& a) {
    const double c = comprimento(a);
    return c > 0.0 ? Vetor{a[0] / c, a[1] / c, a[2] / c} : Vetor{0.0, 0.0, 0.0};
}

}  // namespace

AjusteNaJanela::AjusteNaJanela(const Window& janela) {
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
    distanciaAlvo = std::max(comprimento(olhar) + folgaAlemDaJanela,
                             static_cast<double>(janela.getDistanciaCOP()));
}

double AjusteNaJanela::produto(const Vetor& a, const Vetor& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void AjusteNaJanela::inclui(const Vetor& p) {
    const std::array<double, 3> nosEixos{produto(p, u), produto(p, v), produto(p, w)};
    for (std::size_t i = 0; i < 3; ++i) {
        minimo[i] = temPontos ? std::min(minimo[i], nosEixos[i]) : nosEixos[i];
        maximo[i] = temPontos ? std::max(maximo[i], nosEixos[i]) : nosEixos[i];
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
        escala = escala > 0.0 ? std::min(escala, pelaAltura) : pelaAltura;
    }
    return escala > 0.0 && std::isfinite(escala) ? escala : 1.0;
}

AjusteNaJanela::Vetor AjusteNaJanela::getTranslacao() const {
    const double s = getEscala();
    const double centroU = (minimo[0] + maximo[0]) / 2.0;
    const double centroV = (minimo[1] + maximo[1]) / 2.0;
    // Where the window's centre and the near face's depth lie along the three axes.
    const double alvoU = produto(cop, u);
    const double alvoV = produto(cop, v);
    const double alvoW = produto(cop, w) + distanciaAlvo;
    const double tu = alvoU - s * centroU;
    const double tv = alvoV - s * centroV;
    const double tw = alvoW - s * minimo[2];
    return {tu * u[0] + tv * v[0] + tw * w[0], tu * u[1] + tv * v[1] + tw * w[1],
            tu * u[2] + tv * v[2] + tw * w[2]};
}
