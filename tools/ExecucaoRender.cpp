/*
 * Runs a list of rendering steps in order on one current world and its viewport, and reports
 * failures as a process status. executa hands each step to the aplica overload for its action; an
 * empty result means success and a Falha ends the run. Steps that write files register them in
 * saidas, which takes them all back on failure and confirms them only after the last step. Worlds
 * announce their finished pictures through a callback, which feeds the timing statistics.
 * Messages, progress and statistics go to the error stream, leaving standard output free for a
 * picture or a world.
 */
#include "tools/ExecucaoRender.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <iomanip>
#include <new>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <variant>

#include "base/EntradaLimitada.h"
#include "base/SaidaDeArquivo.h"
#include "commands/ComandosDeArquivo.h"
#include "core/EstatisticasDoDesenho.h"
#include "mesh/ImportaMalha.h"
#include "objects/ArquivoMundo.h"
#include "objects/MensagensDeArquivo.h"
#include "objects/Objetotriangularizado.h"
#include "tools/FiguraPNG.h"

namespace {

constexpr const char* programa = "lumivar-render: ";

// The output path that stands for standard output.
constexpr std::string_view saidaPadrao = "-";

// The run in progress, for the exit handler below.
ExecucaoRender* emExecucao = nullptr;

// A threading runtime that cannot start its threads may end the process with exit(1) (its
// reason already on standard error); the ray tracer's scheduler (oneTBB) runs a loop on the
// threads it has instead, but the guard stays for any runtime that exits. Nothing else calls
// exit while a step runs, so an exit in the middle of a run is that failure: the run's outputs
// are taken back and the process ends with its own status instead of the one that means a
// refused file.
void aoSairNoMeio() {
    // Null means no run is under way, so an ordinary exit passes through untouched. The pointer is
    // cleared before the outputs are undone, so the run is handled once.
    if (emExecucao != nullptr) {
        ExecucaoRender* execucao = std::exchange(emExecucao, nullptr);
        execucao->interrompe();
        // The status given to exit can no longer be changed by returning from here, so the process
        // is ended on the spot. _Exit runs no further handlers or destructors and need not flush
        // streams.
        std::_Exit(ExecucaoRender::falhaDeThreads);
    }
}

// Clears emExecucao when the run ends the ordinary way.
class MarcaExecucao {
  public:
    // The static local registers the handler once for the process, however many runs follow. There
    // is a single pointer, so only one run at a time can be marked.
    explicit MarcaExecucao(ExecucaoRender* execucao) {
        static const bool registrado = std::atexit(aoSairNoMeio) == 0;
        (void)registrado;
        emExecucao = execucao;
    }
    // Being a destructor, this also covers the early return on a failed step and an exception
    // leaving the run.
    ~MarcaExecucao() { emExecucao = nullptr; }
    MarcaExecucao(const MarcaExecucao&) = delete;
    MarcaExecucao& operator=(const MarcaExecucao&) = delete;
};

double milissegundos(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

ExecucaoRender::ExecucaoRender(const render::Opcoes& opcoes, std::ostream& erros)
    : opcoes(opcoes), erros(erros), viewport(opcoes.lado, opcoes.lado) {
    // The world is built on the viewport, which therefore has to exist first; it is square, lado
    // on each side.
    instala(std::make_unique<Lumivar>(viewport));
}

void ExecucaoRender::interrompe() {
    erros << programa << "could not start the ray tracer's threads (" << passoAtual()
          << "); the reason is above\n";
    desfazSaidas();
    // Flushed by hand because the exit handler ends the process with _Exit straight after this.
    erros.flush();
}

void ExecucaoRender::desfazSaidas() {
    // desfaz hands back what it could not restore. Each is reported and the loop goes on, so one
    // failure does not hide the next.
    for (const auto& naoDesfeito : saidas.desfaz()) {
        erros << programa << "could not put back " << naoDesfeito << '\n';
    }
}

int ExecucaoRender::executa() {
    // The limits are set before the first step, so they hold for every file that the steps read.
    if (opcoes.limiteDeEntrada) {
        EntradaLimitada::setLimite(*opcoes.limiteDeEntrada);
        importacaoDeMalha::setTamanhoMaximo(*opcoes.limiteDeEntrada);
    }
    const MarcaExecucao marcada(this);
    for (const auto& passo : opcoes.passos) {
        // Set before the step runs, because passoAtual names the step in messages and the first
        // picture is timed from marca.
        passo_ = &passo.opcao;
        marca = Relogio::now();
        // Comparing addresses finds the last step itself, even if an equal one comes earlier. With
        // quadros on, that step must be a Figura, or std::get throws.
        const bool quadros = opcoes.quadros && &passo == &opcoes.passos.back();
        const auto falha =
            quadros ? executaQuadros(std::get<render::Figura>(passo.acao)) : aplica(passo);
        // Cleared before any message, so an error does not land on the end of a progress line.
        limpaProgresso();
        if (falha) {
            erros << programa;
            if (!falha->titulo.empty()) {
                erros << falha->titulo << ": ";
            }
            erros << falha->texto << '\n';
            if (falha->status == erroDeUso) {
                erros << render::linhaDeUso() << '\n';
            }
            // Outputs of earlier steps that succeeded are taken back too: if the third step fails,
            // files written by the first two are undone.
            desfazSaidas();
            return falha->status;
        }
    }
    // Reached only when no step failed. From here on the outputs stay.
    saidas.confirma();
    if (opcoes.estatisticas) {
        erros << programa << figuras << " pictures in " << std::fixed << std::setprecision(1)
              << milissegundos(totalDasFiguras) << " ms\n";
        escrevePicoDeMemoria();
    }
    return sucesso;
}

void ExecucaoRender::escrevePicoDeMemoria() {
    // The reading processes are left out: their figure from the system would count this
    // process's own peak up to their start (they are started sharing its memory).
    rusage uso{};
    // Linux gives ru_maxrss in KiB, so 204800 prints as 200 MiB, rounded down. If the call fails
    // the line is simply left out.
    if (::getrusage(RUSAGE_SELF, &uso) == 0) {
        erros << programa << "peak memory: " << uso.ru_maxrss / 1024 << " MiB\n";
    }
}

void ExecucaoRender::mostraProgresso(const std::string& etapa, double fracao) {
    if (!progressoNaTela) {
        return;
    }
    // Back to the start of the line, the step and its percentage, and the rest of the line
    // cleared.
    erros << '\r' << etapa << ' ' << static_cast<int>(fracao * 100.0) << "%\x1b[K" << std::flush;
    // Remembered so that limpaProgresso writes its escape codes only when there is a line to
    // clear.
    linhaDeProgresso = true;
}

void ExecucaoRender::limpaProgresso() {
    if (linhaDeProgresso) {
        erros << "\r\x1b[K" << std::flush;
        linhaDeProgresso = false;
    }
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Passo& passo) {
    // Memory that runs out anywhere in the step (on any of its threads) refuses the step: the
    // run ends as for a refused file, its outputs taken back.
    try {
        // The type held by the action picks the overload, so each kind of action needs an aplica
        // of its own.
        return std::visit([this](const auto& acao) { return aplica(acao); }, passo.acao);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    return Falha{
        arquivoRecusado, std::string(mensagensDeArquivo::titulo),
        passoAtual() + ": falta memória para este passo. Os arquivos ficaram como estavam."};
}

void ExecucaoRender::prepara(Lumivar& novo) {
    // Zero is passed when the options name no number of threads.
    novo.setThreads(opcoes.threads.value_or(0));
    novo.setSuavizacao(opcoes.suavizacao);
    // The callback keeps references to this run and to the world that holds it. Moving the
    // unique_ptr leaves the world at the same address, so the reference stays valid after the
    // world becomes current.
    novo.setAvisoNovaImagem([this, &novo] { anunciaFigura(novo); });
}

void ExecucaoRender::instala(std::unique_ptr<Lumivar> novo) {
    // Has to come before the move, which leaves novo empty.
    prepara(*novo);
    lumivar = std::move(novo);
}

void ExecucaoRender::anunciaFigura(const Lumivar& mundo) {
    // The clock is read first, so this picture's time leaves out the writing of its own report. It
    // then becomes the start for the next one: pictures done 30 and 50 ms into a step count 30 and
    // 20 ms.
    const auto agora = Relogio::now();
    const auto duracao = agora - marca;
    marca = agora;
    totalDasFiguras += duracao;
    ++figuras;
    // Count and total are updated above in any case; only the line for each picture is held back
    // while emQuadros is set.
    if (opcoes.estatisticas && !emQuadros) {
        erros << programa << "picture " << figuras << " (" << passoAtual()
              << "): " << descricao(mundo) << ", " << std::fixed << std::setprecision(1)
              << milissegundos(duracao) << " ms\n";
    }
}

std::string ExecucaoRender::descricao(const Lumivar& mundo) const {
    const auto e = estatisticasDoDesenho(mundo);
    std::ostringstream d;
    // The facet, light and pixel figures are given only for ray tracing; a vector picture reports
    // just its objects.
    if (!e.rayTracing) {
        d << "vector, " << e.objetos << " objects";
        return d.str();
    }
    d << "ray tracing, " << e.triangulos << " facets in " << e.objetosTriangularizados
      << " triangulated objects, " << e.luzes << " lights, " << e.pixelsCobertos
      << " pixels covered";
    return d.str();
}

ExecucaoRender::Falha ExecucaoRender::falhaDeArquivo(const ErroMundo& erro) {
    return {arquivoRecusado, std::string(mensagensDeArquivo::titulo),
            mensagensDeArquivo::texto(erro)};
}

ExecucaoRender::Resultado ExecucaoRender::reservaSaida(const std::string& arquivo,
                                                       std::string_view naoFoiSalvo) {
    // A value from reserva is the reason for refusal, so the branch is the failure. The message
    // reads: what was not saved, the file in quotes, the reason, and that nothing changed on disk.
    if (const auto porque = saidas.reserva(arquivo)) {
        std::string mensagem(naoFoiSalvo);
        mensagem.append(" em \"").append(arquivo).append("\": ").append(*porque);
        return falhaDeArquivo({mensagem.append(". Nada foi alterado no disco."), std::nullopt});
    }
    return std::nullopt;
}

// --- Files ------------------------------------------------------------------------------------

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::AdicionaMundo& a) {
    // Nothing cancels the reading here.
    const auto r = adicionaMundo(*lumivar, a.arquivo, naLinhaAtual(progresso));
    // The result is a variant, and finding the error type in it is the only sign of failure.
    if (const auto* erro = std::get_if<ErroMundo>(&r)) {
        return falhaDeArquivo(*erro);
    }
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::AbreMundo& a) {
    // A fresh world with the file's objects (and its ambient light colour), its switches at
    // their defaults; its picture's time runs from the step's start.
    auto lido = abreMundo(a.arquivo, viewport, progresso, [this](Lumivar& m) { prepara(m); });
    if (const auto* erro = std::get_if<ErroMundo>(&lido)) {
        return falhaDeArquivo(*erro);
    }
    // The current world is replaced only once the new one has been read, so a refused file leaves
    // it in place.
    lumivar = std::move(std::get<std::unique_ptr<Lumivar>>(lido));
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::AbreCena& a) {
    auto lida = leCenaXML(a.arquivo, viewport, progresso, [this](Lumivar& m) {
        // Applies the run's threads, smoothing and picture callback to the world the reader passes
        // in, before it is handed over here.
        prepara(m);
        marca = Relogio::now();  // reading the scene is not drawing
    });
    if (auto* erro = std::get_if<ErroCena>(&lida)) {
        // Scene errors bring their own title, unlike world and mesh errors, which share the
        // general one.
        return Falha{arquivoRecusado, erro->titulo, erro->mensagem};
    }
    lumivar = std::move(std::get<std::unique_ptr<Lumivar>>(lida));
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::ImportaMalha& a) {
    // The objects are appended to the world, which is drawn once; a refused file changes
    // nothing.
    const auto r = importaMalhaNoMundo(*lumivar, a.arquivo, a.ajusta, opcoes.luzPadrao,
                                       naLinhaAtual(progresso));
    if (const auto* erro = std::get_if<ErroMalha>(&r)) {
        return Falha{arquivoRecusado, std::string(mensagensDeArquivo::titulo), erro->mensagem};
    }
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::escreveNaSaidaPadrao(
    const saidaDeArquivo::Escritor& escritor, std::string_view naoFoiSalvo) {
    // Named before the first byte is written and marked as written only after success. Bytes
    // already sent to standard output cannot be called back as a file can.
    saidas.reservaNoLugar("standard output");
    const auto r = saidaDeArquivo::escreveNoDescritor(STDOUT_FILENO, std::string(saidaPadrao),
                                                      escritor, naoFoiSalvo);
    if (!r) {
        return falhaDeArquivo(r.erro());
    }
    saidas.escrita();
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Figura& a) {
    if (a.arquivo == saidaPadrao) {
        // The whole PNG is encoded in memory before anything is sent.
        const QByteArray bytes = figuraPNG::png(viewport);
        return escreveNaSaidaPadrao(
            [&bytes](std::ostream& saida) { saida.write(bytes.constData(), bytes.size()); },
            "A imagem não foi salva");
    }
    // The file is reserved before it is touched, so that a later failure can undo it. The order
    // reserve, write, escrita must be kept, with escrita left out when writing fails.
    if (auto falha = reservaSaida(a.arquivo, "A imagem não foi salva")) {
        return falha;
    }
    const auto r = figuraPNG::grava(viewport, a.arquivo);
    if (!r) {
        return falhaDeArquivo(r.erro());
    }
    saidas.escrita();
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::SalvaMundo& a) {
    if (a.arquivo == saidaPadrao) {
        saidas.reservaNoLugar("standard output");
        // The world writes itself to the descriptor, so this path repeats the reserve and escrita
        // steps instead of using escreveNaSaidaPadrao.
        const auto r = lumivar->salvaMundoNoDescritor(STDOUT_FILENO, std::string(saidaPadrao));
        if (!r) {
            return falhaDeArquivo(r.erro());
        }
        saidas.escrita();
        return std::nullopt;
    }
    if (auto falha = reservaSaida(a.arquivo, "O mundo não foi salvo")) {
        return falha;
    }
    // Shown only for a file, after the reservation has succeeded.
    progresso.etapa("Salvando...");
    const auto r = lumivar->salvaMundo(a.arquivo);
    if (!r) {
        return falhaDeArquivo(r.erro());
    }
    saidas.escrita();
    return std::nullopt;
}

// --- Switches ---------------------------------------------------------------------------------

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Projecao& a) {
    lumivar->setParalela(a.paralela);
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Recorte& a) {
    lumivar->setClipping(a.ativo);
    // The switch is set first so that the redraw already uses it.
    lumivar->redesenha();
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::ModoRayTracing& a) {
    lumivar->setModoRayTracing(a.ativo);
    lumivar->redesenha();
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::ComponenteDeLuz& a) {
    using Q = render::ComponenteDeLuz::Qual;
    switch (a.qual) {
        case Q::ambiente:
            lumivar->setLuzAmbiente(a.ligado);
            break;
        case Q::difusa:
            lumivar->setLuzDifusa(a.ligado);
            break;
        case Q::especular:
            lumivar->setLuzEspecular(a.ligado);
            break;
        case Q::sombra:
            lumivar->setSombra(a.ligado);
            break;
        case Q::suave:
            lumivar->setSombreamentoSuave(a.ligado);
            break;
    }
    // One redraw serves all the cases above, so a new component needs only its setter.
    lumivar->redesenha();
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::CorDaLuzAmbiente& a) {
    lumivar->setCorLuzAmbiente(Cor(a.vermelho, a.verde, a.azul));
    lumivar->redesenha();
    return std::nullopt;
}

// --- View and animation -----------------------------------------------------------------------

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Vista& a) {
    using M = render::Vista::Movimento;
    // Moves and zooms read passo and rotations read graus; enquadrar and vistaInicial use neither.
    switch (a.movimento) {
        case M::direita:
            lumivar->move(a.passo, Direcao::direita);
            break;
        case M::esquerda:
            lumivar->move(a.passo, Direcao::esquerda);
            break;
        case M::cima:
            lumivar->move(a.passo, Direcao::cima);
            break;
        case M::baixo:
            lumivar->move(a.passo, Direcao::baixo);
            break;
        case M::frente:
            lumivar->move(a.passo, Direcao::frente);
            break;
        case M::traz:
            lumivar->move(a.passo, Direcao::traz);
            break;
        case M::zoomIn:
            lumivar->zoomIn(a.passo);
            break;
        case M::zoomOut:
            lumivar->zoomOut(a.passo);
            break;
        case M::rotacaoX:
            lumivar->rotacionaX(a.graus);
            break;
        case M::rotacaoY:
            lumivar->rotacionaY(a.graus);
            break;
        case M::rotacaoZ:
            lumivar->rotacionaZ(a.graus);
            break;
        case M::enquadrar:
            lumivar->enquadra();
            break;
        case M::vistaInicial:
            lumivar->vistaInicial();
            break;
    }
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Animacao& a) {
    const auto quantos = lumivar->getObjetos().size();
    // Valid indices run from 0 to quantos - 1. The cast turns a negative index into a huge number,
    // so the same test refuses it.
    if (static_cast<std::size_t>(a.indice) >= quantos) {
        // The window offers "Animar" only on a line of the object list.
        return Falha{
            erroDeUso, "",
            passoAtual() + ": the world has " + std::to_string(quantos) +
                (quantos == 0 ? " objects"
                              : " objects (indices 0 to " + std::to_string(quantos - 1) + ")")};
    }
    lumivar->alternaAnimacao(a.indice);
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::aplica(const render::Tiques& a) {
    // A count of zero or less does nothing and still succeeds.
    for (int i = 0; i < a.quantos; ++i) {
        lumivar->anima();
    }
    return std::nullopt;
}
