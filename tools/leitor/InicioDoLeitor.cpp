/*
 * Installs a new-handler that exits without running destructors or atexit functions.
 */
#include "tools/leitor/InicioDoLeitor.h"

#include <unistd.h>

#include <new>

#include "mesh/MensagemDoLeitor.h"

void preparaLeitor() {
    std::set_new_handler([] { ::_exit(mensagemDoLeitor::codigoMemoria); });
}
