#pragma once
// FonteComProgresso: another FonteDeBytes passed through, reporting on a Progresso the fraction
// of `total` bytes given so far (after every piece); a cancelled Progresso makes the next piece
// throw Cancelamento, which ends the reading. A total of 0 (unknown) reports nothing but still
// stops when cancelled.
#include <cstdint>

#include "base/FonteDeBytes.h"
#include "base/Progresso.h"

class FonteComProgresso : public FonteDeBytes {
  public:
    FonteComProgresso(FonteDeBytes& origem, std::uintmax_t total, Progresso& progresso)
        : origem(origem), total(total), progresso(progresso) {}

    std::size_t le(std::span<char> destino) override;

  private:
    FonteDeBytes& origem;
    std::uintmax_t total;
    std::uintmax_t dados = 0;
    Progresso& progresso;
};
