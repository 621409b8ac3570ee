// lumivar-render: the workbench without a screen. Each option is one command of the main window,
// applied in order to a display file drawn on a 439 x 439 viewport (or --size N); -o writes its
// picture as PNG, --save the world file. Exit status 0, 1 (a file refused, or memory ran out) or
// 2 (usage); ended by SIGINT, SIGTERM or SIGHUP, the run's outputs are put back first.
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <new>
#include <string>
#include <variant>
#include <vector>

#include "base/DesfazNoSinal.h"
#include "tools/ExecucaoRender.h"
#include "tools/OpcoesRender.h"

int main(int argc, char** argv) {
    const std::vector<std::string> argumentos(argv + 1, argv + argc);
    const auto lidas = render::leOpcoes(argumentos);
    if (const auto* erro = std::get_if<render::ErroDeUso>(&lidas)) {
        std::cerr << "lumivar-render: " << erro->mensagem << '\n'
                  << render::linhaDeUso() << "  (--help for the options)\n";
        return ExecucaoRender::erroDeUso;
    }
    const auto& opcoes = std::get<render::Opcoes>(lidas);
    if (opcoes.ajuda) {
        std::cout << render::textoDeAjuda();
        return ExecucaoRender::sucesso;
    }
    // Interrupted, the run leaves no temporary file and puts back the outputs it wrote.
    desfazNoSinal::instala({SIGINT, SIGTERM, SIGHUP});
    try {
        ExecucaoRender execucao(opcoes, std::cerr);
        // Progress is for a person watching; a file or a pipe gets only the messages.
        execucao.setProgressoNaTela(isatty(STDERR_FILENO) == 1);
        return execucao.executa();
    } catch (const std::bad_alloc&) {
        // Before the first step (the viewport and its buffers): nothing was written yet.
        std::cerr << "lumivar-render: ATENÇÃO: falta memória para o viewport de " << opcoes.lado
                  << " x " << opcoes.lado << ". Nada foi alterado no disco.\n";
        return ExecucaoRender::arquivoRecusado;
    }
}
