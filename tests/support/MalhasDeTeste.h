#pragma once
// The mesh of the import tests: caixa(), a closed box 2 x 1 x 1 (corner at the origin) of six
// quads, each wound counter-clockwise seen from outside, plus one extra facet of zero area
// (three vertices on one edge). The files are written by escritaDeMalhas.
#include "tools/EscritaDeMalhas.h"

namespace malhasDeTeste {

using namespace escritaDeMalhas;

Malha caixa();

}  // namespace malhasDeTeste
