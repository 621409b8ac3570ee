/*
 * Pins down a lenient float reader: it skips leading white space, takes the longest decimal prefix
 * and gives zero when there is none, so bad text and a real zero look alike to the caller.
 * Magnitudes out of range become a signed infinity or zero.
 */
#include "base/NumeroLeniente.h"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>

namespace {

struct Caso {
    std::string texto;
    float esperado;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Caso.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << '"' << c.texto << '"';
}

class NumeroLenienteTest : public testing::TestWithParam<Caso> {};

TEST_P(NumeroLenienteTest, LeONumeroDoInicio) {
    const Caso& c = GetParam();
    EXPECT_EQ(leNumeroLeniente(c.texto), c.esperado) << '"' << c.texto << '"';
}

constexpr float infinito = std::numeric_limits<float>::infinity();

// An exponent without digits is dropped, so "1e+" reads as 1. At the top of the range,
// 3.40282356e38 still rounds down to the largest float, while 3.4028236e38 passes the halfway
// point and becomes infinity.
INSTANTIATE_TEST_SUITE_P(
    Casos, NumeroLenienteTest,
    testing::Values(Caso{"150.25", 150.25f}, Caso{"1,5", 1.0f}, Caso{"abc", 0.0f}, Caso{"", 0.0f},
                    Caso{"   ", 0.0f}, Caso{" \t\n-2.5e1xyz", -25.0f}, Caso{"+3", 3.0f},
                    Caso{".5", 0.5f}, Caso{"5.", 5.0f}, Caso{"-.5", -0.5f}, Caso{".", 0.0f},
                    Caso{"-", 0.0f}, Caso{"+-1", 0.0f}, Caso{"1e", 1.0f}, Caso{"1e+", 1.0f},
                    Caso{"2E3", 2000.0f}, Caso{"2e-1", 0.2f}, Caso{"e5", 0.0f}, Caso{"inf", 0.0f},
                    Caso{"nan", 0.0f}, Caso{"0x10", 0.0f}, Caso{"12abc", 12.0f}, Caso{"0.1", 0.1f},
                    Caso{"- 1", 0.0f}, Caso{"123456789012345678901234567890", 1.2345679e29f},
                    Caso{"1e400", infinito}, Caso{"-1e400", -infinito}, Caso{"1e39", infinito},
                    Caso{"3.4028235e38", 3.4028235e38f}, Caso{"3.40282356e38", 3.4028235e38f},
                    Caso{"3.4028236e38", infinito}, Caso{"1e-400", 0.0f},
                    Caso{"0.0001e-99999999999", 0.0f}, Caso{"1e99999999999999999999", infinito},
                    Caso{"0e99999", 0.0f}));

TEST(NumeroLeniente, ZeroNegativoLidoComoZero) {
    // Negative zero compares equal to 0.0f, so either sign passes.
    EXPECT_EQ(leNumeroLeniente("-0"), 0.0f);
    EXPECT_EQ(leNumeroLeniente("-1e-400"), 0.0f);
}

}  // namespace
