// Mesh import of a 1,000,000-facet binary PLY (a wavy height field of 1001 x 501 vertices,
// written once by the benchmark into a temporary folder):
// - ImportaAtePrimeiraImagem: importaMalhaNoMundo into a new world, fitted into the window, up
//   to the first vector picture in the viewport (the world's destruction is not timed).
//   The counters ms_* split one more import (with a Progresso that notes when each step
//   starts) into its steps: ms_leitura the checks and assimp's read, ms_conferencia the walk
//   that keeps the facets and gathers the box to fit, ms_montagem the building of the objects,
//   ms_normaliza the normalisation of the new world and ms_desenho its first vector picture.
//   On a machine shared with other work the speed can drift by half from one minute to the
//   next, so the import is also timed in pairs with assimp's read (one right after the other):
//   razao_par is the median ratio of five pairs, par_importa and par_assimp each side's median.
//   ms_primeira is the process's first import, made before the timed ones and not among them:
//   all the memory it fills is new to the process.
// - AssimpSozinho: what assimp alone takes to read the same file (ReadFile with triangulation
//   only), the reference of the import's cost (ms_primeira: the process's first read).
// - SobrecargaDoLeitor/0 (the 1M-facet PLY) and /1 (examples/toro.ply, 1,152 facets): what
//   reading in the process of its own (lumivar-leitor-de-malhas: starting it, its reading, the
//   message through the pipe and its checks here) costs beyond assimp's own read of the file in
//   this process (the same steps: ReadFile, then triangulation and validation), in five pairs
//   timed one right after the other: ms_sobrecarga the median of (reading step of an import -
//   assimp's read), pct_da_importacao that median against the median whole import up to the
//   first picture, ms_leitura and ms_assimp each side's median.
// - CustoDaCaixa/0 (the 1M-facet PLY) and /1 (examples/toro.ply): what starting the reading
//   process under bubblewrap adds to an import's reading (importaMalha with the file's
//   coordinates), in seven pairs, each with and without it one right after the other:
//   ms_caixa the median of the differences, pct_da_leitura that median against the median
//   reading without it, ms_com and ms_sem each side's median (skipped where bwrap does not
//   work, or with LUMIVAR_SEM_BWRAP set).
// - MemoriaDoMundoImportado: the counter "bytes/faceta" is the resident memory that the loaded
//   world holds, per facet: the process's resident memory with the world minus that after the
//   world is gone, both taken with the freed heap given back to the system (so what the reading
//   left freed is not counted), from one more import after the timed ones.
// - PorFormato/F/M (F: 0 binary PLY, 1 binary STL, 2 OBJ; M: millions of facets, 1 or 10): the
//   terrain of MalhaDeTerreno.h in that format (written once into the temporary folder), its
//   whole import up to the first picture and assimp's own read of it (ReadFile with
//   triangulation) timed one right after the other, in pairs (five at 1M, two at 10M):
//   razao_par the median ratio, par_importa and par_assimp each side's median, and ms_* the
//   steps of one more import as in ImportaAtePrimeiraImagem. The 10M ones use several GiB:
//   they run only with LUMIVAR_BENCH_10M set, one such run at a time on a shared machine
//   (flock /tmp/lumivar-bigmem.lock).
// - ProcessoInteiro/F/M: the same import, and assimp's read, each in a fresh process of its own
//   (pico-da-importacao, beside this program), alternately, three times: pico_juntos_mb the
//   most that the importing process, bubblewrap's and the reading process held resident at once
//   (sampled every millisecond, in imports of their own), pico_somado_mb their three peaks added
//   whenever each came (the importing process's and the reader's from an import with the reader
//   outside bubblewrap, under which it is no child whose peak the importing process learns, and
//   bubblewrap's own from an import under it), pico_assimp_mb the peak of the plain read's
//   process, razao_pico and razao_pico_somado the import's over the read's, and ms_importa,
//   ms_assimp, razao_ms the times in those fresh processes (the import under bubblewrap, not
//   sampled), whose memory is all new.
// Every figure comes with fios (the threads a parallel loop of the process takes) and
// carga_1min.
// The import checks, places and builds the facets, and draws the first picture, over the cores
// (the reading process's time is not the benchmark process's): the CPU columns are the
// processor time of the whole process during the timed work (every thread), the Time columns
// the wall time. On a loaded machine compare both; the counter carga_1min gives the
// load average when each finished.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "MalhaDeTerreno.h"
#include "base/Paralelo.h"
#include "base/Progresso.h"
#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "mesh/CaixaDoLeitor.h"
#include "mesh/ImportaMalha.h"

