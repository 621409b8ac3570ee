// Loading a big scene description: a sphere over a ground plane with 1,000,000 facets and 2
// lights (tools/CenaGrande, written at the start of the run into a temporary folder, about
// 200 MB), against libxml2's own streaming parse of the same file in the same run:
// - Carga/xmllint: `xmllint --stream --noout FILE` as a child process (the figure the load is
//   held to);
// - Carga/xmlTextReader: libxml2's xmlTextReader loop over the file, with no processing, in a
//   child process (a second baseline, without the program's start-up);
// - Carga/AnalisadorXML: the program's streaming pass with a listener that only counts, in a
//   child process (the reading without building any scene object);
// - Carga/CenaAtePrimeiraFigura: the load into a new world up to its first picture in the
//   viewport (CenaXML::le, then the world made from its content, as leCenaXML does), in a child
//   process.
// The same world as a world file (saved once by a child at the start, about 200 MB):
// - Mundo/TokensFromChars: the file read into memory and every token of it (bytes between
//   spaces) given to std::from_chars as a double: the plain pass the world file is held to;
// - Mundo/Abre: the file read into memory and every object built from it (arquivoMundo::leArquivo
//   and leConteudo), with the ratio of its speed to the plain pass (razao_tokens);
// - Mundo/CarregaMundo: Lumivar::carregaMundo into a new world, its normalisation and redraw
//   included;
// - Mundo/Salva: Lumivar::salvaMundo of the loaded world (the bytes formatted, written to a new
//   file, flushed to the disk and renamed over the old one), with the formatting alone
//   (arquivoMundo::grava into a stream that only counts the bytes) as formata_s, and both
//   speeds against the plain pass.
// Each is timed in its child; the counters give the child's peak resident memory (pico_MB), the
// processor time of the timed work (cpu_s, user and system, of the child or of the program),
// for the load also the resident memory the loaded world adds (mundo_MB), its three steps
// (reading the description, taking its content, the world normalised and drawn once, in
// seconds) and the ratio of
// the load to xmllint (razao_xmllint, wall time; razao_xmllint_cpu, processor time); for the
// world file the speeds in MB/s (1 MB = 10^6 bytes); and the machine's load average over the
// last minute. LUMIVAR_FACETAS_CARGA sets another number of facets.
#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <variant>

#include "PastaDeCenaGrande.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "objects/ArquivoMundo.h"
#include "scene/AnalisadorXML.h"
#include "scene/ArquivoDeEntrada.h"
#include "scene/CenaXML.h"

namespace {

using Relogio = std::chrono::steady_clock;

std::uint64_t facetas() {
    const char* s = std::getenv("LUMIVAR_FACETAS_CARGA");
    return s != nullptr ? std::strtoull(s, nullptr, 10) : 1'000'000;
}

// The scene, written once per run.
const PastaDeCenaGrande& cena() {
    static PastaDeCenaGrande c("lumivar-carga", facetas());
    return c;
}

// What a child reports besides its time.
using Extras = std::array<double, 4>;

struct Medida {
    double segundos = 0;
    double cpu = 0;  // user and system seconds
    double picoMB = 0;
    Extras extras{};
    bool ok = false;
};

double residenteMB() {
    std::ifstream statm("/proc/self/statm");
    long paginas = 0, residentes = 0;
    statm >> paginas >> residentes;
    return static_cast<double>(residentes) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1e6;
}

double segundosDeCPU(const rusage& uso) {
    const auto s = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return s(uso.ru_utime) + s(uso.ru_stime);
}

double cpuDoProcesso() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return segundosDeCPU(uso);
}

// Runs trabalho in a child process; the child times it (wall and processor time) and reports
// through a pipe, the parent takes the child's peak resident memory from wait4.
Medida emFilho(const std::function<bool(Extras&)>& trabalho) {
    int canal[2];
    if (pipe(canal) != 0) {
        return {};
    }
    const pid_t filho = fork();
    if (filho == 0) {
        close(canal[0]);
        Extras extras{};
        const double cpuAntes = cpuDoProcesso();
        const auto inicio = Relogio::now();
        const bool ok = trabalho(extras);
        const double segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
        const double cpu = cpuDoProcesso() - cpuAntes;
        const double resposta[] = {ok ? 1.0 : 0.0, segundos,  cpu,      extras[0],
                                   extras[1],      extras[2], extras[3]};
        const auto escritos = write(canal[1], resposta, sizeof resposta);
        _exit(escritos == static_cast<ssize_t>(sizeof resposta) ? 0 : 1);
    }
    close(canal[1]);
    double resposta[7] = {};
    const auto lidos = read(canal[0], resposta, sizeof resposta);
    close(canal[0]);
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    Medida m;
    m.ok = lidos == static_cast<ssize_t>(sizeof resposta) && resposta[0] == 1.0 &&
           WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    m.segundos = resposta[1];
    m.cpu = resposta[2];
    m.extras = {resposta[3], resposta[4], resposta[5], resposta[6]};
    m.picoMB = static_cast<double>(uso.ru_maxrss) / 1e3;  // kB
    return m;
}

