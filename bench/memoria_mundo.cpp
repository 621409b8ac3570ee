// Resident memory of a big loaded world: a sphere over a ground plane with 1,000,000 facets and
// 2 lights (tools/CenaGrande, written at the start of the run into a temporary folder), loaded
// - Memoria/Cena: from the scene description (CenaXML::le, and the world made from its content with
//   the first picture in the viewport, as the window does after a load);
// - Memoria/Mundo: from a world file of the same world (Lumivar::carregaMundo, its redraws
//   included), the file saved once by an earlier child.
// - Memoria/Malha: an imported mesh of about as many facets (a binary PLY of a height field,
//   written once; importaMalhaNoMundo fitted into the window, up to its first picture).
// Each load runs in a child process that reads /proc/self/statm before (a world with nothing in
// it and its viewport) and after; the counters give the resident bytes the loaded world adds per
// facet (residente_B), the heap bytes in use per facet by malloc's count (heap_B), the load's
// time (s), the child's peak resident memory (pico_MB) and that peak less the resident memory
// before the load, over what the loaded world adds (pico_sobre_mundo: how much more the load
// needs at its peak than what it keeps). Memoria/Tamanhos gives the size of the classes a facet
// is read through and of a triangulated object. LUMIVAR_FACETAS_MEMORIA sets another number of
// facets.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <variant>

#include "PastaDeCenaGrande.h"
#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "mesh/ImportaMalha.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Triangulo.h"
#include "objects/Wireframe.h"
#include "scene/CenaXML.h"
#include "tools/EscritaDeMalhas.h"

