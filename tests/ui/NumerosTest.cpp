/*
 * Checks two conversions from text to number that treat bad input in opposite ways.
 * converteRealEstrito accepts the whole text or gives no value, while leInteiroInicial reads the
 * integer at the start and gives 0 when there is none. Each has a table of ordinary cases and a
 * separate test for values beyond its type's range.
 */
#include "ui/Numeros.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>

namespace {

struct CasoEstrito {
    const char* texto;
    bool valido;
    double valor;
};

TEST(Numeros, ConversaoEstritaAceitaSoUmNumeroComPonto) {
    // Blanks are accepted around the number but not inside it. A decimal comma, hexadecimal and
    // the words inf and nan are refused.
    const CasoEstrito casos[] = {
        {"150.25", true, 150.25}, {"-3", true, -3.0}, {"+7", true, 7.0},   {"1e3", true, 1000.0},
        {"2.5E-1", true, 0.25},   {".5", true, 0.5},  {"5.", true, 5.0},   {"  12  ", true, 12.0},
        {"0", true, 0.0},         {"", false, 0},     {" ", false, 0},     {"x", false, 0},
        {"abc", false, 0},        {"1,5", false, 0},  {"12abc", false, 0}, {"1e", false, 0},
        {".", false, 0},          {"-", false, 0},    {"inf", false, 0},   {"nan", false, 0},
        {"1 2", false, 0},        {"0x10", false, 0},
    };
    for (const auto& caso : casos) {
        const auto valor = converteRealEstrito(caso.texto);
        EXPECT_EQ(valor.has_value(), caso.valido) << '"' << caso.texto << '"';
        // Testing valor too avoids reading an empty optional when the check above has failed.
        if (caso.valido && valor) {
            EXPECT_DOUBLE_EQ(*valor, caso.valor) << caso.texto;
        }
    }
}

TEST(Numeros, NumeroForaDoAlcanceDoDoubleViraInfinitoOuZero) {
    EXPECT_EQ(converteRealEstrito("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(converteRealEstrito("-1e999"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(converteRealEstrito("1e-999"), 0.0);
    // Out of range by its digits, against the sign of its exponent.
    const std::string muitosDigitos = "1" + std::string(400, '0');
    // This is 10^390, above the largest double, about 1.8 x 10^308, although the exponent is
    // negative.
    EXPECT_EQ(converteRealEstrito(muitosDigitos + "e-10"), std::numeric_limits<double>::infinity());
    // This is -10^-391, too small for a double. The result may be -0.0, which compares equal to
    // 0.0.
    EXPECT_EQ(converteRealEstrito("-0." + std::string(400, '0') + "1e10"), 0.0);
}

TEST(Numeros, PassoEhAParteInteiraDoNumeroDoInicio) {
    // The fraction is dropped towards zero, so "-7.9" gives -7, and reading stops at the first
    // character that is not a digit: "2e1" gives 2.
    const std::pair<const char*, int> casos[] = {
        {"10", 10}, {"12.5", 12}, {"-7.9", -7}, {"1,5", 1}, {"abc", 0}, {"", 0},  {"  3x", 3},
        {"45", 45}, {".5", 0},    {"2e1", 2},   {"+4", 4},  {"x12", 0}, {"-", 0}, {"0.9", 0},
    };
    for (const auto& [texto, inteiro] : casos) {
        EXPECT_EQ(leInteiroInicial(texto), inteiro) << texto;
    }
}

TEST(Numeros, InteiroGrandeDemaisSatura) {
    EXPECT_EQ(leInteiroInicial("99999999999999999999"), std::numeric_limits<int>::max());
    EXPECT_EQ(leInteiroInicial("-99999999999999999999"), std::numeric_limits<int>::min());
    EXPECT_EQ(leInteiroInicial("2147483647"), std::numeric_limits<int>::max());
}

}  // namespace
