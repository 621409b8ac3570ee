#pragma once
// escreveTerrenoPly: a binary PLY (little endian) of exactly `facetas` facets, written as it is
// made, in pieces of about a MiB, so that a mesh of a hundred million facets needs no more memory
// than one piece. The mesh is a wavy height field: a grid of colunas x linhas quads about twice
// as wide as deep (two facets each, the last row cut where the count ends), its vertices shared
// (float x, y, z) and its faces as lists of three int indices, wound counter-clockwise seen from
// above (+z). Its shape is the same at every size: the grid spans 2 x 1 units in x and y, the
// waves are 0.1 high. Gives false when the stream failed.
#include <cstdint>
#include <ostream>

namespace terrenoPly {

struct Grade {
    std::uint64_t colunas = 0;
    std::uint64_t linhas = 0;
};

// The grid of a mesh of `facetas` facets: the fewest rows of the widest columns that hold them.
Grade grade(std::uint64_t facetas);

// The bytes of the whole file.
std::uint64_t tamanho(std::uint64_t facetas);

bool escreve(std::ostream& saida, std::uint64_t facetas);

}  // namespace terrenoPly