namespace {

constexpr int colunas = 1000;
constexpr int linhas = 500;  // colunas x linhas x 2 = 1,000,000 facets

template <typename T>
void anexa(std::string& bytes, T valor) {
    char b[sizeof(T)];
    std::memcpy(b, &valor, sizeof(T));
    bytes.append(b, sizeof(T));
}

std::string plyDoTerreno() {
    const int nv = (colunas + 1) * (linhas + 1);
    std::string b = "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(nv) +
                    "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
                    std::to_string(colunas * linhas * 2) +
                    "\nproperty list uchar int vertex_indices\nend_header\n";
    for (int j = 0; j <= linhas; ++j) {
        for (int i = 0; i <= colunas; ++i) {
            const float z = static_cast<float>(std::sin(i * 0.05) * std::cos(j * 0.07) * 10.0);
            anexa(b, static_cast<float>(i));
            anexa(b, static_cast<float>(j));
            anexa(b, z);
        }
    }
    const auto v = [](int i, int j) { return static_cast<std::int32_t>(j * (colunas + 1) + i); };
    for (int j = 0; j < linhas; ++j) {
        for (int i = 0; i < colunas; ++i) {
            for (const auto& t : {std::array{v(i, j), v(i + 1, j), v(i + 1, j + 1)},
                                  std::array{v(i, j), v(i + 1, j + 1), v(i, j + 1)}}) {
                anexa(b, std::uint8_t{3});
                for (std::int32_t k : t) {
                    anexa(b, k);
                }
            }
        }
    }
    return b;
}

// The file, written on first use and removed at exit.
const std::string& arquivo() {
    struct Arquivo {
        std::filesystem::path pasta;
        std::string caminho;
        Arquivo() {
            pasta = std::filesystem::temp_directory_path() /
                    ("lumivar-bench-malha-" + std::to_string(::getpid()));
            std::filesystem::create_directories(pasta);
            caminho = (pasta / "terreno.ply").string();
            std::ofstream(caminho, std::ios::binary) << plyDoTerreno();
        }
        ~Arquivo() { std::filesystem::remove_all(pasta); }
    };
    static const Arquivo a;
    return a.caminho;
}

// The machine's load average over the last minute, reported with every figure.
double cargaDaMaquina() {
    double carga[1] = {0};
    return getloadavg(carga, 1) == 1 ? carga[0] : -1;
}

long residente() {
    std::ifstream statm("/proc/self/statm");
    long total = 0;
    long paginas = 0;
    statm >> total >> paginas;
    return paginas * ::sysconf(_SC_PAGESIZE);
}

// The resident memory with the heap's free memory given back to the system first.
long residenteSemSobras() {
    malloc_trim(0);
    return residente();
}

// The resident bytes per facet that a world holding only the imported mesh keeps, from one
// more import after the timed ones (the heap's trimming would otherwise change what the next
// timed import finds).
double bytesPorFacetaDoMundo(const std::string& ply, Bitmap& viewport) {
    auto mundo = std::make_unique<Lumivar>(viewport);
    auto feito = importaMalhaNoMundo(*mundo, ply, true);
    if (!std::holds_alternative<ResumoImportacao>(feito)) {
        return 0.0;
    }
    const auto facetas = std::get<ResumoImportacao>(feito).facetas;
    const long comOMundo = residenteSemSobras();
    mundo.reset();
    return static_cast<double>(comOMundo - residenteSemSobras()) / static_cast<double>(facetas);
}

using Relogio = std::chrono::steady_clock;

double ms(Relogio::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// The time of each step of one import into a new world, as counters of the state.
void tempoDasEtapas(benchmark::State& state, const std::string& ply, Bitmap& viewport) {
    auto mundo = std::make_unique<Lumivar>(viewport);
    std::map<std::string, Relogio::time_point> inicios;
    Progresso progresso(
        [&](const std::string& etapa, double) { inicios.try_emplace(etapa, Relogio::now()); });
    const auto inicio = Relogio::now();
    auto lida = importaMalha(
        ply, OpcoesMalha::paraOMundo(mundo->getWindow(), mundo->getMatrizDeNormalizacao(), true),
        progresso);
    const auto lidaEm = Relogio::now();
    if (!std::holds_alternative<MalhaImportada>(lida)) {
        return;
    }
    acrescentaMalha(*mundo, std::move(std::get<MalhaImportada>(lida)));
    const auto fim = Relogio::now();
    const auto conferencia = inicios["Conferindo faces..."];
    const auto montagem = inicios["Montando objetos..."];
    const auto desenho = mundo->getDuracaoDoUltimoDesenho();
    state.counters["ms_leitura"] = ms(conferencia - inicio);
    state.counters["ms_conferencia"] = ms(montagem - conferencia);
    state.counters["ms_montagem"] = ms(lidaEm - montagem);
    state.counters["ms_normaliza"] = ms(fim - lidaEm - desenho);
    state.counters["ms_desenho"] = ms(desenho);
}

double mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

// The wall time of assimp's own read of the file (ReadFile with triangulation only).
double msDoAssimp(const std::string& ply) {
    const auto inicio = Relogio::now();
    Assimp::Importer importador;
    const aiScene* cena = importador.ReadFile(ply, aiProcess_Triangulate);
    benchmark::DoNotOptimize(cena);
    return ms(Relogio::now() - inicio);
}

// The wall time of one import into a new world up to its first picture, the world's
// destruction left out.
double msDaImportacao(const std::string& ply, Bitmap& viewport) {
    auto mundo = std::make_unique<Lumivar>(viewport);
    const auto inicio = Relogio::now();
    importaMalhaNoMundo(*mundo, ply, true);
    return ms(Relogio::now() - inicio);
}

// The import and assimp's read timed one right after the other, five times over, so that a drift
// of the machine's speed touches both sides of a pair alike: the counters razao_par (the median
// of the pairs' ratios), par_importa and par_assimp (the medians of each side).
void emPares(benchmark::State& state, const std::string& ply, Bitmap& viewport) {
    constexpr int pares = 5;
    std::vector<double> importa;
    std::vector<double> assimp;
    std::vector<double> razoes;
    for (int i = 0; i < pares; ++i) {
        importa.push_back(msDaImportacao(ply, viewport));
        assimp.push_back(msDoAssimp(ply));
        razoes.push_back(importa.back() / assimp.back());
    }
    state.counters["razao_par"] = mediana(razoes);
    state.counters["par_importa"] = mediana(importa);
    state.counters["par_assimp"] = mediana(assimp);
}

void ImportaAtePrimeiraImagem(benchmark::State& state) {
    const std::string& ply = arquivo();
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    // The process's first import, untimed by the benchmark: the memory it fills comes straight
    // from the system (ms_primeira gives its time); the timed ones then find the system's pages
    // as a program that imports again finds them.
    static const double primeira = msDaImportacao(ply, viewport);
    state.counters["ms_primeira"] = primeira;
    for (auto _ : state) {
        state.PauseTiming();
        auto mundo = std::make_unique<Lumivar>(viewport);
        state.ResumeTiming();
        auto feito = importaMalhaNoMundo(*mundo, ply, true);
        state.PauseTiming();
        if (!std::holds_alternative<ResumoImportacao>(feito)) {
            state.SkipWithError(std::get<ErroMalha>(feito).mensagem.c_str());
            break;
        }
        state.counters["faces"] = static_cast<double>(std::get<ResumoImportacao>(feito).facetas);
        mundo.reset();
        state.ResumeTiming();
    }
    tempoDasEtapas(state, ply, viewport);
    emPares(state, ply, viewport);
    state.counters["carga_1min"] = cargaDaMaquina();
}

// One import's reading step (until the facets are gone through) and its whole time, by the clock.
std::pair<double, double> msDaLeituraEDaImportacao(const std::string& arquivo, Bitmap& viewport) {
    auto mundo = std::make_unique<Lumivar>(viewport);
    Relogio::time_point conferencia{};
    Progresso progresso([&](const std::string& etapa, double) {
        if (etapa == "Conferindo faces..." && conferencia == Relogio::time_point{}) {
            conferencia = Relogio::now();
        }
    });
    const auto inicio = Relogio::now();
    auto lida = importaMalha(
        arquivo,
        OpcoesMalha::paraOMundo(mundo->getWindow(), mundo->getMatrizDeNormalizacao(), true),
        progresso);
    if (std::holds_alternative<MalhaImportada>(lida)) {
        acrescentaMalha(*mundo, std::move(std::get<MalhaImportada>(lida)));
    }
    return {ms(conferencia - inicio), ms(Relogio::now() - inicio)};
}

// assimp's read of the file here, as the reading process makes it.
double msDoAssimpComoOLeitor(const std::string& arquivo) {
    const auto inicio = Relogio::now();
    Assimp::Importer importador;
    const aiScene* cena = importador.ReadFile(arquivo, 0);
    if (cena != nullptr) {
        cena =
            importador.ApplyPostProcessing(aiProcess_Triangulate | aiProcess_ValidateDataStructure);
    }
    benchmark::DoNotOptimize(cena);
    return ms(Relogio::now() - inicio);
}

void SobrecargaDoLeitor(benchmark::State& state) {
    const std::string arquivoDoCaso =
        state.range(0) == 0 ? arquivo() : std::string(LUMIVAR_EXAMPLES_DIR "/toro.ply");
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    msDaLeituraEDaImportacao(arquivoDoCaso, viewport);  // the process's first, untimed
    std::vector<double> leitura;
    std::vector<double> importacao;
    std::vector<double> assimp;
    std::vector<double> sobrecarga;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            const auto [l, t] = msDaLeituraEDaImportacao(arquivoDoCaso, viewport);
            leitura.push_back(l);
            importacao.push_back(t);
            assimp.push_back(msDoAssimpComoOLeitor(arquivoDoCaso));
            sobrecarga.push_back(l - assimp.back());
        }
    }
    state.counters["ms_sobrecarga"] = mediana(sobrecarga);
    state.counters["pct_da_importacao"] = 100.0 * mediana(sobrecarga) / mediana(importacao);
    state.counters["ms_leitura"] = mediana(leitura);
    state.counters["ms_assimp"] = mediana(assimp);
    state.counters["ms_importacao"] = mediana(importacao);
    state.counters["carga_1min"] = cargaDaMaquina();
}

