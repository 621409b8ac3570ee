#pragma once
// ErroCena: why a scene description was not loaded, as the user is told: the message text and
// the caption of its message box (empty for the catch-all "Erro no XML").
#include <string>

struct ErroCena {
    std::string mensagem;
    std::string titulo;

    bool operator==(const ErroCena&) const = default;
};
