#pragma once
// PastaTemporaria: a fresh folder under the system's temporary folder for one test, removed
// with everything in it when the object goes away. escreve() puts a file in it.
#include <filesystem>
#include <string>
#include <string_view>

class PastaTemporaria {
  public:
    PastaTemporaria();
    ~PastaTemporaria();
    PastaTemporaria(const PastaTemporaria&) = delete;
    PastaTemporaria& operator=(const PastaTemporaria&) = delete;

    const std::filesystem::path& caminho() const { return pasta; }
    // Writes the bytes to the named file in the folder and returns its full path.
    std::string escreve(const std::string& nome, std::string_view conteudo) const;

  private:
    std::filesystem::path pasta;
};