double msDaLeitura(const std::string& arquivoDoCaso, bool caixa) {
    OpcoesMalha opcoes = OpcoesMalha::comoNoArquivo();
    opcoes.leitor.caixa = caixa;
    const auto inicio = Relogio::now();
    const auto lida = importaMalha(arquivoDoCaso, opcoes);
    const double tempo = ms(Relogio::now() - inicio);
    return std::holds_alternative<MalhaImportada>(lida) ? tempo : -1.0;
}

void CustoDaCaixa(benchmark::State& state) {
    if (!CaixaDoLeitor::usavel()) {
        state.SkipWithError("bubblewrap não funciona aqui");
        return;
    }
    const std::string arquivoDoCaso =
        state.range(0) == 0 ? arquivo() : std::string(LUMIVAR_EXAMPLES_DIR "/toro.ply");
    msDaLeitura(arquivoDoCaso, true);  // the process's first, untimed
    std::vector<double> com;
    std::vector<double> sem;
    std::vector<double> diferenca;
    for (auto _ : state) {
        for (int i = 0; i < 7; ++i) {
            com.push_back(msDaLeitura(arquivoDoCaso, true));
            sem.push_back(msDaLeitura(arquivoDoCaso, false));
            if (com.back() < 0 || sem.back() < 0) {
                state.SkipWithError("a importação falhou");
                return;
            }
            diferenca.push_back(com.back() - sem.back());
        }
    }
    state.counters["ms_caixa"] = mediana(diferenca);
    state.counters["pct_da_leitura"] = 100.0 * mediana(diferenca) / mediana(sem);
    state.counters["ms_com"] = mediana(com);
    state.counters["ms_sem"] = mediana(sem);
    state.counters["carga_1min"] = cargaDaMaquina();
}

