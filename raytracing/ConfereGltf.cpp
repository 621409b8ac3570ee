#include "raytracing/ConfereGltf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "raytracing/ConfereAcessores.h"
#include "raytracing/LeJson.h"

namespace {

bool base64Valido(std::string_view dados) {
    if (dados.size() % 4 != 0) {
        return false;
    }
    // For empty text or nothing but '=' the search gives npos, and adding 1 wraps it to 0. So
    // "====" has 4 padding characters and is refused, while empty data passes. An '=' before the
    // final run fails in the loop below.
    const std::size_t semPreenchimento = dados.find_last_not_of('=') + 1;
    if (dados.size() - semPreenchimento > 2) {
        return false;
    }
    for (std::size_t i = 0; i < semPreenchimento; ++i) {
        // std::isalnum is undefined for negative values, which a plain char above 127 can be.
        const auto c = static_cast<unsigned char>(dados[i]);
        if (!std::isalnum(c) && c != '+' && c != '/') {
            return false;
        }
    }
    return true;
}

// Reads four bytes, lowest first, so 02 00 00 00 gives 2. The caller must ensure that posicao + 4
// is within bytes.
std::uint32_t palavra(std::string_view bytes, std::size_t posicao) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // Without the cast to unsigned char, a byte of 0x80 or more could be sign-extended and set
        // all the higher bits.
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[posicao + i])) << (8 * i);
    }
    return v;
}

// The JSON of a .glb, or nothing when the container is not whole. Version 2: a 12-byte
// header, then a chunk of length, type "JSON" and data. Version 1: a 20-byte header whose last
// two words are the JSON's length and format 0.
std::optional<std::string_view> jsonDoGlb(std::string_view bytes) {
    constexpr std::size_t inicio = 20;
    // Makes the words at 4, 12 and 16 readable and keeps the subtraction below from wrapping.
    if (bytes.size() < inicio) {
        return std::nullopt;
    }
    const std::uint32_t versao = palavra(bytes, 4);
    const bool json = versao == 1 ? palavra(bytes, 16) == 0 : bytes.substr(16, 4) == "JSON";
    const std::uint32_t tamanho = palavra(bytes, 12);
    if ((versao != 1 && versao != 2) || !json || tamanho > bytes.size() - inicio) {
        return std::nullopt;
    }
    // The result is a view into bytes, so the caller must keep those alive while using it.
    return bytes.substr(inicio, tamanho);
}

// The first five characters of a string as its escapes decode them (the rest as written): a
// string that only its escapes make start with "data:" is still a data URI to the reader.
std::string inicioDecodificado(std::string_view cru) {
    std::string r;
    for (std::size_t i = 0; i < cru.size() && r.size() < 5;) {
        if (cru[i] != '\\' || i + 1 >= cru.size()) {
            r += cru[i++];
        } else if (cru[i + 1] == 'u' && i + 6 <= cru.size()) {
            unsigned ponto = 0;
            std::from_chars(cru.data() + i + 2, cru.data() + i + 6, ponto, 16);
            r += ponto < 0x80 ? static_cast<char>(ponto) : '?';
            i += 6;
        } else {
            r += cru[i + 1];
            i += 2;
        }
    }
    return r;
}

// One data URI ("data:" as the string starts, without its quotes), read as the reader reads it:
// the media type and the parameters after it up to the first comma; the data, after that comma,
// is base64 when a parameter starts with "base64".
std::optional<std::string> confereUriDeDados(std::string_view uri) {
    if (uri.find('\\') != std::string_view::npos) {
        return std::string("Um buffer dentro do arquivo tem um escape (\\) no seu endereço.");
    }
    const std::size_t virgula = uri.find(',');
    const std::size_t fimDoCabecalho = virgula == std::string_view::npos ? uri.size() : virgula;
    if (fimDoCabecalho - 5 > confereGltfLimites::cabecalhoMaximoDeDados) {
        return "Um buffer dentro do arquivo tem um tipo de dados com mais de " +
               std::to_string(confereGltfLimites::cabecalhoMaximoDeDados) + " caracteres.";
    }
    if (virgula == std::string_view::npos) {
        return std::nullopt;  // the whole text after "data:" is the data, as it is
    }
    const std::string_view cabecalho = uri.substr(5, virgula - 5);
    bool base64 = false;
    for (std::size_t p = cabecalho.find(';'); p != std::string_view::npos;
         p = cabecalho.find(';', p + 1)) {
        base64 = base64 || cabecalho.substr(p + 1).starts_with("base64");
    }
    if (base64 && !base64Valido(uri.substr(virgula + 1))) {
        return std::string("Um buffer dentro do arquivo não está em base64 válido.");
    }
    return std::nullopt;
}

