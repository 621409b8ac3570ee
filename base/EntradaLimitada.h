#pragma once
// EntradaLimitada: a world file or a scene description opened for reading as a stream, with a
// limit on the bytes it may give. What the file system says about the file is used only for a
// regular file: one that already holds more than the limit is refused when it is opened,
// before anything is read or allocated for it, and leTudo reserves room for the size it had
// when it was opened (so a big file is not copied as its buffer grows); what is read is never
// taken from that size: anything (a FIFO, a device, a file that grows or shrinks) is read as
// it comes and refused as soon as it passes the limit. The limit of the process starts
// at limitePadrao (2 GiB); lumivar-render changes it with an option.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "base/Descritor.h"

class EntradaLimitada {
  public:
    static constexpr std::uint64_t limitePadrao = std::uint64_t{2} << 30;

    // The limit that abre uses when none is given; every reader of the process shares it.
    static void setLimite(std::uint64_t bytes);
    static std::uint64_t getLimite();

    // The file opened for reading, or why it cannot be read (in the user's words, without the
    // file's name): it does not exist, it is a folder, it is bigger than the limit, ...
    static std::variant<EntradaLimitada, std::string> abre(const std::string& arquivo,
                                                           std::uint64_t limite = getLimite());

    // Up to n bytes into destino: how many were read, 0 at the end of the file; none when the
    // file could not be read or passed the limit (getMotivo() says which).
    std::optional<std::size_t> le(char* destino, std::size_t n);
    // Everything up to the end; none when a read failed, the limit was passed or there was no
    // memory for the bytes (getMotivo() says which). A failure never throws.
    std::optional<std::string> leTudo();

    const std::string& getMotivo() const { return motivo; }
    std::uint64_t getLidos() const { return lidos; }
    std::uint64_t getLimiteDaEntrada() const { return limite; }

  private:
    EntradaLimitada(Descritor fd, std::uint64_t limite, std::uint64_t tamanhoAoAbrir)
        : fd(std::move(fd)), limite(limite), tamanhoAoAbrir(tamanhoAoAbrir) {}

    Descritor fd;
    std::uint64_t limite;
    std::uint64_t tamanhoAoAbrir;  // of a regular file, at most the limit; else 0
    std::uint64_t lidos = 0;
    std::string motivo;
};

// The limit as the user reads it in a message: "2 GiB", "1 MiB", "1500 bytes".
std::string textoDoLimite(std::uint64_t bytes);
