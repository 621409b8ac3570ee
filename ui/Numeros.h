#pragma once
// How the forms read the numbers typed in their boxes. The decimal separator is always ".",
// whatever the locale.
// - converteRealEstrito: the check made when a number box is left; the whole text (blanks
//   around it allowed) must be one decimal number, such as "150.25", "-3", "1e5".
// - leInteiroInicial: the reading of a step taken from a box; the integer part of the number
//   the text starts with, 0 when it does not start with one (real values are read with
//   leNumeroLeniente, base/NumeroLeniente.h).
#include <optional>
#include <string_view>

std::optional<double> converteRealEstrito(std::string_view texto);
int leInteiroInicial(std::string_view texto);
