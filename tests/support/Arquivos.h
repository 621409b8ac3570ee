#pragma once
// Reading back what a test's files hold.
// - conteudo: every byte of a file (empty when it cannot be read);
// - arquivos: the names of the entries of a folder, sorted.
#include <filesystem>
#include <string>
#include <vector>

std::string conteudo(const std::filesystem::path& arquivo);
std::vector<std::string> arquivos(const std::filesystem::path& pasta);
