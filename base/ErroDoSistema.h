#pragma once
// What an error number of the system means, in Portuguese like every message of this program
// ("sem permissão", "o disco está cheio", ...); a number without a text of its own here is named
// by its number.
#include <string>

std::string motivoDoErro(int erro);
