#pragma once
// paralelo: the parallel loops of the ray tracer, on oneTBB's scheduler. Its worker threads
// sleep as soon as they find no work (nothing spins between or after the stages of a pass),
// and a loop's slices are taken by whichever thread is free, so a thread that the machine
// runs late does not hold the others up. Each loop runs in an arena of the threads asked for
// (one: in order, on the calling thread); a thread creation that fails leaves the loop on
// fewer threads, never stops it. What a loop computes never depends on the number of threads:
// each slice writes only its own places.
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <cstddef>

namespace paralelo {

// The threads of a loop: pedidos when above 0, otherwise every core the process may run on.
inline int fios(int pedidos) {
    return pedidos > 0 ? pedidos : tbb::info::default_concurrency();
}

// f(de, ate) on slices that cover [0, n), of about grao items (at least one), on fios(pedidos)
// threads.
template <typename F>
void paraCada(int pedidos, std::size_t n, std::size_t grao, const F& f) {
    const int threads = fios(pedidos);
    if (threads <= 1 || n <= grao) {
        if (n > 0) {
            f(std::size_t{0}, n);
        }
        return;
    }
    tbb::task_arena arena(threads);
    arena.execute([&] {
        tbb::parallel_for(tbb::blocked_range<std::size_t>(0, n, grao > 0 ? grao : 1),
                          [&](const tbb::blocked_range<std::size_t>& r) { f(r.begin(), r.end()); });
    });
}

// f(i) for every i below partes, each on one thread of fios(pedidos) (a part is one slice).
template <typename F>
void porPartes(int pedidos, std::size_t partes, const F& f) {
    paraCada(pedidos, partes, 1, [&](std::size_t de, std::size_t ate) {
        for (std::size_t i = de; i < ate; ++i) {
            f(i);
        }
    });
}

// a() and b(), on two threads when there are two.
template <typename A, typename B>
void emDois(int pedidos, const A& a, const B& b) {
    if (fios(pedidos) <= 1) {
        a();
        b();
        return;
    }
    tbb::task_arena arena(2);
    arena.execute([&] { tbb::parallel_invoke(a, b); });
}

// tarefas(grupo) in an arena of fios(pedidos) threads; every task it runs in grupo (and every
// task those run in it) has ended when this returns.
template <typename F>
void emTarefas(int pedidos, const F& tarefas) {
    tbb::task_arena arena(fios(pedidos));
    arena.execute([&] {
        tbb::task_group grupo;
        tarefas(grupo);
        grupo.wait();
    });
}

}  // namespace paralelo
