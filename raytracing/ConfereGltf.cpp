#include "raytracing/ConfereGltf.h"

#include <cctype>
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

}  // namespace

std::optional<std::string> confereGltf(const std::string& arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    const std::string texto{std::istreambuf_iterator<char>(entrada),
                            std::istreambuf_iterator<char>()};
    constexpr std::string_view marca = ";base64,";
    for (std::size_t p = texto.find(marca); p != std::string::npos;
         p = texto.find(marca, p + marca.size())) {
        const std::size_t inicio = p + marca.size();
        const std::size_t fim = texto.find('"', inicio);
        if (fim == std::string::npos ||
            !base64Valido(std::string_view(texto).substr(inicio, fim - inicio))) {
            return std::string("Um buffer dentro do arquivo não está em base64 válido.");
        }
    }
    return std::nullopt;
}
