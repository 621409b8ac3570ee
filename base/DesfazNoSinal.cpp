/*
 * Keeps a fixed table of file undo actions that normal code fills through Nota and a signal
 * handler empties. Constructing a Nota claims a free place, writes the paths and then publishes
 * it; larga frees it again. desfazTudo takes the published places from the highest order number
 * down, and the handler calls it before raising the signal again. The atomic state of a place
 * decides who may touch its paths.
 */
#include "base/DesfazNoSinal.h"

#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace desfazNoSinal {

namespace {

// A place goes from livre to ocupado while its paths are written or undone, and is pronto in
// between. desfazTudo skips an ocupado place, so it never acts on a half-written path.
enum Estado : int { livre, ocupado, pronto };

struct Lugar {
    std::atomic<int> estado{livre};
    std::atomic<std::uint64_t> ordem{0};
    Acao acao = Acao::remove;
    std::array<char, PATH_MAX> primeiro{};
    std::array<char, PATH_MAX> segundo{};
};

// Enough for the outputs of one command line and the saves of the window at once.
constexpr std::size_t quantos = 64;
std::array<Lugar, quantos> lugares;
std::atomic<std::uint64_t> proximaOrdem{1};

static_assert(std::atomic<int>::is_always_lock_free &&
                  std::atomic<std::uint64_t>::is_always_lock_free,
              "the handler reads the table without locks");

bool copia(std::array<char, PATH_MAX>& destino, const std::string& texto) {
    if (texto.size() >= destino.size()) {
        return false;
    }
    std::memcpy(destino.data(), texto.c_str(), texto.size() + 1);
    return true;
}

// Only calls that a signal handler may make.
void desfaz(const Lugar& lugar) {
    const char* primeiro = lugar.primeiro.data();
    if (lugar.acao == Acao::remove) {
        ::unlink(primeiro);
        return;
    }
    const char* segundo = lugar.segundo.data();
    struct stat a {};
    struct stat b {};
    // When both names are hard links to one file, rename succeeds without doing anything and would
    // leave primeiro behind, so that case removes it instead.
    if (::lstat(primeiro, &a) == 0 && ::lstat(segundo, &b) == 0 && a.st_dev == b.st_dev &&
        a.st_ino == b.st_ino) {
        ::unlink(primeiro);
    } else {
        ::rename(primeiro, segundo);
    }
}

void aoSinal(int sinal) {
    const int erro = errno;
    desfazTudo();
    // The handler was reset to the default action: the signal, raised again, is delivered as
    // soon as this handler returns and ends the process.
    ::raise(sinal);
    errno = erro;
}

}  // namespace

Nota::Nota(Acao acao, const std::string& primeiro, const std::string& segundo) {
    for (std::size_t i = 0; i < quantos; ++i) {
        int esperado = livre;
        if (lugares[i].estado.compare_exchange_strong(esperado, ocupado)) {
            Lugar& l = lugares[i];
            if (!copia(l.primeiro, primeiro) || !copia(l.segundo, segundo)) {
                // A path that does not fit gives the place back, and lugar stays -1, which makes
                // larga do nothing.
                l.estado.store(livre);
                return;
            }
            l.acao = acao;
            ordem = proximaOrdem.fetch_add(1);
            l.ordem.store(ordem);
            l.estado.store(pronto, std::memory_order_release);
            lugar = static_cast<int>(i);
            return;
        }
    }
}

Nota::Nota(Nota&& outra) noexcept
    : lugar(std::exchange(outra.lugar, -1)), ordem(std::exchange(outra.ordem, 0)) {}

Nota& Nota::operator=(Nota&& outra) noexcept {
    if (this != &outra) {
        // The note held until now is dropped first; overwriting lugar would leave its place pronto
        // with no owner.
        larga();
        lugar = std::exchange(outra.lugar, -1);
        ordem = std::exchange(outra.ordem, 0);
    }
    return *this;
}

void Nota::larga() {
    if (lugar >= 0) {
        // Unless desfazTudo took the note already (and the place went to another one).
        Lugar& l = lugares[static_cast<std::size_t>(lugar)];
        int esperado = pronto;
        if (l.ordem.load() == ordem) {
            l.estado.compare_exchange_strong(esperado, livre, std::memory_order_acq_rel);
        }
        lugar = -1;
    }
}

void instala(std::initializer_list<int> sinais) {
    for (const int sinal : sinais) {
        struct sigaction acao {};
        acao.sa_handler = aoSinal;
        // With all signals blocked, a second one cannot interrupt the undoing halfway.
        sigfillset(&acao.sa_mask);
        acao.sa_flags = SA_RESETHAND;
        ::sigaction(sinal, &acao, nullptr);
    }
}

void desfazTudo() {
    // Newest first: the highest order still noted, again and again.
    for (;;) {
        Lugar* ultimo = nullptr;
        for (Lugar& l : lugares) {
            if (l.estado.load(std::memory_order_acquire) == pronto &&
                (ultimo == nullptr || l.ordem.load() > ultimo->ordem.load())) {
                ultimo = &l;
            }
        }
        if (ultimo == nullptr) {
            return;
        }
        int esperado = pronto;
        // Claiming the place can fail when larga freed it meanwhile; the loop then simply searches
        // again.
        if (ultimo->estado.compare_exchange_strong(esperado, ocupado)) {
            desfaz(*ultimo);
            ultimo->estado.store(livre, std::memory_order_release);
        }
    }
}

}  // namespace desfazNoSinal
