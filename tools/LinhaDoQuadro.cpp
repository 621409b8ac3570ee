#include "tools/LinhaDoQuadro.h"

#include <cstdio>

namespace quadros {

namespace {

// s as a JSON string, quotes included.
std::string textoJson(std::string_view s) {
    std::string r = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            r += '\\';
            r += c;
        } else if (u < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", u);
            r += escape;
        } else {
            r += c;  // the bytes of a name as they are (UTF-8 stays UTF-8)
        }
    }
    return r += '"';
}

}  // namespace

std::string linhaJson(int quadro, std::string_view arquivo, std::optional<double> ms) {
    std::string linha = "{\"frame\":" + std::to_string(quadro) + ",\"file\":" + textoJson(arquivo);
    if (!ms) {
        return linha + ",\"ms\":0,\"skipped\":true}";
    }
    char tempo[32];
    std::snprintf(tempo, sizeof tempo, "%.1f", *ms);
    return linha.append(",\"ms\":").append(tempo).append("}");
}

}  // namespace quadros
