#pragma once
// LoteDeBlocos: blocks of one reserve (ReservaDeBlocos) taken a batch at a time by one thread that
// makes many objects of that size, so that threads building a big world side by side take the
// reserve's lock once per batch instead of once per object. cria makes an object in the next
// block; it is deleted as usual, its class's operator delete giving the block back to the same
// reserve (only for a class that keeps its objects in that reserve, of exactly its size). The
// blocks not handed out go back to the reserve with the lot. One thread only.
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

#include "objects/ReservaDeBlocos.h"

class LoteDeBlocos {
  public:
    LoteDeBlocos(ReservaDeBlocos& reserva, std::size_t porVez);
    ~LoteDeBlocos();
    LoteDeBlocos(const LoteDeBlocos&) = delete;
    LoteDeBlocos& operator=(const LoteDeBlocos&) = delete;

    // The next block; throws std::bad_alloc when the system has no memory to give.
    void* toma();

    template <typename T, typename... Argumentos>
    std::unique_ptr<T> cria(Argumentos&&... argumentos) {
        void* bloco = toma();
        try {
            return std::unique_ptr<T>(::new (bloco) T(std::forward<Argumentos>(argumentos)...));
        } catch (...) {
            reserva.libera(bloco);
            throw;
        }
    }

  private:
    ReservaDeBlocos& reserva;
    std::vector<void*> blocos;
    std::size_t proximo;  // the first block of `blocos` not handed out yet
};
