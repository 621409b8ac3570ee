#include "raytracing/ConfereObj.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <fstream>
#include <string_view>
#include <vector>

#include "raytracing/PalavrasDeMalha.h"

namespace {

// Vertices, texture coordinates and normals: the kinds that the parts of an index refer to.
using Contagem = std::array<long long, 3>;

using palavrasDeMalha::fimDeLinha;

// The words of a line, up to a comment ("#"); none when the line starts with a space or a tab,
// which the reader reads as nothing. A "#" inside the first word does not end it: the reader
// takes the statement from the word's first letters ("f#1" is a face to it).
std::vector<std::string_view> palavras(std::string_view linha) {
    if (linha.empty() || linha.front() == ' ' || linha.front() == '\t') {
        return {};
    }
    const std::size_t primeira = std::min(linha.find_first_of(" \t"), linha.size());
    return palavrasDeMalha::palavras(linha.substr(0, linha.find('#', primeira)));
}

// Whether a backslash continues the line: the reader then joins the next text line to it.
bool continuada(std::string_view textoDaLinha) {
    for (std::size_t i = textoDaLinha.find('\\'); i != std::string_view::npos;
         i = textoDaLinha.find('\\', i + 1)) {
        if (i + 1 == textoDaLinha.size() || fimDeLinha(textoDaLinha[i + 1])) {
            return true;
        }
    }
    return false;
}

// Calls cada(n, linha) for every line of the file as the reader splits it, n being the number
// of the text line (counted at "\n") that holds it. Stops at a text line that a backslash
// continues and gives its number; 0 when there is none.
template <typename F>
long long porLinha(const std::string& arquivo, F&& cada) {
    std::ifstream entrada(arquivo, std::ios::binary);
    std::string texto;
    long long n = 0;
    while (std::getline(entrada, texto)) {
        ++n;
        if (continuada(texto)) {
            return n;
        }
        palavrasDeMalha::paraCadaLinhaDoLeitor(texto,
                                               [&](std::string_view linha) { cada(n, linha); });
    }
    return 0;
}

int tipoDaDeclaracao(std::string_view palavra) {
    if (palavra == "v") {
        return 0;
    }
    if (palavra == "vt") {
        return 1;
    }
    if (palavra == "vn") {
        return 2;
    }
    return -1;
}

using palavrasDeMalha::numero;

// A "v" holds x y z, optionally w or a colour r g b (with or without w), though the reader
// keeps only some of these (numerosQueOLeitorConta); a "vt" one to three coordinates; a "vn"
// three.
bool declaracaoBemEscrita(int tipo, const std::vector<std::string_view>& p) {
    const std::size_t n = p.size() - 1;
    const bool contagem = tipo == 0   ? n == 3 || n == 4 || n == 6 || n == 7
                          : tipo == 1 ? n >= 1 && n <= 3
                                      : n == 3;
    for (std::size_t i = 1; i < p.size(); ++i) {
        if (!numero(p[i])) {
            return false;
        }
    }
    return contagem;
}

// Whether the word starts with the prefix, in any case.
bool comecaCom(std::string_view palavra, std::string_view prefixo) {
    return palavra.size() >= prefixo.size() &&
           std::equal(prefixo.begin(), prefixo.end(), palavra.begin(), [](char p, char c) {
               return std::tolower(static_cast<unsigned char>(c)) == p;
           });
}

// The numbers that the reader counts on a "v" line to tell what it holds: the words after the
// "v" that start with a digit, a sign, "nan" or "inf" (in any case), those of a comment too; a
// number that starts with a point (".5") is not one of them. It keeps the vertex only when
// they are 3 (x y z), 4 (and w) or 6 (and a colour), and leaves it out otherwise, so that every
// later index names another vertex.
std::size_t numerosQueOLeitorConta(std::string_view linha) {
    const auto p = palavrasDeMalha::palavras(linha);
    return static_cast<std::size_t>(std::count_if(p.begin() + 1, p.end(), [](std::string_view w) {
        const auto c = static_cast<unsigned char>(w[0]);
        return std::isdigit(c) || c == '-' || c == '+' || comecaCom(w, "nan") ||
               comecaCom(w, "inf");
    }));
}

bool verticeQueOLeitorGuarda(std::size_t numeros) {
    return numeros == 3 || numeros == 4 || numeros == 6;
}

bool referencia(std::string_view palavra) {
    return palavra == "f" || palavra == "l" || palavra == "p";
}

// The reader takes any word that starts as a face, line or point statement for one ("lod 1" is a
// line of one vertex, "f5125 ..." a face), whatever follows the letter.
bool referenciaDisfarcada(std::string_view palavra) {
    return palavra.size() > 1 && (palavra[0] == 'f' || palavra[0] == 'l' || palavra[0] == 'p');
}

// Whether the index text (a leading number, optionally signed) refers to an existing item.
bool indiceValido(std::string_view parte, long long total, long long ateAqui) {
    if (!parte.empty() && parte.front() == '+') {
        parte.remove_prefix(1);
    }
    long long valor = 0;
    const auto [fim, erro] = std::from_chars(parte.data(), parte.data() + parte.size(), valor);
    if (erro != std::errc{} || fim != parte.data() + parte.size()) {
        return false;
    }
    return valor > 0 ? valor <= total : valor < 0 && -valor <= ateAqui;
}

bool declaracaoValida(const std::vector<std::string_view>& p, const Contagem& total,
                      const Contagem& ateAqui) {
    for (std::size_t i = 1; i < p.size(); ++i) {
        std::string_view resto = p[i];
        for (std::size_t tipo = 0; tipo < 3; ++tipo) {
            const std::size_t barra = resto.find('/');
            const std::string_view parte = resto.substr(0, barra);
            if (!parte.empty() && !indiceValido(parte, total[tipo], ateAqui[tipo])) {
                return false;
            }
            if (barra == std::string_view::npos) {
                break;
            }
            resto.remove_prefix(barra + 1);
        }
    }
    return true;
}

// The vertices that a line statement names: its words whose first part (before any "/") is
// not empty.
std::size_t verticesDaLinha(const std::vector<std::string_view>& p) {
    return static_cast<std::size_t>(
        std::count_if(p.begin() + 1, p.end(), [](std::string_view w) { return w[0] != '/'; }));
}

// The check of one statement, counting the vertices, texture coordinates and normals so far.
std::optional<std::string> confereDeclaracao(std::string_view texto, const Contagem& total,
                                             Contagem& ateAqui, long long n) {
    const auto linha = [n] { return "A linha " + std::to_string(n); };
    const auto p = palavras(texto);
    if (p.empty()) {
        return std::nullopt;
    }
    if (const int tipo = tipoDaDeclaracao(p.front()); tipo >= 0) {
        if (!declaracaoBemEscrita(tipo, p)) {
            return linha() + " não é um vértice, coordenada de textura ou normal bem escrito.";
        }
        if (tipo == 0) {
            const std::size_t numeros = numerosQueOLeitorConta(texto);
            if (!verticeQueOLeitorGuarda(numeros)) {
                return linha() + " é um vértice que o leitor deixaria de fora: ele conta " +
                       std::to_string(numeros) +
                       " números nela (também os de um comentário, mas não os que começam com "
                       "ponto, como \".5\") e só lê um vértice de 3, 4 ou 6.";
            }
        }
        ++ateAqui[static_cast<std::size_t>(tipo)];
    } else if (referenciaDisfarcada(p.front())) {
        return linha() + " começa com \"" + std::string(p.front()) +
               "\", que o leitor tomaria por uma face, linha ou ponto.";
    } else if (p.front() == "l" && verticesDaLinha(p) < 2) {
        return linha() + " é uma linha com menos de dois vértices.";
    } else if (referencia(p.front()) && !declaracaoValida(p, total, ateAqui)) {
        return linha() +
               " aponta para um vértice, coordenada de textura ou normal que o arquivo não tem.";
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> confereObj(const std::string& arquivo) {
    Contagem total{};
    const long long linhaContinuada = porLinha(arquivo, [&](long long, std::string_view linha) {
        const auto p = palavras(linha);
        if (!p.empty()) {
            if (const int tipo = tipoDaDeclaracao(p.front()); tipo >= 0) {
                ++total[static_cast<std::size_t>(tipo)];
            }
        }
    });
    if (linhaContinuada != 0) {
        return "A linha " + std::to_string(linhaContinuada) +
               " continua na seguinte com uma barra invertida, o que não é aceito.";
    }
    std::optional<std::string> motivo;
    Contagem ateAqui{};
    porLinha(arquivo, [&](long long n, std::string_view linha) {
        if (!motivo) {
            motivo = confereDeclaracao(linha, total, ateAqui, n);
        }
    });
    return motivo;
}
