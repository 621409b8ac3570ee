#include "mesh/CompanheirosDoArquivo.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace {

// The most of a glTF document looked at for its buffers' names.
constexpr std::size_t inicioDoGltf = std::size_t{64} << 20;

std::string pastaDe(const std::string& arquivo) {
    const auto pasta = std::filesystem::path(arquivo).parent_path();
    return pasta.empty() ? std::string() : pasta.string() + "/";
}

bool espaco(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view aparado(std::string_view s) {
    while (!s.empty() && espaco(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && espaco(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// The names of one "mtllib" line (an .obj's libraries may be several, apart at spaces).
void bibliotecasDaLinha(std::string_view linha, const std::string& pasta,
                        std::vector<std::string>& nomes) {
    std::string_view resto = aparado(linha);
    if (!resto.starts_with("mtllib") || resto.size() < 7 || !espaco(resto[6])) {
        return;
    }
    nomes.push_back(pasta + std::string(aparado(resto.substr(7))));
    resto = aparado(resto.substr(7));
    for (std::size_t i = 0; i < resto.size();) {
        const std::size_t fimDoNome = resto.find_first_of(" \t", i);
        const std::string_view nome = resto.substr(i, fimDoNome - i);
        if (!nome.empty()) {
            nomes.push_back(pasta + std::string(nome));
        }
        if (fimDoNome == std::string_view::npos) {
            break;
        }
        i = fimDoNome + 1;
    }
}

// Every "mtllib" line's names. The file is read in big blocks and only the lines that hold
// "mtllib" are looked at (an .obj of millions of faces has a handful of them); a line cut by the
// end of a block is carried over to the next one.
void bibliotecasDoObj(std::istream& entrada, const std::string& pasta,
                      std::vector<std::string>& nomes) {
    constexpr std::size_t bloco = std::size_t{1} << 20;
    std::string texto;
    for (;;) {
        const std::size_t guardado = texto.size();
        texto.resize(guardado + bloco);
        entrada.read(texto.data() + guardado, static_cast<std::streamsize>(bloco));
        texto.resize(guardado + static_cast<std::size_t>(entrada.gcount()));
        const bool noFim = !entrada;
        const std::string_view lido = texto;
        // Lines end at '\n'; the last one of the block, unless the file ends there, may go on.
        const std::size_t inteiras = noFim ? lido.size() : lido.rfind('\n') + 1;
        for (std::size_t i = lido.find("mtllib"); i < inteiras; i = lido.find("mtllib", i)) {
            const std::size_t antes = lido.rfind('\n', i);
            const std::size_t inicio = antes == std::string_view::npos ? 0 : antes + 1;
            const std::size_t fim = std::min(lido.find('\n', i), lido.size());
            bibliotecasDaLinha(lido.substr(inicio, fim - inicio), pasta, nomes);
            i = fim;
        }
        if (noFim) {
            return;
        }
        texto.erase(0, inteiras);
    }
}

// Every string that follows "uri" and a colon, unless it is a data URI.
void buffersDoGltf(std::istream& entrada, const std::string& pasta,
                   std::vector<std::string>& nomes) {
    std::string texto(inicioDoGltf, '\0');
    entrada.read(texto.data(), static_cast<std::streamsize>(texto.size()));
    texto.resize(static_cast<std::size_t>(entrada.gcount()));
    for (std::size_t i = texto.find("\"uri\""); i != std::string::npos;
         i = texto.find("\"uri\"", i + 1)) {
        std::size_t j = i + 5;
        while (j < texto.size() && (espaco(texto[j]) || texto[j] == '\n' || texto[j] == ':')) {
            ++j;
        }
        if (j >= texto.size() || texto[j] != '"') {
            continue;
        }
        const std::size_t fimDoNome = texto.find('"', j + 1);
        if (fimDoNome == std::string::npos) {
            break;
        }
        const std::string nome = texto.substr(j + 1, fimDoNome - j - 1);
        if (!nome.starts_with("data:") && !nome.empty()) {
            nomes.push_back(pasta + nome);
        }
    }
}

}  // namespace

std::vector<std::string> companheirosDoArquivo(const std::string& arquivo,
                                               const std::string& extensao) {
    std::vector<std::string> nomes;
    std::ifstream entrada(arquivo, std::ios::binary);
    if (!entrada) {
        return nomes;
    }
    if (extensao == ".obj") {
        bibliotecasDoObj(entrada, pastaDe(arquivo), nomes);
    } else if (extensao == ".gltf" || extensao == ".glb") {
        buffersDoGltf(entrada, pastaDe(arquivo), nomes);
    }
    return nomes;
}
