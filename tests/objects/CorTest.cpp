/*
 * Checks that Cor turns a packed TColor (red in the low byte, then green, then blue) into float
 * channels and back without losing a byte, and how it makes bytes, copies and defaults.
 */
#include "base/Cor.h"

#include <gtest/gtest.h>

namespace {

TEST(Cor, PackedIdaEVoltaParaTodoByte) {
    for (int v = 0; v < 256; ++v) {
        for (const TColor packed : {v, v << 8, v << 16, v | (v << 8) | ((255 - v) << 16)}) {
            const Cor c(packed);
            ASSERT_EQ(c.paraTColor(), packed) << std::hex << packed;
        }
        const Cor c(static_cast<TColor>(v | (v << 8) | (v << 16)));
        ASSERT_EQ(c.getVermelhoByte(), v);
        ASSERT_EQ(c.getVerdeByte(), v);
        ASSERT_EQ(c.getAzulByte(), v);
    }
}

// The byte is the channel times 255 with the fraction dropped, then the low eight bits: 0.5 gives
// 127.5 and so 127, 2.0 gives 510 and so 254.
TEST(Cor, ByteDoCanalTruncado) {
    const struct {
        float canal;
        int byte;
    } casos[] = {{1.0f, 255}, {0.5f, 127}, {0.75f, 191}, {0.0f, 0}, {2.0f, 510 & 0xFF}};
    for (const auto& caso : casos) {
        Cor c(0, 0, 0);
        c.setVermelho(caso.canal);
        EXPECT_EQ(c.getVermelhoByte(), caso.byte) << caso.canal;
        EXPECT_EQ(c.getVermelho(), caso.canal) << "not clamped";
    }
}

TEST(Cor, PadraoEBrancoEAtribuiCopiaOsCanais) {
    Cor branco;
    EXPECT_EQ(branco.paraTColor(), 0xFFFFFF);
    Cor c(0.2f, 0.4f, 0.6f);
    branco.atribui(c);
    EXPECT_EQ(branco, c);
    EXPECT_EQ(Cor(1, 0, 0).paraTColor(), 0x0000FF);
    EXPECT_EQ(Cor(0, 0, 1).paraTColor(), 0xFF0000);
    EXPECT_EQ(Cor::preta(), Cor(0, 0, 0));
}

}  // namespace
