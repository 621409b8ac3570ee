/*
 * Turns the result of a file reader into objects in a Lumivar. The opening commands pass through
 * mundoNovo, which builds, prepares and draws a new world, while the adding ones append to the
 * world passed in. A reader's variant is unpacked in a fixed order: error, then cancellation where
 * it can occur, and only then the content, since std::get on the wrong alternative throws.
 * Commands that take an executor do just the reading inside it and change the world after it has
 * returned.
 */
#include "commands/ComandosDeArquivo.h"

#include <new>
#include <utility>
#include <vector>

#include "base/Cor.h"
#include "core/Window.h"
#include "mesh/ImportaMalha.h"
#include "mesh/OpcoesMalha.h"
#include "objects/ConteudoMundo.h"
#include "objects/Ponto.h"
#include "scene/CenaXML.h"

namespace {

// A new world on viewport with conteudo, set up by prepara and drawn once (framed when enquadra
// is set and nothing of it would show), under the step "Desenhando..." of progresso when there is
// one; Cancelamento when progresso was cancelled before the world was drawn or while it was.
std::variant<std::unique_ptr<Lumivar>, Cancelamento> mundoNovo(ConteudoMundo conteudo,
                                                               Bitmap& viewport,
                                                               Progresso* progresso,
                                                               const PreparoDoMundo& prepara,
                                                               bool enquadra) {
    if (progresso != nullptr) {
        try {
            // A cancellation arrives here as an exception and leaves as a value. Nothing has been
            // built yet, so only conteudo is dropped.
            progresso->etapa("Desenhando...");
        } catch (const Cancelamento& cancelamento) {
            return cancelamento;
        }
    }
    auto mundo = std::make_unique<Lumivar>(viewport, std::move(conteudo));
    // An empty std::function tests false, and calling it would throw std::bad_function_call. The
    // preparation has to come before the drawing for its settings to reach the first picture.
    if (prepara) {
        prepara(*mundo);
    }
    // With enquadra false the framing is not even tried. A true result from it skips redesenha,
    // which keeps the drawing to one pass.
    if (!(enquadra && mundo->enquadraSeNadaEmVista())) {
        mundo->redesenha();
    }
    // A cancel during the drawing is found by asking, not by an exception; returning here destroys
    // the finished world. With a null progresso neither check runs, so the result is a world.
    if (progresso != nullptr && progresso->cancelado()) {
        return Cancelamento{};
    }
    return mundo;
}

}  // namespace

// The executor keeps a reference, so progresso must outlive it. The step ends before the call
// returns, and what it throws goes straight to the caller.
ExecutorDeLeitura naLinhaAtual(Progresso& progresso) {
    return [&progresso](const std::function<void(Progresso&)>& passo) { passo(progresso); };
}

std::variant<std::unique_ptr<Lumivar>, ErroMundo, Cancelamento> abreMundo(
    const std::string& arquivo, Bitmap& viewport, Progresso& progresso,
    const PreparoDoMundo& prepara) {
    auto lido = Lumivar::leMundo(arquivo, progresso);
    if (auto* erro = std::get_if<ErroMundo>(&lido)) {
        return std::move(*erro);
    }
    if (auto* cancelamento = std::get_if<Cancelamento>(&lido)) {
        return *cancelamento;
    }
    // A world of which nothing would show is framed.
    auto novo =
        mundoNovo(std::move(std::get<ConteudoMundo>(lido)), viewport, &progresso, prepara, true);
    // The two-way variant of mundoNovo does not convert to the three-way result, so the world is
    // moved out and wrapped again.
    if (auto* mundo = std::get_if<std::unique_ptr<Lumivar>>(&novo)) {
        return std::move(*mundo);
    }
    return Cancelamento{};
}

std::variant<Lumivar::MundoCarregado, ErroMundo, Cancelamento> adicionaMundo(
    Lumivar& mundo, const std::string& arquivo, const ExecutorDeLeitura& executa) {
    // Starting as a cancellation gives lido a value before the step runs: an executor that returns
    // without running it yields Cancelamento, and the world stays untouched.
    std::variant<ConteudoMundo, ErroMundo, Cancelamento> lido = Cancelamento{};
    // The step writes to the local lido and reads arquivo by reference, so executa must not return
    // before the step has ended, even when it runs on another thread.
    executa([&](Progresso& progresso) { lido = Lumivar::leMundo(arquivo, progresso); });
    if (auto* erro = std::get_if<ErroMundo>(&lido)) {
        return std::move(*erro);
    }
    if (auto* cancelamento = std::get_if<Cancelamento>(&lido)) {
        return *cancelamento;
    }
    auto acrescentado = mundo.acrescentaMundo(std::move(std::get<ConteudoMundo>(lido)), arquivo);
    if (!acrescentado) {
        return acrescentado.erro();
    }
    return std::move(acrescentado).valor();
}

std::variant<std::unique_ptr<Lumivar>, ErroCena, Cancelamento> leCenaXML(
    const std::string& nomeArquivo, Bitmap& viewport, Progresso& progresso,
    const PreparoDoMundo& prepara) {
    auto lida = CenaXML::le(nomeArquivo, progresso);
    if (auto* erro = std::get_if<ErroCena>(&lida)) {
        return std::move(*erro);
    }
    if (auto* cancelamento = std::get_if<Cancelamento>(&lida)) {
        return *cancelamento;
    }
    // Only the building and drawing are covered here; whatever CenaXML::le throws passes to the
    // caller.
    try {
        auto novo = mundoNovo(std::move(std::get<CenaXML>(lida)).conteudo(), viewport, &progresso,
                              prepara, false);
        if (auto* mundo = std::get_if<std::unique_ptr<Lumivar>>(&novo)) {
            return std::move(*mundo);
        }
        return Cancelamento{};
    } catch (const std::bad_alloc&) {
        // std::bad_alloc derives from std::exception, so its handler must stay first or running
        // out of memory would be reported as an XML error.
        return ErroCena::faltaMemoria(nomeArquivo);
    } catch (const std::exception&) {
        return ErroCena::erroNoXML();
    }
}

