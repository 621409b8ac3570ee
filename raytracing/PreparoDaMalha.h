#pragma once
// PreparoDaMalha: while the facets of an imported mesh are built on this thread, another one has
// the system put memory under the blocks that their points and facets will take (both reserves
// prepared for them at construction), a step ahead of the building, so that the building
// thread meets no page fault: the zeroing of hundreds of megabytes runs on the other core.
// Nothing is started for a small mesh, nor when no thread can be started; the outcome never
// depends on it. The destructor stops the thread, waits for it and gives back what was prepared
// for blocks that were never taken (fewer facets built than foreseen, or none).
#include <cstddef>
#include <thread>
#include <vector>

#include "objects/ReservaDeBlocos.h"
#include "raytracing/EmDuasPartes.h"

class PreparoDaMalha {
  public:
    explicit PreparoDaMalha(std::size_t facetas);
    ~PreparoDaMalha();
    PreparoDaMalha(const PreparoDaMalha&) = delete;
    PreparoDaMalha& operator=(const PreparoDaMalha&) = delete;

    // Below this many facets the building is over before a thread would help.
    static constexpr std::size_t facetasMinimas = elementosParaDividir;

  private:
    void povoa(const std::stop_token& parar) const;

    std::vector<ReservaDeBlocos::Faixa> pontos;
    std::vector<ReservaDeBlocos::Faixa> triangulos;
    std::jthread trabalho;  // last: stopped and joined before the stretches go
};
