#pragma once
// executavelDoLeitor: where the mesh-reading helper is: lumivar-leitor-de-malhas beside the
// running program's executable when it is there (an installed or copied program), else where
// this build put it.
#include <string>

inline constexpr const char* nomeDoLeitorDeMalhas = "lumivar-leitor-de-malhas";

std::string executavelDoLeitor();
