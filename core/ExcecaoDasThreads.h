#pragma once
// ExcecaoDasThreads: what a parallel region threw, carried out of it. An exception must not leave
// an OpenMP region or task (the runtime ends the process), so each thread's work runs through
// protege, which keeps the first exception thrown and makes the rest of the region's work a no-op;
// after the region, relanca throws that exception on the thread that started it (memory that ran
// out on a worker becomes the same std::bad_alloc as on the main thread).
#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

class ExcecaoDasThreads {
  public:
    // Runs trabalho unless an earlier piece failed; what it throws is kept, not passed on.
    template <typename Trabalho>
    void protege(Trabalho&& trabalho) noexcept {
        if (falhou.load(std::memory_order_relaxed)) {
            return;
        }
        try {
            std::forward<Trabalho>(trabalho)();
        } catch (...) {
            guarda(std::current_exception());
        }
    }

    bool houveFalha() const { return falhou.load(std::memory_order_relaxed); }

    // Throws the first exception kept, if any.
    void relanca() {
        if (falhou.load(std::memory_order_acquire)) {
            std::rethrow_exception(primeira);
        }
    }

  private:
    void guarda(std::exception_ptr e) noexcept {
        const std::lock_guard trava(mutex);
        if (!primeira) {
            primeira = std::move(e);
            falhou.store(true, std::memory_order_release);
        }
    }

    std::mutex mutex;
    std::exception_ptr primeira;
    std::atomic<bool> falhou{false};
};
