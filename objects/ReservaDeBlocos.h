#pragma once
// ReservaDeBlocos: storage for the many small objects of one size that a big world is made of
// (a million facets are four million points). Blocks are carved in order from large regions
// asked of the system with transparent huge pages allowed, so loading a world neither calls
// malloc nor takes a page fault per few objects; a freed block goes on a list and is handed out
// again first. When every block of the reserve is free, all its regions but the first go back
// to the system.
// A caller about to take many blocks may have them prepared: mapped at once, and their memory
// filled in by the system ahead of use (by another thread), so that taking them costs no page
// fault on the thread that builds the objects.
// Safe to use from several threads. Under AddressSanitizer every block comes from the ordinary
// heap instead, so the sanitizer still sees each object's lifetime.
#include <atomic>
#include <cstddef>
#include <span>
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
    // Fills `blocos` with blocks taken under one lock, as many calls of aloca would (a thread
    // that makes many objects takes them a batch at a time, not contending for the reserve with
    // another thread per object). All or none: throws std::bad_alloc, with none taken.
    void alocaVarios(std::span<void*> blocos);
    // Gives back a block that aloca or alocaVarios returned.
    void libera(void* bloco) noexcept;

    // A stretch of memory that blocks are still to be carved from.
    struct Faixa {
        char* inicio;
        std::size_t bytes;
    };
    // Makes sure that the next `blocos` blocks need no region mapped when they are taken (what
    // the reserve lacks is mapped now, as one region) and gives the stretches they will be
    // carved from, in carving order, after the given-back blocks that go first. Empty when
    // nothing is to be prepared or the system has no memory to map (the blocks are then mapped
    // as they are taken, as always).
    std::vector<Faixa> prepara(std::size_t blocos) noexcept;
    // Has the system put memory under the bytes [de, ate) of those stretches taken one after
    // the other, without changing any byte, so that the first touch of a block there takes no
    // page fault. Safe while other threads take and use blocks; does nothing on a kernel that
    // cannot.
    static void povoa(std::span<const Faixa> faixas, std::size_t de, std::size_t ate) noexcept;
    // Gives back to the system the regions that prepara mapped for those stretches and that
    // carving has not reached (a preparation for more blocks than were taken). Call it once the
    // stretches are no longer being filled in.
    void largaPrevistas(std::span<const Faixa> faixas) noexcept;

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

    // aloca, with the reserve already held.
    void* alocaTravada();
    // libera, with the reserve already held.
    void liberaTravada(void* bloco) noexcept;
    void novaRegiao();
    // A new region of at least `bytes`, already counted in regioes and reservados.
    Regiao mapeia(std::size_t bytes);
    // The size of the next region when the reserve grows on its own.
    std::size_t proximoTamanho() const;
    void devolveRegioes(std::size_t ficam) noexcept;

    std::size_t tamanho;
    mutable std::atomic<bool> ocupada{false};
    Livre* livres = nullptr;
    std::size_t quantosLivres = 0;
    char* proximo = nullptr;
    char* fim = nullptr;
    std::size_t usados = 0;
    std::size_t reservados = 0;
    std::vector<Regiao> regioes;
    // Regions mapped by prepara that carving has not reached yet, in the order it will.
    std::vector<Regiao> previstas;
};
