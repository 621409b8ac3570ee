/*
 * The folder's name joins the process id and a counter shared by the whole process, so objects
 * alive together, in other threads too, get different folders.
 */
#include "support/PastaTemporaria.h"

#include <unistd.h>
#include <atomic>
#include <fstream>
#include <stdexcept>
#include <system_error>

PastaTemporaria::PastaTemporaria() {
    static std::atomic<unsigned> contador{0};
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        pasta = base /
                ("lumivar-teste-" + std::to_string(::getpid()) + "-" + std::to_string(contador++));
        // False means that the folder already exists, so the next number is tried.
        if (std::filesystem::create_directory(pasta)) {
            return;
        }
    }
}

PastaTemporaria::~PastaTemporaria() {
    // Receives the error, so that a failed removal does not throw from the destructor.
    std::error_code ignorado;
    std::filesystem::remove_all(pasta, ignorado);
}

std::string PastaTemporaria::escreve(const std::string& nome, std::string_view conteudo) const {
    auto arquivo = pasta / nome;
    std::ofstream saida(arquivo, std::ios::binary);
    saida.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
    if (!saida) {
        throw std::runtime_error("cannot write " + arquivo.string());
    }
    return arquivo.string();
}
