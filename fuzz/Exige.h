#pragma once
// exige: the property checks of the fuzz targets. A broken property prints what was expected
// and aborts, which the fuzzer reports as a finding together with the input.
#include <cstdio>
#include <cstdlib>

inline void exige(bool condicao, const char* oQue) {
    if (!condicao) {
        std::fprintf(stderr, "propriedade violada: %s\n", oQue);
        std::abort();
    }
}
