/*
 * Enables three floating-point traps, then checks that mascaraExcecoesDePontoFlutuante leaves none
 * enabled and that dividing by zero gives infinity.
 */
#include "ui/PontoFlutuante.h"

#include <gtest/gtest.h>

#include <fenv.h>
#include <cfenv>
#include <cmath>

namespace {

TEST(PontoFlutuante, InicioMascaraTodasAsExcecoes) {
    feenableexcept(FE_DIVBYZERO | FE_INVALID | FE_OVERFLOW);
    mascaraExcecoesDePontoFlutuante();
    EXPECT_EQ(fegetexcept(), 0);
    // volatile keeps the compiler from working out the division beforehand.
    volatile double zero = 0.0;
    EXPECT_TRUE(std::isinf(1.0 / zero));  // no trap
}

}  // namespace
