#pragma once
// Lenient reading of a number typed by a user or found in a file: leading white space is
// skipped, then an optional sign, digits with "." as the decimal separator and an optional
// exponent are taken as far as they go; the rest of the text is ignored. Text that does not
// begin with a number (letters, "inf", "0x10" past its "0") and an empty text give 0. The
// reading never depends on the locale; a value beyond the float range gives an infinity.
#include <cstddef>
#include <string_view>

float leNumeroLeniente(std::string_view texto);

// The two steps of that reading, for readers that need the number to be the whole text:
// - comprimentoDoNumero: the length of the unsigned decimal number at the start of s (digits,
//   an optional "." and digits, at least one digit in all, then an optional exponent with at
//   least one digit); 0 when s does not start with one.
// - valorDoNumero: the value of such a number as a double; beyond the double range it is an
//   infinity, or 0 for a number too small.
std::size_t comprimentoDoNumero(std::string_view s);
double valorDoNumero(std::string_view numero);
