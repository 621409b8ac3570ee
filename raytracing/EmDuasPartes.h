#pragma once
// emDuasPartes: work split in two halves, the second on a thread of its own when that pays.
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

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
