#include "raytracing/ConfereStl.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "raytracing/PalavrasDeMalha.h"

namespace {

using palavrasDeMalha::numero;
using palavrasDeMalha::palavras;

// A binary STL: an 80-byte header, the facet count (little-endian) and 50 bytes per facet. The
// reader computes the size in 32 bits, so it may take more files for binary than this does;
// those it refuses itself when their facets do not fit.
bool binario(const std::string& arquivo, std::uintmax_t tamanho) {
    if (tamanho < 84) {
        return false;
    }
    std::ifstream entrada(arquivo, std::ios::binary);
    std::array<unsigned char, 84> cabecalho{};
    if (!entrada.read(reinterpret_cast<char*>(cabecalho.data()), cabecalho.size())) {
        return false;
    }
    const std::uintmax_t facetas = cabecalho[80] | cabecalho[81] << 8 | cabecalho[82] << 16 |
                                   std::uintmax_t{cabecalho[83]} << 24;
    return tamanho == 84 + 50 * facetas;
}

// Whether the reader takes the file for ASCII: "solid" after spaces and tabs.
bool comecaComSolid(const std::string& arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    char c = 0;
    while (entrada.get(c) && (c == ' ' || c == '\t')) {
    }
    std::string palavra(1, c);
    for (int i = 0; i < 4 && entrada.get(c); ++i) {
        palavra += c;
    }
    return entrada && palavra == "solid";
}

bool controle(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t') || u == 0x7f;
}

// The line as the given keywords followed by `numeros` numbers, and nothing else.
bool forma(const std::vector<std::string_view>& p, std::initializer_list<std::string_view> chaves,
           std::size_t numeros) {
    return p.size() == chaves.size() + numeros &&
           std::equal(chaves.begin(), chaves.end(), p.begin()) &&
           std::all_of(p.begin() + static_cast<std::ptrdiff_t>(chaves.size()), p.end(), numero);
}

// What the next line that is not blank must be.
enum class Espera { solid, facetaOuFim, outerLoop, vertice, endloop, endfacet };

class Gramatica {
  public:
    // The reason to refuse the line numbered n, or nothing.
    std::optional<std::string> linha(long long n, std::string_view texto) {
        const auto onde = [n] { return "A linha " + std::to_string(n); };
        if (std::any_of(texto.begin(), texto.end(), controle)) {
            return onde() + " tem um caractere de controle.";
        }
        const std::vector<std::string_view> p = palavras(texto);
        if (p.empty()) {
            return std::nullopt;
        }
        switch (espera) {
            case Espera::solid:
                return solid(p, n);
            case Espera::facetaOuFim:
                if (p.front() == "endsolid") {
                    espera = Espera::solid;
                    fora = true;
                    return std::nullopt;
                }
                if (!forma(p, {"facet", "normal"}, 3)) {
                    return onde() + " não é \"facet normal\" e três números, nem \"endsolid\".";
                }
                linhaDaFaceta = n;
                espera = Espera::outerLoop;
                return std::nullopt;
            case Espera::outerLoop:
                return passa(forma(p, {"outer", "loop"}, 0), Espera::vertice,
                             onde() + " não é \"outer loop\".");
            case Espera::vertice:
                if (!forma(p, {"vertex"}, 3)) {
                    return onde() + " não é o vértice " + std::to_string(vertices + 1) +
                           " da faceta (\"vertex\" e três números).";
                }
                if (++vertices == 3) {
                    vertices = 0;
                    espera = Espera::endloop;
                }
                return std::nullopt;
            case Espera::endloop:
                return passa(forma(p, {"endloop"}, 0), Espera::endfacet,
                             onde() + " não é \"endloop\" (uma faceta tem três vértices).");
            case Espera::endfacet:
                return passa(forma(p, {"endfacet"}, 0), Espera::facetaOuFim,
                             onde() + " não é \"endfacet\".");
        }
        return std::nullopt;
    }

    // The reason to refuse a file that ends here, or nothing.
    std::optional<std::string> fim() const {
        if (espera == Espera::solid) {
            return std::nullopt;
        }
        if (espera == Espera::facetaOuFim) {
            return "O arquivo termina sem o \"endsolid\" do sólido da linha " +
                   std::to_string(linhaDoSolido) + ".";
        }
        return "O arquivo termina no meio da faceta da linha " + std::to_string(linhaDaFaceta) +
               ".";
    }

  private:
    std::optional<std::string> solid(const std::vector<std::string_view>& p, long long n) {
        const std::string onde = "A linha " + std::to_string(n);
        if (p.front() != "solid") {
            return onde + (fora ? " não é vazia nem começa outro sólido (\"solid\" e o nome)."
                                : " não é \"solid\" e o nome do sólido.");
        }
        if (p.size() > 1 && p[1].size() > confereStlLimites::maximoDoNome) {
            return onde + " dá ao sólido um nome de mais de " +
                   std::to_string(confereStlLimites::maximoDoNome) + " bytes.";
        }
        // The reader takes the words after the name for the solid's contents.
        for (std::size_t i = 2; i < p.size(); ++i) {
            if (p[i] == "facet" || p[i] == "vertex" || p[i].starts_with("endsolid")) {
                return onde + " tem \"" + std::string(p[i]) + "\" depois do nome do sólido.";
            }
        }
        linhaDoSolido = n;
        espera = Espera::facetaOuFim;
        return std::nullopt;
    }

    std::optional<std::string> passa(bool certa, Espera seguinte, std::string motivo) {
        if (!certa) {
            return motivo;
        }
        espera = seguinte;
        return std::nullopt;
    }

    Espera espera = Espera::solid;
    bool fora = false;  // after an "endsolid"
    int vertices = 0;   // of the facet being read
    long long linhaDoSolido = 0;
    long long linhaDaFaceta = 0;
};

}  // namespace

std::optional<std::string> confereStl(const std::string& arquivo) {
    std::error_code falha;
    const auto tamanho = std::filesystem::file_size(arquivo, falha);
    if (falha || binario(arquivo, tamanho) || !comecaComSolid(arquivo)) {
        return std::nullopt;
    }
    std::ifstream entrada(arquivo, std::ios::binary);
    Gramatica gramatica;
    std::string texto;
    long long n = 0;
    // Text lines at "\n"; a carriage return ends a line too, and one before "\n" ends none more.
    while (std::getline(entrada, texto)) {
        std::string_view resto = texto;
        if (resto.ends_with('\r')) {
            resto.remove_suffix(1);
        }
        for (;;) {
            const std::size_t retorno = std::min(resto.find('\r'), resto.size());
            ++n;
            auto motivo = gramatica.linha(n, resto.substr(0, retorno));
            if (motivo) {
                return motivo;
            }
            if (retorno == resto.size()) {
                break;
            }
            resto.remove_prefix(retorno + 1);
        }
    }
    return gramatica.fim();
}
