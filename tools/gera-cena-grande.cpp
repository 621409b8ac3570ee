// gera-cena-grande: writes a big scene description (a sphere over a ground plane) for measuring
// the scene reader and the tracer.
// Usage: gera-cena-grande FACETAS LUZES ARQUIVO
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "tools/CenaGrande.h"

namespace {

template <typename T>
bool numero(std::string_view texto, T& valor) {
    auto r = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
    return r.ec == std::errc{} && r.ptr == texto.data() + texto.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t facetas = 0;
    int luzes = 0;
    if (argc != 4 || !numero(argv[1], facetas) || !numero(argv[2], luzes) || luzes < 0) {
        std::fprintf(stderr, "uso: %s FACETAS LUZES ARQUIVO\n", argv[0]);
        return 2;
    }
    if (!escreveCenaGrande(argv[3], facetas, luzes)) {
        std::fprintf(stderr, "não foi possível escrever %s\n", argv[3]);
        return 1;
    }
    return 0;
}
