// normaliza (which ends with a redraw) and redesenha on two large worlds, against a plain loop
// that multiplies the same number of points, held in one contiguous float array, by one 4 x 4
// matrix (double accumulation, float results). Counters per benchmark:
//   laco_ms       the plain loop over the same number of points, timed in the same run
//   razao         this benchmark's time per call / laco_ms
// Both sides of razao are CPU time of the benchmark thread, and so is the reported CPU column.
//   alocacoes     heap allocations per call (counted by the global operator new below)
//   redesenha_ms  (normaliza only) one redesenha of the same world, timed in the same run
//   razao_sem_redesenho  (normaliza only) (time per call - redesenha_ms) / laco_ms: the
//                 normalising work alone against the plain loop
#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <new>
#include <random>
#include <vector>

#include "core/Ulumivar.h"

namespace {

std::atomic<long long> alocacoes{0};

}  // namespace

void* operator new(std::size_t tamanho) {
    alocacoes.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(tamanho == 0 ? 1 : tamanho)) {
        return p;
    }
    throw std::bad_alloc();
}
// operator new above takes its memory from malloc, so free is its match. It is called through
// a pointer because GCC, once it inlines these into callers, takes the pair for a mismatch.
namespace {
void (*volatile liberar)(void*) = std::free;
}  // namespace
void operator delete(void* p) noexcept {
    liberar(p);
}
void operator delete(void* p, std::size_t) noexcept {
    liberar(p);
}

namespace {

constexpr int pontosSoltos = 1'000'000;
constexpr int wireFrames = 10'000;
constexpr int pontosPorWireFrame = 100;

// CPU time of this thread: the machine may be shared, so wall time would mostly measure others.
double tempoDeCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The plain loop: [x, y, z, 1] * M for every point, accumulated in double, stored as float.
void multiplicaTodos(const std::vector<float>& xyz, const Matriz& m, std::vector<float>& saida) {
    std::array<double, 16> md{};
    for (int l = 0; l < 4; ++l) {
        for (int c = 0; c < 4; ++c) {
            md[static_cast<std::size_t>(l * 4 + c)] = m.get(l, c);
        }
    }
    const std::size_t n = xyz.size() / 3;
    for (std::size_t i = 0; i < n; ++i) {
        const double linha[4] = {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], 1.0};
        for (std::size_t j = 0; j < 4; ++j) {
            double soma = 0.0;
            for (std::size_t k = 0; k < 4; ++k) {
                soma += linha[k] * md[k * 4 + j];
            }
            saida[4 * i + j] = static_cast<float>(soma);
        }
    }
    benchmark::DoNotOptimize(saida.data());
    benchmark::ClobberMemory();
}

double laco(int pontos) {
    static std::vector<float> xyz;
    static std::vector<float> saida;
    if (xyz.size() != 3 * static_cast<std::size_t>(pontos)) {
        std::mt19937 gerador(3);
        std::uniform_real_distribution<float> u(-2000.0f, 3000.0f);
        xyz.resize(3 * static_cast<std::size_t>(pontos));
        for (float& v : xyz) {
            v = u(gerador);
        }
        saida.assign(4 * static_cast<std::size_t>(pontos), 0.0f);
    }
    const Matriz m = Matriz::translacao({-500, -500, 1000}) * Matriz::rotacaoX(10) *
                     Matriz::rotacaoY(20) * Matriz::rotacaoZ(30);
    const double inicio = tempoDeCpuMs();
    multiplicaTodos(xyz, m, saida);
    return tempoDeCpuMs() - inicio;
}

struct Mundo {
    Bitmap viewport{439, 439};
    Lumivar lumivar{viewport};
};

std::unique_ptr<Mundo> mundoDePontos() {
    auto mundo = std::make_unique<Mundo>();
    std::mt19937 gerador(1);
    std::uniform_real_distribution<float> u(-200.0f, 1200.0f);
    for (int i = 0; i < pontosSoltos; ++i) {
        mundo->lumivar.acrescentaObjeto(
            std::make_unique<Ponto>("p", u(gerador), u(gerador), u(gerador), 1.0f));
    }
    return mundo;
}

