// The drawing surface: rectangles, pixels, segments, copies and bottom-up pictures.
#include "core/Bitmap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// TColor keeps red in the lowest byte and blue in the third, so 0xFF0000 is pure blue.
constexpr TColor branco = 0xFFFFFF;
constexpr TColor preto = 0x000000;
constexpr TColor azul = 0xFF0000;

// Scans the whole surface, so a count together with a few getPixel probes pins both the size and
// the place of a drawing. Counting preto gives the untouched pixels, since a new surface starts
// black.
int contaCor(const Bitmap& b, TColor cor) {
    int n = 0;
    for (int y = 0; y < b.getAltura(); ++y) {
        for (int x = 0; x < b.getLargura(); ++x) {
            n += b.getPixel(x, y) == cor;
        }
    }
    return n;
}

TEST(Bitmap, GuardaPixelsComoRGB32ETrocaCoresEmFormatoTColor) {
    Bitmap b(4, 3);
    EXPECT_EQ(b.getBytesPorLinha(), 16);
    b.setPixel(1, 2, 0x00336699);  // blue 0x33, green 0x66, red 0x99
    // Rows run from the top without padding, so (1, 2) on a width of 4 is word 2 * 4 + 1 = 9. The
    // stored word swaps red and blue against TColor and carries 0xFF in its top byte.
    EXPECT_EQ(b.getDados()[2 * 4 + 1], 0xFF996633u);
    EXPECT_EQ(b.getPixel(1, 2), 0x00336699);
    // Only the low 24 bits of a colour count.
    b.setPixel(0, 0, 0x01FFFFFF);
    EXPECT_EQ(b.getPixel(0, 0), branco);
}

TEST(Bitmap, ForaDaSuperficieNadaAcontece) {
    Bitmap b(4, 3);
    // One point just past each edge, then one so far out that y * width + x would overflow an int.
    // Without a check on x alone, (4, 0) would land on (0, 1).
    for (auto [x, y] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {1 << 30, -(1 << 30)}}) {
        b.setPixel(x, y, branco);
        // -1 cannot be mistaken for white, which reads back as 0xFFFFFF.
        EXPECT_EQ(b.getPixel(x, y), -1);
    }
    EXPECT_EQ(contaCor(b, preto), 12);
}

TEST(Bitmap, PreencheSemAsBordasDireitaEDeBaixo) {
    Bitmap b(10, 10);
    b.preencheRetangulo(2, 3, 5, 7, branco);
    // Right and bottom are exclusive: columns 2..4 and rows 3..6 are filled, 12 pixels.
    EXPECT_EQ(contaCor(b, branco), 3 * 4);
    EXPECT_EQ(b.getPixel(2, 3), branco);
    EXPECT_EQ(b.getPixel(4, 6), branco);
    EXPECT_EQ(b.getPixel(5, 6), preto);
    EXPECT_EQ(b.getPixel(4, 7), preto);
    b.preencheRetangulo(-100, -100, 100, 100, azul);
    EXPECT_EQ(contaCor(b, azul), 100);
}

TEST(Bitmap, MolduraFicaDentroDoRetangulo) {
    Bitmap b(10, 10);
    b.molduraRetangulo(1, 1, 6, 5, branco);  // columns 1..5, rows 1..4
    // The top and bottom rows give 5 pixels each and the two sides add one each on the 2 rows
    // between, so corners count once: 14.
    EXPECT_EQ(contaCor(b, branco), 2 * 5 + 2 * 2);
    EXPECT_EQ(b.getPixel(5, 4), branco);
    EXPECT_EQ(b.getPixel(6, 4), preto);
    EXPECT_EQ(b.getPixel(3, 2), preto);
}

TEST(Bitmap, SegmentoDeixaDeForaOUltimoPixel) {
    struct Caso {
        int x0, y0, x1, y1;
    };
    // Level, upright, shallow and steep segments come in both directions, because the pixel left
    // out depends on the drawing order and not on which coordinate is smaller.
    for (const Caso& c : {Caso{2, 5, 9, 5}, Caso{9, 5, 2, 5}, Caso{4, 1, 4, 8}, Caso{4, 8, 4, 1},
                          Caso{1, 1, 8, 8}, Caso{8, 1, 1, 8}, Caso{1, 2, 9, 5}, Caso{9, 5, 1, 2},
                          Caso{2, 1, 4, 9}, Caso{4, 9, 2, 1}}) {
        Bitmap b(11, 11);
        b.setCaneta(branco);
        b.movePara(c.x0, c.y0);
        b.linhaPara(c.x1, c.y1);
        // One pixel per step of the longer axis: (1, 2) to (9, 5) gives max(8, 3) = 8.
        const int passos = std::max(std::abs(c.x1 - c.x0), std::abs(c.y1 - c.y0));
        EXPECT_EQ(contaCor(b, branco), passos) << c.x0 << "," << c.y0 << " " << c.x1;
        EXPECT_EQ(b.getPixel(c.x0, c.y0), branco);
        EXPECT_EQ(b.getPixel(c.x1, c.y1), preto);
    }
    Bitmap b(5, 5);
    b.setCaneta(branco);
    b.movePara(2, 2);
    // The start is also the excluded end, so not even that pixel is drawn.
    b.linhaPara(2, 2);
    EXPECT_EQ(contaCor(b, branco), 0);
}

TEST(Bitmap, SegmentosSeguidosContinuamDaPosicaoDaCaneta) {
    Bitmap b(10, 10);
    b.setCaneta(branco);
    b.movePara(1, 1);
    b.linhaPara(5, 1);
    b.linhaPara(5, 5);
    EXPECT_EQ(b.getPixel(5, 1), branco);  // drawn by the second segment
    EXPECT_EQ(b.getPixel(5, 5), preto);
    EXPECT_EQ(contaCor(b, branco), 8);
}

