// Fuzz target of what the import makes of the bytes its reading process sends
// (leMensagemDoLeitor): any bytes a faulty or lying reader could write. The first byte sets how
// many bytes each read of the pipe hands over (1 to 256: a pipe gives a message in pieces of any
// size), the rest is the message. Besides crashes, leaks and hangs, it checks what the reading
// promises: a mesh within the limits, every facet's indices below its mesh's vertex count,
// vertex normals none or one per vertex, all finite,
// names of at most textoMaximo bytes without a NUL; a refusal of a known kind; otherwise a
// reason why the bytes are no message.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <variant>

#include "fuzz/Exige.h"
#include "mesh/LeituraDaMensagem.h"

namespace {

class FonteEmPedacos : public FonteDeBytes {
  public:
    FonteEmPedacos(std::span<const std::uint8_t> bytes, std::size_t pedaco)
        : bytes(bytes), pedaco(pedaco) {}

    std::size_t le(std::span<char> destino) override {
        const std::size_t n = std::min({destino.size(), pedaco, bytes.size() - lidos});
        std::memcpy(destino.data(), bytes.data() + lidos, n);
        lidos += n;
        return n;
    }

  private:
    std::span<const std::uint8_t> bytes;
    std::size_t pedaco;
    std::size_t lidos = 0;
};

// Small limits, so that a message that stays within them stays within the fuzzer's memory.
constexpr LimitesDaMensagem limites{64, 200'000, 200'000};

void confereMalha(const MalhaLida& lida) {
    exige(lida.partes.size() <= limites.partes, "as malhas cabem no limite");
    std::size_t vertices = 0;
    std::size_t facetas = 0;
    for (const MalhaLida::Parte& p : lida.partes) {
        exige(p.nome.size() <= mensagemDoLeitor::textoMaximo &&
                  p.nome.find('\0') == std::string::npos,
              "o nome cabe no limite, sem NUL");
        exige(p.normais.empty() || p.normais.size() == p.vertices.size(),
              "as normais, se vêm, são uma por vértice");
        for (const auto& n : p.normais) {
            exige(std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]),
                  "as normais são finitas");
        }
        for (const auto& f : p.facetas) {
            exige(f[0] < p.vertices.size() && f[1] < p.vertices.size() && f[2] < p.vertices.size(),
                  "as facetas apontam para vértices da malha");
        }
        vertices += p.vertices.size();
        facetas += p.facetas.size();
    }
    exige(vertices <= limites.vertices && facetas <= limites.facetas,
          "vértices e facetas cabem nos limites");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    if (tamanho == 0) {
        return 0;
    }
    FonteEmPedacos fonte({dados + 1, tamanho - 1}, std::size_t{dados[0]} + 1);
    const auto lida = leMensagemDoLeitor(fonte, limites);
    if (const auto* malha = std::get_if<MalhaLida>(&lida)) {
        confereMalha(*malha);
    } else if (const auto* recusa = std::get_if<RecusaDoLeitor>(&lida)) {
        exige(recusa->motivo >= mensagemDoLeitor::Recusa::leitura &&
                  recusa->motivo <= mensagemDoLeitor::Recusa::arquivo,
              "uma recusa de motivo conhecido");
        exige(recusa->texto.size() <= mensagemDoLeitor::textoMaximo, "o texto cabe no limite");
    } else {
        exige(!std::get<MensagemInvalida>(lida).porque.empty(),
              "uma mensagem inválida diz por quê");
    }
    return 0;
}
