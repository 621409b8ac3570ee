/*
 * Starts a helper program with vfork and hands its standard output to the caller as a stream, with
 * one deadline over start, reading and final wait. The constructor prepares arguments, pipes and
 * limits first, because the child borrows this process's memory until execve; a second pipe then
 * tells whether execve worked. le and termina share pid, saida, prazo and estourou: le gives 0 for
 * an end of whatever cause, and termina sorts out which it was. Killing and reaping are separate
 * steps, so pid stays set after a kill. termina gives pid up: call it once, after the last le.
 */
#include "mesh/ProcessoDoLeitor.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>
#include <utility>

#include "base/Cancelamento.h"
#include "mesh/CaixaDoLeitor.h"

namespace {

using namespace std::chrono_literals;

// How long a wait lasts before cancelling is looked at again.
constexpr auto passo = 10ms;

// Reads errno, so it must come straight after the failing call, before anything else can change
// it.
[[noreturn]] void falhaDoSistema(const char* oQue) {
    throw std::system_error(errno, std::generic_category(), oQue);
}

// The limit at most `atual` (soft) and `maximo` (hard), never above what this process has.
rlimit limite(int recurso, rlim_t atual, rlim_t maximo) {
    rlimit r{};
    ::getrlimit(recurso, &r);
    // Both values are cut at this process's hard limit: 4 GiB asked under a hard limit of 2 GiB
    // gives 2 GiB twice. The soft value stays within the hard one as long as atual <= maximo.
    r.rlim_cur = std::min(r.rlim_max, atual);
    r.rlim_max = std::min(r.rlim_max, maximo);
    return r;
}

// Everything the child sets, made before it exists.
struct Preparo {
    const char* executavel;
    char* const* argv;
    int saida;
    int nulo;
    int erro;
    std::array<std::pair<int, rlimit>, 4> limites;
    std::uint64_t semSinais = 0;
};

// A signal's action as the kernel takes it (rt_sigaction): here only the default one.
struct AcaoDoSinal {
    // The order and sizes of these fields are the kernel's, not those of the library's struct
    // sigaction.
    void* tratador = nullptr;  // SIG_DFL
    unsigned long opcoes = 0;
    void* restaurador = nullptr;
    std::uint64_t mascara = 0;
};

// Every signal blocked on this thread while the child shares its memory, so that no handler of
// this process runs in the child; the mask put back when it goes.
class SinaisBloqueados {
  public:
    SinaisBloqueados() {
        sigset_t todos;
        ::sigfillset(&todos);
        ::pthread_sigmask(SIG_SETMASK, &todos, &antes);
    }
    ~SinaisBloqueados() { ::pthread_sigmask(SIG_SETMASK, &antes, nullptr); }
    SinaisBloqueados(const SinaisBloqueados&) = delete;
    SinaisBloqueados& operator=(const SinaisBloqueados&) = delete;