// Every string of the document that is a data URI. Outside its strings a JSON text has no
// quotes; a text that is not JSON is refused later, whatever this finds in it.
std::optional<std::string> confereUrisDeDados(std::string_view texto) {
    for (std::size_t abre = texto.find('"'); abre != std::string_view::npos;) {
        std::size_t fecha = abre + 1;
        while (fecha < texto.size() && texto[fecha] != '"') {
            fecha += texto[fecha] == '\\' ? 2 : 1;
        }
        const std::string_view cru =
            texto.substr(abre + 1, std::min(fecha, texto.size()) - abre - 1);
        if (inicioDecodificado(cru) == "data:") {
            if (auto motivo = confereUriDeDados(cru)) {
                return motivo;
            }
        }
        abre = fecha < texto.size() ? texto.find('"', fecha + 1) : std::string_view::npos;
    }
    return std::nullopt;
}

// The layout of the data, from the members of the document that describe it.
std::optional<std::string> confereDados(std::string_view texto) {
    constexpr std::array<std::string_view, 4> guardados{"buffers", "bufferViews", "accessors",
                                                        "meshes"};
    const auto raiz = leJson(texto, guardados);
    if (!raiz) {
        return "O JSON do arquivo não é válido, tem mais de " +
               std::to_string(leJsonLimites::profundidadeMaxima) +
               " níveis ou dá a um membro um nome com escape (\\).";
    }
    return confereAcessores(*raiz);
}

// The container's lengths: a version 2 file is its 12-byte header and chunks (a length, a type
// and that many bytes) up to the length the header gives, at least the first chunk's header (the
// reader takes the first chunk's length whatever the header's, and allocates it); a version 1
// file has its JSON after a 20-byte header whose fourth word is the JSON's length.
bool containerInteiro(std::ifstream& entrada, std::uint64_t tamanho) {
    std::string cabecalho(20, '\0');
    if (!entrada.seekg(0) || !entrada.read(cabecalho.data(), 20)) {
        return false;
    }
    const std::uint32_t versao = palavra(cabecalho, 4);
    const std::uint64_t total = palavra(cabecalho, 8);
    if ((versao != 1 && versao != 2) || total > tamanho) {
        return false;
    }
    if (versao == 1) {
        return 20 + std::uint64_t{palavra(cabecalho, 12)} <= total;
    }
    if (total < 20) {
        return false;
    }
    std::string pedaco(8, '\0');
    for (std::uint64_t posicao = 12; posicao < total;) {
        if (posicao + 8 > total || !entrada.seekg(static_cast<std::streamoff>(posicao)) ||
            !entrada.read(pedaco.data(), 8)) {
            return false;
        }
        posicao += 8 + std::uint64_t{palavra(pedaco, 0)};
        if (posicao > total) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> confereContainerGlb(const std::string& arquivo) {
    std::error_code falha;
    const auto tamanho = std::filesystem::file_size(arquivo, falha);
    std::ifstream entrada(arquivo, std::ios::binary);
    std::string assinatura(4, '\0');
    // A file that cannot be measured or read, or that lacks the signature, gets no objection here:
    // the answer concerns .glb containers alone.
    if (falha || !entrada.read(assinatura.data(), 4) || assinatura != "glTF") {
        return std::nullopt;
    }
    if (!containerInteiro(entrada, tamanho)) {
        return std::string(
            "O contêiner .glb não está inteiro: as suas partes vão além do "
            "arquivo, ou a sua versão não é 1 nem 2.");
    }
    return std::nullopt;
}

std::optional<std::string> confereGltf(const std::string& arquivo, bool binario) {
    std::ifstream entrada(arquivo, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(entrada),
                            std::istreambuf_iterator<char>()};
    const std::optional<std::string_view> texto =
        binario ? jsonDoGlb(bytes) : std::optional<std::string_view>(bytes);
    if (!texto) {
        return std::string("O contêiner .glb não está inteiro.");
    }
    for (auto confere : {confereUrisDeDados, confereDados}) {
        if (auto motivo = confere(*texto)) {
            return motivo;
        }
    }
    return std::nullopt;
}
