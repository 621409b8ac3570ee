// What the pictures of today's renderers cost, set against the plain picture in pairs (one right
// after the other, so that a drift of the machine touches both alike):
// - Suavizacao/<K>/<threads>: a ray-traced redraw of examples/cena-iluminada.xml with K x K
//   samples per pixel (counter razao: its time over the plain redraw's, K = 1);
// - Suave/<threads>: the same redraw with smooth shading, set against flat shading;
// - SuaveGrande/<facets>/<threads>: the same on the big scene of tools/gera-cena-grande (a
//   sphere over a ground plane, two lights), written into a temporary folder;
// - SuaveComNormais/<facets>/<threads>: the same with every vertex given a normal of its own
//   (from its object's centre), as a mesh file that gives normals has them.
// The time of a benchmark is that of the redraw it names; the counters give the plain one's
// (ms_simples) and the ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"
#include "scene/CenaXML.h"
#include "tools/CenaGrande.h"

namespace {

const std::string cena = LUMIVAR_EXAMPLES_DIR "/cena-iluminada.xml";

std::unique_ptr<Lumivar> carregaCena(Bitmap& viewport, const std::string& arquivo = cena) {
    auto lida = leCenaXML(arquivo, viewport);
    if (!std::holds_alternative<std::unique_ptr<Lumivar>>(lida)) {
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<Lumivar>>(lida));
}

double segundos(const std::function<void()>& f) {
    const auto inicio = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// Each iteration times the plain redraw, then the one that `prepara` switches on (and `desfaz`
// off again); the iteration's time is the second one's.
template <typename Prepara, typename Desfaz>
void emPares(benchmark::State& state, Lumivar& lumivar, Prepara&& prepara, Desfaz&& desfaz) {
    double simples = 0.0;
    double comparado = 0.0;
    for (auto _ : state) {
        simples += segundos([&] { lumivar.redesenha(); });
        prepara();
        const double t = segundos([&] { lumivar.redesenha(); });
        desfaz();
        comparado += t;
        state.SetIterationTime(t);
    }
    state.counters["ms_simples"] = 1000.0 * simples / static_cast<double>(state.iterations());
    state.counters["razao"] = comparado / simples;
}

void Suavizacao(benchmark::State& state) {
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    auto lumivar = carregaCena(viewport);
    if (!lumivar) {
        state.SkipWithError("the scene was refused");
        return;
    }
    lumivar->setThreads(static_cast<int>(state.range(1)));
    lumivar->setModoRayTracing(true);
    const int k = static_cast<int>(state.range(0));
    emPares(
        state, *lumivar, [&] { lumivar->setSuavizacao(k); }, [&] { lumivar->setSuavizacao(1); });
}
BENCHMARK(Suavizacao)
    ->Name("Suavizacao")
    ->ArgsProduct({{2, 4}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void Suave(benchmark::State& state) {
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    auto lumivar = carregaCena(viewport);
    if (!lumivar) {
        state.SkipWithError("the scene was refused");
        return;
    }
    lumivar->setThreads(static_cast<int>(state.range(0)));
    lumivar->setModoRayTracing(true);
    emPares(
        state, *lumivar, [&] { lumivar->setSombreamentoSuave(true); },
        [&] { lumivar->setSombreamentoSuave(false); });
}
BENCHMARK(Suave)->Name("Suave")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseManualTime();

// Every vertex of every triangulated object gets the direction from its object's centre.
void poeNormais(Lumivar& lumivar) {
    for (const auto& objeto : lumivar.getObjetos()) {
        auto* t = dynamic_cast<ObjetoTriangularizado*>(objeto.get());
        if (t == nullptr) {
            continue;
        }
        const auto centro = t->centro();
        std::vector<MalhaDeFacetas::Vetor> normais;
        for (const auto& p : t->getMalha().noMundo) {
            normais.push_back(
                {p[0] - centro->getX(), p[1] - centro->getY(), p[2] - centro->getZ()});
        }
        t->setNormaisDosVertices(std::move(normais));
    }
}

void naCenaGrande(benchmark::State& state, bool comNormais) {
    const auto facetas = static_cast<std::uint64_t>(state.range(0));
    const std::string arquivo = (std::filesystem::temp_directory_path() /
                                 ("lumivar-suave-" + std::to_string(facetas) + ".xml"))
                                    .string();
    if (!escreveCenaGrande(arquivo, facetas, 2)) {
        state.SkipWithError("the scene could not be written");
        return;
    }
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    auto lumivar = carregaCena(viewport, arquivo);
    std::filesystem::remove(arquivo);
    if (!lumivar) {
        state.SkipWithError("the scene was refused");
        return;
    }
    if (comNormais) {
        poeNormais(*lumivar);
    }
    lumivar->setThreads(static_cast<int>(state.range(1)));
    lumivar->setModoRayTracing(true);
    emPares(
        state, *lumivar, [&] { lumivar->setSombreamentoSuave(true); },
        [&] { lumivar->setSombreamentoSuave(false); });
}
void SuaveGrande(benchmark::State& state) {
    naCenaGrande(state, false);
}
BENCHMARK(SuaveGrande)
    ->Name("SuaveGrande")
    ->ArgsProduct({{100000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void SuaveComNormais(benchmark::State& state) {
    naCenaGrande(state, true);
}
BENCHMARK(SuaveComNormais)
    ->Name("SuaveComNormais")
    ->ArgsProduct({{100000}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace
