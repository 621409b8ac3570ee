// Scale of a whole lumivar-render run on a big binary PLY (the wavy height field of
// tools/gera-malha-grande, written once into a temporary folder and removed at exit), each run a
// process of its own: --import, a turn of 50 degrees and --view fit (vector pictures), the first
// ray-traced picture and four frames of a turntable, with --stats.
// - Execucao/N/S: N facets, S 1 with shadows, 0 without. Counters: ms_importa (the import up to
//   its first picture), ms_giro, ms_enquadra (their vector pictures), ms_tracado (the first
//   ray-traced picture, after the vector one of the shadow switch), ms_quadro
//   (the median turntable frame), pico_mib (the program's peak resident memory, as --stats gives
//   it, the reading process apart); then the reading process alone on the same file, right after:
//   ms_leitor and pico_leitor_mib (its own peak, from the system when it ends), and
//   razao_importa_leitor = ms_importa / ms_leitor. With fios (the machine's cores, which the ray
//   tracer takes) and carga_1min.
// The sizes are 1,000,000 facets unless LUMIVAR_ESCALA lists others ("10000000,100000000"); a
// run that may take more than 3 GiB goes under `flock /tmp/lumivar-bigmem.lock`. The folder of
// the meshes is LUMIVAR_ESCALA_PASTA, else the system's temporary folder (a 100M-facet file
// takes 1.9 GB).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mesh/ExecutavelDoLeitor.h"
#include "tools/TerrenoPly.h"

// Without lumivar-render in the build, every run is skipped.
#ifndef LUMIVAR_RENDER
#define LUMIVAR_RENDER "lumivar-render"
#endif

namespace {

namespace fs = std::filesystem;

struct Saida {
    int status = -1;
    double ms = 0.0;
    long picoKiB = 0;  // of the process itself and of the children it waited for
    std::string erros;
};

// The program with those arguments, its standard error into a file, waited for.
Saida roda(const std::vector<std::string>& argumentos, const fs::path& arquivoDeErros) {
    std::vector<char*> argv;
    std::vector<std::string> copia = argumentos;
    for (std::string& a : copia) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, arquivoDeErros.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    Saida s;
    const auto inicio = std::chrono::steady_clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ) == 0) {
        int estado = 0;
        rusage uso{};
        ::wait4(pid, &estado, 0, &uso);
        s.status = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
        s.picoKiB = uso.ru_maxrss;
    }
    s.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
               .count();
    posix_spawn_file_actions_destroy(&acoes);
    std::ifstream lidos(arquivoDeErros);
    std::stringstream texto;
    texto << lidos.rdbuf();
    s.erros = texto.str();
    return s;
}

class Pasta {
  public:
    Pasta() {
        const char* escolhida = std::getenv("LUMIVAR_ESCALA_PASTA");
        std::string modelo =
            ((escolhida != nullptr ? fs::path(escolhida) : fs::temp_directory_path()) /
             "lumivar-escala-XXXXXX")
                .string();
        caminho = ::mkdtemp(modelo.data()) != nullptr ? modelo : "";
    }
    ~Pasta() {
        std::error_code ignorado;
        fs::remove_all(caminho, ignorado);
    }
    // The mesh of n facets, written on first use.
    const fs::path& malha(std::uint64_t n) {
        auto [lugar, nova] =
            malhas.try_emplace(n, caminho / ("terreno-" + std::to_string(n) + ".ply"));
        if (nova) {
            std::ofstream saida(lugar->second, std::ios::binary);
            terrenoPly::escreve(saida, n);
        }
        return lugar->second;
    }
    fs::path caminho;

  private:
    std::map<std::uint64_t, fs::path> malhas;
};

Pasta& pasta() {
    static Pasta p;
    return p;
}

// The ms of each picture line of --stats, in order, then those of the frames' lines.
std::vector<double> tempos(const std::string& erros, const std::regex& linha) {
    std::vector<double> ms;
    for (auto it = std::sregex_iterator(erros.begin(), erros.end(), linha);
         it != std::sregex_iterator(); ++it) {
        ms.push_back(std::stod((*it)[1].str()));
    }
    return ms;
}

double carga() {
    double c[1];
    return getloadavg(c, 1) == 1 ? c[0] : -1.0;
}

void Execucao(benchmark::State& state) {
    const auto n = static_cast<std::uint64_t>(state.range(0));
    const bool sombras = state.range(1) != 0;
    const fs::path& malha = pasta().malha(n);
    const fs::path erros = pasta().caminho / "erros.txt";
    const std::vector<std::string> argumentos{LUMIVAR_RENDER,
                                              "--input-limit",
                                              "1T",
                                              "--import",
                                              malha.string(),
                                              "--view",
                                              "rotate-x:-50",
                                              "--view",
                                              "fit",
                                              sombras ? "--shadow" : "--no-shadow",
                                              "--raytrace",
                                              "--frames",
                                              "1-4",
                                              "--turntable",
                                              "90",
                                              "-o",
                                              (pasta().caminho / "quadro_#.png").string(),
                                              "--stats"};
    for (auto _ : state) {
        const Saida render = roda(argumentos, erros);
        const Saida leitor = roda({executavelDoLeitor(), malha.string()}, erros);
        if (render.status != 0 || leitor.status != 0) {
            state.SkipWithError(("falhou: " + render.erros).c_str());
            return;
        }
        const auto figuras = tempos(render.erros, std::regex(R"(\): [^\n]*, ([0-9.]+) ms\n)"));
        auto quadros = tempos(render.erros, std::regex(R"("ms":([0-9.]+)\})"));
        const auto pico = tempos(render.erros, std::regex(R"(peak memory: ([0-9]+) MiB)"));
        if (figuras.size() < 5 || quadros.empty() || pico.empty()) {
            state.SkipWithError(("saída inesperada: " + render.erros).c_str());
            return;
        }
        std::sort(quadros.begin(), quadros.end());
        state.counters["ms_importa"] = figuras[0];
        state.counters["ms_giro"] = figuras[1];
        state.counters["ms_enquadra"] = figuras[2];
        state.counters["ms_tracado"] = figuras[4];
        state.counters["ms_quadro"] = quadros[quadros.size() / 2];
        state.counters["pico_mib"] = pico[0];
        state.counters["ms_leitor"] = leitor.ms;
        state.counters["pico_leitor_mib"] = static_cast<double>(leitor.picoKiB) / 1024.0;
        state.counters["razao_importa_leitor"] = figuras[0] / leitor.ms;
    }
    state.counters["fios"] = static_cast<double>(std::thread::hardware_concurrency());
    state.counters["carga_1min"] = carga();
}

void Tamanhos(benchmark::internal::Benchmark* b) {
    std::vector<std::int64_t> tamanhos{1'000'000};
    if (const char* lista = std::getenv("LUMIVAR_ESCALA")) {
        tamanhos.clear();
        std::stringstream texto(lista);
        for (std::string parte; std::getline(texto, parte, ',');) {
            tamanhos.push_back(std::stoll(parte));
        }
    }
    for (const std::int64_t n : tamanhos) {
        b->Args({n, 0})->Args({n, 1});
    }
}

BENCHMARK(Execucao)->Apply(Tamanhos)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
