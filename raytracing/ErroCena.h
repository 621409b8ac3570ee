#pragma once
// ErroCena: why a scene description was not loaded, as the user is told: the message text and
// the caption of its message box (empty for the catch-all "Erro no XML"); and whether the file
// could not be read (not opened, not well-formed XML, an attribute missing) as opposed to a
// check of the description that stopped the load (such as "Window precisa de dois pontos").
#include <string>

struct ErroCena {
    std::string mensagem;
    std::string titulo;
    bool falhaDeLeitura = false;

    bool operator==(const ErroCena&) const = default;
};
