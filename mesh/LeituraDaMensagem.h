#pragma once
// leMensagemDoLeitor: the mesh-reading helper's message (MensagemDoLeitor) read from its output,
// trusting none of it: the signature and kinds must be known, every count within limites (summed
// over the meshes) and within what arrives (memory grows with the bytes received, at most 64 MiB
// ahead of them, not with what a count announces), every facet's indices below its mesh's vertex
// count, texts at most textoMaximo bytes (a name ends at its first NUL), and the end marker the
// last bytes of all. Coordinates are taken as they come: a facet with one that is not finite is the
// builder's to drop as degenerate. A mesh's vertex normals are kept only when every one is finite
// (else the mesh comes without them). Gives the mesh, the helper's refusal, or why the message is
// not one.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "base/FonteDeBytes.h"
#include "mesh/MalhaLida.h"
#include "mesh/MensagemDoLeitor.h"

struct RecusaDoLeitor {
    mensagemDoLeitor::Recusa motivo;
    std::string texto;
};

struct MensagemInvalida {
    std::string porque;  // Portuguese, lower case, no final stop
};

struct LimitesDaMensagem {
    std::size_t partes = 0;
    std::size_t vertices = 0;
    std::size_t facetas = 0;
};

std::variant<MalhaLida, RecusaDoLeitor, MensagemInvalida> leMensagemDoLeitor(
    FonteDeBytes& fonte, const LimitesDaMensagem& limites);

// The same in two steps, for a caller that uses the mesh while the helper is still ending:
// ateAMarcaDeFim reads the message up to its end marker (a refusal or a message that is not one
// to the end of the output, as leMensagemDoLeitor), and after a mesh nadaDepois reads the rest
// of the output: a message with bytes after its end marker is not one after all.
class LeituraDaMensagem {
  public:
    LeituraDaMensagem(FonteDeBytes& fonte, const LimitesDaMensagem& limites);
    ~LeituraDaMensagem();
    LeituraDaMensagem(const LeituraDaMensagem&) = delete;
    LeituraDaMensagem& operator=(const LeituraDaMensagem&) = delete;

    std::variant<MalhaLida, RecusaDoLeitor, MensagemInvalida> ateAMarcaDeFim();
    std::optional<MensagemInvalida> nadaDepois();

    // The helper's output with a buffer of its own (known only to the reading).
    class Entrada;

  private:
    std::unique_ptr<Entrada> entrada;
    LimitesDaMensagem limites;
};
