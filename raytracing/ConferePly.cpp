/*
 * Reads a .ply through one stream in two stages: the header, line by line up to "end_header", and
 * then, for an ASCII file only, each word of the body. The header stage notes whether the format
 * is ASCII and which element names have been declared. It leaves the stream just after
 * "end_header", so the second stage starts at the first body line, and linhaAtual runs on so that
 * messages count from the top of the file.
 */
#include "raytracing/ConferePly.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <set>
#include <string_view>

#include "raytracing/PalavrasDeMalha.h"

namespace {

using palavrasDeMalha::numero;

// The file is opened in binary mode, so a CRLF line keeps its "\r"; untrimmed, "end_header\r"
// would not be recognised.
std::string_view semEspacosNoFim(std::string_view linha) {
    while (!linha.empty() &&
           (linha.back() == '\r' || linha.back() == ' ' || linha.back() == '\t')) {
        linha.remove_suffix(1);
    }
    return linha;
}

// The lines a header is made of; the reader takes a word such as "property" wherever it finds
// it in a line it does not know, and then reads what follows as numbers.
bool linhaDeCabecalho(std::string_view l, long long linhaAtual) {
    if (linhaAtual == 1) {
        return l == "ply";
    }
    const auto palavra = [&](std::string_view p) {
        // Equality is tested first, so an l that starts with p is longer than p here and
        // l[p.size()] lies inside it. The space keeps out longer words such as "commentary".
        return l == p || (l.starts_with(p) && l[p.size()] == ' ');
    };
    // Trailing blanks are already gone, so "element" or "property" with nothing after it is
    // refused.
    return l.empty() || palavra("format") || palavra("comment") || palavra("obj_info") ||
           l.starts_with("element ") || l.starts_with("property ") || l == "end_header";
}

}  // namespace

std::optional<std::string> conferePly(const std::string& arquivo) {
    std::error_code falha;
    const auto tamanho = std::filesystem::file_size(arquivo, falha);
    std::ifstream entrada(arquivo, std::ios::binary);
    std::string linha;
    bool ascii = false;
    bool fimDoCabecalho = false;
    std::set<std::string> nomes;  // of the elements declared so far
    long long linhaAtual = 0;
    while (!fimDoCabecalho && std::getline(entrada, linha)) {
        ++linhaAtual;
        const std::string_view l = semEspacosNoFim(linha);
        if (!linhaDeCabecalho(l, linhaAtual)) {
            return "A linha " + std::to_string(linhaAtual) +
                   " do cabeçalho não é \"ply\", \"format\", \"comment\", \"obj_info\", "
                   "\"element\", \"property\" nem \"end_header\".";
        }
        if (l.starts_with("format ascii")) {
            ascii = true;
        }
        if (l.starts_with("element ")) {
            // In "element vertex 8" the name starts at position 8 and the last space is at 14,
            // which gives the 6 characters "vertex" as the name and "8" as the count.
            const std::size_t ultimoEspaco = l.find_last_of(' ');
            if (!nomes.insert(std::string(l.substr(8, ultimoEspaco - 8))).second) {
                return "A linha " + std::to_string(linhaAtual) +
                       " declara de novo um elemento que o cabeçalho já tem.";
            }
            // Every element takes at least one byte of the file.
            const std::string_view contagem = l.substr(ultimoEspaco + 1);
            unsigned long long n = 0;
            const auto [fim, erro] =
                std::from_chars(contagem.data(), contagem.data() + contagem.size(), n);
            // A negative count, or one too large for the type, fails in from_chars and gets this
            // same message, as does any element when the file's size could not be had.
            if (erro != std::errc{} || falha || n > tamanho) {
                return "A linha " + std::to_string(linhaAtual) +
                       " declara mais elementos do que o arquivo pode ter.";
            }
        }
        fimDoCabecalho = l == "end_header";
    }
    // An empty file, or one that does not open, ends here too, as no line was read.
    if (!fimDoCabecalho) {
        return std::string("O cabeçalho não termina com \"end_header\".");
    }
    if (!ascii) {
        return std::nullopt;
    }
    while (std::getline(entrada, linha)) {
        ++linhaAtual;
        std::size_t i = 0;
        const std::string_view l = linha;
        while (i < l.size()) {
            while (i < l.size() && (l[i] == ' ' || l[i] == '\t' || l[i] == '\r')) {
                ++i;
            }
            const std::size_t inicio = i;
            while (i < l.size() && l[i] != ' ' && l[i] != '\t' && l[i] != '\r') {
                ++i;
            }
            // Blanks at the end of a line leave an empty word, which must not be taken for a bad
            // value.
            if (i > inicio && !numero(l.substr(inicio, i - inicio))) {
                return "A linha " + std::to_string(linhaAtual) + " tem um valor que não é número.";
            }
        }
    }
    return std::nullopt;
}