// Each wireframe is a closed ring of 100 points and 100 edges, with its own colour.
std::unique_ptr<Mundo> mundoDeWireFrames() {
    auto mundo = std::make_unique<Mundo>();
    std::mt19937 gerador(2);
    std::uniform_real_distribution<float> u(-200.0f, 1200.0f);
    std::uniform_real_distribution<float> raio(1.0f, 60.0f);
    for (int w = 0; w < wireFrames; ++w) {
        auto wf = std::make_unique<WireFrame>("w");
        const float cx = u(gerador);
        const float cy = u(gerador);
        const float cz = u(gerador);
        const float r = raio(gerador);
        std::vector<Ponto*> pontos;
        for (int i = 0; i < pontosPorWireFrame; ++i) {
            const float a = 6.2831853f * static_cast<float>(i) / pontosPorWireFrame;
            pontos.push_back(wf->adicionaPonto(
                std::make_unique<Ponto>("P", cx + r * std::cos(a), cy + r * std::sin(a), cz)));
        }
        for (int i = 0; i < pontosPorWireFrame; ++i) {
            auto aresta = std::make_unique<Reta>("a");
            aresta->setPontoInicial(pontos[static_cast<std::size_t>(i)]);
            aresta->setPontoFinal(pontos[static_cast<std::size_t>((i + 1) % pontosPorWireFrame)]);
            wf->adicionaAresta(std::move(aresta));
        }
        wf->setCor(static_cast<TColor>(w * 2654435761u & 0xFFFFFFu));
        mundo->lumivar.acrescentaObjeto(std::move(wf));
    }
    return mundo;
}

// With normalizando set, each iteration also times one redesenha (outside the benchmark's own
// time), so that the normalising work, normaliza less its closing redraw, is reported too.
template <typename Operacao>
void mede(benchmark::State& state, Mundo& mundo, int pontos, bool normalizando, Operacao operacao) {
    double lacoTotal = 0.0;
    double operacaoTotal = 0.0;
    double redesenhoTotal = 0.0;
    long long alocacoesTotal = 0;
    for (auto _ : state) {
        const long long antes = alocacoes.load();
        const double inicio = tempoDeCpuMs();
        operacao(mundo.lumivar);
        operacaoTotal += tempoDeCpuMs() - inicio;
        alocacoesTotal += alocacoes.load() - antes;
        state.PauseTiming();
        lacoTotal += laco(pontos);
        if (normalizando) {
            const double inicioRedesenho = tempoDeCpuMs();
            mundo.lumivar.redesenha();
            redesenhoTotal += tempoDeCpuMs() - inicioRedesenho;
        }
        state.ResumeTiming();
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["laco_ms"] = lacoTotal / n;
    state.counters["razao"] = operacaoTotal / lacoTotal;
    state.counters["alocacoes"] = static_cast<double>(alocacoesTotal) / n;
    if (normalizando) {
        state.counters["redesenha_ms"] = redesenhoTotal / n;
        state.counters["razao_sem_redesenho"] = (operacaoTotal - redesenhoTotal) / lacoTotal;
    }
}

void configura(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

// One world of each kind for the whole run; every benchmark sets the switches it wants.
Mundo& pontos(bool paralela, bool clipping) {
    static const auto mundo = mundoDePontos();
    mundo->lumivar.setClipping(clipping);
    if (mundo->lumivar.getParalela() != paralela) {
        mundo->lumivar.setParalela(paralela);
    }
    mundo->lumivar.normaliza(0, 0, 0);
    return *mundo;
}

Mundo& wireFramesDoMundo() {
    static const auto mundo = mundoDeWireFrames();
    mundo->lumivar.normaliza(0, 0, 0);
    return *mundo;
}

void BM_NormalizaPontos(benchmark::State& state) {
    mede(state, pontos(true, false), pontosSoltos, true, [](Lumivar& l) { l.normaliza(0, 0, 0); });
}
BENCHMARK(BM_NormalizaPontos)->Apply(configura);

void BM_RedesenhaPontos(benchmark::State& state) {
    mede(state, pontos(true, false), pontosSoltos, false, [](Lumivar& l) { l.redesenha(); });
}
BENCHMARK(BM_RedesenhaPontos)->Apply(configura);

void BM_NormalizaPontosEmPerspectivaComClipping(benchmark::State& state) {
    mede(state, pontos(false, true), pontosSoltos, true, [](Lumivar& l) { l.normaliza(0, 0, 0); });
}
BENCHMARK(BM_NormalizaPontosEmPerspectivaComClipping)->Apply(configura);

void BM_NormalizaWireFrames(benchmark::State& state) {
    mede(state, wireFramesDoMundo(), wireFrames * pontosPorWireFrame, true,
         [](Lumivar& l) { l.normaliza(0, 0, 0); });
}
BENCHMARK(BM_NormalizaWireFrames)->Apply(configura);

void BM_RedesenhaWireFrames(benchmark::State& state) {
    mede(state, wireFramesDoMundo(), wireFrames * pontosPorWireFrame, false,
         [](Lumivar& l) { l.redesenha(); });
}
BENCHMARK(BM_RedesenhaWireFrames)->Apply(configura);

}  // namespace