// After the timed imports: it gives the heap's free memory back to the system, which the
// imports after it would then have to take again.
void MemoriaDoMundoImportado(benchmark::State& state) {
    const std::string& ply = arquivo();
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    for (auto _ : state) {
        state.counters["bytes/faceta"] = bytesPorFacetaDoMundo(ply, viewport);
    }
}

void AssimpSozinho(benchmark::State& state) {
    const std::string& ply = arquivo();
    static const double primeira = msDoAssimp(ply);  // as the import's first, untimed
    state.counters["ms_primeira"] = primeira;
    for (auto _ : state) {
        Assimp::Importer importador;
        const aiScene* cena = importador.ReadFile(ply, aiProcess_Triangulate);
        if (cena == nullptr) {
            state.SkipWithError(importador.GetErrorString());
            break;
        }
        benchmark::DoNotOptimize(cena->mMeshes[0]->mNumFaces);
    }
    state.counters["carga_1min"] = cargaDaMaquina();
}

// --- By format and size ---------------------------------------------------------------------

namespace mt = malhaDeTerreno;

// The terrain of the case (format, millions of facets), written on first use beside the PLY of
// the benchmarks above; empty when it could not be written.
const std::string& arquivoDoCaso(int formato, int milhoes) {
    static std::map<std::pair<int, int>, std::string> feitos;
    auto& caminho = feitos[{formato, milhoes}];
    if (caminho.empty()) {
        const auto f = static_cast<mt::Formato>(formato);
        // 1000 x 500 x 2 = 1M facets; 2500 x 2000 x 2 = 10M.
        const mt::Terreno t = milhoes == 10 ? mt::Terreno{2500, 2000} : mt::Terreno{1000, 500};
        const auto pasta = std::filesystem::path(arquivo()).parent_path();
        const std::string nome =
            (pasta / ("terreno-" + std::to_string(milhoes) + "m" + mt::extensao(f))).string();
        if (mt::escreve(t, f, nome)) {
            caminho = nome;
        }
    }
    return caminho;
}

