// What the window pays, on its own thread, for one write of the recovery file of a world with one
// triangulated object of 1,000,000 facets (three vertices of their own each, as a world file
// gives them) and a few objects of the other kinds:
// - Recuperacao/Bytes: turning the world into the world file's bytes (what the window did
//   before the formatting moved to the recovery's thread);
// - Recuperacao/Copia: checking the kinds and taking the deep copy the recovery's thread then
//   formats (what the window does now).
// LUMIVAR_FACETAS_RECUPERACAO sets another number of facets.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/CopiaDoMundo.h"
#include "objects/ArquivoMundo.h"
#include "objects/Curva.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "objects/Wireframe.h"

namespace {

std::size_t facetas() {
    const char* dado = std::getenv("LUMIVAR_FACETAS_RECUPERACAO");
    return dado != nullptr ? std::strtoull(dado, nullptr, 10) : 1'000'000;
}

// Facets with three vertices of their own, as a scene's or a world file's.
MalhaDeFacetas malhaGrande(std::size_t n) {
    MalhaDeFacetas m;
    m.noMundo.reserve(3 * n);
    m.normalizados.reserve(3 * n);
    m.vetores.reserve(n);
    for (std::size_t f = 0; f < n; ++f) {
        const float x = static_cast<float>(f % 1000) * 0.01f;
        const float y = static_cast<float>(f / 1000) * 0.01f;
        for (const MalhaDeFacetas::Coordenadas& c : {MalhaDeFacetas::Coordenadas{x, y, 0.0f, 1.0f},
                                                     {x + 0.01f, y, 0.125f, 1.0f},
                                                     {x, y + 0.01f, -0.25f, 1.0f}}) {
            m.noMundo.push_back({c[0], c[1], c[2]});
            m.normalizados.push_back(c);
        }
        m.vetores.push_back({0.0f, 0.0f, 1.0f});
    }
    const auto ids = static_cast<std::uint32_t>(4 * n);
    m.identidades = IdentidadesDasFacetas::emSequencia(ObjetoGrafico::novosIdentificadores(ids), n);
    return m;
}

const arquivoMundo::Objetos& mundo() {
    static const arquivoMundo::Objetos feito = [] {
        arquivoMundo::Objetos m;
        m.push_back(std::make_unique<Ponto>("luz", 1.0f, 2.0f, 3.0f));
        auto casa = std::make_unique<WireFrame>("casa");
        for (int i = 0; i < 8; ++i) {
            casa->adicionaPonto(std::make_unique<Ponto>("p", float(i), float(i % 2), 0.0f));
        }
        m.push_back(std::move(casa));
        auto curva = std::make_unique<Curva>("curva", Curva::bezier);
        for (int i = 0; i < 4; ++i) {
            curva->adicionaPonto(std::make_unique<Ponto>("c", float(i), float(i * i), 0.0f));
        }
        m.push_back(std::move(curva));
        m.push_back(std::make_unique<ObjetoTriangularizado>("grande", 0x00336699, 0x00FFFFFF, 0,
                                                            8.0f, malhaGrande(facetas())));
        return m;
    }();
    return feito;
}

void Bytes(benchmark::State& state) {
    const auto& m = mundo();
    std::size_t tamanho = 0;
    for (auto _ : state) {
        auto bytes = arquivoMundo::grava(m, Cor());
        tamanho = bytes ? bytes.valor().size() : 0;
        benchmark::DoNotOptimize(tamanho);
    }
    state.counters["MB"] = static_cast<double>(tamanho) / 1e6;
}

void Copia(benchmark::State& state) {
    const auto& m = mundo();
    for (auto _ : state) {
        if (arquivoMundo::confereTipos(m)) {
            state.SkipWithError("tipo desconhecido");
            break;
        }
        auto copia = copiaDoMundo::copia(m);
        benchmark::DoNotOptimize(copia.data());
        state.PauseTiming();  // the copy is dropped on the recovery's thread
        copia.clear();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(Bytes)->Name("Recuperacao/Bytes")->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Copia)->Name("Recuperacao/Copia")->Unit(benchmark::kMillisecond)->MinTime(2.0);
