/*
 * Builds a seccomp filter whose default is to kill the process, adds the exceptions and loads it.
 * The rules only gather in the libseccomp context until seccomp_load, so a failure before that
 * leaves no filter in force, though no_new_privs stays set. Files must be opened before the call,
 * since the opening calls are refused afterwards.
 */
#include "tools/leitor/FiltroDoLeitor.h"

#include <seccomp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <memory>

namespace {

// Frees the context on every way out; a filter already loaded stays in the kernel.
struct LiberaFiltro {
    void operator()(void* filtro) const { seccomp_release(filtro); }
};

// The 0 is the number of argument conditions: the call is allowed whatever its arguments. The
// first rule that fails ends the loop.
bool permite(scmp_filter_ctx filtro, std::initializer_list<int> chamadas) {
    for (const int chamada : chamadas) {
        if (seccomp_rule_add(filtro, SCMP_ACT_ALLOW, chamada, 0) != 0) {
            return false;
        }
    }
    return true;
}

// The caller gets an ordinary error and goes on, instead of meeting the default kill.
bool recusa(scmp_filter_ctx filtro, std::initializer_list<int> chamadas) {
    for (const int chamada : chamadas) {
        if (seccomp_rule_add(filtro, SCMP_ACT_ERRNO(EACCES), chamada, 0) != 0) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool instalaFiltroDoLeitor() {
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return false;
    }
    const std::unique_ptr<void, LiberaFiltro> filtro(seccomp_init(SCMP_ACT_KILL_PROCESS));
    if (!filtro) {
        return false;
    }
    scmp_filter_ctx f = filtro.get();
    const bool feito =
        permite(f, {SCMP_SYS(read),           SCMP_SYS(readv),        SCMP_SYS(pread64),
                    SCMP_SYS(lseek),          SCMP_SYS(fstat),        SCMP_SYS(newfstatat),
                    SCMP_SYS(close),          SCMP_SYS(fcntl),        SCMP_SYS(mmap),
                    SCMP_SYS(munmap),         SCMP_SYS(mremap),       SCMP_SYS(brk),
                    SCMP_SYS(madvise),        SCMP_SYS(mprotect),     SCMP_SYS(futex),
                    SCMP_SYS(clock_gettime),  SCMP_SYS(clock_getres), SCMP_SYS(gettimeofday),
                    SCMP_SYS(getrandom),      SCMP_SYS(sched_yield),  SCMP_SYS(rt_sigreturn),
                    SCMP_SYS(rt_sigprocmask), SCMP_SYS(rt_sigaction), SCMP_SYS(getpid),
                    SCMP_SYS(gettid),         SCMP_SYS(tgkill),       SCMP_SYS(exit),
                    SCMP_SYS(exit_group)}) &&
        recusa(f, {SCMP_SYS(open), SCMP_SYS(openat), SCMP_SYS(openat2), SCMP_SYS(creat),
                   SCMP_SYS(socket), SCMP_SYS(socketpair)});
    if (!feito) {
        return false;
    }
    // Rules for the same call are alternatives, so write passes with descriptor 1 or 2; with 3 it
    // matches neither and falls to the default.
    for (const int saida : {STDOUT_FILENO, STDERR_FILENO}) {
        scmp_arg_cmp soNaSaida{};
        soNaSaida.arg = 0;
        soNaSaida.op = SCMP_CMP_EQ;
        soNaSaida.datum_a = static_cast<scmp_datum_t>(saida);
        for (const int chamada : {SCMP_SYS(write), SCMP_SYS(writev)}) {
            if (seccomp_rule_add_array(f, SCMP_ACT_ALLOW, chamada, 1, &soNaSaida) != 0) {
                return false;
            }
        }
    }
    return seccomp_load(f) == 0;
}
