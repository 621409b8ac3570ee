/*
 * Decides whether bwrap can be used here and builds the command line that runs an executable on a
 * file inside it. The decision looks bwrap up in PATH and then tries it on a harmless program. The
 * trial and the real command line share the same opening arguments, so a system that refuses those
 * namespaces or mounts shows it in the trial. Only the trial starts a process; argumentos just
 * returns the list.
 */
#include "mesh/CaixaDoLeitor.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

// What bwrap sets up around any program: the namespaces, the capabilities, the session, the end
// with the parent, the libraries the dynamic loader reads.
std::vector<std::string> inicioDaCaixa(const std::string& bwrap) {
    std::vector<std::string> a{bwrap,           "--unshare-all", "--die-with-parent",
                               "--new-session", "--cap-drop",    "ALL"};
    for (const char* sistema : {"/usr", "/lib", "/lib64", "/lib32", "/etc/ld.so.cache"}) {
        // The try form skips a path that does not exist, as /lib32 on many systems.
        a.insert(a.end(), {"--ro-bind-try", sistema, sistema});
    }
    return a;
}

std::optional<std::string> noPath(std::string_view nome) {
    const char* path = std::getenv("PATH");
    std::string_view resto = path != nullptr ? path : "/usr/bin:/bin";
    while (!resto.empty()) {
        const auto fim = resto.find(':');
        const std::string pasta(resto.substr(0, fim));
        resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
        // An empty entry in PATH means the current directory: "/a::/b" tries /a, then ., then /b.
        const std::string candidato =
            (pasta.empty() ? std::string(".") : pasta) + "/" + std::string(nome);
        if (::access(candidato.c_str(), X_OK) == 0) {
            return candidato;
        }
    }
    return std::nullopt;
}

// Whether bwrap starts a program in a sandbox like the helper's here, quietly.
bool funciona(const std::string& bwrap) {
    const auto verdadeiro = noPath("true");
    if (!verdadeiro) {
        return false;
    }
    std::vector<std::string> a = inicioDaCaixa(bwrap);
    a.insert(a.end(), {"--remount-ro", "/", "--", *verdadeiro});
    std::vector<char*> argv;
    // argv points into the strings of a, so a must stay unchanged until the spawn.
    for (std::string& s : a) {
        argv.push_back(s.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, STDIN_FILENO, "/dev/null", 0, 0);
    posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", 1, 0);
    posix_spawn_file_actions_addopen(&acoes, STDERR_FILENO, "/dev/null", 1, 0);
    pid_t pid = -1;
    const int r = ::posix_spawn(&pid, bwrap.c_str(), &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (r != 0) {
        return false;
    }
    int estado = 0;
    // A signal may interrupt the wait, which is then repeated so that the child is still reaped.
    while (::waitpid(pid, &estado, 0) < 0) {
        if (errno != EINTR) {
            return false;
        }
    }
    // An end by signal or any nonzero status counts as not working.
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

std::optional<std::string> procura() {
    const char* desligado = std::getenv("LUMIVAR_SEM_BWRAP");
    // Unset, empty or "0" leaves bwrap in use; any other value, even "no", turns it off.
    if (desligado != nullptr && *desligado != '\0' && std::string_view(desligado) != "0") {
        return std::nullopt;
    }
    auto bwrap = noPath("bwrap");
    if (!bwrap || !funciona(*bwrap)) {
        return std::nullopt;
    }
    return bwrap;
}

}  // namespace

std::optional<std::string> CaixaDoLeitor::usavel() {
    // The search and its trial run once per process, at the first call; later changes to the
    // environment have no effect.
    static const std::optional<std::string> achado = procura();
    return achado;
}

std::vector<std::string> CaixaDoLeitor::argumentos(const std::string& bwrap,
                                                   const std::string& executavel,
                                                   const std::string& arquivo,
                                                   const std::vector<std::string>& visiveis) {
    std::vector<std::string> a = inicioDaCaixa(bwrap);
    // Without the try form, a missing executable makes bwrap fail. The file gets no bind of its
    // own: it is visible only if visiveis or a system directory covers it.
    a.insert(a.end(), {"--ro-bind", executavel, executavel});
    for (const std::string& visivel : visiveis) {
        a.insert(a.end(), {"--ro-bind-try", visivel, visivel});
    }
    // The root turns read-only after the binds, since bwrap works in argument order and must still
    // create their mount points. The "--" ends its options.
    a.insert(a.end(), {"--remount-ro", "/", "--", executavel, arquivo});
    return a;
}
