#pragma once
// emFatias: a pass over n elements (vertices, facets) in slices of elementosPorFatia on the
// process's pool of threads (paralelo), the calling thread among them. Only the calling thread
// reports to the Progresso, as its observers expect: the fraction of the elements done so far,
// mapped onto [de, ate) of the step (a step of several passes gives each its share), and ate
// once the pass is over. A cancelled one throws Cancelamento there, which comes out of emFatias
// once every slice already started has ended (the others are skipped), or at the end. Each slice
// must write only its own places, so what the pass computes never depends on the number of threads;
// below one slice's worth it all runs on the calling thread.
#include <atomic>
#include <cstddef>
#include <thread>

#include "base/Paralelo.h"
#include "base/Progresso.h"

inline constexpr std::size_t elementosPorFatia = 4096;
// Below this many elements one thread does all the work: more would not pay for themselves.
inline constexpr std::size_t elementosParaDividir = 32768;

// The slice that holds element i.
inline std::size_t fatiaDe(std::size_t i) {
    return i / elementosPorFatia;
}
// How many slices cover n elements.
inline std::size_t fatiasPara(std::size_t n) {
    return (n + elementosPorFatia - 1) / elementosPorFatia;
}

// fatia(de, ate) for slices that cover [0, n).
template <typename Fatia>
void emFatias(std::size_t n, Progresso* progresso, double de, double ate, Fatia&& fatia) {
    const auto chamador = std::this_thread::get_id();
    std::atomic<std::size_t> feitos{0};
    paralelo::paraCada(n >= elementosParaDividir ? 0 : 1, n, elementosPorFatia,
                       [&](std::size_t primeiro, std::size_t fim) {
                           fatia(primeiro, fim);
                           const std::size_t agora =
                               feitos.fetch_add(fim - primeiro, std::memory_order_relaxed) + fim -
                               primeiro;
                           if (progresso != nullptr && std::this_thread::get_id() == chamador) {
                               progresso->informa(de + (ate - de) * static_cast<double>(agora) /
                                                           static_cast<double>(n));
                           }
                       });
    if (progresso != nullptr) {
        progresso->informa(ate);
    }
}
