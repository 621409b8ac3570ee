// Anti-aliased pictures: drawn at k times the side, then averaged in blocks of k x k.
#include "base/Cancelamento.h"
#include "core/Suavizacao.h"
#include "core/Ulumivar.h"

void Lumivar::desenhaSuavizadoEm(Bitmap& destino, int k, Progresso* progresso) {
    if (k <= 1) {
        desenhaEm(destino, progresso);
        return;
    }
    Bitmap grande(destino.getLargura() * k, destino.getAltura() * k);
    desenhaEm(grande, progresso);
    suavizacao::reduz(grande, destino, k);
}

void Lumivar::redesenhaSuavizado() {
    inicioDoDesenho = std::chrono::steady_clock::now();
    Bitmap& viewport = *tela.viewport;
    if (modoRayTracing && executorDoTracado) {
        // Drawn off the viewport, which keeps its picture when the pass is cancelled.
        Bitmap figura(viewport.getLargura(), viewport.getAltura());
        try {
            executorDoTracado(
                [&](Progresso& progresso) { desenhaSuavizadoEm(figura, suavizacao, &progresso); });
        } catch (const Cancelamento&) {
            return;
        }
        viewport.desenhaBitmap(0, 0, figura);
    } else {
        desenhaSuavizadoEm(viewport, suavizacao);
    }
    avisaNovaImagem();
}
