/*
 * Copies a file's raw bytes into a string and lists one folder level by name, for tests that check
 * what was written.
 */
#include "support/Arquivos.h"

#include <algorithm>
#include <fstream>
#include <sstream>

std::string conteudo(const std::filesystem::path& arquivo) {
    std::ifstream f(arquivo, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::vector<std::string> arquivos(const std::filesystem::path& pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : std::filesystem::directory_iterator(pasta)) {
        nomes.push_back(e.path().filename().string());
    }
    // directory_iterator promises no order; sorting makes the result repeatable.
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}
