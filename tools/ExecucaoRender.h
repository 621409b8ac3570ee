#pragma once
// ExecucaoRender: one run of lumivar-render. It owns the viewport (439 x 439, or the side that
// --size gives, for the whole run) and the display file drawn on it, and applies the steps of the
// command line in order through the same display-file operations that the main window's commands
// call, with the window's effects:
//  - --open: a new world with the file's objects and the ambient light colour the file keeps
//    (version 202), then parallel projection and no clipping;
//  - --scene: a new world built from the scene only when the whole scene was accepted, then
//    vector mode, parallel projection and no clipping;
//  - the switches set the display file's switch and redraw.
// Outputs (-o, --save) are written when reached, by what their path names (saidaDeArquivo; "-"
// is standard output); when a later step fails, every output of the run is put back as it was
// (SaidasReversiveis), and so it is when the ray tracer's threads cannot be started and when
// memory runs out in a step (on any of its threads: "falta memória", status 1). Refused files
// are reported on `erros` with the text that the window shows. With the progress shown
// (setProgressoNaTela, for a terminal), loading, importing and saving write their step and
// percentage on `erros`, on one line that is cleared when the step of the command line ends.
// With --frames the last step writes the frames of the animation (QuadrosDaExecucao.cpp): each
// frame is written whole or not at all and stays when a later step fails, so that a run
// interrupted anywhere resumes with --skip-existing.
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>

#include "base/Progresso.h"
#include "base/SaidaDeArquivo.h"
#include "base/SaidasReversiveis.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "tools/OpcoesRender.h"

class ExecucaoRender {
  public:
    static constexpr int sucesso = 0;
    static constexpr int arquivoRecusado = 1;
    static constexpr int erroDeUso = 2;
    // The ray tracer's threads could not be started; the run's outputs were taken back.
    static constexpr int falhaDeThreads = 3;

    ExecucaoRender(const render::Opcoes& opcoes, std::ostream& erros);
    ExecucaoRender(const ExecucaoRender&) = delete;
    ExecucaoRender& operator=(const ExecucaoRender&) = delete;

    void setProgressoNaTela(bool mostra) { progressoNaTela = mostra; }

    // Runs every step; gives the exit status.
    int executa();

    const Lumivar& getLumivar() const { return *lumivar; }
    const Bitmap& getViewport() const { return viewport; }
    // Pictures shown in the viewport since the run began.
    int getFiguras() const { return figuras; }

    // The run cannot go on (the process is ending in the middle of a step): says so on `erros`
    // and takes back every output of the run.
    void interrompe();

  private:
    struct Falha {
        int status;
        std::string titulo;
        std::string texto;
    };
    using Resultado = std::optional<Falha>;

    Resultado aplica(const render::Passo& passo);
    Resultado aplica(const render::AdicionaMundo& a);
    Resultado aplica(const render::AbreMundo& a);
    Resultado aplica(const render::AbreCena& a);
    Resultado aplica(const render::ImportaMalha& a);
    Resultado aplica(const render::Projecao& a);
    Resultado aplica(const render::Recorte& a);
    Resultado aplica(const render::ModoRayTracing& a);
    Resultado aplica(const render::ComponenteDeLuz& a);
    Resultado aplica(const render::CorDaLuzAmbiente& a);
    Resultado aplica(const render::Vista& a);
    Resultado aplica(const render::Animacao& a);
    Resultado aplica(const render::Tiques& a);
    Resultado aplica(const render::Figura& a);
    Resultado aplica(const render::SalvaMundo& a);
    // --frames: the frames of the animation, written to the names that padrao gives.
    Resultado executaQuadros(const render::Figura& padrao);
    // Frame `quadro` drawn and written to arquivo, with its line of --stats.
    Resultado gravaQuadro(int quadro, const std::string& arquivo);

    // Makes novo the world of the run, with the run's thread count and picture notice.
    void instala(std::unique_ptr<Lumivar> novo);
    // The run's thread count, anti-aliasing and picture notice, on a new world before its first
    // picture.
    void prepara(Lumivar& novo);
    void anunciaFigura(const Lumivar& mundo);
    std::string descricao(const Lumivar& mundo) const;
    // Before an output is written: keeps the file it replaces.
    Resultado reservaSaida(const std::string& arquivo, std::string_view naoFoiSalvo);
    static Falha falhaDeArquivo(const ErroMundo& erro);
    // Writes an output on standard output ("-"), in place.
    Resultado escreveNaSaidaPadrao(const saidaDeArquivo::Escritor& escritor,
                                   std::string_view naoFoiSalvo);
    void desfazSaidas();
    std::string passoAtual() const { return passo_ ? *passo_ : std::string(); }

    using Relogio = std::chrono::steady_clock;

    void mostraProgresso(const std::string& etapa, double fracao);
    void limpaProgresso();
    // With --stats, at the end: the peak resident memory of this process (the mesh-reading
    // processes it started not counted).
    void escrevePicoDeMemoria();

    const render::Opcoes& opcoes;
    std::ostream& erros;
    Bitmap viewport;
    std::unique_ptr<Lumivar> lumivar;
    SaidasReversiveis saidas;
    const std::string* passo_ = nullptr;
    Relogio::time_point marca;
    Relogio::duration totalDasFiguras{};
    int figuras = 0;
    bool progressoNaTela = false;
    bool emQuadros = false;  // the frames' pictures are reported by their own lines
    bool linhaDeProgresso = false;
    Progresso progresso{
        [this](const std::string& etapa, double fracao) { mostraProgresso(etapa, fracao); }};
};
