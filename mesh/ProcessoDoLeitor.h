#pragma once
// ProcessoDoLeitor: one run of the mesh-reading helper, from the importing side. The constructor
// starts the executable with the file's path as its argument, its standard output on a pipe to
// this process (standard input and error on /dev/null, no other descriptor), under limits set
// before it runs: address space and processor time (never above this process's own), no file
// written (RLIMIT_FSIZE 0, no core file), no new privileges, killed when the thread that started
// it ends. The helper's output is read as a FonteDeBytes: le waits for bytes, and kills the
// helper when the progresso is cancelled (throwing Cancelamento) or when the wall-clock limit has
// passed (then giving the end). termina waits for the end and tells how it went; with encerrar
// (the parent has read what it wants) a helper still running a moment later is killed. The
// destructor kills and reaps a helper still running. Throws std::system_error when no process can
// be started. Given visiveisNaCaixa, the helper runs under bubblewrap when it works here
// (CaixaDoLeitor), seeing only the system's libraries, itself and those paths, with the file's
// absolute path; its end is told as it would be without (bwrap's 128 plus a signal as that
// signal). Killing it kills bwrap, which takes the helper with it.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/FonteDeBytes.h"
#include "base/Progresso.h"

class ProcessoDoLeitor : public FonteDeBytes {
  public:
    struct Limites {
        std::uint64_t memoria = 0;  // bytes of address space
        std::chrono::seconds processador{0};
        std::chrono::milliseconds relogio{0};
    };
    struct Desfecho {
        enum class Tipo {
            terminou,     // valor: its exit status
            morto,        // valor: the signal
            relogio,      // killed at the wall-clock limit
            encerrado,    // killed here by termina(true)
            naoIniciado,  // valor: why exec failed (errno)
        };
        Tipo tipo = Tipo::terminou;
        int valor = 0;
    };

    ProcessoDoLeitor(const std::string& executavel, const std::string& arquivo,
                     const Limites& limites, Progresso* progresso,
                     const std::optional<std::vector<std::string>>& visiveisNaCaixa = std::nullopt);
    ~ProcessoDoLeitor() override;
    ProcessoDoLeitor(const ProcessoDoLeitor&) = delete;
    ProcessoDoLeitor& operator=(const ProcessoDoLeitor&) = delete;

    std::size_t le(std::span<char> destino) override;
    Desfecho termina(bool encerrar = false);

    // The address space the helper gets: the asked one, or this process's own limit if lower.
    static std::uint64_t memoriaEfetiva(std::uint64_t pedida);

  private:
    void mata();
    void confereCancelamento();

    pid_t pid = -1;
    int saida = -1;
    int erroDeInicio = 0;
    bool estourou = false;
    bool naCaixa = false;
    std::chrono::steady_clock::time_point prazo;
    Progresso* progresso;
};
