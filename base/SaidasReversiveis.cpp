#include "base/SaidasReversiveis.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <variant>

#include "base/ErroDoSistema.h"
#include "base/SaidaDeArquivo.h"

namespace fs = std::filesystem;

namespace {

// Keeps alvo under a new hidden name beside it: a second link to the same file (the write that
// follows replaces the name, not the file), or a copy where the folder cannot link. A copy that
// fails half way (a full disk) is removed.
std::optional<fs::path> guarda(const fs::path& alvo, std::string& porque,
                               desfazNoSinal::Nota& nota) {
    static unsigned contador = 0;
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        const fs::path nome =
            saidaDeArquivo::nomeAuxiliar(alvo, ".lumivar-" + std::to_string(::getpid()) + "-" +
                                                   std::to_string(contador++) + ".anterior");
        // Noted before the file exists, so that no signal falls between the two.
        nota = desfazNoSinal::Nota(desfazNoSinal::Acao::devolve, nome.string(), alvo.string());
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
        std::error_code ignorado;
        fs::remove(nome, ignorado);
        nota.larga();
        porque = motivoDoErro(ec.value());
        return std::nullopt;
    }
    nota.larga();
    porque = motivoDoErro(EEXIST);
    return std::nullopt;
}

bool existe(const fs::path& p) {
    struct stat info {};
    return ::lstat(p.c_str(), &info) == 0;
}

// Whether both names are links to one file: the write that followed the reservation never
// replaced the target (it failed before its rename), so the kept link only has to go. A rename
// between two links to one file would do nothing and leave both.
bool mesmoArquivo(const fs::path& a, const fs::path& b) {
    struct stat x {};
    struct stat y {};
    return ::lstat(a.c_str(), &x) == 0 && ::lstat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
           x.st_ino == y.st_ino;
}

}  // namespace

SaidasReversiveis::~SaidasReversiveis() {
    desfaz();
}

std::optional<std::string> SaidasReversiveis::reserva(const std::string& arquivo) {
    const auto examinado = saidaDeArquivo::examina(arquivo);
    const auto* destino = std::get_if<saidaDeArquivo::Destino>(&examinado);
    if (destino == nullptr) {
        // Nothing will replace it: the write itself is refused.
        return std::nullopt;
    }
    if (destino->modo == saidaDeArquivo::Modo::noLugar) {
        reservas.push_back({destino->caminho, std::nullopt, true, false, {}});
        return std::nullopt;
    }
    if (!destino->existe) {
        reservas.push_back({destino->caminho,
                            std::nullopt,
                            false,
                            false,
                            {desfazNoSinal::Acao::remove, destino->caminho.string()}});
        return std::nullopt;
    }
    std::string porque;
    desfazNoSinal::Nota nota;
    auto anterior = guarda(destino->caminho, porque, nota);
    if (!anterior) {
        return "não foi possível guardar o arquivo anterior: " + porque;
    }
    reservas.push_back({destino->caminho, std::move(anterior), false, false, std::move(nota)});
    return std::nullopt;
}

void SaidasReversiveis::reservaNoLugar(const std::string& nome) {
    reservas.push_back({nome, std::nullopt, true, false, {}});
}

void SaidasReversiveis::escrita() {
    if (!reservas.empty()) {
        reservas.back().escrita = true;
    }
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
        if (r->noLugar) {
            if (r->escrita) {
                falhas.push_back(r->alvo.string() + ": written in place, it cannot be taken back");
            }
            continue;
        }
        if (r->anterior && mesmoArquivo(*r->anterior, r->alvo)) {
            fs::remove(*r->anterior, ec);
        } else if (r->anterior) {
            fs::rename(*r->anterior, r->alvo, ec);
        } else if (existe(r->alvo)) {
            fs::remove(r->alvo, ec);
        }
        if (ec) {
            // The previous file stays where it was kept, and the line says where.
            falhas.push_back(
                r->alvo.string() + ": " + motivoDoErro(ec.value()) +
                (r->anterior ? " (the previous file is " + r->anterior->string() + ")" : ""));
        }
    }
    reservas.clear();
    return falhas;
}
