#include "raytracing/PreparoDaMalha.h"

#include <system_error>

#include "objects/Ponto.h"
#include "raytracing/Triangulo.h"

namespace {

// The stretches are filled in this many steps, the points' and the facets' in turn, so that both
// stay ahead of a building that takes them together.
constexpr std::size_t passos = 64;

std::size_t bytes(const std::vector<ReservaDeBlocos::Faixa>& faixas) {
    std::size_t total = 0;
    for (const auto& f : faixas) {
        total += f.bytes;
    }
    return total;
}

}  // namespace

PreparoDaMalha::PreparoDaMalha(std::size_t facetas) {
    if (facetas < facetasMinimas) {
        return;
    }
    // A facet is its three vertices, its vector and itself.
    pontos = Ponto::preparaBlocos(4 * facetas);
    triangulos = Triangulo::preparaBlocos(facetas);
    try {
        trabalho = std::jthread([this](const std::stop_token& parar) { povoa(parar); });
    } catch (const std::system_error&) {
        // Without the thread the building fills in its own memory, as it always could.
    }
}

PreparoDaMalha::~PreparoDaMalha() {
    if (trabalho.joinable()) {
        trabalho.request_stop();
        trabalho.join();
    }
    Ponto::reservaDeBlocos().largaPrevistas(pontos);
    Triangulo::reservaDeBlocos().largaPrevistas(triangulos);
}

void PreparoDaMalha::povoa(const std::stop_token& parar) const {
    const std::size_t totalPontos = bytes(pontos);
    const std::size_t totalTriangulos = bytes(triangulos);
    for (std::size_t i = 0; i < passos && !parar.stop_requested(); ++i) {
        ReservaDeBlocos::povoa(pontos, totalPontos * i / passos, totalPontos * (i + 1) / passos);
        ReservaDeBlocos::povoa(triangulos, totalTriangulos * i / passos,
                               totalTriangulos * (i + 1) / passos);
    }
}
