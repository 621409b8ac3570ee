/*
 * Turns a list of graphic objects into the text tokens of a world and back, and moves such bytes
 * to and from disk. Writing settles the version from the whole list first, because that choice
 * decides whether colours follow; reading takes the version first, then lets each kind code choose
 * the reader of its record. A fault in the bytes is kept in the LeitorMundo, so the code tests
 * falhou before relying on what it read. leArquivo fetches bytes and leaves their meaning to
 * leConteudo, except that a start which cannot be a version is refused at once.
 */
#include "objects/ArquivoMundo.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <variant>

#include "base/EntradaLimitada.h"
#include "base/SaidaDeArquivo.h"

#include "objects/Curva.h"
#include "objects/FormatoMundo.h"
#include "objects/LeitorMundo.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Superficies.h"
#include "objects/TipoDeObjeto.h"
#include "objects/Wireframe.h"

namespace arquivoMundo {

namespace {

// The fewest tokens an object takes in the file: its kind code and an empty wireframe or curve;
// one more, its colour, in a file that keeps colours.
constexpr std::uint64_t tokensPorObjeto = 4;
// How often the reading reports its progress: every so many objects of the world.
constexpr std::uint32_t objetosPorMarco = 1024;

// Goes with the switch in leObjeto and the range in confereTipo's message: a new kind must change
// all three.
constexpr int ultimoTipo = 5;

// Records a failure at the kind code just read when no kind has it: the record's length cannot
// be told, so reading cannot go on.
void confereTipo(LeitorMundo& entrada, int tipo) {
    // After an earlier failure tipo need not be a number from the file, so it is not judged.
    if (!entrada.falhou() && (tipo < 0 || tipo > ultimoTipo)) {
        entrada.falha(entrada.inicioDoUltimoToken(),
                      "esperava o tipo de um objeto (0 a 5), encontrou " + std::to_string(tipo));
    }
}

// The record of a known kind (confereTipo).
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
        // Only 5 gets here, since leConteudo stops before this call when confereTipo has refused
        // the code.
        default:
            return ObjetoTriangularizado::leObjetoTriangularizado(entrada, versao);
    }
}

// Carries no position, because these failures concern the file on disk and not a place in its
// content.
ErroMundo erroAoCarregar(const std::string& arquivo, const std::string& porque) {
    return {"O mundo não foi carregado de \"" + arquivo + "\": " + porque + ".", std::nullopt};
}

}  // namespace

// The enumerators' numbers are the codes in the file, so renumbering TipoDeObjeto would change the
// format.
int codigoDoTipo(const ObjetoGrafico& objeto) {
    const auto tipo = tipoDoObjeto(objeto);
    return tipo ? static_cast<int>(*tipo) : -1;
}

std::optional<ErroMundo> confereTipos(std::span<const std::unique_ptr<ObjetoGrafico>> objetos) {
    // Stops at the first such object and gives its index, counted from 0. An empty list passes.
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        if (codigoDoTipo(*objetos[i]) < 0) {
            return ErroMundo{"O objeto " + std::to_string(i) + " (\"" + objetos[i]->getNome() +
                                 "\") não é de nenhum tipo que o arquivo de mundo guarde.",
                             std::nullopt};
        }
    }
    return std::nullopt;
}

int versaoPara(std::span<const std::unique_ptr<ObjetoGrafico>> objetos, const Cor& luzAmbiente) {
    constexpr std::uint32_t branco = 0xFFFFFF;
    // One object that is not black is enough: a single red one (255) puts the whole world in 202,
    // where the black ones carry a 0. An empty world is judged by its ambient light alone.
    const bool temCor = std::any_of(objetos.begin(), objetos.end(), [](const auto& o) {
        return formatoMundo::corGuardada(o->getCor()) != 0;
    });
    return temCor || formatoMundo::corGuardada(luzAmbiente) != branco ? versaoComCores
                                                                      : versaoSemCores;
}

Resultado<std::string> grava(std::span<const std::unique_ptr<ObjetoGrafico>> objetos,
                             const Cor& luzAmbiente) {
    // Comes before the first byte is written, because the stream overload does not check and would
    // put -1 as the kind code.
    if (auto erro = confereTipos(objetos)) {
        return *erro;
    }
    std::ostringstream saida;
    grava(objetos, saida, luzAmbiente);
    return std::move(saida).str();
}

void grava(std::span<const std::unique_ptr<ObjetoGrafico>> objetos, std::ostream& saida,
           const Cor& luzAmbiente) {
    const bool comCores = versaoPara(objetos, luzAmbiente) == versaoComCores;
    formatoMundo::escreveInteiro(saida, comCores ? versaoComCores : versaoSemCores);
    if (comCores) {
        formatoMundo::escreveCor(saida, luzAmbiente);
    }
    formatoMundo::escreveInteiro(saida, static_cast<std::int64_t>(objetos.size()));
    for (const auto& objeto : objetos) {
        const ObjetoGrafico& o = *objeto;
        const int codigo = codigoDoTipo(o);
        formatoMundo::escreveInteiro(saida, codigo);
        if (comCores) {
            formatoMundo::escreveCor(saida, o.getCor());
        }
        // The qualified call switches virtual dispatch off, so an override cannot write a layout
        // that leWireFrame does not expect.
        if (codigo == static_cast<int>(TipoDeObjeto::wireFrame)) {
            // A class derived from WireFrame is kept as the wireframe it is, in that layout.
            static_cast<const WireFrame&>(o).WireFrame::grava(saida);
        } else {
            o.grava(saida);
        }
    }
}

