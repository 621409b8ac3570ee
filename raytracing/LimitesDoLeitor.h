#pragma once
// LimitesDoLeitor: what the process that reads a mesh file (lumivar-leitor-de-malhas) may take:
// its address space (by default memoriaPadrao of the file's size: assimp's own read of a binary
// PLY peaks at about 3.4 times the file's size, on top of the process itself), its processor
// time and the wall-clock time the import waits for it. The limits never go above those the
// importing process has itself. The executable is the one found beside the program unless one
// is named (the tests' stand-ins).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct LimitesDoLeitor {
    static constexpr std::uint64_t memoriaBase = std::uint64_t{1} << 30;

    std::string executavel;
    std::optional<std::uint64_t> memoria;
    std::chrono::seconds processador{600};
    std::chrono::milliseconds relogio{std::chrono::minutes(15)};

    static std::uint64_t memoriaPadrao(std::uintmax_t tamanhoDoArquivo) {
        return memoriaBase + tamanhoDoArquivo / 5 * 17;
    }
};
