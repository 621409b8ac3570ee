// Redraw of a world of 1,000 Bezier surface patches (250 surfaces of 7 x 7 points, four patches
// each) and 10,000 Bezier curve segments (1,000 curves of 31 control points, ten segments each),
// all inside the starting window, clipping off, parallel projection.
//
// The parts of the redraw are measured apart:
// - Redesenha: the whole vector redraw, as the user sees it.
// - Coeficientes: what the redraw computes before any chord exists: each curve's segment
//   coefficients and step count, and the forward-difference start values of every curve segment
//   and of every patch (E * C * Et and its transpose), with the cubics handed to a sink.
// - Passos: the same plus the forward-difference steps of every cubic, chords handed to a sink.
// - The rest of Redesenha (Redesenha - Passos) is segment drawing: projection, clipping, mapping
//   and the pixels of every chord.
// - Normaliza: the normalisation that precedes a redraw after any change, which renews every
//   surface's coefficient lists (RenovaSuperficies measures that renewal alone) and redraws.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "core/Ulumivar.h"

namespace {

constexpr int superficies = 250;
constexpr int pontosDaCurva = 31;
constexpr int curvas = 1000;

std::unique_ptr<Superficie> superficie(int i) {
    const float x0 = static_cast<float>(50 + (i % 25) * 35);
    const float y0 = static_cast<float>(50 + (i / 25) * 85);
    Superficie::Malha m(7);
    for (int a = 0; a < 7; ++a) {
        for (int b = 0; b < 7; ++b) {
            const float z = 10.0f * std::sin(static_cast<float>(a + b + i));
            m[a].push_back(std::make_unique<Ponto>("", x0 + 5.0f * static_cast<float>(b),
                                                   y0 + 12.0f * static_cast<float>(a), z, 1.0f));
        }
    }
    return std::make_unique<Superficie>("s", std::move(m), Curva::bezier);
}

std::unique_ptr<Curva> curva(int i) {
    auto c = std::make_unique<Curva>("c", Curva::bezier);
    const float y0 = static_cast<float>(20 + (i % 100) * 9);
    const float x0 = static_cast<float>(20 + (i / 100) * 95);
    for (int k = 0; k < pontosDaCurva; ++k) {
        const float y = y0 + ((k % 2) != 0 ? 6.0f : -6.0f);
        c->adicionaPonto(
            std::make_unique<Ponto>("", x0 + 3.0f * static_cast<float>(k), y, 0.0f, 1.0f));
    }
    return c;
}

struct Mundo {
    Bitmap viewport{439, 439};
    std::unique_ptr<Lumivar> lumivar = std::make_unique<Lumivar>(viewport);

    Mundo() {
        // Every addition normalises and redraws; in ray-tracing mode (no facets to trace) that
        // redraw does not draw the growing vector picture, which keeps the set-up short.
        lumivar->setModoRayTracing(true);
        for (int i = 0; i < superficies; ++i) {
            lumivar->adicionaSuperficie(superficie(i));
        }
        for (int i = 0; i < curvas; ++i) {
            lumivar->adicionaCurva(curva(i));
        }
        lumivar->setModoRayTracing(false);
    }
};

Mundo& mundo() {
    static Mundo m;
    return m;
}

void Redesenha(benchmark::State& state) {
    Lumivar& l = *mundo().lumivar;
    for (auto _ : state) {
        l.redesenha();
        benchmark::DoNotOptimize(mundo().viewport.getDados());
    }
}

template <bool comPassos>
void percorreTudo(const Lumivar& l, float& soma) {
    const float largura = l.getWindow().getXMax() - l.getWindow().getXMin();
    const auto desenha = [&](const diferencasAvante::Estado& e, int passos) {
        if constexpr (comPassos) {
            diferencasAvante::percorre(
                e, passos,
                [&](diferencasAvante::Vertice, diferencasAvante::Vertice b) { soma += b.x; });
        } else {
            soma += e[1] + static_cast<float>(passos);
        }
    };
    for (const auto& objeto : l.getObjetos()) {
        if (const auto* c = dynamic_cast<const Curva*>(objeto.get())) {
            diferencasAvante::percorreCurva(*c, largura, GeometriaViewport::ladoJanelaPadrao,
                                            desenha);
        } else if (const auto* s = dynamic_cast<const Superficie*>(objeto.get())) {
            diferencasAvante::percorreSuperficie(*s, desenha);
        }
    }
}

void Coeficientes(benchmark::State& state) {
    const Lumivar& l = *mundo().lumivar;
    for (auto _ : state) {
        float soma = 0;
        percorreTudo<false>(l, soma);
        benchmark::DoNotOptimize(soma);
    }
}

void Passos(benchmark::State& state) {
    const Lumivar& l = *mundo().lumivar;
    std::int64_t cordas = 0;
    for (auto _ : state) {
        float soma = 0;
        percorreTudo<true>(l, soma);
        benchmark::DoNotOptimize(soma);
    }
    // Chords per redraw, for the report.
    const float largura = l.getWindow().getXMax() - l.getWindow().getXMin();
    for (const auto& objeto : l.getObjetos()) {
        if (const auto* c = dynamic_cast<const Curva*>(objeto.get())) {
            cordas += static_cast<std::int64_t>(c->coeficientes().size()) *
                      c->numeroDePassos(largura, GeometriaViewport::ladoJanelaPadrao);
        } else if (const auto* s = dynamic_cast<const Superficie*>(objeto.get())) {
            cordas += static_cast<std::int64_t>(s->getCoeficientes(0)->size()) * 1300;
        }
    }
    state.counters["cordas"] = static_cast<double>(cordas);
}

void Normaliza(benchmark::State& state) {
    Lumivar& l = *mundo().lumivar;
    for (auto _ : state) {
        l.normaliza(0.0f, 0.0f, 0.0f);
    }
}

void RenovaSuperficies(benchmark::State& state) {
    Lumivar& l = *mundo().lumivar;
    const Matriz identidade = Matriz::identidade();
    std::vector<Superficie*> lista;
    for (const auto& objeto : l.getObjetos()) {
        if (auto* s = dynamic_cast<Superficie*>(objeto.get())) {
            lista.push_back(s);
        }
    }
    for (auto _ : state) {
        for (auto* s : lista) {
            // The grid of a surface is its points: applying the identity costs little next to
            // the renewal of the three coefficient lists.
            s->aplicaMatriz(identidade, true);
        }
    }
    // Leave the normalised coordinates as the other measurements expect them.
    l.normaliza(0.0f, 0.0f, 0.0f);
}

BENCHMARK(Redesenha)->Unit(benchmark::kMillisecond);
BENCHMARK(Coeficientes)->Unit(benchmark::kMillisecond);
BENCHMARK(Passos)->Unit(benchmark::kMillisecond);
BENCHMARK(Normaliza)->Unit(benchmark::kMillisecond);
BENCHMARK(RenovaSuperficies)->Unit(benchmark::kMillisecond);

}  // namespace
