#include "raytracing/ConferePly.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "raytracing/PalavrasDeMalha.h"

namespace {

using palavrasDeMalha::inteiro;
using palavrasDeMalha::numero;
using palavrasDeMalha::palavras;

// The types that the reader knows, by their names in a header.
struct Tipo {
    std::string_view nome;
    int bytes;
    bool inteiro;
    bool comSinal;
};
constexpr std::array<Tipo, 16> tipos{{{"char", 1, true, true},
                                      {"uchar", 1, true, false},
                                      {"short", 2, true, true},
                                      {"ushort", 2, true, false},
                                      {"int", 4, true, true},
                                      {"uint", 4, true, false},
                                      {"float", 4, false, true},
                                      {"double", 8, false, true},
                                      {"int8", 1, true, true},
                                      {"uint8", 1, true, false},
                                      {"int16", 2, true, true},
                                      {"uint16", 2, true, false},
                                      {"int32", 4, true, true},
                                      {"uint32", 4, true, false},
                                      {"float32", 4, false, true},
                                      {"float64", 8, false, true}}};

const Tipo* tipoDeNome(std::string_view nome) {
    for (const Tipo& t : tipos) {
        if (t.nome == nome) {
            return &t;
        }
    }
    return nullptr;
}

// A property of an element: a value of one type, or a list (a count, then that many values).
struct Propriedade {
    const Tipo* valor = nullptr;
    const Tipo* contagem = nullptr;  // null: not a list
};

struct Elemento {
    unsigned long long quantos = 0;
    std::vector<Propriedade> propriedades;
    std::string nome;
    long long linha = 0;  // of its "element" line

    // The elements that the reader reads; it passes over any other one without reading a byte or
    // a line of it, and reads the next element's values from there.
    bool conhecido() const {
        return nome == "vertex" || nome == "face" || nome == "edge" || nome == "material" ||
               nome == "tristrips";
    }

    // The bytes of an instance in a binary body when the element has no list (at least 1);
    // nothing when it has one, or no property at all.
    std::optional<std::size_t> bytesSemListas() const {
        std::size_t bytes = 0;
        for (const Propriedade& p : propriedades) {
            if (p.contagem != nullptr) {
                return std::nullopt;
            }
            bytes += static_cast<std::size_t>(p.valor->bytes);
        }
        return bytes > 0 ? std::optional(bytes) : std::nullopt;
    }

