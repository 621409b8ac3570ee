#pragma once
// paralelo: the parallel loops of the ray tracer, on a pool of worker threads of the process.
// A worker sleeps on a condition variable whenever it has no loop to work on (nothing spins
// between or after the stages of a pass), and a loop's slices go to whichever thread asks
// first, so a thread that a loaded machine runs late does not hold the others up. The calling
// thread works on its loop too. One loop runs on the pool at a time: a loop started while
// another runs (from another thread, or from inside a slice) runs on its calling thread alone.
// A worker that cannot be started leaves the loops on the threads there are; the first
// exception a slice throws is thrown again by paraCada once every slice has ended (the slices
// not yet started are skipped). What a loop computes never depends on the number of threads:
// each slice writes only its own places.
#include <cstddef>
#include <functional>

namespace paralelo {

// The threads of a loop: pedidos when above 0, otherwise every core the process may run on.
int fios(int pedidos);

// fatia(de, ate) on slices that cover [0, n) in steps of grao items (at least one), on up to
// fios(pedidos) threads (on one, the slices in order).
void paraCada(int pedidos, std::size_t n, std::size_t grao,
              const std::function<void(std::size_t, std::size_t)>& fatia);

// How many parts a loop over fixed parts takes on threads threads: four per thread (one for
// one thread), so that a thread that the machine runs late leaves its share to the others.
inline std::size_t partesPara(int threads) {
    return threads <= 1 ? 1 : 4 * static_cast<std::size_t>(threads);
}

// parte(i) for every i below partes, each part a slice of its own.
inline void porPartes(int pedidos, std::size_t partes,
                      const std::function<void(std::size_t)>& parte) {
    paraCada(pedidos, partes, 1, [&](std::size_t de, std::size_t ate) {
        for (std::size_t i = de; i < ate; ++i) {
            parte(i);
        }
    });
}

// a() and b(), on two threads when there are two.
inline void emDois(int pedidos, const std::function<void()>& a, const std::function<void()>& b) {
    porPartes(pedidos, 2, [&](std::size_t i) { i == 0 ? a() : b(); });
}

}  // namespace paralelo