  private:
    sigset_t antes;
};

// Owns one descriptor, -1 standing for none. It closes what is already open when the constructor
// throws halfway, where ~ProcessoDoLeitor would not run.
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

// In the child of vfork, which shares this process's memory until it runs the helper: system
// calls only, made directly (no library function that could touch that memory, such as errno).
[[noreturn]] void noFilho(const Preparo& p) {
    // Every handler of this process back to the default before any signal may arrive.
    const AcaoDoSinal padrao;
    // execve resets handlers by itself but keeps ignored signals ignored, so these are set to the
    // default too. The kernel refuses any change to SIGKILL and SIGSTOP.
    for (int sinal = 1; sinal <= 64; ++sinal) {
        if (sinal != SIGKILL && sinal != SIGSTOP) {
            ::syscall(SYS_rt_sigaction, sinal, &padrao, nullptr, sizeof padrao.mascara);
        }
    }
    ::syscall(SYS_rt_sigprocmask, SIG_SETMASK, &p.semSinais, nullptr, sizeof p.semSinais);
    ::syscall(SYS_dup2, p.saida, STDOUT_FILENO);
    ::syscall(SYS_dup2, p.nulo, STDIN_FILENO);
    ::syscall(SYS_dup2, p.nulo, STDERR_FILENO);
    // Descriptor 3 reports a failed start. dup3 refuses equal numbers, and a pipe end already at 3
    // has its O_CLOEXEC from pipe2. With that flag a successful execve closes it, which the parent
    // sees as end of file.
    if (p.erro != 3) {
        ::syscall(SYS_dup3, p.erro, 3, O_CLOEXEC);
    }
    ::syscall(SYS_close_range, 4U, ~0U, 0U);
    for (const auto& [recurso, valor] : p.limites) {
        ::syscall(SYS_prlimit64, 0, recurso, &valor, nullptr);
    }
    ::syscall(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0);
    ::syscall(SYS_prctl, PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    const long motivo = ::syscall(SYS_execve, p.executavel, p.argv, environ);
    const int codigo = static_cast<int>(-motivo > 0 ? -motivo : ENOEXEC);
    ::syscall(SYS_write, 3, &codigo, sizeof codigo);
    ::syscall(SYS_exit, 127);
    __builtin_unreachable();
}

}  // namespace

std::uint64_t ProcessoDoLeitor::memoriaEfetiva(std::uint64_t pedida) {
    struct rlimit r {};
    // Looks at the hard limit, as limite does, so the figure agrees with the RLIMIT_AS given to
    // the helper.
    if (::getrlimit(RLIMIT_AS, &r) != 0 || r.rlim_max == RLIM_INFINITY) {
        return pedida;
    }
    return std::min<std::uint64_t>(pedida, r.rlim_max);
}

ProcessoDoLeitor::ProcessoDoLeitor(const std::string& executavel, const std::string& arquivo,
                                   const Limites& limites, Progresso* progresso,
                                   const std::optional<std::vector<std::string>>& visiveisNaCaixa)
    : prazo(std::chrono::steady_clock::now() + limites.relogio), progresso(progresso) {
    int tubo[2];
    int tuboDeErro[2];
    if (::pipe2(tubo, O_CLOEXEC) != 0) {
        falhaDoSistema("pipe2");
    }
    Descritor leitura(tubo[0]);
    Descritor escrita(tubo[1]);
    // A bigger pipe (as far as the system allows) hands a big mesh over in fewer turns.
    ::fcntl(tubo[0], F_SETPIPE_SZ, 1 << 20);
    if (::pipe2(tuboDeErro, O_CLOEXEC) != 0) {
        falhaDoSistema("pipe2");
    }
    Descritor erroLeitura(tuboDeErro[0]);
    Descritor erroEscrita(tuboDeErro[1]);
    Descritor nulo(::open("/dev/null", O_RDWR | O_CLOEXEC));
    if (nulo.get() < 0) {
        falhaDoSistema("/dev/null");
    }
    std::vector<std::string> comando{executavel, arquivo};
    // An executable that cannot be run is started directly, so that the error pipe tells of its
    // own execve; with the box, that pipe tells only of starting bwrap.
    if (visiveisNaCaixa && ::access(executavel.c_str(), X_OK) == 0) {
        if (const auto bwrap = CaixaDoLeitor::usavel()) {
            comando = CaixaDoLeitor::argumentos(
                *bwrap, std::filesystem::absolute(executavel).string(),
                std::filesystem::absolute(arquivo).string(), *visiveisNaCaixa);
            naCaixa = true;
        }
    }
    // The pointers lead into the strings of comando, which must not change from here to execve.
    std::vector<char*> argv;
    for (std::string& parte : comando) {
        argv.push_back(parte.data());
    }
    argv.push_back(nullptr);
    const std::string& programa = comando.front();
    // The soft limit brings SIGXCPU and the hard one SIGKILL: 10 s asked means 10 s and 11 s of
    // processor time, unless this process's hard limit is lower.
    const auto cpu = static_cast<rlim_t>(limites.processador.count());
    const Preparo preparo{programa.c_str(),
                          argv.data(),
                          escrita.get(),
                          nulo.get(),
                          erroEscrita.get(),
                          {{{RLIMIT_AS, limite(RLIMIT_AS, limites.memoria, limites.memoria)},
                            {RLIMIT_CPU, limite(RLIMIT_CPU, cpu, cpu + 1)},
                            {RLIMIT_FSIZE, limite(RLIMIT_FSIZE, 0, 0)},
                            {RLIMIT_CORE, limite(RLIMIT_CORE, 0, 0)}}}};
    const SinaisBloqueados bloqueados;
    // The parent stands still until the child runs execve or exits. The child must not return from
    // this function, as that would spoil the stack both are using.
    pid = ::vfork();
    if (pid < 0) {
        falhaDoSistema("vfork");
    }
    if (pid == 0) {
        noFilho(preparo);
    }
    // While the parent holds these write ends, neither pipe can reach its end: the read below
    // would wait on after a good execve, and le would not see the output finish.
    escrita.fecha();
    erroEscrita.fecha();
    int motivo = 0;
    ssize_t n;
    while ((n = ::read(erroLeitura.get(), &motivo, sizeof motivo)) < 0 && errno == EINTR) {
    }
    // A whole int means that the start failed, end of file that the helper is running. Zero
    // becomes ENOEXEC because erroDeInicio == 0 stands for a good start.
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
        // Without this wait the killed child would stay behind as a zombie.
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
}

// Only sends the signal. Until the child is reaped its pid cannot pass to another process, so
// killing again does no harm.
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
        // Rounding up matters near the deadline: 0.4 ms left becomes 1 ms, where 0 would make the
        // loop spin. With 25 ms left the wait is 10 ms, then cancelling is checked again.
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(
            std::min<std::chrono::steady_clock::duration>(falta, passo));
        const int prontos = ::poll(&espera, 1, static_cast<int>(ms.count()));
        if (prontos < 0 && errno != EINTR) {
            return 0;
        }
        if (prontos <= 0) {
            continue;
        }
        // poll also wakes when the helper closes its end; read then gives 0.
        const ssize_t n = ::read(saida, destino.data(), destino.size());
        if (n > 0) {
            return static_cast<std::size_t>(n);
        }
        if (n == 0 || errno != EINTR) {
            return 0;
        }
    }
}