// Every visible step of the major axis gets exactly one pixel, the one nearest the ideal line,
// however far outside the surface the ends lie.
TEST(Bitmap, SegmentoDeBresenhamMesmoComPontasMuitoLonge) {
    std::mt19937 gerador(7);
    std::uniform_int_distribution<int> perto(-60, 120);
    std::uniform_int_distribution<int> longe(-2000000000, 2000000000);
    for (int caso = 0; caso < 400; ++caso) {
        const bool distante = caso % 2 == 1;
        const int x0 = distante ? longe(gerador) : perto(gerador);
        const int y0 = perto(gerador);
        // The opposite sign makes the segment cross x = 0. With x0 = 1800000000, x1 is -600000000
        // and the span of 2400000000 no longer fits an int, hence the long long differences below.
        const int x1 = distante ? -x0 / 3 : perto(gerador);
        const int y1 = perto(gerador);
        Bitmap b(64, 64);
        b.setCaneta(branco);
        b.movePara(x0, y0);
        b.linhaPara(x1, y1);
        const long long dx = static_cast<long long>(x1) - x0;
        const long long dy = static_cast<long long>(y1) - y0;
        const bool xMaior = std::llabs(dx) >= std::llabs(dy);
        for (int maior = 0; maior < 64; ++maior) {
            int acesos = 0;
            for (int menor = 0; menor < 64; ++menor) {
                const int x = xMaior ? maior : menor;
                const int y = xMaior ? menor : maior;
                if (b.getPixel(x, y) != branco) {
                    continue;
                }
                ++acesos;
                // Parameter along the major axis and the ideal minor coordinate there.
                const double t = xMaior ? (x - static_cast<double>(x0)) / static_cast<double>(dx)
                                        : (y - static_cast<double>(y0)) / static_cast<double>(dy);
                EXPECT_GE(t, 0.0);
                EXPECT_LT(t, 1.0);
                const double ideal =
                    xMaior ? y0 + t * static_cast<double>(dy) : x0 + t * static_cast<double>(dx);
                // A nearest pixel is at most half a pixel off; the 1e-6 absorbs rounding, and an
                // exact tie may go to either side.
                EXPECT_LE(std::abs((xMaior ? y : x) - ideal), 0.5 + 1e-6)
                    << x0 << "," << y0 << " " << x1 << "," << y1;
            }
            // Zero is accepted because the line may be outside the surface, or already ended, at
            // this step.
            ASSERT_LE(acesos, 1) << x0 << "," << y0 << " " << x1 << "," << y1;
        }
    }
}

TEST(Bitmap, LinhaHorizontalDeUmLadoAoOutroPreencheAFileira) {
    Bitmap b(64, 64);
    b.setCaneta(azul);
    b.movePara(-2147483647, 10);
    b.linhaPara(2147483647, 10);
    for (int x = 0; x < 64; ++x) {
        ASSERT_EQ(b.getPixel(x, 10), azul) << x;
    }
    EXPECT_EQ(contaCor(b, azul), 64);
}

TEST(Bitmap, CopiaOutroBitmapNaPosicaoCortandoOQueSobra) {
    Bitmap origem(3, 2);
    origem.preencheRetangulo(0, 0, 3, 2, branco);
    origem.setPixel(2, 1, azul);
    Bitmap destino(4, 4);
    // Only columns 2 and 3 of row 3 exist in the destination, so just the first two pixels of the
    // source's top row arrive.
    destino.desenhaBitmap(2, 3, origem);
    EXPECT_EQ(destino.getPixel(2, 3), branco);
    EXPECT_EQ(destino.getPixel(3, 3), branco);
    EXPECT_EQ(contaCor(destino, branco), 2);
    // With negative offsets the source's last pixel, (2, 1), is the only one to land inside, at
    // (0, 0).
    destino.desenhaBitmap(-2, -1, origem);
    EXPECT_EQ(destino.getPixel(0, 0), azul);
    EXPECT_EQ(contaCor(destino, azul), 1);
}

TEST(Bitmap, ImagemDeBaixoParaCimaEmBGR) {
    // Two rows of 2 pixels, rows 8 bytes apart (padded), the first row is the bottom one.
    const std::vector<std::uint8_t> bgr = {1, 2, 3, 4,  5,  6,  0, 0,  //
                                           7, 8, 9, 10, 11, 12, 0, 0};
    Bitmap b(3, 3);
    b.mostraImagemDeBaixoParaCima(bgr, 2, 2, 8);
    // Bytes 1, 2, 3 are blue, green, red, which reads as 0x010203 in TColor; the buffer's first
    // row lands on y = 1.
    EXPECT_EQ(b.getPixel(0, 1), 0x010203);
    EXPECT_EQ(b.getPixel(1, 1), 0x040506);
    EXPECT_EQ(b.getPixel(0, 0), 0x070809);
    EXPECT_EQ(b.getPixel(1, 0), 0x0A0B0C);
    EXPECT_EQ(b.getPixel(2, 2), preto);
    // A buffer too short for its rows shows only the rows it holds whole.
    Bitmap c(2, 2);
    // Ten bytes hold the 6 used bytes of the first row, but only 2 of the second, which starts at
    // byte 8.
    c.mostraImagemDeBaixoParaCima(std::span(bgr).first(10), 2, 2, 8);
    EXPECT_EQ(c.getPixel(0, 1), 0x010203);
    EXPECT_EQ(c.getPixel(0, 0), preto);
}

}  // namespace
