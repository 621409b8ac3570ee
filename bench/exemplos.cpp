// The examples that the README shows, as lumivar-render draws them:
// - CenaIluminada/Leitura: reading examples/cena-iluminada.xml into a new world (3,728 facets);
// - CenaIluminada/Passo/<threads>: one ray-tracing redraw of it, with 1 and 2 threads;
// - TodosOsTipos/Redesenho: one vector redraw of examples/todos-os-tipos.lmv.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <variant>

#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "scene/CenaXML.h"

namespace {

// LUMIVAR_EXAMPLES_DIR has to expand to a string literal: the compiler joins it to the file name
// as adjacent literals.
const std::string cena = LUMIVAR_EXAMPLES_DIR "/cena-iluminada.xml";
const std::string mundo = LUMIVAR_EXAMPLES_DIR "/todos-os-tipos.lmv";

// Null when the reading yields anything but a world, so callers test the result before using it;
// the reason for the refusal is dropped here.
std::unique_ptr<Lumivar> carregaCena(Bitmap& viewport) {
    auto lida = leCenaXML(cena, viewport);
    if (!std::holds_alternative<std::unique_ptr<Lumivar>>(lida)) {
        return nullptr;
    }
    // The variant holds a move-only pointer, so ownership has to be moved out of it.
    return std::move(std::get<std::unique_ptr<Lumivar>>(lida));
}

void CenaIluminadaLeitura(benchmark::State& state) {
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    for (auto _ : state) {
        // The world dies at the end of each iteration, so its destruction is timed along with the
        // reading.
        auto lumivar = carregaCena(viewport);
        if (!lumivar) {
            state.SkipWithError("the scene was refused");
            return;
        }
        benchmark::DoNotOptimize(lumivar.get());
    }
}
BENCHMARK(CenaIluminadaLeitura)->Name("CenaIluminada/Leitura")->Unit(benchmark::kMillisecond);

void CenaIluminadaPasso(benchmark::State& state) {
    // Declared before the world, so destroyed after it.
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    auto lumivar = carregaCena(viewport);
    if (!lumivar) {
        state.SkipWithError("the scene was refused");
        return;
    }
    // Set up once outside the loop: the timed part is the redraw alone, repeated on the same
    // world.
    lumivar->setThreads(static_cast<int>(state.range(0)));
    lumivar->setParalela(true);
    lumivar->setModoRayTracing(true);
    for (auto _ : state) {
        lumivar->redesenha();
    }
}
// Each Arg is a thread count, read through range(0). Wall time is used because the default CPU
// time would miss work done outside the main thread.
BENCHMARK(CenaIluminadaPasso)
    ->Name("CenaIluminada/Passo")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void TodosOsTiposRedesenho(benchmark::State& state) {
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    Lumivar lumivar(viewport);
    // Loaded before the loop, so a refusal ends the run with no redraw timed.
    if (!lumivar.carregaMundo(mundo)) {
        state.SkipWithError("the world was refused");
        return;
    }
    for (auto _ : state) {
        lumivar.redesenha();
    }
}
BENCHMARK(TodosOsTiposRedesenho)->Name("TodosOsTipos/Redesenho")->Unit(benchmark::kMillisecond);

}  // namespace
