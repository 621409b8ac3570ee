/*
 * Walks the file once, in order, and stops at the first line that breaks the layout, returning the
 * reason with its line number where there is one. A Linhas object holds the current line's words,
 * its proxima moves to the next line, and confereVertice and confereFace only look at the words
 * held at that moment. confereOff drives them: header word, counts, then as many lines as the
 * counts announce. The order matters, since the vertex count read early is the limit for the
 * indices of every face.
 */
#include "raytracing/ConfereOff.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>
#include <vector>

#include "raytracing/PalavrasDeMalha.h"

namespace {

namespace limites = confereOffLimites;

using palavrasDeMalha::palavras;

using palavrasDeMalha::inteiro;
using palavrasDeMalha::numero;

bool cabecalho(std::string_view palavra) {
    constexpr std::array aceitos{"OFF", "COFF", "NOFF", "CNOFF", "STOFF"};
    return std::any_of(aceitos.begin(), aceitos.end(),
                       [&](std::string_view a) { return palavra == a; });
}

// The file's lines, numbered from 1, one at a time. Empty lines are skipped, as the reader skips
// them; a line of spaces is not (the reader takes it for a vertex or a face).
class Linhas {
  public:
    explicit Linhas(const std::string& arquivo) : entrada(arquivo, std::ios::binary) {}

    // The next line that is not empty (nor a comment, when asked), or false at the end.
    bool proxima(bool pulaComentarios) {
        while (std::getline(entrada, texto)) {
            ++numero_;
            // The words are views into texto, so they hold only until the next call replaces that
            // line.
            atual = palavras(texto);
            // The file is opened as binary and getline removes only the newline, so an empty line
            // ended by CR LF arrives here as a lone carriage return.
            const bool vazia = texto.empty() || texto == "\r";
            if (!vazia && !(pulaComentarios && texto.starts_with('#'))) {
                return true;
            }
        }
        return false;
    }

    const std::vector<std::string_view>& palavrasDaLinha() const { return atual; }
    std::string onde() const { return "A linha " + std::to_string(numero_); }

  private:
    std::ifstream entrada;
    std::string texto;
    std::vector<std::string_view> atual;
    long long numero_ = 0;
};

std::optional<std::string> confereVertice(const Linhas& linhas) {
    const auto& p = linhas.palavrasDaLinha();
    if (p.size() < 3 || !std::all_of(p.begin(), p.end(), numero)) {
        return linhas.onde() + " não é um vértice de pelo menos três números.";
    }
    return std::nullopt;
}

std::optional<std::string> confereFace(const Linhas& linhas, unsigned long long vertices) {
    const auto& p = linhas.palavrasDaLinha();
    // A line of only spaces reaches this point with no words, so front() must not be called on it.
    const auto cantos = p.empty() ? std::nullopt : inteiro(p.front(), limites::maximoDeCantos);
    if (!cantos || *cantos == 0) {
        return linhas.onde() + " não começa com um número de vértices da face de 1 a " +
               std::to_string(limites::maximoDeCantos) + ".";
    }
    // A face of 3 corners takes 4 to 8 words: the count, 3 indices and up to 4 colour numbers.
    // Passing this check also keeps both subspan calls below within the words.
    if (p.size() < 1 + *cantos || p.size() > 1 + *cantos + limites::numerosDeCor) {
        return linhas.onde() + " não tem os " + std::to_string(*cantos) +
               " índices que a face anuncia (e no máximo uma cor).";
    }
    const auto indices = std::span(p).subspan(1, *cantos);
    // The highest index is vertices - 1: with 8 vertices, 7 passes and 8 is refused. The caller
    // must have refused a count of zero, or the subtraction would wrap to a huge limit.
    if (!std::all_of(indices.begin(), indices.end(),
                     [&](std::string_view i) { return inteiro(i, vertices - 1).has_value(); })) {
        return linhas.onde() + " aponta para um vértice que o arquivo não tem.";
    }
    const auto cor = std::span(p).subspan(1 + *cantos);
    if (!std::all_of(cor.begin(), cor.end(), numero)) {
        return linhas.onde() + " tem uma cor que não é número.";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> confereOff(const std::string& arquivo) {
    std::error_code falha;
    const auto tamanho = std::filesystem::file_size(arquivo, falha);
    Linhas linhas(arquivo);
    if (falha || !linhas.proxima(true) || linhas.palavrasDaLinha().size() != 1 ||
        !cabecalho(linhas.palavrasDaLinha().front())) {
        return std::string(
            "O arquivo não começa com uma linha só com OFF, COFF, NOFF, CNOFF ou STOFF.");
    }
    if (!linhas.proxima(true) || linhas.palavrasDaLinha().size() != 3) {
        return std::string(
            "Depois do cabeçalho falta a linha com as contagens de vértices, "
            "faces e arestas.");
    }
    // This refers to the list inside linhas, which the next proxima overwrites, so the counts are
    // converted to numbers before the loop.
    const auto& contagens = linhas.palavrasDaLinha();
    const auto vertices = inteiro(contagens[0], tamanho);
    const auto faces = inteiro(contagens[1], tamanho);
    if (!vertices || !faces || !inteiro(contagens[2], tamanho) || *vertices == 0 || *faces == 0) {
        return linhas.onde() +
               " não dá contagens de vértices e faces de pelo menos 1 que caibam no arquivo.";
    }
    // With 8 vertices and 6 faces, i from 0 to 7 expects vertices and from 8 to 13 faces. Comments
    // are not skipped here, so one among these lines is checked as data and refused.
    for (unsigned long long i = 0; i < *vertices + *faces; ++i) {
        if (!linhas.proxima(false)) {
            return "O arquivo termina antes dos " + std::to_string(*vertices) + " vértices e " +
                   std::to_string(*faces) + " faces que anuncia.";
        }
        auto motivo = i < *vertices ? confereVertice(linhas) : confereFace(linhas, *vertices);
        if (motivo) {
            return motivo;
        }
    }
    return std::nullopt;
}
