#pragma once
// ReservaDeBlocos: storage for the many small objects of one size that a big world is made of
// (a million facets are four million points). Blocks are carved in order from large regions
// asked of the system with transparent huge pages allowed, so loading a world neither calls
// malloc nor takes a page fault per few objects; a freed block goes on a list and is handed out
// again first. When every block of the reserve is free, all its regions but the first go back
// to the system.
// Safe to use from several threads. Under AddressSanitizer every block comes from the ordinary
// heap instead, so the sanitizer still sees each object's lifetime.
#include <atomic>
#include <cstddef>
#include <vector>

class ReservaDeBlocos {
  public:
    // Blocks of tamanho bytes aligned to alinhamento (a power of two), as an object of that
    // size and alignment needs.
    ReservaDeBlocos(std::size_t tamanho, std::size_t alinhamento);
    ~ReservaDeBlocos();
    ReservaDeBlocos(const ReservaDeBlocos&) = delete;
    ReservaDeBlocos& operator=(const ReservaDeBlocos&) = delete;

    // One block; throws std::bad_alloc when the system has no memory to give.
    void* aloca();
    // Gives back a block that aloca returned.
    void libera(void* bloco) noexcept;

    // Blocks handed out and not yet given back.
    std::size_t emUso() const;
    // Bytes of the regions taken from the system.
    std::size_t bytesReservados() const;

  private:
    struct Regiao {
        void* inicio;
        std::size_t tamanho;
    };
    struct Livre {
        Livre* proximo;
    };

    class Trava;

    void novaRegiao();
    void devolveRegioes(std::size_t ficam) noexcept;

    std::size_t tamanho;
    mutable std::atomic<bool> ocupada{false};
    Livre* livres = nullptr;
    char* proximo = nullptr;
    char* fim = nullptr;
    std::size_t usados = 0;
    std::size_t reservados = 0;
    std::vector<Regiao> regioes;
};
