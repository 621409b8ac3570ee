/*
 * Opens a file, checks what it is through the open descriptor, and hands out its bytes while
 * counting them against a limit. abre turns failures into messages and otherwise builds the
 * object; le does the reading and the counting, and leTudo repeats le until it returns 0. The
 * first failure is kept in motivo and ends the reading for good.
 */
#include "base/EntradaLimitada.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <new>
#include <stdexcept>

#include "base/ErroDoSistema.h"

namespace {

std::atomic<std::uint64_t> limiteDoProcesso{EntradaLimitada::limitePadrao};

std::string acimaDoLimite(std::uint64_t limite) {
    return "o arquivo passa do limite de leitura de " + textoDoLimite(limite);
}

}  // namespace

std::string textoDoLimite(std::uint64_t bytes) {
    constexpr std::array<const char*, 4> unidades{"KiB", "MiB", "GiB", "TiB"};
    std::string texto;
    std::uint64_t valor = bytes;
    const char* unidade = nullptr;
    for (const char* u : unidades) {
        // Divides while the value stays whole: 1048576 becomes 1024 and then 1, giving "1 MiB",
        // while 1536 leaves a remainder at once and stays "1536 bytes". Zero has to stop here,
        // since it would divide evenly through all the units.
        if (valor == 0 || valor % 1024 != 0) {
            break;
        }
        valor /= 1024;
        unidade = u;
    }
    if (unidade == nullptr) {
        return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
    }
    return std::to_string(valor) + " " + unidade;
}

void EntradaLimitada::setLimite(std::uint64_t bytes) {
    limiteDoProcesso.store(bytes);
}

std::uint64_t EntradaLimitada::getLimite() {
    return limiteDoProcesso.load();
}

std::variant<EntradaLimitada, std::string> EntradaLimitada::abre(const std::string& arquivo,
                                                                 std::uint64_t limite) {
    // A FIFO waits here for a program that writes into it, as any reader of one does.
    Descritor fd(::open(arquivo.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0) {
        return "não foi possível abri-lo: " + motivoDoErro(errno);
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return "não foi possível lê-lo: " + motivoDoErro(errno);
    }
    // Opening a folder for reading succeeds on Linux, so it has to be refused here.
    if (S_ISDIR(info.st_mode)) {
        return motivoDoErro(EISDIR);
    }
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > limite) {
        return "o arquivo tem " + std::to_string(info.st_size) +
               " bytes, mais que o limite de leitura de " + textoDoLimite(limite);
    }
    const std::uint64_t tamanho =
        S_ISREG(info.st_mode) && info.st_size > 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
    return EntradaLimitada(std::move(fd), limite, tamanho);
}

std::optional<std::size_t> EntradaLimitada::le(char* destino, std::size_t n) {
    // After the limit is passed lidos is greater than limite, and the subtraction below would wrap
    // around; this return prevents that.
    if (!motivo.empty()) {
        return std::nullopt;
    }
    // One byte past the limit is asked for, to tell a file of exactly the limit from a bigger one.
    const std::uint64_t resta = limite - lidos;
    // With a limit of 10, 8 bytes read and n = 100, it asks for 3: getting 2 is still within the
    // limit, getting 3 proves the file is bigger. The sum cannot overflow, because resta is below
    // n in that branch.
    const std::size_t pedidos = resta >= n ? n : static_cast<std::size_t>(resta + 1);
    for (;;) {
        const ssize_t r = ::read(fd.get(), destino, pedidos);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r < 0) {
            motivo = "não foi possível lê-lo: " + motivoDoErro(errno);
            return std::nullopt;
        }
        lidos += static_cast<std::uint64_t>(r);
        if (lidos > limite) {
            motivo = acimaDoLimite(limite);
            return std::nullopt;
        }
        return static_cast<std::size_t>(r);
    }
}

std::optional<std::string> EntradaLimitada::leTudo() {
    std::array<char, 1 << 16> bloco{};
    std::string bytes;
    try {
        // The reservation is inside the try because a large size can already exhaust memory here.
        bytes.reserve(static_cast<std::size_t>(tamanhoAoAbrir));
        for (;;) {
            const auto n = le(bloco.data(), bloco.size());
            if (!n) {
                return std::nullopt;
            }
            if (*n == 0) {
                return bytes;
            }
            bytes.append(bloco.data(), *n);
        }
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    motivo = "falta memória para lê-lo (" + std::to_string(lidos) + " bytes lidos)";
    return std::nullopt;
}