namespace {

using Relogio = std::chrono::steady_clock;

std::uint64_t facetas() {
    const char* s = std::getenv("LUMIVAR_FACETAS_MEMORIA");
    return s != nullptr ? std::strtoull(s, nullptr, 10) : 1'000'000;
}

// The scene, written once per run.
const PastaDeCenaGrande& arquivos() {
    static PastaDeCenaGrande a("lumivar-memoria", facetas());
    return a;
}

double residenteBytes() {
    std::ifstream statm("/proc/self/statm");
    long paginas = 0, residentes = 0;
    statm >> paginas >> residentes;
    return static_cast<double>(residentes) * static_cast<double>(sysconf(_SC_PAGESIZE));
}

double heapBytes() {
    const auto info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

struct Medida {
    bool ok = false;
    double segundos = 0;
    double residente = 0;
    double heap = 0;
    double picoMB = 0;
    double antes = 0;  // resident bytes before the load
};

// Runs carrega in a child process with an empty world and its viewport; the child measures the
// memory before and after and reports through a pipe; the parent takes the peak from wait4.
Medida emFilho(const std::function<bool(std::unique_ptr<Lumivar>&, Bitmap&)>& carrega) {
    int canal[2];
    if (pipe(canal) != 0) {
        return {};
    }
    const pid_t filho = fork();
    if (filho == 0) {
        close(canal[0]);
        Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
        auto mundo = std::make_unique<Lumivar>(viewport);
        const double residenteAntes = residenteBytes();
        const double heapAntes = heapBytes();
        const auto inicio = Relogio::now();
        const bool ok = carrega(mundo, viewport);
        const double segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
        const double resposta[] = {ok ? 1.0 : 0.0, segundos, residenteBytes() - residenteAntes,
                                   heapBytes() - heapAntes, residenteAntes};
        const auto escritos = write(canal[1], resposta, sizeof resposta);
        _exit(escritos == static_cast<ssize_t>(sizeof resposta) ? 0 : 1);
    }
    close(canal[1]);
    double resposta[5] = {};
    const auto lidos = read(canal[0], resposta, sizeof resposta);
    close(canal[0]);
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    Medida m;
    m.ok = lidos == static_cast<ssize_t>(sizeof resposta) && resposta[0] == 1.0 &&
           WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    m.segundos = resposta[1];
    m.residente = resposta[2];
    m.heap = resposta[3];
    m.antes = resposta[4];
    m.picoMB = static_cast<double>(uso.ru_maxrss) / 1e3;  // kB
    return m;
}

bool carregaCena(std::unique_ptr<Lumivar>& mundo, Bitmap& viewport) {
    auto lida = CenaXML::le(arquivos().cena);
    auto* c = std::get_if<CenaXML>(&lida);
    if (c == nullptr) {
        return false;
    }
    // Normalised, with the first picture drawn, as the window does after a load.
    mundo = std::make_unique<Lumivar>(viewport, std::move(*c).conteudo());
    mundo->redesenha();
    return true;
}

// n: the facets of the world loaded.
void relata(benchmark::State& state, const Medida& m, double n) {
    state.SetIterationTime(m.segundos);
    state.counters["residente_B"] = m.residente / n;
    state.counters["heap_B"] = m.heap / n;
    state.counters["s"] = m.segundos;
    state.counters["pico_MB"] = m.picoMB;
    state.counters["pico_sobre_mundo"] = (m.picoMB * 1e6 - m.antes) / m.residente;
}

void Tamanhos(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(sizeof(Triangulo));
    }
    state.counters["Ponto"] = sizeof(Ponto);
    state.counters["Reta"] = sizeof(Reta);
    state.counters["WireFrame"] = sizeof(WireFrame);
    state.counters["Triangulo"] = sizeof(Triangulo);
    state.counters["VistaDoTriangulo"] = sizeof(VistaDoTriangulo);
    state.counters["VistaDoPonto"] = sizeof(VistaDoPonto);
    state.counters["ObjetoTriangularizado"] = sizeof(ObjetoTriangularizado);
}
BENCHMARK(Tamanhos)->Name("Memoria/Tamanhos")->Iterations(1);

void Cena(benchmark::State& state) {
    if (arquivos().cena.empty()) {
        state.SkipWithError("the scene could not be written");
        return;
    }
    for (auto _ : state) {
        const Medida m = emFilho(carregaCena);
        if (!m.ok) {
            state.SkipWithError("the scene was refused");
            return;
        }
        relata(state, m, static_cast<double>(facetas()));
    }
}
BENCHMARK(Cena)
    ->Name("Memoria/Cena")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void Mundo(benchmark::State& state) {
    if (arquivos().cena.empty()) {
        state.SkipWithError("the scene could not be written");
        return;
    }
    const Medida salvo = emFilho([](std::unique_ptr<Lumivar>& mundo, Bitmap& viewport) {
        return carregaCena(mundo, viewport) && mundo->salvaMundo(arquivos().mundo).ok();
    });
    if (!salvo.ok) {
        state.SkipWithError("the world file could not be written");
        return;
    }
    for (auto _ : state) {
        const Medida m = emFilho([](std::unique_ptr<Lumivar>& mundo, Bitmap&) {
            return mundo->carregaMundo(arquivos().mundo).ok();
        });
        if (!m.ok) {
            state.SkipWithError("the world file was refused");
            return;
        }
        relata(state, m, static_cast<double>(facetas()));
    }
}
BENCHMARK(Mundo)
    ->Name("Memoria/Mundo")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The side of the height field of about facetas() facets (two per square).
std::uint32_t ladoDaMalha() {
    return static_cast<std::uint32_t>(std::sqrt(static_cast<double>(facetas()) / 2.0) + 1.0);
}

// That height field as a binary PLY, written once.
const std::string& malha() {
    struct Arquivo {
        std::string caminho;
        Arquivo() {
            const std::uint32_t lado = ladoDaMalha();
            escritaDeMalhas::Malha m;
            for (std::uint32_t j = 0; j <= lado; ++j) {
                for (std::uint32_t i = 0; i <= lado; ++i) {
                    m.vertices.push_back(
                        {static_cast<float>(i), static_cast<float>(j),
                         static_cast<float>(std::sin(i * 0.05) * std::cos(j * 0.07) * 10.0)});
                }
            }
            const auto v = [lado](std::uint32_t i, std::uint32_t j) { return j * (lado + 1) + i; };
            for (std::uint32_t j = 0; j < lado; ++j) {
                for (std::uint32_t i = 0; i < lado; ++i) {
                    m.faces.push_back({v(i, j), v(i + 1, j), v(i + 1, j + 1)});
                    m.faces.push_back({v(i, j), v(i + 1, j + 1), v(i, j + 1)});
                }
            }
            caminho = (arquivos().pasta / "malha.ply").string();
            std::ofstream(caminho, std::ios::binary) << escritaDeMalhas::plyBinario(m);
        }
    };
    static const Arquivo a;
    return a.caminho;
}

void Malha(benchmark::State& state) {
    const std::string& ply = malha();
    for (auto _ : state) {
        const Medida m = emFilho([&](std::unique_ptr<Lumivar>& mundo, Bitmap&) {
            return std::holds_alternative<ResumoImportacao>(importaMalhaNoMundo(*mundo, ply, true));
        });
        if (!m.ok) {
            state.SkipWithError("the mesh was refused");
            return;
        }
        const double lado = ladoDaMalha();
        relata(state, m, 2.0 * lado * lado);
    }
}
BENCHMARK(Malha)
    ->Name("Memoria/Malha")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
