#pragma once
// ErroMalha: why a mesh file was not imported, in the words the user is shown (Portuguese; the
// reader's own reason, in its words, follows "Motivo: " when there is one).
#include <string>

struct ErroMalha {
    std::string mensagem;

    bool operator==(const ErroMalha&) const = default;
};
