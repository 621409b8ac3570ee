/*
 * Forks, waits and packs the child's end into one int: 0 to 255 for an exit status, negative for a
 * signal, -1000 when fork or waitpid fails.
 */
#include "support/Processo.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

int noFilho(const std::function<int()>& corpo) {
    const pid_t filho = ::fork();
    if (filho == 0) {
        // _Exit skips the atexit handlers and static destructors inherited from the parent.
        std::_Exit(corpo());
    }
    int estado = 0;
    if (filho < 0 || ::waitpid(filho, &estado, 0) != filho) {
        return -1000;
    }
    if (WIFSIGNALED(estado)) {
        return -WTERMSIG(estado);
    }
    return WEXITSTATUS(estado);
}

Usuario usuarioSemPrivilegios() {
    const passwd* p = ::getpwnam("nobody");
    if (p == nullptr) {
        return {};
    }
    return {static_cast<int>(p->pw_uid), static_cast<int>(p->pw_gid)};
}
