#pragma once
// Cancelamento: the outcome of long work stopped at the user's request (Progresso::cancela)
// before it finished, distinct from any error: nothing the work would have changed was changed.
// Work that reports on a Progresso throws it from its next report after the request, to unwind;
// the work's entry point gives it back as its outcome.
struct Cancelamento {
    bool operator==(const Cancelamento&) const = default;
};
