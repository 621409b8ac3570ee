#include "base/Paralelo.h"

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Fatia = std::function<void(std::size_t, std::size_t)>;

// One loop on the pool: its slices are taken in order by every thread that works on it.
struct Laco {
    Laco(const Fatia& f, std::size_t total, std::size_t passo) : fatia(f), n(total), grao(passo) {}

    const Fatia& fatia;
    std::size_t n;
    std::size_t grao;
    std::atomic<std::size_t> proxima{0};
    std::atomic<bool> falhou{false};
    int vagas = 0;   // workers that may still join (under the pool's lock)
    int ativos = 0;  // workers on it (under the pool's lock)
    std::exception_ptr erro;

    // Takes slices until none is left (or one has thrown).
    void corre(std::mutex& guarda) {
        for (;;) {
            const std::size_t de = proxima.fetch_add(grao, std::memory_order_relaxed);
            if (de >= n || falhou.load(std::memory_order_relaxed)) {
                return;
            }
            try {
                fatia(de, std::min(n, de + grao));
            } catch (...) {
                const std::lock_guard trava(guarda);
                if (!erro) {
                    erro = std::current_exception();
                }
                falhou.store(true, std::memory_order_relaxed);
            }
        }
    }
};

class Reserva {
  public:
    static Reserva& doProcesso() {
        static Reserva reserva;
        return reserva;
    }
    Reserva() = default;
    Reserva(const Reserva&) = delete;
    Reserva& operator=(const Reserva&) = delete;
    ~Reserva() {
        {
            const std::lock_guard trava(guarda);
            fim = true;
        }
        acorda.notify_all();
        for (std::thread& t : workers) {
            t.join();
        }
    }

    // The loop on threads threads (the caller one of them); false when the pool is busy.
    bool executa(int threads, std::size_t n, std::size_t grao, const Fatia& fatia) {
        std::unique_lock uso(emUso, std::try_to_lock);
        if (!uso.owns_lock()) {
            return false;
        }
        garante(static_cast<std::size_t>(threads - 1));
        Laco laco(fatia, n, grao);
        {
            const std::lock_guard trava(guarda);
            laco.vagas = std::min(threads - 1, static_cast<int>(workers.size()));
            atual = &laco;
            ++geracao;
        }
        acorda.notify_all();
        laco.corre(guarda);
        {
            std::unique_lock trava(guarda);
            laco.vagas = 0;
            terminou.wait(trava, [&] { return laco.ativos == 0; });
            atual = nullptr;
        }
        if (laco.erro) {
            std::rethrow_exception(laco.erro);
        }
        return true;
    }

  private:
    // Starts workers up to quantos; one that cannot start, or one that the address space has no
    // room for, leaves the pool as it is.
    void garante(std::size_t quantos) {
        while (workers.size() < quantos) {
            if (!cabeMaisUm()) {
                return;
            }
            try {
                workers.emplace_back([this] { trabalha(); });
            } catch (...) {
                return;
            }
        }
    }

    // Under a limit of the address space, a worker takes its stack and the heap the allocator
    // gives a thread of its own (64 MiB reserved, when the thread first allocates: counted for
    // every worker, made or not); one more is started only while those leave a quarter of the
    // limit to the work itself, so that a run asking for more threads than there is room for
    // still has memory for its buffers.
    bool cabeMaisUm() const {
        rlimit espaco{};
        if (::getrlimit(RLIMIT_AS, &espaco) != 0 || espaco.rlim_cur == RLIM_INFINITY) {
            return true;
        }
        rlimit pilha{};
        const std::size_t daPilha =
            ::getrlimit(RLIMIT_STACK, &pilha) == 0 && pilha.rlim_cur != RLIM_INFINITY
                ? static_cast<std::size_t>(pilha.rlim_cur)
                : std::size_t{8} << 20;
        constexpr std::size_t doHeap = std::size_t{64} << 20;
        const auto limite = static_cast<std::size_t>(espaco.rlim_cur);
        return emUsoNoEspaco() + daPilha + (workers.size() + 1) * doHeap <= limite - limite / 4;
    }

    // The bytes of address space the process holds now.
    static std::size_t emUsoNoEspaco() {
        std::ifstream statm("/proc/self/statm");
        std::size_t paginas = 0;
        statm >> paginas;
        return paginas * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    }

    void trabalha() {
        std::unique_lock trava(guarda);
        std::uint64_t vista = 0;
        for (;;) {
            acorda.wait(trava, [&] {
                return fim || (atual != nullptr && geracao != vista && atual->vagas > 0);
            });
            if (fim) {
                return;
            }
            vista = geracao;
            Laco& laco = *atual;
            --laco.vagas;
            ++laco.ativos;
            trava.unlock();
            laco.corre(guarda);
            trava.lock();
            if (--laco.ativos == 0) {
                terminou.notify_all();
            }
        }
    }

    std::mutex emUso;  // held by the loop on the pool
    std::mutex guarda;
    std::condition_variable acorda;
    std::condition_variable terminou;
    std::vector<std::thread> workers;
    Laco* atual = nullptr;
    std::uint64_t geracao = 0;
    bool fim = false;
};

}  // namespace

namespace paralelo {

int fios(int pedidos) {
    if (pedidos > 0) {
        return pedidos;
    }
    cpu_set_t conjunto;
    if (sched_getaffinity(0, sizeof conjunto, &conjunto) == 0) {
        return std::max(1, CPU_COUNT(&conjunto));
    }
    return static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
}

void paraCada(int pedidos, std::size_t n, std::size_t grao, const Fatia& fatia) {
    grao = std::max<std::size_t>(grao, 1);
    const int threads = static_cast<int>(
        std::min<std::size_t>(static_cast<std::size_t>(fios(pedidos)), (n + grao - 1) / grao));
    if (n == 0) {
        return;
    }
    if (threads <= 1 || !Reserva::doProcesso().executa(threads, n, grao, fatia)) {
        // On the calling thread alone, still slice by slice: a slice is where a stage reports
        // its progress and stops when cancelled.
        for (std::size_t de = 0; de < n; de += grao) {
            fatia(de, std::min(n, de + grao));
        }
    }
}

}  // namespace paralelo
