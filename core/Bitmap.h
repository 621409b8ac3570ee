#pragma once
// Bitmap: a drawing surface of 32-bit pixels, with exactly the operations the display file
// draws with. Coordinates are integer pixels, x to the right, y downwards, origin top left;
// pixels outside the surface are ignored by every operation.
// Colours are taken and returned in the packed form 0x00BBGGRR (TColor, base/Cor.h); only
// its low 24 bits count. Pixels are stored row by row as 0xFFRRGGBB, so the buffer can be shown
// as it is by any toolkit that reads 32-bit RGB words (Qt's QImage::Format_RGB32).
#include <cstdint>
#include <span>
#include <vector>

#include "base/Cor.h"

class Bitmap {
  public:
    // Every pixel starts black.
    Bitmap(int largura, int altura);

    int getLargura() const { return largura; }
    int getAltura() const { return altura; }
    int getBytesPorLinha() const { return largura * 4; }
    // The pixel words, row by row, top row first.
    const std::uint32_t* getDados() const { return pixels.data(); }

    // Fills columns esquerda..direita-1 of rows topo..base-1: right and bottom edges excluded.
    void preencheRetangulo(int esquerda, int topo, int direita, int base, TColor cor);
    // A one-pixel border just inside the same rectangle as preencheRetangulo's.
    void molduraRetangulo(int esquerda, int topo, int direita, int base, TColor cor);

    void setPixel(int x, int y, TColor cor);
    // The pixel's colour, or -1 for a position outside the surface.
    TColor getPixel(int x, int y) const;

    // Pen of the segments, one pixel wide; starts black.
    void setCaneta(TColor cor) { caneta = pixelDaCor(cor); }
    TColor getCaneta() const { return corDoPixel(caneta); }
    // Sets the pen position.
    void movePara(int x, int y);
    // Draws from the pen position to (x, y) with the pen colour, leaving out the end pixel
    // (a segment to the pen position itself draws nothing), then moves the pen to (x, y).
    // Bresenham's choice of pixels; time is bounded by the surface size, not the length.
    void linhaPara(int x, int y);

    // Takes from outra, a surface of the same size, every pixel of this surface's pen colour:
    // what outra's segments drew with that pen, as if drawn here.
    void recebeTracosDaCaneta(const Bitmap& outra);
    // Copies the whole of origem with its top-left pixel at (x, y).
    void desenhaBitmap(int x, int y, const Bitmap& origem);

    // Shows a 24-bit picture stored bottom-up at the top left: byte row r (bytesPorLinha bytes
    // apart) is surface row altura - 1 - r, the pixel of column c at bytes 3c (blue), 3c + 1
    // (green), 3c + 2 (red). Rows that the buffer does not hold whole are not shown.
    void mostraImagemDeBaixoParaCima(std::span<const std::uint8_t> bgr, int largura, int altura,
                                     int bytesPorLinha);

    static std::uint32_t pixelDaCor(TColor cor);
    static TColor corDoPixel(std::uint32_t pixel);

  private:
    bool dentro(long long x, long long y) const {
        return x >= 0 && y >= 0 && x < largura && y < altura;
    }
    std::uint32_t& em(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(largura) +
                      static_cast<std::size_t>(x)];
    }

    int largura;
    int altura;
    std::vector<std::uint32_t> pixels;
    std::uint32_t caneta;
    int xCaneta = 0;
    int yCaneta = 0;
};
