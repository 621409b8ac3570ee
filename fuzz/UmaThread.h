#pragma once
// The ray tracer spreads its pixels over every core; a fuzz target runs it on one thread, so
// that a run is repeatable and leaves the other core to the rest of the machine. Called from
// LLVMFuzzerInitialize, before the first parallel loop reads the setting.
#include <cstdlib>

inline void usaUmaThread() {
    ::setenv("OMP_NUM_THREADS", "1", 0);
}
