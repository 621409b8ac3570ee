#pragma once
// The tokens of a world file: every token is followed by exactly one space; reals are floats
// written with six significant digits in general notation ("1e+06", "0.5", "2"), whatever the
// locale; a name field is its byte length, one space, then the bytes with nothing after them.
// A colour is kept as its three bytes packed into 0x00BBGGRR (red in the low byte), written as an
// integer without sign.
#include <cstdint>
#include <iosfwd>
#include <string_view>

#include "base/Cor.h"

namespace formatoMundo {

void escreveInteiro(std::ostream& saida, std::int64_t valor);
void escreveReal(std::ostream& saida, float valor);
// The value that a finite real written by escreveReal reads back as (six significant digits).
float comoRelido(float valor);
void escreveNome(std::ostream& saida, std::string_view nome);
void escreveCor(std::ostream& saida, const Cor& cor);

// What a world file keeps of a colour: its byte mirrors packed into 0x00BBGGRR. For channels
// from 0 to 1 this is paraTColor(); it is never above 0xFFFFFF.
std::uint32_t corGuardada(const Cor& cor);

}  // namespace formatoMundo
