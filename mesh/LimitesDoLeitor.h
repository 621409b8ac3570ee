#pragma once
// LimitesDoLeitor: what the process that reads a mesh file (lumivar-leitor-de-malhas) may take:
// its address space (by default memoriaPadrao of the file's size: assimp's own read of a binary
// PLY peaks at about 3.4 times the file's size, on top of the process itself, and that of an
// .obj, text whose faces each get vertices of their own, at about 6.5 times), its processor
// time and the wall-clock time the import waits for it (by default 30 s of processor time and
// 2 s more per MiB of file, the fastest readers taking well under a tenth of that, and twice as
// much on the clock). The limits never go above those the
// importing process has itself. The executable is the one found beside the program unless one
// is named (the tests' stand-ins). With caixa, the helper runs under bubblewrap where it works
// (CaixaDoLeitor), seeing only the file's folder besides the system.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct LimitesDoLeitor {
    static constexpr std::uint64_t memoriaBase = std::uint64_t{1} << 30;

    std::string executavel;
    std::optional<std::uint64_t> memoria;
    std::optional<std::chrono::seconds> processador;
    std::optional<std::chrono::milliseconds> relogio;
    bool caixa = true;

    static std::uint64_t memoriaPadrao(std::uintmax_t tamanhoDoArquivo,
                                       std::string_view extensao = {}) {
        return memoriaBase +
               (extensao == ".obj" ? tamanhoDoArquivo * 7 : tamanhoDoArquivo / 5 * 17);
    }
    static std::chrono::seconds processadorPadrao(std::uintmax_t tamanhoDoArquivo) {
        return std::chrono::seconds(30 + 2 * static_cast<long long>(tamanhoDoArquivo >> 20));
    }
    static std::chrono::milliseconds relogioPadrao(std::uintmax_t tamanhoDoArquivo) {
        return 2 * processadorPadrao(tamanhoDoArquivo);
    }
};
