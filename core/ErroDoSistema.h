#pragma once
// What the system says about an error number, in the words of this program where it matters
// ("sem permissão", "o disco está cheio", ...).
#include <string>

std::string motivoDoErro(int erro);
