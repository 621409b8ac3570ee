// Lumivar: drawing of curves and surfaces by forward differences.
#include "core/Ulumivar.h"

// The reference is bound before the move, because curva is null afterwards. The drawing relies on
// the object still living at the same address once adiciona has taken it, and curva must not be
// null on entry.
void Lumivar::adicionaCurva(std::unique_ptr<Curva> curva) {
    const Curva& nova = *curva;
    adiciona(std::move(curva));
    desenhaCurva(nova);
}

void Lumivar::adicionaSuperficie(std::unique_ptr<Superficie> superficie) {
    const Superficie& nova = *superficie;
    adiciona(std::move(superficie));
    desenhaSuperficie(nova);
}

// The window's extent in x and the side of the viewport go to percorreCurva, which hands back each
// difference state with its number of steps.
void Lumivar::desenhaCurva(const Curva& curva) {
    const float largura = window->getXMax() - window->getXMin();
    diferencasAvante::percorreCurva(curva, largura, tela.geometria.ladoJanela,
                                    [this](const diferencasAvante::Estado& e, int passos) {
                                        desenhaDiferencasAvante(e, passos);
                                    });
}

// Curves and surfaces both end here: each pair of vertices that percorre yields becomes one
// straight segment.
void Lumivar::desenhaDiferencasAvante(const diferencasAvante::Estado& estado, int passos) {
    diferencasAvante::percorre(estado, passos,
                               [this](diferencasAvante::Vertice a, diferencasAvante::Vertice b) {
                                   desenhaReta(a.x, a.y, a.z, b.x, b.y, b.z);
                               });
}

void Lumivar::desenhaSuperficie(const Superficie& superficie) {
    diferencasAvante::percorreSuperficie(superficie,
                                         [this](const diferencasAvante::Estado& e, int passos) {
                                             desenhaDiferencasAvante(e, passos);
                                         });
}
