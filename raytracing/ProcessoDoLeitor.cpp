/*
 * Runs a program on one file in a child process with limited resources, hands its standard output
 * to the caller and tells how it ended. The constructor forks and waits until the program has
 * started or failed to; then le is called until it returns 0, and termina reaps the child. Waits
 * are cut into short steps so that cancelling and the deadline are noticed. The destructor kills
 * and reaps a child still held in pid.
 */
#include "raytracing/ProcessoDoLeitor.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

#include "core/Cancelamento.h"

namespace {

using namespace std::chrono_literals;

// How long a wait lasts before cancelling is looked at again.
constexpr auto passo = 10ms;

[[noreturn]] void falhaDoSistema(const char* oQue) {
    throw std::system_error(errno, std::generic_category(), oQue);
}

// The limit at most `valor`, and never above what this process has.
void limita(int recurso, rlim_t atual, rlim_t maximo) {
    struct rlimit r {};
    ::getrlimit(recurso, &r);
    r.rlim_cur = std::min(r.rlim_max, atual);
    r.rlim_max = std::min(r.rlim_max, maximo);
    ::setrlimit(recurso, &r);
}

// Sole owner of a descriptor, so a throw midway through the constructor closes what was already
// opened.
class Descritor {
  public:
    explicit Descritor(int fd = -1) : fd(fd) {}
    ~Descritor() { fecha(); }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int get() const { return fd; }
    int solta() { return std::exchange(fd, -1); }
    void fecha() {
        if (fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }

  private:
    int fd;
};

// In the child, between fork and exec: async-signal-safe calls only.
[[noreturn]] void noFilho(const char* executavel, char* const argv[], int saida, int nulo, int erro,
                          const ProcessoDoLeitor::Limites& limites) {
    // The signal mask outlives exec, so signals blocked in the parent's thread would stay blocked
    // in the program.
    sigset_t nenhum;
    ::sigemptyset(&nenhum);
    ::sigprocmask(SIG_SETMASK, &nenhum, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    ::dup2(saida, STDOUT_FILENO);
    ::dup2(nulo, STDIN_FILENO);
    ::dup2(nulo, STDERR_FILENO);
    if (erro != 3) {
        ::dup3(erro, 3, O_CLOEXEC);
    }
    ::close_range(4, ~0U, 0);
    limita(RLIMIT_AS, limites.memoria, limites.memoria);
    const auto cpu = static_cast<rlim_t>(limites.processador.count());
    // With 10 seconds the soft limit sends SIGXCPU at 10, and the hard one kills at 11 a program
    // that survived it.
    limita(RLIMIT_CPU, cpu, cpu + 1);
    limita(RLIMIT_FSIZE, 0, 0);
    limita(RLIMIT_CORE, 0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    ::execv(executavel, argv);
    // Kept first, since write may change errno.
    const int motivo = errno;
    [[maybe_unused]] const ssize_t n = ::write(3, &motivo, sizeof motivo);
    ::_exit(127);
}

}  // namespace

std::uint64_t ProcessoDoLeitor::memoriaEfetiva(std::uint64_t pedida) {
    struct rlimit r {};
    if (::getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_max == RLIM_INFINITY) {
        return pedida;
    }
    return std::min<std::uint64_t>(pedida, r.rlim_max);
}

ProcessoDoLeitor::ProcessoDoLeitor(const std::string& executavel, const std::string& arquivo,
                                   const Limites& limites, Progresso* progresso)
    : prazo(std::chrono::steady_clock::now() + limites.relogio), progresso(progresso) {
    int tubo[2];
    int tuboDeErro[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) {
        falhaDoSistema("pipe2");
    }
    Descritor leitura(tubo[0]);
    Descritor escrita(tubo[1]);
    if (::pipe2(tuboDeErro, O_CLOEXEC) != 0) {
        falhaDoSistema("pipe2");
    }
    Descritor erroLeitura(tuboDeErro[0]);
    Descritor erroEscrita(tuboDeErro[1]);
    Descritor nulo(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (nulo.get() < 0) {
        falhaDoSistema("/dev/null");
    }
    // Copied before the fork, because argv needs writable characters and the child must not
    // allocate.
    std::string programa = executavel;
    std::string argumento = arquivo;
    char* const argv[] = {programa.data(), argumento.data(), nullptr};
    pid = ::fork();
    if (pid < 0) {
        falhaDoSistema("fork");
    }
    if (pid == 0) {
        noFilho(programa.c_str(), argv, escrita.get(), nulo.get(), erroEscrita.get(), limites);
    }
    // The parent's write ends must go: while one is open, neither the read below nor le could see
    // the end of its pipe.
    escrita.fecha();
    erroEscrita.fecha();
    int motivo = 0;
    ssize_t n;
    // A successful exec closes the child's end and gives 0 bytes; a failed one sends its errno.
    while ((n = ::read(erroLeitura.get(), &motivo, sizeof motivo)) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof motivo)) {
        erroDeInicio = motivo != 0 ? motivo : ENOEXEC;
    }
    saida = leitura.solta();
}

ProcessoDoLeitor::~ProcessoDoLeitor() {
    if (saida >= 0) {
        ::close(saida);
    }
    if (pid > 0) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

// Only signals; pid stays set until the child is reaped, by termina or the destructor.
void ProcessoDoLeitor::mata() {
    if (pid > 0) {
        ::kill(pid, SIGKILL);
    }
}

void ProcessoDoLeitor::confereCancelamento() {
    if (progresso != nullptr && progresso->cancelado()) {
        mata();
        throw Cancelamento{};
    }
}

// A return of 0 means end of output, an empty destination, an error or the deadline; estourou
// marks the last.
std::size_t ProcessoDoLeitor::le(std::span<char> destino) {
    if (saida < 0 || destino.empty()) {
        return 0;
    }
    for (;;) {
        confereCancelamento();
        const auto falta = prazo - std::chrono::steady_clock::now();
        if (falta <= std::chrono::steady_clock::duration::zero()) {
            estourou = true;
            mata();
            return 0;
        }
        pollfd espera{saida, POLLIN, 0};
        // Rounded up, so that 0.4 ms left waits 1 ms instead of spinning on a zero timeout.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(
            std::min<std::chrono::steady_clock::duration>(falta, passo));
        const int prontos = ::poll(&espera, 1, static_cast<int>(ms.count()));
        if (prontos < 0 && errno != EINTR) {
            return 0;
        }
        if (prontos <= 0) {
            continue;
        }
        const ssize_t n = ::read(saida, destino.data(), destino.size());
        if (n > 0) {
            return static_cast<std::size_t>(n);
        }
        if (n == 0 || errno != EINTR) {
            return 0;
        }
    }
}

// Closing the pipe first keeps a child that is still writing from blocking on a full one: it gets
// SIGPIPE. With encerrar, it has 100 ms to leave by itself before being killed.
ProcessoDoLeitor::Desfecho ProcessoDoLeitor::termina(bool encerrar) {
    if (saida >= 0) {
        ::close(saida);
        saida = -1;
    }
    const auto momento = std::chrono::steady_clock::now() + 100ms;
    bool encerrado = false;
    int estado = 0;
    for (;;) {
        const pid_t r = ::waitpid(pid, &estado, WNOHANG);
        if (r == pid) {
            break;
        }
        if (r < 0 && errno != EINTR) {
            pid = -1;
            return {Desfecho::Tipo::morto, 0};
        }
        confereCancelamento();
        const auto agora = std::chrono::steady_clock::now();
        if (agora >= prazo) {
            estourou = true;
            mata();
        } else if (encerrar && !encerrado && agora >= momento) {
            encerrado = true;
            mata();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Once reaped, the number may be reused, so the destructor must not signal it.
    pid = -1;
    // The causes known here come before the raw status: a failed exec would pass for exit code
    // 127, and a deadline kill for a plain death by signal.
    if (erroDeInicio != 0) {
        return {Desfecho::Tipo::naoIniciado, erroDeInicio};
    }
    if (estourou) {
        return {Desfecho::Tipo::relogio, 0};
    }
    // A child that exited just before the kill arrived keeps its own exit code.
    if (encerrado && WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) {
        return {Desfecho::Tipo::encerrado, 0};
    }
    if (WIFSIGNALED(estado)) {
        return {Desfecho::Tipo::morto, WTERMSIG(estado)};
    }
    return {Desfecho::Tipo::terminou, WEXITSTATUS(estado)};
}
