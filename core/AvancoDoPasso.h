#pragma once
// AvancoDoPasso: how a stage of a ray-traced pass that runs in slices on many threads (columns
// of pixels, or runs of the facets that each band of rows walks) reports how far it has gone,
// and stops soon after it is cancelled. Every slice, on whichever thread it runs, counts its
// items when it ends; the thread that started the stage (the only one that may report on the
// Progresso) then reports the share of the items done. A slice that starts, or ends, after the
// Progresso was cancelled throws Cancelamento, so the slices not yet started are skipped and the
// pass stops within a slice's time.
#include <atomic>
#include <cstddef>
#include <thread>

#include "base/Cancelamento.h"
#include "base/Progresso.h"

class AvancoDoPasso {
  public:
    // progresso may be null (nothing is reported, nothing stops).
    AvancoDoPasso(Progresso* progresso, std::size_t itens) : progresso(progresso), itens(itens) {}

    // At the start of a slice.
    void confere() const {
        if (progresso != nullptr && progresso->cancelado()) {
            throw Cancelamento{};
        }
    }
    // At the end of a slice of that many items.
    void feitas(std::size_t quantas) {
        if (progresso == nullptr) {
            return;
        }
        const std::size_t total = feitasAte.fetch_add(quantas, std::memory_order_relaxed) + quantas;
        if (std::this_thread::get_id() == dono && itens > 0) {
            progresso->informa(static_cast<double>(total) / static_cast<double>(itens));
        } else {
            confere();
        }
    }

  private:
    Progresso* progresso;
    std::size_t itens;
    std::thread::id dono = std::this_thread::get_id();
    std::atomic<std::size_t> feitasAte{0};
};
