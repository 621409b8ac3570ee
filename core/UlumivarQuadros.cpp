// The view of an animation's frames: the centre the window orbits, and the orbit.
#include <algorithm>
#include <cmath>
#include <limits>

#include "core/PontosDoObjeto.h"
#include "core/Ulumivar.h"

std::optional<Tripla> Lumivar::centroDosObjetos() const {
    constexpr float infinito = std::numeric_limits<float>::infinity();
    Tripla menor{infinito, infinito, infinito};
    Tripla maior{-infinito, -infinito, -infinito};
    for (const auto& objeto : objetos) {
        if (std::find(pontosDeLuz.begin(), pontosDeLuz.end(), objeto.get()) != pontosDeLuz.end()) {
            continue;
        }
        pontosDoObjeto::paraCada(*objeto, false, [&](const Ponto& p) {
            const Tripla c{p.getX(), p.getY(), p.getZ()};
            if (!std::isfinite(c[0]) || !std::isfinite(c[1]) || !std::isfinite(c[2])) {
                return;
            }
            for (std::size_t i = 0; i < c.size(); ++i) {
                menor[i] = std::min(menor[i], c[i]);
                maior[i] = std::max(maior[i], c[i]);
            }
        });
    }
    if (!(menor[0] <= maior[0])) {
        return std::nullopt;
    }
    return Tripla{menor[0] + (maior[0] - menor[0]) / 2.0f, menor[1] + (maior[1] - menor[1]) / 2.0f,
                  menor[2] + (maior[2] - menor[2]) / 2.0f};
}

void Lumivar::orbita(float graus, const Tripla& centro) {
    if (graus == 0.0f) {
        normaliza(0.0f, 0.0f, 0.0f);
        return;
    }
    // As normaliza(0, graus, 0) after rotacionaY's change of the angle, with the window turned
    // about centro instead of its own reference point, which therefore moves: the normalisation
    // takes it where the turn left it.
    window->setAnguloY(window->getAnguloY() + graus);
    const Orientacao o = orientacaoDaWindow();
    giraVetoresAntes(o, 0.0f, graus, 0.0f);
    window->aplicaMatriz(giroDaWindow(centro, o, 0.0f, graus, 0.0f), false);
    const Tripla p = pontoDeReferencia();
    const Matriz n =
        Matriz::translacao({-p[0], -p[1], -p[2]}) * o.rxOposta * o.ryOposta * o.rzOposta;
    for (const auto& objeto : objetos) {
        objeto->aplicaMatriz(n, true);
        giraVetoresDepois(*objeto, o, 0.0f, graus, 0.0f);
    }
    window->aplicaMatriz(n, true);
    redesenha();
}
