#include "raytracing/ConfereGltf.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string_view>

namespace {

bool base64Valido(std::string_view dados) {
    if (dados.size() % 4 != 0) {
        return false;
    }
    const std::size_t semPreenchimento = dados.find_last_not_of('=') + 1;
    if (dados.size() - semPreenchimento > 2) {
        return false;
    }
    for (std::size_t i = 0; i < semPreenchimento; ++i) {
        const auto c = static_cast<unsigned char>(dados[i]);
        if (!std::isalnum(c) && c != '+' && c != '/') {
            return false;
        }
    }
    return true;
}

std::uint32_t palavra(std::string_view bytes, std::size_t posicao) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[posicao + i])) << (8 * i);
    }
    return v;
}

// The JSON chunk of a .glb (12-byte header, then a chunk of length, type "JSON" and data), or
// nothing when the container is not whole.
std::string_view jsonDoGlb(std::string_view bytes) {
    constexpr std::size_t inicio = 20;
    if (bytes.size() < inicio || bytes.substr(16, 4) != "JSON") {
        return {};
    }
    const std::uint32_t tamanho = palavra(bytes, 12);
    return tamanho <= bytes.size() - inicio ? bytes.substr(inicio, tamanho) : std::string_view{};
}

std::optional<std::string> confereBase64(std::string_view texto) {
    constexpr std::string_view marca = ";base64,";
    for (std::size_t p = texto.find(marca); p != std::string_view::npos;
         p = texto.find(marca, p + marca.size())) {
        const std::size_t inicio = p + marca.size();
        const std::size_t fim = texto.find('"', inicio);
        if (fim == std::string_view::npos || !base64Valido(texto.substr(inicio, fim - inicio))) {
            return std::string("Um buffer dentro do arquivo não está em base64 válido.");
        }
    }
    return std::nullopt;
}

std::optional<std::string> confereCabecalhos(std::string_view texto) {
    constexpr std::string_view marca = "\"data:";
    for (std::size_t p = texto.find(marca); p != std::string_view::npos;
         p = texto.find(marca, p + marca.size())) {
        const std::size_t inicio = p + marca.size();
        const std::size_t fim = texto.find_first_of(",\"", inicio);
        const std::size_t tamanho = (fim == std::string_view::npos ? texto.size() : fim) - inicio;
        if (tamanho > confereGltfLimites::cabecalhoMaximoDeDados) {
            return "Um buffer dentro do arquivo tem um tipo de dados com mais de " +
                   std::to_string(confereGltfLimites::cabecalhoMaximoDeDados) + " caracteres.";
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> confereGltf(const std::string& arquivo, bool binario) {
    std::ifstream entrada(arquivo, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(entrada),
                            std::istreambuf_iterator<char>()};
    const std::string_view texto = binario ? jsonDoGlb(bytes) : std::string_view(bytes);
    if (auto motivo = confereCabecalhos(texto)) {
        return motivo;
    }
    return confereBase64(texto);
}
