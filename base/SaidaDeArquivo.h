#pragma once
// Writing an output file (a world file, a picture) by what its path names:
//  - nothing yet, a regular file, or a symbolic link to one (the link stays a link): the file is
//    replaced atomically — a temporary file in the same folder is written, flushed to the disk and
//    renamed over it, keeping its permissions; a file with other hard links gets a new inode, so
//    its other names keep the old content;
//  - a character device, a FIFO or a socket: opened and written in place, never renamed over;
//  - refused, with nothing touched: a folder, a block device, a dangling symbolic link, a loop of
//    links, and a file the user may not write ("sem permissão": no write permission for the user,
//    or a file without any write permission bit, which is not replaced even for root).
// A write error is a failure. SIGPIPE and SIGXFSZ are held back while writing, so a pipe whose
// reader went away (EPIPE) or a file-size limit (EFBIG) is reported instead of ending the program.
// The temporary file never outlives the operation. An error message begins with naoFoiSalvo,
// then " em \"arquivo\": ", why, and what is on the disk after the failure.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>

#include "base/Resultado.h"

namespace saidaDeArquivo {

enum class Modo {
    substitui,  // a temporary file renamed over the target
    noLugar,    // written into the target as it is (device, FIFO, socket)
};

struct Destino {
    std::filesystem::path caminho;  // what is written: a symbolic link's target, else the path
    Modo modo;
    bool existe;
};

// How arquivo would be written, or why it must not be (the reason only, in the user's words).
std::variant<Destino, std::string> examina(const std::string& arquivo);

using Escritor = std::function<void(std::ostream&)>;

// Writes what escreve puts on the stream it is given; gives the number of bytes written.
Resultado<std::size_t> escreve(const std::string& arquivo, const Escritor& escreve,
                               std::string_view naoFoiSalvo);

// The same onto a descriptor that is already open (standard output), in place; nome stands for
// it in messages.
Resultado<std::size_t> escreveNoDescritor(int fd, const std::string& nome, const Escritor& escreve,
                                          std::string_view naoFoiSalvo);

// A name for a hidden file beside alvo: "." + the start of alvo's name + sufixo, short enough for
// the file system whatever the length of alvo's name.
std::filesystem::path nomeAuxiliar(const std::filesystem::path& alvo, std::string_view sufixo);

}  // namespace saidaDeArquivo
