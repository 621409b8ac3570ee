#pragma once
// SaidasReversiveis: the output files of one run, which can be taken back. Before the run writes
// an output, reserva keeps the file that the write will replace (a hard link to it, or a copy
// where links are not possible, beside it in the same folder). desfaz then puts every file back
// as it was before the run, newest write first, and removes the outputs that did not exist;
// confirma drops the kept files. A run that ends neither way is taken back. An output written in
// place (a device, a FIFO, standard output) cannot be taken back: desfaz names it among the
// outputs it could not put back once escrita says it was written. A kept file outlives the run
// only when it could not be put back, and the line about it says where it is. A signal that
// ends the process in the middle of the run puts the files back too (desfazNoSinal).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base/DesfazNoSinal.h"

class SaidasReversiveis {
  public:
    SaidasReversiveis() = default;
    SaidasReversiveis(const SaidasReversiveis&) = delete;
    SaidasReversiveis& operator=(const SaidasReversiveis&) = delete;
    ~SaidasReversiveis();

    // Call before writing arquivo. Gives why the present file could not be kept, if so; the
    // caller must not write the file then. A path that the write will refuse is not kept.
    std::optional<std::string> reserva(const std::string& arquivo);
    // The same for an output that is written in place whatever it is (standard output).
    void reservaNoLugar(const std::string& nome);
    // The output reserved last was written.
    void escrita();
    // The outputs stay; the kept files are removed.
    void confirma();
    // The files are put back; gives one line for each one that could not be.
    std::vector<std::string> desfaz();

  private:
    struct Reserva {
        std::filesystem::path alvo;
        std::optional<std::filesystem::path> anterior;  // none: the file did not exist
        bool noLugar = false;
        bool escrita = false;
        // What a signal that ends the process puts back meanwhile.
        desfazNoSinal::Nota nota;
    };
    std::vector<Reserva> reservas;
};
