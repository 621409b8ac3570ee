#pragma once
// How the forms read the numbers typed in their boxes. The decimal separator is always ".",
// whatever the locale.
// - converteRealEstrito: the check made when a number box is left; the whole text (blanks
//   around it allowed) must be one decimal number, such as "150.25", "-3", "1e5".
// - leRealInicial / leInteiroInicial: the reading used when a value is taken from a box; the
//   leading number of the text (its integer part for leInteiroInicial), 0 when the text does
//   not start with one.
#include <optional>
#include <string_view>

std::optional<double> converteRealEstrito(std::string_view texto);
double leRealInicial(std::string_view texto);
int leInteiroInicial(std::string_view texto);
