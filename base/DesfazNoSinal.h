#pragma once
// desfazNoSinal: what the files being written must become if a signal ends the process in the
// middle (Ctrl+C, SIGTERM, SIGHUP). While an output is being written, its hidden files are noted
// here: a temporary file to remove, a kept previous file to put back (or to drop, when the write
// never replaced the target), an output that did not exist before. After instala, each of the
// signals it was given first undoes every note, newest first, and then ends the process as the
// signal would have ended it (the shell sees 128 + the signal's number). The notes live in a fixed
// table that the signal handler reads without taking a lock or memory; a path too long for it is
// not noted (nothing else changes). Any thread may note and drop.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace desfazNoSinal {

enum class Acao {
    remove,   // primeiro is removed (a temporary file, an output that did not exist)
    devolve,  // primeiro (the kept previous file) goes back to segundo, or is removed when both
              // are already one file
};

// A note, dropped when it goes away (or by larga).
class Nota {
  public:
    Nota() = default;
    Nota(Acao acao, const std::string& primeiro, const std::string& segundo = {});
    ~Nota() { larga(); }
    Nota(Nota&& outra) noexcept;
    Nota& operator=(Nota&& outra) noexcept;
    Nota(const Nota&) = delete;
    Nota& operator=(const Nota&) = delete;

    void larga();

  private:
    int lugar = -1;
    std::uint64_t ordem = 0;
};

// From now on the signals undo the notes before they end the process.
void instala(std::initializer_list<int> sinais);

// What the handler does, for tests: undoes every note now (and drops it).
void desfazTudo();

}  // namespace desfazNoSinal
