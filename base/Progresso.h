#pragma once
// Progresso: how long work (reading a world file or a scene, importing a mesh, saving) tells how
// far it has gone, and learns that it must stop. The work runs on one thread: it names each step
// (etapa, for example "Lendo cena...") and reports the fraction of that step done (informa, 0 to
// 1) at a few points, such as every few thousand elements. The observers are called on that
// thread, at the start of each step and whenever the fraction has grown by a hundredth or more
// since they were last called, and when it reaches 1. Any thread may ask the work to stop
// (cancela): the work's next report throws Cancelamento.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

class Progresso {
  public:
    using Observador = std::function<void(const std::string& etapa, double fracao)>;

    Progresso() = default;
    explicit Progresso(Observador observador);
    Progresso(const Progresso&) = delete;
    Progresso& operator=(const Progresso&) = delete;

    // One more observer, called after those before it; add them before the work starts.
    void observa(Observador observador);

    // --- The work's side ----------------------------------------------------------------------
    // A new step at fraction 0; throws Cancelamento when the work must stop.
    void etapa(std::string nome);
    // The fraction of the current step done (kept within 0 to 1); throws Cancelamento when the
    // work must stop.
    void informa(double fracao);

    // --- Any thread ---------------------------------------------------------------------------
    void cancela() { pedido.store(true, std::memory_order_relaxed); }
    bool cancelado() const { return pedido.load(std::memory_order_relaxed); }
    // The work stops itself as soon as a step reports fracao or more (a load stopped at a known
    // point). Set it before the work starts.
    void cancelaEm(double fracao) { limite = fracao; }

  private:
    void avisa(double fracao);

    std::vector<Observador> observadores;
    std::atomic<bool> pedido{false};
    double limite = 2.0;  // beyond any fraction: never
    std::string nomeDaEtapa;
    double ultimaAvisada = 0.0;
};
