/*
 * Converts a list of graphic objects to and from the contents of a world file, and moves those
 * contents to and from disk. The layout is the version, the object count and then, for each
 * object, a kind code followed by what the object writes itself. leObjeto and codigoDoTipo are the
 * two directions of the same 0 to 5 mapping and must change together. Parsing failures are
 * recorded in the LeitorMundo, so le asks it whether to go on and returns either the whole list or
 * an error.
 */
#include "core/ArquivoMundo.h"

#include <ostream>
#include <sstream>
#include <variant>

#include "core/EntradaLimitada.h"
#include "core/SaidaDeArquivo.h"

#include "objects/Curva.h"
#include "objects/FormatoMundo.h"
#include "objects/LeitorMundo.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Superficies.h"
#include "objects/Wireframe.h"
#include "raytracing/Objetotriangularizado.h"

namespace arquivoMundo {

namespace {

// The fewest tokens an object takes in the file: its kind code and an empty wireframe or curve.
constexpr std::uint64_t tokensPorObjeto = 4;

// The kind code must be the last token read, because an unknown one is reported at that token's
// position. A code of 7 records a failure ending in "encontrou 7" and gives null.
std::unique_ptr<ObjetoGrafico> leObjeto(LeitorMundo& entrada, int tipo, int versao) {
    switch (tipo) {
        case 0:
            return Ponto::lePonto(entrada, versao);
        case 1:
            return Reta::leReta(entrada, versao);
        case 2:
            return WireFrame::leWireFrame(entrada, versao);
        case 3:
            return Curva::leCurva(entrada, versao);
        case 4:
            return Superficie::leSuperficie(entrada, versao);
        case 5:
            return ObjetoTriangularizado::leObjetoTriangularizado(entrada, versao);
        default:
            entrada.falha(
                entrada.inicioDoUltimoToken(),
                "esperava o tipo de um objeto (0 a 5), encontrou " + std::to_string(tipo));
            return nullptr;
    }
}

// Adds the closing full stop itself, so porque comes without one.
ErroMundo erroAoCarregar(const std::string& arquivo, const std::string& porque) {
    return {"O mundo não foi carregado de \"" + arquivo + "\": " + porque + ".", std::nullopt};
}

}  // namespace

// The first cast that succeeds decides, and dynamic_cast also accepts derived classes: an object
// of a class derived from WireFrame gets 2. The order therefore matters wherever one kind derives
// from another. -1 means that no kind fits.
int codigoDoTipo(const ObjetoGrafico& objeto) {
    if (dynamic_cast<const Ponto*>(&objeto)) {
        return 0;
    }
    if (dynamic_cast<const Reta*>(&objeto)) {
        return 1;
    }
    if (dynamic_cast<const WireFrame*>(&objeto)) {
        return 2;
    }
    if (dynamic_cast<const Curva*>(&objeto)) {
        return 3;
    }
    if (dynamic_cast<const Superficie*>(&objeto)) {
        return 4;
    }
    if (dynamic_cast<const ObjetoTriangularizado*>(&objeto)) {
        return 5;
    }
    return -1;
}

// Stops at the first object without a code. The number in the message counts from 0, so the third
// object is "O objeto 2". The pointers must not be null.
std::optional<ErroMundo> confereTipos(std::span<const std::unique_ptr<ObjetoGrafico>> objetos) {
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        if (codigoDoTipo(*objetos[i]) < 0) {
            return ErroMundo{"O objeto " + std::to_string(i) + " (\"" + objetos[i]->getNome() +
                                 "\") não é de nenhum tipo que o arquivo de mundo guarde.",
                             std::nullopt};
        }
    }
    return std::nullopt;
}

Resultado<std::string> grava(std::span<const std::unique_ptr<ObjetoGrafico>> objetos) {
    // The check comes before any writing, because the stream overload does none and would write
    // the -1 as a kind code. Its direct callers need to run confereTipos first.
    if (auto erro = confereTipos(objetos)) {
        return *erro;
    }
    std::ostringstream saida;
    grava(objetos, saida);
    return std::move(saida).str();
}

void grava(std::span<const std::unique_ptr<ObjetoGrafico>> objetos, std::ostream& saida) {
    // This order is the one le reads back: version, count, then code and object.
    formatoMundo::escreveInteiro(saida, versaoAtual);
    formatoMundo::escreveInteiro(saida, static_cast<std::int64_t>(objetos.size()));
    for (const auto& objeto : objetos) {
        const ObjetoGrafico& o = *objeto;
        const int codigo = codigoDoTipo(o);
        formatoMundo::escreveInteiro(saida, codigo);
        // Code 2 comes only from a successful cast to WireFrame, which makes the static_cast
        // valid. The qualified call bypasses virtual dispatch, so an override of grava is not run.
        if (codigo == 2) {
            // A class derived from WireFrame is kept as the wireframe it is, in that layout.
            static_cast<const WireFrame&>(o).WireFrame::grava(saida);
        } else {
            o.grava(saida);
        }
    }
}

Resultado<Objetos> le(std::string_view bytes) {
    LeitorMundo entrada(bytes);
    const int versao = entrada.leInteiro("a versão do arquivo");
    // The count is read together with the least an object can take, as reserve allocates for n
    // before a single object has been seen.
    const std::uint32_t n = entrada.leContagem("o número de objetos", tokensPorObjeto);
    Objetos objetos;
    objetos.reserve(n);
    for (std::uint32_t i = 0; i < n && !entrada.falhou(); ++i) {
        const int tipo = entrada.leInteiro("o tipo de um objeto");
        // After a failed read tipo is no real kind code, so it must not reach leObjeto.
        if (entrada.falhou()) {
            break;
        }
        auto o = leObjeto(entrada, tipo, versao);
        if (o) {
            objetos.push_back(std::move(o));
        }
    }
    // Anything left after the n-th object is a failure too. The single test below covers the
    // header, the objects and the end; on failure the objects already read are discarded. A count
    // of 0 with nothing after it gives an empty list.
    entrada.exigeFim();
    if (entrada.falhou()) {
        return *entrada.erro();
    }
    return objetos;
}

Resultado<std::string> leArquivo(const std::string& arquivo) {
    auto aberta = EntradaLimitada::abre(arquivo);
    // A string in the variant is the reason the file could not be opened; otherwise it holds the
    // open input.
    if (const auto* porque = std::get_if<std::string>(&aberta)) {
        return erroAoCarregar(arquivo, *porque);
    }
    auto& entrada = std::get<EntradaLimitada>(aberta);
    auto bytes = entrada.leTudo();
    if (!bytes) {
        return erroAoCarregar(arquivo, entrada.getMotivo());
    }
    return std::move(*bytes);
}

Resultado<std::size_t> substituiArquivo(const std::string& arquivo, std::string_view bytes,
                                        std::string_view naoFoiSalvo) {
    return substituiArquivo(
        arquivo,
        [bytes](std::ostream& saida) {
            // write takes its length from the view, so zero bytes in the contents do not cut it
            // short. The lambda holds only the view, whose bytes must stay alive until the call
            // returns.
            saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        },
        naoFoiSalvo);
}

Resultado<std::size_t> substituiArquivo(const std::string& arquivo,
                                        const std::function<void(std::ostream&)>& escreve,
                                        std::string_view naoFoiSalvo) {
    return saidaDeArquivo::escreve(arquivo, escreve, naoFoiSalvo);
}

}  // namespace arquivoMundo