bool casoPermitido(benchmark::State& state) {
    if (state.range(1) == 10 && std::getenv("LUMIVAR_BENCH_10M") == nullptr) {
        state.SkipWithError("10M facets only with LUMIVAR_BENCH_10M (under the big-memory flock)");
        return false;
    }
    return true;
}

void PorFormato(benchmark::State& state) {
    if (!casoPermitido(state)) {
        return;
    }
    const std::string& caso =
        arquivoDoCaso(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    msDaImportacao(caso, viewport);  // the process's first, untimed
    const int pares = state.range(1) == 10 ? 2 : 5;
    std::vector<double> importa;
    std::vector<double> assimp;
    std::vector<double> razoes;
    for (auto _ : state) {
        for (int i = 0; i < pares; ++i) {
            importa.push_back(msDaImportacao(caso, viewport));
            assimp.push_back(msDoAssimp(caso));
            razoes.push_back(importa.back() / assimp.back());
        }
    }
    tempoDasEtapas(state, caso, viewport);
    state.counters["razao_par"] = mediana(razoes);
    state.counters["par_importa"] = mediana(importa);
    state.counters["par_assimp"] = mediana(assimp);
    state.counters["fios"] = paralelo::fios(0);
    state.counters["carga_1min"] = cargaDaMaquina();
}

// The figures of pico-da-importacao run on the file: milliseconds, peak KiB of its process, of
// its largest child and of its whole tree at once (-1 unless sampled).
std::array<double, 4> emProcessoProprio(const std::string& modo, const std::string& caso,
                                        bool semCaixa = false) {
    const auto programa =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "pico-da-importacao";
    const std::string comando = std::string(semCaixa ? "LUMIVAR_SEM_BWRAP=1 " : "") + "'" +
                                programa.string() + "' " + modo + " '" + caso + "'";
    std::array<double, 4> figuras{-1, -1, -1, -1};
    if (FILE* saida = ::popen(comando.c_str(), "r")) {
        if (std::fscanf(saida, "%lf %lf %lf %lf", &figuras[0], &figuras[1], &figuras[2],
                        &figuras[3]) != 4) {
            figuras = {-1, -1, -1, -1};
        }
        if (::pclose(saida) != 0) {
            figuras = {-1, -1, -1, -1};
        }
    }
    return figuras;
}

void ProcessoInteiro(benchmark::State& state) {
    if (!casoPermitido(state)) {
        return;
    }
    const std::string& caso =
        arquivoDoCaso(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::map<std::string, std::vector<double>> f;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            // The two timed ones back to back, the memory's after them.
            const auto importa = emProcessoProprio("importa", caso);
            const auto assimp = emProcessoProprio("assimp", caso);
            const auto juntos = emProcessoProprio("amostra", caso);
            const auto semCaixa = emProcessoProprio("importa", caso, true);
            if (importa[0] < 0 || juntos[0] < 0 || semCaixa[0] < 0 || assimp[0] < 0) {
                state.SkipWithError("pico-da-importacao falhou");
                return;
            }
            f["pico_juntos_mb"].push_back(juntos[3] / 1024.0);
            // The import's own peak and the reader's (outside the box), and the box's own.
            f["pico_somado_mb"].push_back((semCaixa[1] + semCaixa[2] + importa[2]) / 1024.0);
            f["pico_assimp_mb"].push_back(assimp[1] / 1024.0);
            f["ms_importa"].push_back(importa[0]);
            f["ms_assimp"].push_back(assimp[0]);
        }
    }
    for (const auto& [nome, valores] : f) {
        state.counters[nome] = mediana(valores);
    }
    state.counters["razao_pico"] = mediana(f["pico_juntos_mb"]) / mediana(f["pico_assimp_mb"]);
    state.counters["razao_pico_somado"] =
        mediana(f["pico_somado_mb"]) / mediana(f["pico_assimp_mb"]);
    state.counters["razao_ms"] = mediana(f["ms_importa"]) / mediana(f["ms_assimp"]);
    state.counters["fios"] = paralelo::fios(0);
    state.counters["carga_1min"] = cargaDaMaquina();
}

// Five repetitions of three iterations each, reported by their median: on a virtual machine
// that hands the pages a process gives back to its host, the pages of one import in a few come
// from the host again, at about 2 ms per MiB (ms_primeira shows what that costs).
BENCHMARK(ImportaAtePrimeiraImagem)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime();
BENCHMARK(AssimpSozinho)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->MeasureProcessCPUTime();
BENCHMARK(SobrecargaDoLeitor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CustoDaCaixa)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(MemoriaDoMundoImportado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PorFormato)
    ->ArgsProduct({{0, 1, 2}, {1, 10}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();
BENCHMARK(ProcessoInteiro)
    ->ArgsProduct({{0, 1, 2}, {1, 10}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
