#pragma once
// SaidasReversiveis: the output files of one run, which can be taken back. Before the run writes
// an output, reserva keeps the file that the write will replace (a hard link to it, or a copy
// where links are not possible, beside it in the same folder). desfaz then puts every file back
// as it was before the run, newest write first, and removes the outputs that did not exist;
// confirma drops the kept files. A run that ends neither way is taken back.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class SaidasReversiveis {
  public:
    SaidasReversiveis() = default;
    SaidasReversiveis(const SaidasReversiveis&) = delete;
    SaidasReversiveis& operator=(const SaidasReversiveis&) = delete;
    ~SaidasReversiveis();

    // Call before writing arquivo. Gives why the present file could not be kept, if so; the
    // caller must not write the file then.
    std::optional<std::string> reserva(const std::string& arquivo);
    // The outputs stay; the kept files are removed.
    void confirma();
    // The files are put back; gives one line for each one that could not be.
    std::vector<std::string> desfaz();

  private:
    struct Reserva {
        std::filesystem::path alvo;
        std::optional<std::filesystem::path> anterior;  // none: the file did not exist
    };
    std::vector<Reserva> reservas;
};
