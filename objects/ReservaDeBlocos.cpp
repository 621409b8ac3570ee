/*
 * Hands out fixed-size blocks from three sources in order: the list of freed blocks, the rest of
 * the region being carved, then a further region, prepared ones first. Public methods that touch
 * the shared state take the spin lock and call the private ones, which expect it to be held. Each
 * mapped region is recorded in regioes; those that carving has not reached are also in previstas,
 * so both lists and the byte count must change together.
 */
#include "objects/ReservaDeBlocos.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <thread>

#include "objects/PaginasGrandes.h"

namespace {

constexpr bool doHeap = paginasGrandes::soNoHeap;
constexpr std::size_t paginaGrande = paginasGrandes::bytesDaPagina;
// Regions grow from one huge page to this size, so a small world costs little and a big one
// takes few regions.
constexpr std::size_t maiorRegiao = std::size_t{64} << 20;

// Works for any non-zero multiple, not just powers of two: 44 to a multiple of 8 gives 51 / 8 * 8
// = 48.
std::size_t arredonda(std::size_t n, std::size_t multiplo) {
    return (n + multiplo - 1) / multiplo * multiplo;
}

}  // namespace

// Blocks are taken and given back in tens of nanoseconds; a waiting thread yields.
class ReservaDeBlocos::Trava {
  public:
    // exchange returns the previous value, so the loop ends for the one thread that found false.
    // Acquire here pairs with the release in the destructor, which makes the previous holder's
    // changes visible. The lock is not recursive: code holding it must call the Travada variants.
    explicit Trava(std::atomic<bool>& ocupada) : ocupada(ocupada) {
        while (ocupada.exchange(true, std::memory_order_acquire)) {
            std::this_thread::yield();
        }
    }
    ~Trava() { ocupada.store(false, std::memory_order_release); }
    Trava(const Trava&) = delete;
    Trava& operator=(const Trava&) = delete;

  private:
    std::atomic<bool>& ocupada;
};

// A free block stores its list link inside itself, so it must be large enough and aligned for a
// Livre. Rounding the size to the alignment keeps every later block in a region aligned too.
ReservaDeBlocos::ReservaDeBlocos(std::size_t tamanho, std::size_t alinhamento)
    : tamanho(arredonda(std::max(tamanho, sizeof(Livre)), std::max(alinhamento, alignof(Livre)))) {}

ReservaDeBlocos::~ReservaDeBlocos() {
    devolveRegioes(0);
}

void* ReservaDeBlocos::aloca() {
    const Trava trava(ocupada);
    return alocaTravada();
}

void ReservaDeBlocos::alocaVarios(std::span<void*> blocos) {
    const Trava trava(ocupada);
    std::size_t tomados = 0;
    try {
        for (; tomados < blocos.size(); ++tomados) {
            blocos[tomados] = alocaTravada();
        }
    } catch (...) {
        // blocos[tomados] is the one that failed, so the undoing starts at the block before it.
        while (tomados > 0) {
            liberaTravada(blocos[--tomados]);
        }
        throw;
    }
}

void* ReservaDeBlocos::alocaTravada() {
    if constexpr (doHeap) {
        void* bloco = ::operator new(tamanho);
        ++usados;
        return bloco;
    }
    // Counted before a region may have to be mapped, which is why the failure path below takes it
    // back.
    ++usados;
    if (livres != nullptr) {
        Livre* bloco = livres;
        livres = bloco->proximo;
        --quantosLivres;
        return bloco;
    }
    // Equality suffices because fim lies a whole number of blocks after the start of the region.
    // Before the first region both are null, so this also starts the reserve.
    if (proximo == fim) {
        try {
            novaRegiao();
        } catch (...) {
            --usados;
            throw;
        }
    }
    void* bloco = proximo;
    proximo += tamanho;
    return bloco;
}

void ReservaDeBlocos::libera(void* bloco) noexcept {
    const Trava trava(ocupada);
    liberaTravada(bloco);
}

void ReservaDeBlocos::liberaTravada(void* bloco) noexcept {
    --usados;
    if constexpr (doHeap) {
        ::operator delete(bloco);
        return;
    }
    // The link overwrites the first bytes of the block, so its object must already be destroyed.
    // The last block freed is the first reused.
    auto* livre = static_cast<Livre*>(bloco);
    livre->proximo = livres;
    livres = livre;
    ++quantosLivres;
    // With a single region nothing is unmapped and the free list simply stays in use.
    if (usados == 0 && regioes.size() > 1) {
        devolveRegioes(1);
    }
}

std::size_t ReservaDeBlocos::emUso() const {
    const Trava trava(ocupada);
    return usados;
}

std::size_t ReservaDeBlocos::bytesReservados() const {
    const Trava trava(ocupada);
    return reservados;
}

