// The world file operations of the display file.
#include <algorithm>
#include <new>
#include <stdexcept>

#include "base/Cancelamento.h"
#include "base/Progresso.h"
#include "base/SaidaDeArquivo.h"
#include "core/Ulumivar.h"
#include "objects/ArquivoMundo.h"

namespace {

// Reads world files, joins their contents to the current world, and writes the world to a path or
// to an open descriptor. Loading has two halves: leMundo only reads, with progress and
// cancellation, and acrescentaMundo joins what was read; carregaMundo runs both in one call. The
// failures handled here come back as ErroMundo values. The objects belong to objetos, while
// pontosDeLuz holds plain pointers to the lights among them, so the two lists have to grow
// together.
std::string naoCarregado(const std::string& arquivo) {
    return "O mundo não foi carregado de \"" + arquivo + "\"";
}

// Reads what the file holds; memory that runs out while reading is a refusal like any other.
Resultado<ConteudoMundo> leDoArquivo(const std::string& arquivo, Progresso* progresso) {
    try {
        auto bytes = arquivoMundo::leArquivo(arquivo);
        if (!bytes) {
            // This error goes back as it came, while one from parsing gets the file's name in
            // front and keeps its position.
            return bytes.erro();
        }
        auto lidos = arquivoMundo::leConteudo(bytes.valor(), progresso);
        if (!lidos) {
            return ErroMundo{naoCarregado(arquivo) + ". " + lidos.erro().mensagem,
                             lidos.erro().posicao};
        }
        return lidos;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    // Reached only from the two empty handlers above, since every path inside the try returns. A
    // Cancelamento is not caught here and goes on to the caller.
    return ErroMundo{
        naoCarregado(arquivo) + ": falta memória para os seus objetos. O mundo atual não mudou.",
        std::nullopt};
}

}  // namespace

// Touches no member of the display file, so the world stays as it was whichever of the three
// results comes back.
std::variant<ConteudoMundo, ErroMundo, Cancelamento> Lumivar::leMundo(const std::string& arquivo,
                                                                      Progresso& progresso) {
    try {
        progresso.etapa("Lendo mundo...");
        auto lidos = leDoArquivo(arquivo, &progresso);
        if (!lidos) {
            return lidos.erro();
        }
        return std::move(lidos).valor();
    } catch (const Cancelamento& cancelamento) {
        return cancelamento;
    }
}

// The world is changed only after the whole file has been read, so a failed read leaves it alone.
Resultado<Lumivar::MundoCarregado> Lumivar::carregaMundo(const std::string& arquivo) {
    auto lidos = leDoArquivo(arquivo, nullptr);
    if (!lidos) {
        return lidos.erro();
    }
    return acrescentaMundo(std::move(lidos).valor(), arquivo);
}

// Adds to the objects already there instead of replacing them. The ambient light colour is handed
// back to the caller, not applied here.
Resultado<Lumivar::MundoCarregado> Lumivar::acrescentaMundo(ConteudoMundo conteudo,
                                                            const std::string& arquivo) {
    auto& novos = conteudo.objetos;
    const auto luzes = std::count_if(novos.begin(), novos.end(), [](const auto& o) {
        const auto* p = dynamic_cast<const Ponto*>(o.get());
        return p != nullptr && p->ehLuz();
    });
    // Room first, so that appending cannot fail half way.
    try {
        objetos.reserve(objetos.size() + novos.size());
        // If this second reservation fails, the first has changed only capacity, so the message
        // that the world did not change holds.
        pontosDeLuz.reserve(pontosDeLuz.size() + static_cast<std::size_t>(luzes));
    } catch (const std::bad_alloc&) {
        return ErroMundo{naoCarregado(arquivo) +
                             ": falta memória para juntar os seus objetos ao mundo. O mundo "
                             "atual não mudou.",
                         std::nullopt};
    }
    for (auto& o : novos) {
        if (auto* p = dynamic_cast<Ponto*>(o.get()); p != nullptr && p->ehLuz()) {
            // The pointer stays good after the move below: ownership passes to objetos, but the
            // object keeps its address.
            pontosDeLuz.push_back(p);
        }
        objetos.push_back(std::move(o));
    }
    // The new objects need their normalised coordinates before the redraw; the zero angles add no
    // turn.
    normaliza(0.0f, 0.0f, 0.0f);
    redesenha();
    // Moving the elements out leaves the vector's length as it was, so size() still counts what
    // was added.
    return MundoCarregado{novos.size(), conteudo.corLuzAmbiente};
}

Resultado<std::size_t> Lumivar::salvaMundo(const std::string& arquivo) const {
    // Checked before the file is touched, which is what lets the message say nothing changed on
    // disk.
    if (const auto erro = arquivoMundo::confereTipos(objetos)) {
        return ErroMundo{"O mundo não foi salvo em \"" + arquivo + "\". " + erro->mensagem +
                             " Nada foi alterado no disco.",
                         std::nullopt};
    }
    return arquivoMundo::substituiArquivo(arquivo, [this](std::ostream& saida) {
        arquivoMundo::grava(objetos, saida, corLuzAmbiente);
    });
}

Resultado<std::size_t> Lumivar::salvaMundoNoDescritor(int fd, const std::string& nome) const {
    // Checked before the first byte goes to the descriptor, for the same reason as in salvaMundo.
    if (const auto erro = arquivoMundo::confereTipos(objetos)) {
        return ErroMundo{"O mundo não foi salvo em \"" + nome + "\". " + erro->mensagem +
                             " Nada foi escrito nele.",
                         std::nullopt};
    }
    return saidaDeArquivo::escreveNoDescritor(
        fd, nome,
        [this](std::ostream& saida) { arquivoMundo::grava(objetos, saida, corLuzAmbiente); },
        "O mundo não foi salvo");
}
