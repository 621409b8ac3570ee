// gera-malha-grande: writes a big mesh for the scale runs and benchmarks, a binary PLY of exactly
// FACETAS facets (a wavy height field, see TerrenoPly), streamed to the file as it is made: a
// hundred million facets take about 1.9 GB on disk and a MiB of memory.
// Usage: gera-malha-grande FACETAS FILE.ply
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

#include "tools/TerrenoPly.h"

int main(int argc, char** argv) {
    std::uint64_t facetas = 0;
    const std::string texto = argc == 3 ? argv[1] : "";
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), facetas);
    // Index triples are ints: the vertices of the grid must stay below 2^31.
    if (argc != 3 || erro != std::errc{} || fim != texto.data() + texto.size() || facetas == 0 ||
        facetas > 4'000'000'000) {
        std::cerr << "usage: gera-malha-grande FACETAS FILE.ply (FACETAS from 1 to 4000000000)\n";
        return 2;
    }
    std::ofstream saida(argv[2], std::ios::binary | std::ios::trunc);
    if (!saida || !terrenoPly::escreve(saida, facetas)) {
        std::cerr << "gera-malha-grande: " << argv[2] << " não foi escrito\n";
        return 1;
    }
    saida.close();
    if (!saida) {
        std::cerr << "gera-malha-grande: " << argv[2] << " não foi escrito\n";
        return 1;
    }
    return 0;
}
