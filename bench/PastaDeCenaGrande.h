#pragma once
// A generated big scene (a sphere over the ground, two lights) and the name of a world file
// beside it, in a temporary folder that goes away with the object.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "tools/CenaGrande.h"

class PastaDeCenaGrande {
  public:
    PastaDeCenaGrande(const char* prefixo, std::uint64_t facetas) {
        std::string modelo =
            (std::filesystem::temp_directory_path() / (std::string(prefixo) + "-XXXXXX"));
        if (mkdtemp(modelo.data()) == nullptr) {
            return;
        }
        pasta = modelo;
        const auto arquivo = pasta / "cena-grande.xml";
        if (escreveCenaGrande(arquivo.string(), facetas, 2)) {
            cena = arquivo.string();
        }
        mundo = (pasta / "mundo-grande.lmv").string();
    }
    ~PastaDeCenaGrande() {
        if (!pasta.empty()) {
            std::error_code ignorado;
            std::filesystem::remove_all(pasta, ignorado);
        }
    }
    PastaDeCenaGrande(const PastaDeCenaGrande&) = delete;
    PastaDeCenaGrande& operator=(const PastaDeCenaGrande&) = delete;

    std::filesystem::path pasta;
    std::string cena;   // empty when it could not be written
    std::string mundo;  // the world file, written by the first benchmark that needs it
};
