#include "ui/PontoFlutuante.h"

#include <cfenv>
#include <fenv.h>

void mascaraExcecoesDePontoFlutuante() {
    std::feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
}
