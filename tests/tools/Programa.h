#pragma once
// Runs a program of the build (lumivar-render, gera-exemplos) as a separate process, as a script
// would, and gives its exit status and what it printed.
#include <functional>
#include <string>
#include <vector>

struct SaidaDoPrograma {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string saida;
    std::string erros;
};

// antes, when given, runs in the child just before the program starts (to set a resource limit).
SaidaDoPrograma rodaPrograma(const std::string& programa,
                             const std::vector<std::string>& argumentos,
                             const std::function<void()>& antes = {});

// lumivar-render with the arguments.
SaidaDoPrograma rodaRender(const std::vector<std::string>& argumentos,
                           const std::function<void()>& antes = {});
