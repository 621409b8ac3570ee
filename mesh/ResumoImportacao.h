#pragma once
// ResumoImportacao: what an import into a world did: the objects appended, the facets they hold
// and the degenerate facets dropped, and whether a default light point came with them.
#include <cstddef>

struct ResumoImportacao {
    std::size_t objetos = 0;
    std::size_t facetas = 0;
    std::size_t degeneradas = 0;
    bool luzPadrao = false;
};
