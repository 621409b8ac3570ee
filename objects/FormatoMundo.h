#pragma once
// The tokens of a world file: every token is followed by exactly one space; reals are floats
// written with six significant digits in general notation ("1e+06", "0.5", "2"), whatever the
// locale; a name field is its byte length, one space, then the bytes with nothing after them.
#include <cstdint>
#include <iosfwd>
#include <string_view>

namespace formatoMundo {

void escreveInteiro(std::ostream& saida, std::int64_t valor);
void escreveReal(std::ostream& saida, float valor);
// The value that a finite real written by escreveReal reads back as (six significant digits).
float comoRelido(float valor);
void escreveNome(std::ostream& saida, std::string_view nome);

}  // namespace formatoMundo
