#pragma once
// ErroMundo: why a world file could not be read or written, as a message for the user. A
// reading error also carries the byte offset (from 0) at which the file went wrong.
#include <cstddef>
#include <optional>
#include <string>

struct ErroMundo {
    std::string mensagem;
    std::optional<std::size_t> posicao;
};
