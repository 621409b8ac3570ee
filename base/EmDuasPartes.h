#pragma once
// emDuasPartes: work split in two halves, the second on a thread of its own when that pays.
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

// Below this many elements (facets, faces, vertices) one thread does all the work: a second
// one would not pay for itself.
inline constexpr std::size_t elementosParaDividir = 32768;

// parte(0, parar) on this thread and parte(1, parar) on another one when dividir (and a thread
// can be started), else both here one after the other. The other part stops early when parar is
// set (this part failed); a failure of the other part is thrown here once both are over.
template <typename Parte>
void emDuasPartes(bool dividir, Parte&& parte) {
    std::atomic<bool> parar{false};
    std::exception_ptr falhaDaOutra;
    std::jthread outra;
    if (dividir) {
        try {
            outra = std::jthread([&] {
                try {
                    parte(1, parar);
                } catch (...) {
                    falhaDaOutra = std::current_exception();
                }
            });
        } catch (const std::system_error&) {
            // Without the thread, both parts are built here.
        }
    }
    try {
        parte(0, parar);
    } catch (...) {
        parar = true;
        if (outra.joinable()) {
            outra.join();
        }
        throw;
    }
    if (!outra.joinable()) {
        parte(1, parar);
        return;
    }
    outra.join();
    if (falhaDaOutra) {
        std::rethrow_exception(falhaDaOutra);
    }
}

// f(i) for every i below n: the first half here and the second on another thread when dividir.
template <typename F>
void paraCadaEmDuasPartes(std::size_t n, bool dividir, F&& f) {
    const std::size_t meio = n / 2;
    emDuasPartes(dividir, [&](int parte, const std::atomic<bool>&) {
        const std::size_t de = parte == 0 ? 0 : meio;
        const std::size_t ate = parte == 0 ? meio : n;
        for (std::size_t i = de; i < ate; ++i) {
            f(i);
        }
    });
}
