/*
 * Turns off glibc's floating-point traps, after clearing flags already raised.
 */
#include "ui/PontoFlutuante.h"

#include <fenv.h>
#include <cfenv>

void mascaraExcecoesDePontoFlutuante() {
    std::feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
}
