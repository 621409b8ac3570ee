/*
 * Runs a program in a forked child whose output goes to two temporary files, read back and deleted
 * once the child has ended. With files in place of pipes, the parent can simply wait, however much
 * the child prints. rodaRender is the same call with the program's path fixed by a macro.
 */
#include "tools/Programa.h"

#include "support/Arquivos.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

SaidaDoPrograma rodaPrograma(const std::string& programa,
                             const std::vector<std::string>& argumentos,
                             const std::function<void()>& antes) {
    char nomeSaida[] = "/tmp/lumivar-saida-XXXXXX";
    char nomeErros[] = "/tmp/lumivar-erros-XXXXXX";
    const int saida = ::mkstemp(nomeSaida);
    const int erros = ::mkstemp(nomeErros);
    SaidaDoPrograma r;
    if (saida < 0 || erros < 0) {
        return r;
    }
    // These pointers borrow the strings of programa and argumentos, and execv needs the null at
    // the end.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(programa.c_str()));
    for (const auto& a : argumentos) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t filho = ::fork();
    if (filho == 0) {
        ::dup2(saida, STDOUT_FILENO);
        ::dup2(erros, STDERR_FILENO);
        const int nada = ::open("/dev/null", O_RDONLY);
        ::dup2(nada, STDIN_FILENO);
        if (antes) {
            antes();
        }
        ::execv(programa.c_str(), argv.data());
        // Reached only when execv fails; _Exit skips the exit handlers and stdio buffers copied
        // from the parent.
        std::_Exit(127);
    }
    int estado = 0;
    // A child ended by a signal fails WIFEXITED, so status stays -1.
    if (filho > 0 && ::waitpid(filho, &estado, 0) == filho && WIFEXITED(estado)) {
        r.status = WEXITSTATUS(estado);
    }
    ::close(saida);
    ::close(erros);
    r.saida = conteudo(nomeSaida);
    r.erros = conteudo(nomeErros);
    std::remove(nomeSaida);
    std::remove(nomeErros);
    return r;
}

SaidaDoPrograma rodaRender(const std::vector<std::string>& argumentos,
                           const std::function<void()>& antes) {
    return rodaPrograma(LUMIVAR_RENDER, argumentos, antes);
}