Resultado<ConteudoMundo> leConteudo(std::string_view bytes, Progresso* progresso) {
    LeitorMundo entrada(bytes);
    entrada.setProgresso(progresso);
    // What follows depends on this number: "201 0 " is version 201, no ambient colour and zero
    // objects, which gives an empty world.
    const int versao = entrada.leInteiro("a versão do arquivo");
    const bool comCores = versao == versaoComCores;
    ConteudoMundo conteudo;
    if (comCores) {
        conteudo.corLuzAmbiente = Cor(static_cast<TColor>(entrada.leCor("a cor da luz ambiente")));
    }
    const std::uint32_t n =
        entrada.leContagem("o número de objetos", comCores ? tokensPorObjeto + 1 : tokensPorObjeto);
    auto& objetos = conteudo.objetos;
    objetos.reserve(n);
    for (std::uint32_t i = 0; i < n && !entrada.falhou(); ++i) {
        const int tipo = entrada.leInteiro("o tipo de um objeto");
        confereTipo(entrada, tipo);
        const std::uint32_t cor = comCores ? entrada.leCor("a cor de um objeto") : 0;
        // Must come before leObjeto, whose default branch would read a refused code as a
        // triangulated object.
        if (entrada.falhou()) {
            break;
        }
        // Marks fall at objects 0, 1024, 2048 and so on; 2500 objects give three.
        if (i % objetosPorMarco == 0) {
            entrada.marco();
        }
        auto o = leObjeto(entrada, tipo, versao);
        // A null object is not stored, so versaoPara and grava can dereference each element of the
        // result without a test.
        if (o) {
            o->setCor(static_cast<TColor>(cor));
            objetos.push_back(std::move(o));
        }
    }
    // Comes before the last test of falhou, so that leftover bytes count as a failure; the objects
    // already read are then dropped with conteudo.
    entrada.exigeFim();
    if (entrada.falhou()) {
        return *entrada.erro();
    }
    return conteudo;
}

Resultado<Objetos> le(std::string_view bytes) {
    auto conteudo = leConteudo(bytes);
    if (!conteudo) {
        return conteudo.erro();
    }
    // Moved, as a vector of unique_ptr cannot be copied.
    return std::move(conteudo.valor().objetos);
}

Resultado<std::string> leArquivo(const std::string& arquivo) {
    auto aberta = EntradaLimitada::abre(arquivo);
    if (const auto* porque = std::get_if<std::string>(&aberta)) {
        return erroAoCarregar(arquivo, *porque);
    }
    auto& entrada = std::get<EntradaLimitada>(aberta);
    // The first bytes that are not white space must begin the version: a file (a device such
    // as /dev/zero) that shows otherwise is refused there, not read to the limit first.
    std::string inicio(4096, '\0');
    std::size_t lidos = 0;
    // One read may give only a few bytes, so this goes on until a byte that is not white space,
    // the end of the file, or 4096 bytes of white space.
    while (lidos < inicio.size()) {
        const auto n = entrada.le(inicio.data() + lidos, inicio.size() - lidos);
        if (!n) {
            return erroAoCarregar(arquivo, entrada.getMotivo());
        }
        if (*n == 0) {
            break;
        }
        // Only the bytes just read are searched, as the rest of inicio is still filler. For
        // "\n\n202" primeiro is 2 and the character tested is '2', which passes.
        const auto comeco = std::string_view(inicio).substr(lidos, *n);
        lidos += *n;
        const auto primeiro = comeco.find_first_not_of(" \t\n\v\f\r");
        if (primeiro == std::string_view::npos) {
            continue;
        }
        if (const char c = comeco[primeiro]; (c < '0' || c > '9') && c != '-' && c != '+') {
            inicio.resize(lidos);
            // Run on the refused start just for its message and position. lido.erro() counts on a
            // failure here, so the test above must not refuse a first character that the reader
            // accepts.
            const auto lido = leConteudo(inicio);
            return ErroMundo{
                "O mundo não foi carregado de \"" + arquivo + "\". " + lido.erro().mensagem,
                lido.erro().posicao};
        }
        break;
    }
    // Cuts off the filler, which would otherwise end up inside the content; an empty file leaves
    // inicio empty.
    inicio.resize(lidos);
    auto bytes = entrada.leTudo();
    if (!bytes) {
        return erroAoCarregar(arquivo, entrada.getMotivo());
    }
    // The bytes taken by the loop are no longer in entrada, so they go back in front of the rest.
    bytes->insert(0, inicio);
    return std::move(*bytes);
}

Resultado<std::size_t> substituiArquivo(const std::string& arquivo, std::string_view bytes,
                                        std::string_view naoFoiSalvo) {
    // The lambda copies the view and not the bytes, which must stay alive until the call returns.
    return substituiArquivo(
        arquivo,
        [bytes](std::ostream& saida) {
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