// The same for a program: the parent times it (start-up included) and takes its peak memory.
Medida programa(const std::vector<std::string>& argumentos) {
    std::vector<char*> argv;
    for (const auto& a : argumentos) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const auto inicio = Relogio::now();
    pid_t filho = 0;
    if (posix_spawnp(&filho, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return {};
    }
    int estado = 0;
    rusage uso{};
    wait4(filho, &estado, 0, &uso);
    Medida m;
    m.segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
    m.cpu = segundosDeCPU(uso);
    m.picoMB = static_cast<double>(uso.ru_maxrss) / 1e3;
    m.ok = WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
    return m;
}

double cargaDaMaquina() {
    double carga[1] = {0};
    return getloadavg(carga, 1) == 1 ? carga[0] : -1;
}

double segundosXmllint = 0;
double cpuXmllint = 0;

void relata(benchmark::State& state, const Medida& m) {
    state.SetIterationTime(m.segundos);
    state.counters["cpu_s"] = m.cpu;
    state.counters["pico_MB"] = m.picoMB;
    state.counters["carga_1min"] = cargaDaMaquina();
}

bool preparada(benchmark::State& state) {
    if (cena().cena.empty()) {
        state.SkipWithError("the scene could not be written");
        return false;
    }
    return true;
}

void Xmllint(benchmark::State& state) {
    if (!preparada(state)) {
        return;
    }
    double total = 0;
    double cpu = 0;
    for (auto _ : state) {
        const Medida m = programa({"xmllint", "--stream", "--noout", cena().cena});
        if (!m.ok) {
            state.SkipWithError("xmllint failed");
            return;
        }
        relata(state, m);
        total += m.segundos;
        cpu += m.cpu;
    }
    segundosXmllint = total / static_cast<double>(state.iterations());
    cpuXmllint = cpu / static_cast<double>(state.iterations());
}
BENCHMARK(Xmllint)
    ->Name("Carga/xmllint")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void LeitorDeTexto(benchmark::State& state) {
    if (!preparada(state)) {
        return;
    }
    for (auto _ : state) {
        const Medida m = emFilho([](Extras&) {
            xmlTextReader* leitor = xmlReaderForFile(cena().cena.c_str(), nullptr, 0);
            if (leitor == nullptr) {
                return false;
            }
            int r = 0;
            while ((r = xmlTextReaderRead(leitor)) == 1) {
            }
            xmlFreeTextReader(leitor);
            return r == 0;
        });
        if (!m.ok) {
            state.SkipWithError("xmlTextReader failed");
            return;
        }
        relata(state, m);
    }
}
BENCHMARK(LeitorDeTexto)
    ->Name("Carga/xmlTextReader")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The program's own streaming pass over the file, telling a listener that only counts the
// elements: what the reading costs before any scene object is made.
class ContaElementos : public OuvinteXML {
  public:
    void inicioDeElemento(const ElementoXML& e) override { n += e.chamado("point") ? 1 : 0; }
    void fimDeElemento() override {}
    void outroFilho() override {}
    std::uint64_t n = 0;
};

void SoAnalise(benchmark::State& state) {
    if (!preparada(state)) {
        return;
    }
    for (auto _ : state) {
        const Medida m = emFilho([](Extras&) {
            try {
                ArquivoDeEntrada arquivo(cena().cena);
                ContaElementos conta;
                AnalisadorXML::analisa(arquivo, cena().cena, conta);
                return conta.n > 0;
            } catch (const std::exception&) {
                return false;
            }
        });
        if (!m.ok) {
            state.SkipWithError("the scene could not be read");
            return;
        }
        relata(state, m);
    }
}
BENCHMARK(SoAnalise)
    ->Name("Carga/AnalisadorXML")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void CenaAtePrimeiraFigura(benchmark::State& state) {
    if (!preparada(state)) {
        return;
    }
    double total = 0;
    double cpu = 0;
    for (auto _ : state) {
        const Medida m = emFilho([](Extras& extras) {
            // The world is left to the end of the child: taking it down is not part of the load.
            static Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
            static std::unique_ptr<Lumivar> mundo;
            const double antes = residenteMB();
            const auto t0 = Relogio::now();
            auto lida = CenaXML::le(cena().cena);
            auto* c = std::get_if<CenaXML>(&lida);
            if (c == nullptr) {
                return false;
            }
            const auto t1 = Relogio::now();
            auto conteudo = std::move(*c).conteudo();
            const auto t2 = Relogio::now();
            // Normalises and draws the first picture.
            mundo = std::make_unique<Lumivar>(viewport, std::move(conteudo));
            mundo->redesenha();
            const auto t3 = Relogio::now();
            extras[0] = residenteMB() - antes;
            extras[1] = std::chrono::duration<double>(t1 - t0).count();
            extras[2] = std::chrono::duration<double>(t2 - t1).count();
            extras[3] = std::chrono::duration<double>(t3 - t2).count();
            return true;
        });
        if (!m.ok) {
            state.SkipWithError("the scene was refused");
            return;
        }
        relata(state, m);
        state.counters["mundo_MB"] = m.extras[0];
        state.counters["leitura_s"] = m.extras[1];
        state.counters["conteudo_s"] = m.extras[2];
        state.counters["figura_s"] = m.extras[3];
        total += m.segundos;
        cpu += m.cpu;
    }
    if (segundosXmllint > 0) {
        state.counters["razao_xmllint"] =
            total / static_cast<double>(state.iterations()) / segundosXmllint;
        state.counters["razao_xmllint_cpu"] =
            cpu / static_cast<double>(state.iterations()) / cpuXmllint;
    }
}
BENCHMARK(CenaAtePrimeiraFigura)
    ->Name("Carga/CenaAtePrimeiraFigura")
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// --- The same world as a world file ----------------------------------------------------------

// The world file, saved once from the scene by a child; its size in bytes (0 when it failed).
double bytesDoMundo() {
    static const double bytes = [] {
        if (cena().cena.empty()) {
            return 0.0;
        }
        const Medida m = emFilho([](Extras&) {
            Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
            auto lida = CenaXML::le(cena().cena);
            auto* c = std::get_if<CenaXML>(&lida);
            return c != nullptr &&
                   Lumivar(viewport, std::move(*c).conteudo()).salvaMundo(cena().mundo).ok();
        });
        std::error_code erro;
        const auto tamanho = std::filesystem::file_size(cena().mundo, erro);
        return m.ok && !erro ? static_cast<double>(tamanho) : 0.0;
    }();
    return bytes;
}

bool mundoPronto(benchmark::State& state) {
    if (bytesDoMundo() == 0) {
        state.SkipWithError("the world file could not be written");
        return false;
    }
    return true;
}

double megabytesPorSegundo(double segundos) {
    return bytesDoMundo() / 1e6 / segundos;
}

// The whole file in memory, read with plain reads.
std::string leBytes(const std::string& arquivo) {
    std::string bytes;
    std::FILE* f = std::fopen(arquivo.c_str(), "rb");
    if (f == nullptr) {
        return bytes;
    }
    bytes.resize(static_cast<std::size_t>(bytesDoMundo()));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    return bytes;
}

double mbsTokens = 0;
double mbsTokensCPU = 0;

void TokensFromChars(benchmark::State& state) {
    if (!mundoPronto(state)) {
        return;
    }
    double total = 0;
    double cpu = 0;
    for (auto _ : state) {
        const Medida m = emFilho([](Extras& extras) {
            const std::string bytes = leBytes(cena().mundo);
            const auto t0 = Relogio::now();
            const char* p = bytes.data();
            const char* const fim = p + bytes.size();
            double soma = 0;
            std::uint64_t tokens = 0;
            while (p < fim) {
                while (p < fim && *p == ' ') {
                    ++p;
                }
                const char* token = p;
                while (p < fim && *p != ' ') {
                    ++p;
                }
                if (p == token) {
                    break;
                }
                double valor = 0;
                if (std::from_chars(token, p, valor).ec == std::errc{}) {
                    soma += valor;
                }
                ++tokens;
            }
            extras[0] = std::chrono::duration<double>(Relogio::now() - t0).count();
            extras[1] = static_cast<double>(tokens);
            benchmark::DoNotOptimize(soma);
            return bytes.size() == static_cast<std::size_t>(bytesDoMundo()) && tokens > 0;
        });
        if (!m.ok) {
            state.SkipWithError("the world file could not be read");
            return;
        }
        relata(state, m);
        state.counters["MB_s"] = megabytesPorSegundo(m.segundos);
        state.counters["MB_s_cpu"] = megabytesPorSegundo(m.cpu);
        state.counters["passo_s"] = m.extras[0];
        state.counters["tokens"] = m.extras[1];
        state.counters["arquivo_MB"] = bytesDoMundo() / 1e6;
        total += m.segundos;
        cpu += m.cpu;
    }
    mbsTokens = megabytesPorSegundo(total / static_cast<double>(state.iterations()));
    mbsTokensCPU = megabytesPorSegundo(cpu / static_cast<double>(state.iterations()));
}
BENCHMARK(TokensFromChars)
    ->Name("Mundo/TokensFromChars")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The speed by the clock and by the processor time, and each against the plain pass's.
void relataVelocidade(benchmark::State& state, const std::string& nome, double segundos,
                      double cpu) {
    state.counters[nome + "MB_s"] = megabytesPorSegundo(segundos);
    state.counters[nome + "MB_s_cpu"] = megabytesPorSegundo(cpu);
    if (mbsTokens > 0) {
        state.counters[nome + "razao_tokens"] = megabytesPorSegundo(segundos) / mbsTokens;
        state.counters[nome + "razao_tokens_cpu"] = megabytesPorSegundo(cpu) / mbsTokensCPU;
    }
}

void Abre(benchmark::State& state) {
    if (!mundoPronto(state)) {
        return;
    }
    for (auto _ : state) {
        const Medida m = emFilho([](Extras&) {
            auto bytes = arquivoMundo::leArquivo(cena().mundo);
            if (!bytes) {
                return false;
            }
            auto lidos = arquivoMundo::leConteudo(bytes.valor());
            if (!lidos) {
                return false;
            }
            // The objects are left to the end of the child.
            static auto objetos = std::move(lidos.valor().objetos);
            return !objetos.empty();
        });
        if (!m.ok) {
            state.SkipWithError("the world file was refused");
            return;
        }
        relata(state, m);
        relataVelocidade(state, "", m.segundos, m.cpu);
    }
}
BENCHMARK(Abre)->Name("Mundo/Abre")->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

void CarregaMundo(benchmark::State& state) {
    if (!mundoPronto(state)) {
        return;
    }
    for (auto _ : state) {
        const Medida m = emFilho([](Extras& extras) {
            static Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
            static Lumivar mundo(viewport);
            const double antes = residenteMB();
            const bool ok = mundo.carregaMundo(cena().mundo).ok();
            extras[0] = residenteMB() - antes;
            return ok;
        });
        if (!m.ok) {
            state.SkipWithError("the world file was refused");
            return;
        }
        relata(state, m);
        state.counters["mundo_MB"] = m.extras[0];
    }
}
BENCHMARK(CarregaMundo)
    ->Name("Mundo/CarregaMundo")
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

// A stream buffer that keeps nothing and counts the bytes: the formatting alone.
class ContaBytes : public std::streambuf {
  public:
    std::size_t bytes = 0;

  protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += static_cast<std::size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override {
        bytes += traits_type::eq_int_type(c, traits_type::eof()) ? 0 : 1;
        return traits_type::not_eof(c);
    }
};

void Salva(benchmark::State& state) {
    if (!mundoPronto(state)) {
        return;
    }
    for (auto _ : state) {
        // The world is loaded before the clock starts: only the saving is timed (the child's
        // processor time counts it all, so the formatting is also timed on its own).
        const Medida m = emFilho([](Extras& extras) {
            static Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
            static Lumivar mundo(viewport);
            return mundo.carregaMundo(cena().mundo).ok() && [&extras] {
                const auto t0 = Relogio::now();
                const double cpu0 = cpuDoProcesso();
                ContaBytes conta;
                std::ostream saida(&conta);
                arquivoMundo::grava(mundo.getObjetos(), saida, mundo.getCorLuzAmbiente());
                extras[1] = std::chrono::duration<double>(Relogio::now() - t0).count();
                extras[2] = cpuDoProcesso() - cpu0;
                const auto t1 = Relogio::now();
                const double cpu1 = cpuDoProcesso();
                const auto salvo = mundo.salvaMundo(cena().mundo + ".salvo");
                extras[0] = std::chrono::duration<double>(Relogio::now() - t1).count();
                extras[3] = cpuDoProcesso() - cpu1;
                return saida.good() && salvo.ok() && salvo.valor() == conta.bytes;
            }();
        });
        if (!m.ok) {
            state.SkipWithError("the world could not be saved");
            return;
        }
        state.SetIterationTime(m.extras[0]);
        state.counters["cpu_s"] = m.extras[3];
        state.counters["pico_MB"] = m.picoMB;
        state.counters["carga_1min"] = cargaDaMaquina();
        state.counters["formata_s"] = m.extras[1];
        state.counters["formata_cpu_s"] = m.extras[2];
        relataVelocidade(state, "", m.extras[0], m.extras[3]);
        relataVelocidade(state, "formata_", m.extras[1], m.extras[2]);
    }
}
BENCHMARK(Salva)
    ->Name("Mundo/Salva")
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