std::variant<std::unique_ptr<Lumivar>, ErroCena> leCenaXML(const std::string& nomeArquivo,
                                                           Bitmap& viewport) {
    auto lida = CenaXML::le(nomeArquivo);
    if (auto* erro = std::get_if<ErroCena>(&lida)) {
        return std::move(*erro);
    }
    try {
        auto novo =
            mundoNovo(std::move(std::get<CenaXML>(lida)).conteudo(), viewport, nullptr, {}, false);
        // Needs no test for Cancelamento, because mundoNovo returns one only when it has a
        // progresso.
        return std::move(std::get<std::unique_ptr<Lumivar>>(novo));
    } catch (const std::bad_alloc&) {
        return ErroCena::faltaMemoria(nomeArquivo);
    } catch (const std::exception&) {
        return ErroCena::erroNoXML();
    }
}

std::variant<ResumoImportacao, ErroMalha, Cancelamento> importaMalhaNoMundo(
    Lumivar& mundo, const std::string& arquivo, bool ajusta, bool comLuzPadrao,
    const ExecutorDeLeitura& executa) {
    // The window is read here, so the import itself never touches the world.
    const OpcoesMalha opcoes =
        OpcoesMalha::paraOMundo(mundo.getWindow(), mundo.getMatrizDeNormalizacao(), ajusta);
    std::variant<MalhaImportada, ErroMalha, Cancelamento> lida = Cancelamento{};
    // The step uses the opcoes computed beforehand. If the world's matrix changes during the
    // reading, acrescentaMalha notices by comparing matrices.
    executa([&](Progresso& progresso) { lida = importaMalha(arquivo, opcoes, progresso); });
    if (auto* erro = std::get_if<ErroMalha>(&lida)) {
        return std::move(*erro);
    }
    if (auto* cancelamento = std::get_if<Cancelamento>(&lida)) {
        return *cancelamento;
    }
    return acrescentaMalha(mundo, std::move(std::get<MalhaImportada>(lida)), comLuzPadrao);
}

std::variant<ResumoImportacao, ErroMalha> importaMalhaNoMundo(Lumivar& mundo,
                                                              const std::string& arquivo,
                                                              bool ajusta) {
    auto lida = importaMalha(
        arquivo,
        OpcoesMalha::paraOMundo(mundo.getWindow(), mundo.getMatrizDeNormalizacao(), ajusta));
    if (auto* falha = std::get_if<ErroMalha>(&lida)) {
        return *falha;
    }
    // comLuzPadrao keeps its default of false, so this overload adds no light even to a world
    // without one.
    return acrescentaMalha(mundo, std::move(std::get<MalhaImportada>(lida)));
}

// Computes eye + corner - centre on each axis. With the eye at (0, 0, -100), the corner at (-50,
// 50, 0) and the centre at the origin, the light lands at (-50, 50, -100). The window must have a
// centre of projection and at least one point, as both are dereferenced.
std::unique_ptr<Ponto> luzPadrao(const Window& janela) {
    const Ponto& olho = *janela.getCop();
    const Ponto& canto = *janela.getPontos()[0];
    const auto centro = janela.centro();
    auto luz = std::make_unique<Ponto>("Luz padrão", olho.getX() + canto.getX() - centro->getX(),
                                       olho.getY() + canto.getY() - centro->getY(),
                                       olho.getZ() + canto.getZ() - centro->getZ());
    luz->setLuz(true);
    luz->setCor(Cor(1.0f, 1.0f, 1.0f));
    return luz;
}

ResumoImportacao acrescentaMalha(Lumivar& mundo, MalhaImportada malha, bool comLuzPadrao) {
    ResumoImportacao resumo{malha.objetos.size(), malha.facetas, malha.degeneradas};
    // Decided before anything is appended, so it depends on the world as it was.
    resumo.luzPadrao = comLuzPadrao && mundo.getPontosDeLuz().empty();
    // Index of the first new object. In a world of 3 objects that receives 2 and a light, primeiro
    // is 3 and the new ones take 3 to 5.
    const std::size_t primeiro = mundo.getObjetos().size();
    for (auto& objeto : malha.objetos) {
        mundo.acrescentaObjeto(std::move(objeto));
    }
    if (resumo.luzPadrao) {
        auto luz = luzPadrao(mundo.getWindow());
        // The light is computed from the window's own points, so it gets the world's matrix here;
        // normalizaMenosOsNovos below leaves out the objects from primeiro on, this one included.
        luz->aplicaMatriz(mundo.getMatrizDeNormalizacao(), true);
        mundo.acrescentaObjeto(std::move(luz));
    }
    // The shortcut holds only if the mesh was normalised with the very matrix the world has now.
    // With no matrix recorded, or a different one, everything is normalised again.
    if (malha.normalizadaCom && *malha.normalizadaCom == mundo.getMatrizDeNormalizacao()) {
        mundo.normalizaMenosOsNovos(primeiro);
    } else {
        mundo.normaliza(0.0f, 0.0f, 0.0f);
    }
    return resumo;
}
