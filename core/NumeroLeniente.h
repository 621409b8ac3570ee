#pragma once
// Lenient reading of a number typed by a user or found in a file: leading white space is
// skipped, then an optional sign, digits with "." as the decimal separator and an optional
// exponent are taken as far as they go; the rest of the text is ignored. Text that does not
// begin with a number (letters, "inf", "0x10" past its "0") and an empty text give 0. The
// reading never depends on the locale; a value beyond the float range gives an infinity.
#include <string_view>

float leNumeroLeniente(std::string_view texto);
