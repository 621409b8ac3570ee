#include "tools/SaidasReversiveis.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/ArquivoMundo.h"

namespace fs = std::filesystem;

namespace {

// A name beside alvo that no file has yet; the file is made by the caller.
fs::path nomeParaGuardar(const fs::path& alvo, unsigned n) {
    const fs::path pasta = alvo.has_parent_path() ? alvo.parent_path() : fs::path(".");
    std::string nome = ".";
    nome.append(alvo.filename().string()).append(".lumivar-render-");
    nome.append(std::to_string(::getpid())).append("-").append(std::to_string(n));
    return pasta / nome.append(".anterior");
}

// Keeps alvo under a new name beside it: a second link to the same file (the write that
// follows replaces the name, not the file), or a copy where the folder cannot link.
std::optional<fs::path> guarda(const fs::path& alvo, std::string& porque) {
    static unsigned contador = 0;
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const fs::path nome = nomeParaGuardar(alvo, contador++);
        if (::link(alvo.c_str(), nome.c_str()) == 0) {
            return nome;
        }
        if (errno == EEXIST) {
            continue;
        }
        std::error_code ec;
        if (fs::copy_file(alvo, nome, fs::copy_options::none, ec)) {
            return nome;
        }
        if (ec == std::errc::file_exists) {
            continue;
        }
        porque = ec.message();
        return std::nullopt;
    }
    porque = std::strerror(EEXIST);
    return std::nullopt;
}

}  // namespace

SaidasReversiveis::~SaidasReversiveis() {
    desfaz();
}

std::optional<std::string> SaidasReversiveis::reserva(const std::string& arquivo) {
    const fs::path alvo = arquivoMundo::destinoReal(arquivo);
    std::error_code ec;
    const auto estado = fs::status(alvo, ec);
    if (!fs::exists(estado)) {
        reservas.push_back({alvo, std::nullopt});
        return std::nullopt;
    }
    if (!fs::is_regular_file(estado)) {
        // Nothing will replace it: the write itself is refused.
        return std::nullopt;
    }
    std::string porque;
    auto anterior = guarda(alvo, porque);
    if (!anterior) {
        return "não foi possível guardar o arquivo anterior: " + porque;
    }
    reservas.push_back({alvo, std::move(anterior)});
    return std::nullopt;
}

void SaidasReversiveis::confirma() {
    for (const auto& r : reservas) {
        if (r.anterior) {
            std::error_code ec;
            fs::remove(*r.anterior, ec);
        }
    }
    reservas.clear();
}

std::vector<std::string> SaidasReversiveis::desfaz() {
    std::vector<std::string> falhas;
    for (auto r = reservas.rbegin(); r != reservas.rend(); ++r) {
        std::error_code ec;
        if (r->anterior) {
            fs::rename(*r->anterior, r->alvo, ec);
        } else {
            fs::remove(r->alvo, ec);
        }
        if (ec) {
            falhas.push_back(r->alvo.string() + ": " + ec.message());
        }
    }
    reservas.clear();
    return falhas;
}
