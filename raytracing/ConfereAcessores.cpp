/*
 * Checks the sizes, offsets and references that a parsed glTF document declares, using nothing but
 * the JSON values. confereAcessores fetches the collections and runs a table of steps: buffer
 * views against buffers, then accessors against views, then meshes against accessors. Each step
 * may rely on the one before it, so the range test on a view can read fields already found to be
 * sound. Small helpers turn JSON values into numbers, and an absent or malformed value comes back
 * as an empty optional, a null pointer or 0. The first problem found ends the check with its
 * message.
 */
#include "raytracing/ConfereAcessores.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

namespace {

using Tipo = ValorJson::Tipo;
using Tamanho = std::uint64_t;

// Holding each number read to 32 bits lets the 64-bit sums and products below be formed without
// overflow tests of their own.
constexpr Tamanho maximo = 0xFFFFFFFF;

// A whole number from 0 to 2^32 - 1, or nothing.
std::optional<Tamanho> inteiro(const ValorJson* v) {
    Tamanho n = 0;
    if (v == nullptr || v->tipo != Tipo::numero) {
        return std::nullopt;
    }
    const char* fim = v->texto.data() + v->texto.size();
    // The target is unsigned, so a minus sign is an error. The number must also use up the whole
    // text: "12" gives 12, while "12.0" and "1e3" stop early and give nothing.
    const auto [onde, erro] = std::from_chars(v->texto.data(), fim, n);
    return erro == std::errc{} && onde == fim && n <= maximo ? std::optional(n) : std::nullopt;
}

// A member that must be such a number; `padrao` when it is absent.
std::optional<Tamanho> campo(const ValorJson& objeto, std::string_view nome,
                             std::optional<Tamanho> padrao = std::nullopt) {
    // The default stands in for an absent member and not for a bad one: a "byteOffset" of -1 gives
    // nothing, so the caller refuses it instead of reading 0.
    const ValorJson* v = objeto.membro(nome);
    return v == nullptr ? padrao : inteiro(v);
}

// Lives as long as the program, so colecao can hand out its address. As a list without items it
// gives the loops nothing to visit, and no reference into it resolves.
const ValorJson vazio{Tipo::lista, {}, {}, {}};

// The collection of that name (a list, or an object of glTF 1); an empty one when absent.
const ValorJson* colecao(const ValorJson& raiz, std::string_view nome) {
    const ValorJson* c = raiz.membro(nome);
    if (c == nullptr) {
        return &vazio;
    }
    // Null means present but of the wrong type, which confereAcessores refuses; an absent
    // collection is acceptable and has already returned the empty list.
    return c->tipo == Tipo::lista || c->tipo == Tipo::objeto ? c : nullptr;
}

// The item that a reference names: a position in a list, a key of an object.
const ValorJson* referido(const ValorJson& c, const ValorJson* referencia) {
    const ValorJson* item = nullptr;
    if (c.tipo == Tipo::lista) {
        // A missing reference, or one that is not a whole number, gives an empty optional here, so
        // the bounds test is what guards the indexing.
        const auto i = inteiro(referencia);
        item = i && *i < c.itens.size() ? &c.itens[*i] : nullptr;
    } else if (referencia != nullptr && referencia->tipo == Tipo::texto) {
        item = c.membro(referencia->texto);
    }
    // Callers look up members in the result straight away, so an item that is not an object counts
    // as not found.
    return item != nullptr && item->tipo == Tipo::objeto ? item : nullptr;
}

// Size in bytes of one component. An absent, malformed or unknown code ends as 0, which callers
// treat as a refusal.
Tamanho bytesDoComponente(std::optional<Tamanho> tipo) {
    switch (tipo.value_or(0)) {
        case 5120:
        case 5121:
            return 1;
        case 5122:
        case 5123:
            return 2;
        case 5125:
        case 5126:
            return 4;
        default:
            return 0;
    }
}

// Number of components in one element, or 0 when the type is missing, is not text or is not in the
// table. The names are compared exactly, so "vec3" gives 0.
Tamanho componentes(const ValorJson* tipo) {
    constexpr std::array<std::pair<std::string_view, Tamanho>, 7> tipos{{{"SCALAR", 1},
                                                                         {"VEC2", 2},
                                                                         {"VEC3", 3},
                                                                         {"VEC4", 4},
                                                                         {"MAT2", 4},
                                                                         {"MAT3", 9},
                                                                         {"MAT4", 16}}};
    for (const auto& [nome, n] : tipos) {
        if (tipo != nullptr && tipo->tipo == Tipo::texto && tipo->texto == nome) {
            return n;
        }
    }
    return 0;
}

// The reference, the length and the buffer's own length are required, while offset and stride
// default to 0. A view may end exactly at the end of its buffer: offset 100 and length 20 fit in
// 120 bytes, and length 21 does not.
std::optional<std::string> confereVista(const ValorJson& vista, const ValorJson& buffers,
                                        const std::string& nome) {
    const ValorJson* buffer = referido(buffers, vista.membro("buffer"));
    const auto inicio = campo(vista, "byteOffset", 0);
    const auto tamanho = campo(vista, "byteLength");
    const auto passo = campo(vista, "byteStride", 0);
    const auto total = buffer != nullptr ? campo(*buffer, "byteLength") : std::nullopt;
    if (!inicio || !tamanho || !passo || !total) {
        return "A " + nome + " está mal descrita.";
    }
    if (*inicio + *tamanho > *total) {
        return "A " + nome + " vai além do seu buffer.";
    }
    return std::nullopt;
}

// Whether `elementos` elements of `bytes` bytes from `inicio` lie inside the view that
// `referencia` names, apart by the larger of `passo` and the view's stride (packed when both
// are 0). No sum overflows: every term is below 2^32 and `bytes` at most 64.
bool cabeNaVista(const ValorJson& vistas, const ValorJson* referencia, Tamanho inicio,
                 Tamanho elementos, Tamanho bytes, Tamanho passo) {
    const ValorJson* vista = referido(vistas, referencia);
    if (vista == nullptr) {
        return false;
    }
    // The fallbacks to 0 here and for the length below are not expected to matter: confereVista
    // has accepted every view before an accessor is looked at.
    const Tamanho maior = std::max(passo, campo(*vista, "byteStride", 0).value_or(0));
    // A stride shorter than the element would make neighbours overlap, so it is refused; 0 means
    // packed and is let through.
    if (maior != 0 && maior < bytes) {
        return false;
    }
    const Tamanho entre = maior != 0 ? maior : bytes;
    // The last element needs its own bytes but not the gap after it: 3 elements of 12 bytes at
    // stride 16 use 16 * 2 + 12 = 44 bytes, not 48. Zero elements are handled apart because
    // elementos - 1 would wrap around.
    const Tamanho usados = elementos == 0 ? 0 : entre * (elementos - 1) + bytes;
    return inicio + usados <= campo(*vista, "byteLength").value_or(0);
}

// The sparse part has two arrays of the same count: indices, sized by their own component type,
// and values, sized like the accessor's elements. A count of 0 is accepted as long as both views
// exist and the offsets do not pass their ends.
std::optional<std::string> confereEsparso(const ValorJson& esparso, const ValorJson& vistas,
                                          Tamanho bytesDoElemento, const std::string& nome) {
    const auto n = campo(esparso, "count");
    const ValorJson* indices = esparso.membro("indices");
    const ValorJson* valores = esparso.membro("values");
    if (!n || indices == nullptr || valores == nullptr) {
        return "A parte esparsa do " + nome + " está mal descrita.";
    }
    const Tamanho bytesDoIndice = bytesDoComponente(campo(*indices, "componentType"));
    const auto inicioDosIndices = campo(*indices, "byteOffset", 0);
    const auto inicioDosValores = campo(*valores, "byteOffset", 0);
    if (bytesDoIndice == 0 || !inicioDosIndices || !inicioDosValores ||
        !cabeNaVista(vistas, indices->membro("bufferView"), *inicioDosIndices, *n, bytesDoIndice,
                     0) ||
        !cabeNaVista(vistas, valores->membro("bufferView"), *inicioDosValores, *n, bytesDoElemento,
                     0)) {
        return "A parte esparsa do " + nome + " vai além da sua vista de buffer.";
    }
    return std::nullopt;
}

std::optional<std::string> confereAcessor(const ValorJson& acessor, const ValorJson& vistas,
                                          const std::string& nome) {
    // The product is 0 when either factor is unknown, so the single test below covers both. For
    // example, 5126 with "VEC3" gives 4 * 3 = 12 bytes.
    const Tamanho bytes =
        bytesDoComponente(campo(acessor, "componentType")) * componentes(acessor.membro("type"));
    const auto n = campo(acessor, "count");
    const auto inicio = campo(acessor, "byteOffset", 0);
    const auto passo = campo(acessor, "byteStride", 0);
    if (bytes == 0 || !n || *n == 0 || !inicio || !passo) {
        return "O " + nome + " está mal descrito.";
    }
    // An accessor without a view has no range to test here, though its count, offset and stride
    // must still be valid.
    if (const ValorJson* vista = acessor.membro("bufferView");
        vista != nullptr && !cabeNaVista(vistas, vista, *inicio, *n, bytes, *passo)) {
        return "O " + nome + " vai além da sua vista de buffer.";
    }
    if (const ValorJson* esparso = acessor.membro("sparse")) {
        return esparso->tipo == Tipo::objeto ? confereEsparso(*esparso, vistas, bytes, nome)
                                             : "O " + nome + " está mal descrito.";
    }
    return std::nullopt;
}

// Takes the result of referido directly, so a reference that leads nowhere arrives as null and is
// refused. An absent "componentType" equals none of the codes and fails too.
bool listaDeIndices(const ValorJson* acessor) {
    if (acessor == nullptr) {
        return false;
    }
    const auto tipo = campo(*acessor, "componentType");
    const ValorJson* forma = acessor->membro("type");
    return (tipo == 5121 || tipo == 5123 || tipo == 5125) && forma != nullptr &&
           forma->tipo == Tipo::texto && forma->texto == "SCALAR";
}

std::optional<std::string> conferePrimitivas(const ValorJson& malha, const ValorJson& acessores,
                                             const std::string& nome) {
    const ValorJson* primitivas = malha.membro("primitives");
    if (primitivas == nullptr || primitivas->tipo != Tipo::lista) {
        return "A " + nome + " não tem uma lista de primitivas.";
    }
    for (const ValorJson& primitiva : primitivas->itens) {
        const ValorJson* indices = primitiva.membro("indices");
        // A primitive without "indices" is accepted; one that has them must resolve to a suitable
        // accessor. Whether that accessor fits its view was settled in the previous step.
        if (indices != nullptr && !listaDeIndices(referido(acessores, indices))) {
            return "As faces da " + nome + " não apontam para uma lista de índices inteiros.";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> confereAcessores(const ValorJson& raiz) {
    const ValorJson* buffers = colecao(raiz, "buffers");
    const ValorJson* vistas = colecao(raiz, "bufferViews");
    const ValorJson* acessores = colecao(raiz, "accessors");
    const ValorJson* malhas = colecao(raiz, "meshes");
    if (buffers == nullptr || vistas == nullptr || acessores == nullptr || malhas == nullptr) {
        return std::string("O arquivo descreve os seus dados de um jeito que não é glTF.");
    }
    // One row of the check: the items to visit, the function that judges one of them, and the
    // collection (outros) that the items refer to.
    struct Passo {
        const ValorJson* itens;
        std::string_view json;  // the collection's name in the file
        std::string_view nome;  // of one item, in the message
        std::optional<std::string> (*confere)(const ValorJson&, const ValorJson&,
                                              const std::string&);
        const ValorJson* outros;
    };
    // The order matters: cabeNaVista reads view fields without reporting bad ones, so views must
    // be accepted before accessors. Buffers have no row, since confereVista reads the length of
    // the buffer each view names.
    const std::array<Passo, 3> passos{{
        {vistas, "bufferViews", "vista de buffer", confereVista, buffers},
        {acessores, "accessors", "acessor", confereAcessor, vistas},
        {malhas, "meshes", "malha", conferePrimitivas, acessores},
    }};
    for (const Passo& passo : passos) {
        for (std::size_t i = 0; i < passo.itens->itens.size(); ++i) {
            const ValorJson& item = passo.itens->itens[i];
            // The functions in the table look up members at once, so the type is settled here for
            // all three.
            if (item.tipo != Tipo::objeto) {
                return "Um item de \"" + std::string(passo.json) + "\" não é um objeto.";
            }
            // Items are numbered from 0 by position, even when the collection is an object with
            // keys, giving names such as "acessor 3".
            const std::string nome = std::string(passo.nome) + " " + std::to_string(i);
            if (auto motivo = passo.confere(item, *passo.outros, nome)) {
                return motivo;
            }
        }
    }
    return std::nullopt;
}