std::vector<ReservaDeBlocos::Faixa> ReservaDeBlocos::prepara(std::size_t blocos) noexcept {
    if constexpr (doHeap) {
        return {};
    }
    std::vector<Faixa> faixas;
    try {
        const Trava trava(ocupada);
        if (regioes.empty() && blocos != 0) {
            // The first region is the one that stays when every block is given back: it keeps
            // its usual size however much is prepared.
            novaRegiao();
        }
        // Freed blocks are handed out before any carving: with 100 asked for and 30 on the list,
        // stretches for 70 are needed.
        std::size_t faltam = blocos > quantosLivres ? blocos - quantosLivres : 0;
        // Adds as many whole blocks of a stretch as are still lacking; a tail shorter than a block
        // is left out, as carving skips it too.
        const auto junta = [&](char* inicio, char* final) {
            const std::size_t n =
                inicio == nullptr
                    ? 0
                    : std::min(faltam, static_cast<std::size_t>(final - inicio) / tamanho);
            if (n != 0) {
                faixas.push_back({inicio, n * tamanho});
                faltam -= n;
            }
        };
        junta(proximo, fim);
        for (const Regiao& r : previstas) {
            junta(static_cast<char*>(r.inicio), static_cast<char*>(r.inicio) + r.tamanho);
        }
        if (faltam != 0) {
            // Room is made in both vectors before mapping, so the insertions that follow cannot
            // throw and leave a mapped region that carving would never reach.
            previstas.reserve(previstas.size() + 1);
            faixas.reserve(faixas.size() + 1);
            const Regiao r = mapeia(std::max(proximoTamanho(), faltam * tamanho));
            previstas.push_back(r);
            junta(static_cast<char*>(r.inicio), static_cast<char*>(r.inicio) + r.tamanho);
        }
    } catch (...) {
        return {};
    }
    return faixas;
}

void ReservaDeBlocos::povoa(std::span<const Faixa> faixas, std::size_t de,
                            std::size_t ate) noexcept {
    static const auto pagina = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    std::size_t antes = 0;  // bytes of the stretches before this one
    for (const Faixa& f : faixas) {
        // de and ate count along the stretches laid end to end. With stretches of 100 and 200
        // bytes, [50, 150) covers the last 50 bytes of the first and the first 50 of the second.
        const std::size_t inicio = std::max(de, antes);
        const std::size_t final = std::min(ate, antes + f.bytes);
        if (inicio < final) {
            // The page that holds the first byte, which may hold blocks already in use: the
            // system only fills in what is missing.
            const auto primeiro = reinterpret_cast<std::uintptr_t>(f.inicio + (inicio - antes));
            // madvise needs a start on a page boundary. With 4096-byte pages, address 10000 goes
            // down to 8192 and the length grows by 1808, so the end stays the same.
            const std::uintptr_t alinhado = primeiro / pagina * pagina;
            madvise(reinterpret_cast<void*>(alinhado), final - inicio + (primeiro - alinhado),
                    MADV_POPULATE_WRITE);
        }
        antes += f.bytes;
    }
}

void ReservaDeBlocos::largaPrevistas(std::span<const Faixa> faixas) noexcept {
    const Trava trava(ocupada);
    // A region that carving has reached has already left previstas, so it is kept even if a
    // stretch lies in it.
    std::erase_if(previstas, [&](const Regiao& r) {
        const auto* inicio = static_cast<const char*>(r.inicio);
        const bool dasFaixas = std::any_of(faixas.begin(), faixas.end(), [&](const Faixa& f) {
            return f.inicio >= inicio && f.inicio < inicio + r.tamanho;
        });
        if (dasFaixas) {
            // Removed from regioes as well, otherwise devolveRegioes would unmap it a second time.
            std::erase_if(regioes, [&](const Regiao& q) { return q.inicio == r.inicio; });
            reservados -= r.tamanho;
            paginasGrandes::devolve(r.inicio, r.tamanho);
        }
        return dasFaixas;
    });
}

std::size_t ReservaDeBlocos::proximoTamanho() const {
    // Each region is as large as all those held so far, which doubles the total: 2, 2, 4, 8 MiB
    // and so on, up to 64 MiB per region.
    return std::min(maiorRegiao, std::max(paginaGrande, arredonda(reservados, paginaGrande)));
}

void ReservaDeBlocos::novaRegiao() {
    // Taken from the front, because prepara promised its stretches in that order.
    if (!previstas.empty()) {
        const Regiao r = previstas.front();
        previstas.erase(previstas.begin());
        proximo = static_cast<char*>(r.inicio);
        fim = proximo + r.tamanho / tamanho * tamanho;
        return;
    }
    const Regiao r = mapeia(proximoTamanho());
    proximo = static_cast<char*>(r.inicio);
    fim = proximo + r.tamanho / tamanho * tamanho;
}

ReservaDeBlocos::Regiao ReservaDeBlocos::mapeia(std::size_t desejado) {
    const std::size_t bytes = paginasGrandes::arredondado(std::max(desejado, tamanho));
    // Growing the vector first means that a failure there happens before anything is mapped; if
    // the mapping itself throws, neither list nor count has changed.
    regioes.reserve(regioes.size() + 1);
    regioes.push_back({paginasGrandes::mapeia(bytes), bytes});
    reservados += bytes;
    return regioes.back();
}

// Only when no block is in use: the first `ficam` regions stay, empty, and blocks are carved
// from the start of the first one again.
void ReservaDeBlocos::devolveRegioes(std::size_t ficam) noexcept {
    while (regioes.size() > ficam) {
        paginasGrandes::devolve(regioes.back().inicio, regioes.back().tamanho);
        reservados -= regioes.back().tamanho;
        regioes.pop_back();
    }
    // The links live inside the blocks, some of them in regions just unmapped, so the whole list
    // is dropped rather than filtered.
    livres = nullptr;
    quantosLivres = 0;
    previstas.clear();
    proximo = regioes.empty() ? nullptr : static_cast<char*>(regioes.front().inicio);
    fim = regioes.empty() ? nullptr : proximo + regioes.front().tamanho / tamanho * tamanho;
}