    // A list whose count may say more values than the file holds (the reader reserves room
    // for them all before it reads one): any count but an unsigned byte's.
    bool temContagemLarga() const {
        for (const Propriedade& p : propriedades) {
            if (p.contagem != nullptr && !(p.contagem->bytes == 1 && !p.contagem->comSinal)) {
                return true;
            }
        }
        return false;
    }
};

constexpr const char* corpoCurto = "O corpo termina antes dos elementos que o cabeçalho declara.";

std::string naLinha(long long linha, const std::string& resto) {
    return "A linha " + std::to_string(linha) + resto;
}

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

// A name that the reader may read otherwise: one that is not letters, digits and underscores
// starting with a letter or an underscore (names as "vertex_indices" or "red" are), or that holds
// a word the reader looks for in a header, which it finds inside other words too ("ntproperty"),
// and then reads what follows as what that word starts.
bool nomeSuspeito(std::string_view p) {
    const auto letra = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    };
    if (p.empty() || !letra(p.front()) || !std::all_of(p.begin(), p.end(), [&](char c) {
            return letra(c) || (c >= '0' && c <= '9');
        })) {
        return true;
    }
    for (std::string_view chave :
         {"format", "comment", "obj_info", "element", "property", "end_header"}) {
        if (p.find(chave) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

// A "property" line: "property TYPE NAME" or "property list TYPE TYPE NAME", with types that the
// reader knows (it skips a property of a type it does not know, and then reads the others'
// values where they are not) and a count of an integer type.
std::optional<Propriedade> propriedadeDaLinha(std::string_view l) {
    const auto p = palavras(l);
    if (nomeSuspeito(p.back())) {
        return std::nullopt;
    }
    if (p.size() == 3) {
        const Tipo* valor = tipoDeNome(p[1]);
        return valor != nullptr ? std::optional(Propriedade{valor, nullptr}) : std::nullopt;
    }
    if (p.size() == 5 && p[1] == "list") {
        const Tipo* contagem = tipoDeNome(p[2]);
        const Tipo* valor = tipoDeNome(p[3]);
        if (contagem != nullptr && contagem->inteiro && valor != nullptr) {
            return Propriedade{valor, contagem};
        }
    }
    return std::nullopt;
}

struct Cabecalho {
    bool ascii = false;
    bool grandeExtremidade = false;
    std::vector<Elemento> elementos;
    long long linhas = 0;
};

// The format, which the reader takes from the line right after "ply" and nowhere else.
std::optional<std::string> leFormato(std::string_view l, long long linha, Cabecalho& cabecalho) {
    const bool formato = l == "format" || l.starts_with("format ");
    if (linha != 2) {
        return formato ? std::optional(naLinha(linha, " do cabeçalho declara de novo o formato."))
                       : std::nullopt;
    }
    const auto p = palavras(l);
    if (!formato || p.size() < 2 ||
        (p[1] != "ascii" && p[1] != "binary_little_endian" && p[1] != "binary_big_endian")) {
        return naLinha(linha,
                       " do cabeçalho não é \"format ascii\", \"format binary_little_endian\" "
                       "nem \"format binary_big_endian\".");
    }
    cabecalho.ascii = p[1] == "ascii";
    cabecalho.grandeExtremidade = p[1] == "binary_big_endian";
    return std::nullopt;
}

// An element that the reader does not read is only harmless after every one it reads.
std::optional<std::string> confereElementosLidos(const std::vector<Elemento>& elementos) {
    const auto ultimo = std::find_if(elementos.rbegin(), elementos.rend(),
                                     [](const Elemento& e) { return e.conhecido(); });
    for (auto e = elementos.begin(); e != ultimo.base(); ++e) {
        if (!e->conhecido()) {
            return naLinha(e->linha, " declara o elemento \"" + e->nome +
                                         "\", que o leitor não lê, antes de elementos que ele lê "
                                         "(\"vertex\", \"face\", \"edge\", \"material\", "
                                         "\"tristrips\").");
        }
    }
    return std::nullopt;
}

// An "element" line, added to the header: "element NAME COUNT", a name not declared before and a
// count of at most the file's size (every instance takes at least one byte of it).
std::optional<std::string> leElemento(std::string_view l, long long linha,
                                      std::optional<std::uintmax_t> tamanho,
                                      std::set<std::string>& nomes, Cabecalho& cabecalho) {
    const auto p = palavras(l);
    if (p.size() != 3 || nomeSuspeito(p[1])) {
        // A name that starts with a digit the reader even takes for the count.
        return naLinha(linha,
                       " do cabeçalho não é \"element nome contagem\", com um nome de letras, "
                       "algarismos e _ que começa com uma letra ou _.");
    }
    if (!nomes.insert(std::string(p[1])).second) {
        return naLinha(linha, " declara de novo um elemento que o cabeçalho já tem.");
    }
    unsigned long long n = 0;
    const auto [fim, erro] = std::from_chars(p[2].data(), p[2].data() + p[2].size(), n);
    if (erro != std::errc{} || !tamanho || n > *tamanho) {
        return naLinha(linha, " declara mais elementos do que o arquivo pode ter.");
    }
    cabecalho.elementos.push_back({n, {}, std::string(p[1]), linha});
    return std::nullopt;
}

// A "property" line, added to the last element.
std::optional<std::string> lePropriedade(std::string_view l, long long linha,
                                         Cabecalho& cabecalho) {
    const auto propriedade = propriedadeDaLinha(l);
    if (!propriedade) {
        return naLinha(linha,
                       " do cabeçalho não é \"property tipo nome\" nem \"property list tipo tipo "
                       "nome\", com tipos conhecidos, a contagem inteira e um nome de letras, "
                       "algarismos e _ que começa com uma letra ou _.");
    }
    if (cabecalho.elementos.empty()) {
        return naLinha(linha, " do cabeçalho declara uma propriedade antes de qualquer elemento.");
    }
    cabecalho.elementos.back().propriedades.push_back(*propriedade);
    return std::nullopt;
}

std::optional<std::string> leCabecalho(std::ifstream& entrada,
                                       std::optional<std::uintmax_t> tamanho,
                                       Cabecalho& cabecalho) {
    std::string linha;
    bool fimDoCabecalho = false;
    std::set<std::string> nomes;  // of the elements declared so far
    long long& linhaAtual = cabecalho.linhas;
    while (!fimDoCabecalho && std::getline(entrada, linha)) {
        ++linhaAtual;
        const std::string_view l = semEspacosNoFim(linha);
        if (!linhaDeCabecalho(l, linhaAtual)) {
            return naLinha(linhaAtual,
                           " do cabeçalho não é \"ply\", \"format\", \"comment\", \"obj_info\", "
                           "\"element\", \"property\" nem \"end_header\".");
        }
        std::optional<std::string> motivo = leFormato(l, linhaAtual, cabecalho);
        if (!motivo && l.starts_with("element ")) {
            motivo = leElemento(l, linhaAtual, tamanho, nomes, cabecalho);
        }
        if (!motivo && l.starts_with("property ")) {
            motivo = lePropriedade(l, linhaAtual, cabecalho);
        }
        if (motivo) {
            return motivo;
        }
        fimDoCabecalho = l == "end_header";
    }
    if (!fimDoCabecalho) {
        return std::string("O cabeçalho não termina com \"end_header\".");
    }
    return confereElementosLidos(cabecalho.elementos);
}

// --- An ASCII body ----------------------------------------------------------------------------
// The reader takes each element's instances one a line, in the header's order (a carriage
// return, a form feed and a NUL end a line as a newline does), and reserves a list's values as
// soon as it reads its count. A line short of values (it reads on into the next), a line left
// empty and a body that ends early put it out of step, so each instance's line must hold just its
// values, up to the last instance; every word must be a number.

class CorpoAscii {
  public:
    explicit CorpoAscii(const std::vector<Elemento>& elementos) : elementos(elementos) {
        pulaVazios();
    }

    // Whether every instance that the header declares has had its line.
    bool completo() const { return elemento == elementos.size(); }

    // One line of the body (without its line end), the linha-th of the file.
    std::optional<std::string> confere(std::string_view l, long long linha) {
        const auto valores = palavras(l);
        for (std::string_view p : valores) {
            if (!numero(p)) {
                return naLinha(linha, " tem um valor que não é número.");
            }
        }
        if (elemento == elementos.size()) {
            return std::nullopt;  // after the last instance the reader reads nothing
        }
        if (valores.empty()) {
            return naLinha(linha, " está vazia antes do fim dos elementos do cabeçalho.");
        }
        if (auto motivo = confereInstancia(valores, linha)) {
            return motivo;
        }
        if (++instancia == elementos[elemento].quantos) {
            ++elemento;
            instancia = 0;
            pulaVazios();
        }
        return std::nullopt;
    }

  private:
    // The line holds the instance's values and nothing else (the reader takes what a short line
    // lacks from the next one); each list's count is a whole number of at most the values left.
    std::optional<std::string> confereInstancia(const std::vector<std::string_view>& valores,
                                                long long linha) const {
        const Elemento& e = elementos[elemento];
        const auto errado = [&] {
            return naLinha(linha, " não tem os valores que o cabeçalho pede para \"" + e.nome +
                                      "\", nem mais.");
        };
        std::size_t i = 0;
        for (const Propriedade& p : e.propriedades) {
            if (i >= valores.size()) {
                return errado();
            }
            if (p.contagem == nullptr) {
                ++i;
                continue;
            }
            const auto n = inteiro(valores[i++], std::numeric_limits<unsigned long long>::max());
            if (!n) {
                return naLinha(linha, " tem uma contagem de lista que não é um número inteiro.");
            }
            if (*n > valores.size() - i) {
                return naLinha(linha, " tem uma lista de " + std::to_string(*n) +
                                          " valores, mais do que a linha tem.");
            }
            i += static_cast<std::size_t>(*n);
        }
        return i == valores.size() ? std::nullopt : std::optional(errado());
    }

    void pulaVazios() {
        while (elemento < elementos.size() && elementos[elemento].quantos == 0) {
            ++elemento;
        }
    }

    const std::vector<Elemento>& elementos;
    std::size_t elemento = 0;
    unsigned long long instancia = 0;
};

std::optional<std::string> confereCorpoAscii(std::ifstream& entrada, const Cabecalho& cabecalho) {
    CorpoAscii corpo(cabecalho.elementos);
    long long linhaAtual = cabecalho.linhas;
    std::string linha;
    std::optional<std::string> motivo;
    while (!motivo && std::getline(entrada, linha)) {
        ++linhaAtual;
        palavrasDeMalha::paraCadaLinhaDoLeitor(linha, [&](std::string_view l) {
            if (!motivo) {
                motivo = corpo.confere(l, linhaAtual);
            }
        });
    }
    if (motivo) {
        return motivo;
    }
    // The reader would go on reading past the end.
    return corpo.completo() ? std::nullopt : std::optional<std::string>(corpoCurto);
}

// --- A binary body ----------------------------------------------------------------------------
// Walked only when a list has a count wider than an unsigned byte: each count must be positive
// and say no more values than the rest of the file holds, and the body must hold every value the
// header declares (past the end of the file the reader reads newlines, and takes four of them for
// a count of 168,430,090).

std::uint64_t lido(std::string_view bytes, std::size_t posicao, int n, bool grande) {
    std::uint64_t v = 0;
    for (int k = 0; k < n; ++k) {
        const int b = grande ? k : n - 1 - k;
        v = v << 8 | static_cast<unsigned char>(bytes[posicao + static_cast<std::size_t>(b)]);
    }
    return v;
}

std::optional<std::string> confereLista(std::string_view corpo, std::size_t& posicao,
                                        const Propriedade& p, bool grande) {
    const int b = p.contagem->bytes;
    const std::uint64_t bruto = lido(corpo, posicao, b, grande);
    posicao += static_cast<std::size_t>(b);
    const bool negativo = p.contagem->comSinal && (bruto >> (8 * b - 1)) != 0;
    const std::uint64_t cabem = (corpo.size() - posicao) / static_cast<std::size_t>(p.valor->bytes);
    if (negativo || bruto > cabem) {
        return negativo ? std::string("O corpo tem uma lista de tamanho negativo.")
                        : "O corpo tem uma lista de " + std::to_string(bruto) +
                              " valores, mais do que o resto do arquivo tem.";
    }
    posicao += static_cast<std::size_t>(bruto) * static_cast<std::size_t>(p.valor->bytes);
    return std::nullopt;
}

std::optional<std::string> confereCorpoBinario(std::string_view corpo, const Cabecalho& cabecalho) {
    std::size_t posicao = 0;
    for (const Elemento& e : cabecalho.elementos) {
        if (const auto bytes = e.bytesSemListas()) {
            // Every instance of the same size: the whole element in one step.
            if ((corpo.size() - posicao) / *bytes < e.quantos) {
                return std::string(corpoCurto);
            }
            posicao += static_cast<std::size_t>(e.quantos) * *bytes;
            continue;
        }
        for (unsigned long long i = 0; i < e.quantos; ++i) {
            for (const Propriedade& p : e.propriedades) {
                const auto b =
                    static_cast<std::size_t>(p.contagem ? p.contagem->bytes : p.valor->bytes);
                if (corpo.size() - posicao < b) {
                    return std::string(corpoCurto);
                }
                if (p.contagem == nullptr) {
                    posicao += b;
                } else if (auto motivo =
                               confereLista(corpo, posicao, p, cabecalho.grandeExtremidade)) {
                    return motivo;
                }
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> conferePly(const std::string& arquivo) {
    std::error_code falha;
    const auto tamanho = std::filesystem::file_size(arquivo, falha);
    std::ifstream entrada(arquivo, std::ios::binary);
    Cabecalho cabecalho;
    if (auto motivo =
            leCabecalho(entrada, falha ? std::nullopt : std::optional(tamanho), cabecalho)) {
        return motivo;
    }
    if (cabecalho.ascii) {
        return confereCorpoAscii(entrada, cabecalho);
    }
    // The reader skips a newline right after the header's, and would read the body from the
    // wrong byte.
    if (entrada.peek() == '\n') {
        return std::string(
            "O corpo binário começa com o byte 10 (fim de linha), que o leitor pularia.");
    }
    const bool largas = std::any_of(cabecalho.elementos.begin(), cabecalho.elementos.end(),
                                    [](const Elemento& e) { return e.temContagemLarga(); });
    if (!largas) {
        return std::nullopt;
    }
    const std::string corpo{std::istreambuf_iterator<char>(entrada),
                            std::istreambuf_iterator<char>()};
    return confereCorpoBinario(corpo, cabecalho);
}