ProcessoDoLeitor::Desfecho ProcessoDoLeitor::termina(bool encerrar) {
    // A helper blocked on a full pipe might not exit; with the read end closed, its write fails or
    // SIGPIPE ends it.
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
            // No child is left to wait for, so the destructor must not signal a number that may
            // now belong to another process.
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
    pid = -1;
    // The order of these tests matters: a failed start exits with 127 and would pass for terminou,
    // and a kill at the deadline would pass for morto with SIGKILL.
    if (erroDeInicio != 0) {
        return {Desfecho::Tipo::naoIniciado, erroDeInicio};
    }
    if (estourou) {
        return {Desfecho::Tipo::relogio, 0};
    }
    // A helper that ended by itself just before the kill is not encerrado; its own status or
    // signal is told below.
    if (encerrado && WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL) {
        return {Desfecho::Tipo::encerrado, 0};
    }
    if (WIFSIGNALED(estado)) {
        return {Desfecho::Tipo::morto, WTERMSIG(estado)};
    }
    // A status of 139 from bwrap is told as morto with signal 11.
    if (naCaixa && CaixaDoLeitor::sinal(WEXITSTATUS(estado)) != 0) {
        return {Desfecho::Tipo::morto, CaixaDoLeitor::sinal(WEXITSTATUS(estado))};
    }
    return {Desfecho::Tipo::terminou, WEXITSTATUS(estado)};
}
