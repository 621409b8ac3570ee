/*
 * Draws into a buffer of opaque 32-bit pixels, keeping each write inside the surface. Colours pass
 * through pixelDaCor on the way in and corDoPixel on the way out, while whole bitmaps and pen
 * strokes move as stored words. Segments share the pen's state: setCaneta picks the word to write,
 * movePara the start, and linhaPara leaves the pen at its end, so successive calls draw a
 * polyline.
 */
#include "core/Bitmap.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Holds the numerator in linhaPara, which can pass 64 bits for very long segments; __extension__
// keeps pedantic builds from warning about the non-standard type.
__extension__ using Inteiro128 = __int128;

constexpr std::uint32_t opaco = 0xFF000000u;

}  // namespace

// A negative size counts as 0 and gives an empty surface. The buffer's size reads the clamped
// members through this->, since the parameters hide them; that relies on largura and altura being
// declared before pixels.
Bitmap::Bitmap(int largura, int altura)
    : largura(std::max(largura, 0)),
      altura(std::max(altura, 0)),
      pixels(static_cast<std::size_t>(this->largura) * static_cast<std::size_t>(this->altura),
             opaco),
      caneta(opaco) {}

// Swaps the red and blue ends: 0x00102030 (red 0x30) becomes 0xFF302010. Bits above the low 24 are
// dropped.
std::uint32_t Bitmap::pixelDaCor(TColor cor) {
    const auto c = static_cast<std::uint32_t>(cor);
    const std::uint32_t vermelho = c & 0xFFu;
    const std::uint32_t verde = (c >> 8) & 0xFFu;
    const std::uint32_t azul = (c >> 16) & 0xFFu;
    return opaco | (vermelho << 16) | (verde << 8) | azul;
}

TColor Bitmap::corDoPixel(std::uint32_t pixel) {
    const std::uint32_t vermelho = (pixel >> 16) & 0xFFu;
    const std::uint32_t verde = (pixel >> 8) & 0xFFu;
    const std::uint32_t azul = pixel & 0xFFu;
    return static_cast<TColor>(vermelho | (verde << 8) | (azul << 16));
}

// em checks no range, so this clipping is what keeps the writes in the buffer. On a surface 10
// wide, -3..4 fills columns 0 to 3; a reversed rectangle, or one wholly outside, leaves the loops
// empty.
void Bitmap::preencheRetangulo(int esquerda, int topo, int direita, int base, TColor cor) {
    const int x0 = std::max(esquerda, 0);
    const int y0 = std::max(topo, 0);
    const int x1 = std::min(direita, largura);
    const int y1 = std::min(base, altura);
    const std::uint32_t p = pixelDaCor(cor);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            em(x, y) = p;
        }
    }
}

void Bitmap::molduraRetangulo(int esquerda, int topo, int direita, int base, TColor cor) {
    // Without this an empty rectangle would still get lines, as each side below is built from one
    // edge plus or minus 1.
    if (direita <= esquerda || base <= topo) {
        return;
    }
    preencheRetangulo(esquerda, topo, direita, topo + 1, cor);
    preencheRetangulo(esquerda, base - 1, direita, base, cor);
    preencheRetangulo(esquerda, topo, esquerda + 1, base, cor);
    preencheRetangulo(direita - 1, topo, direita, base, cor);
}

void Bitmap::setPixel(int x, int y, TColor cor) {
    if (dentro(x, y)) {
        em(x, y) = pixelDaCor(cor);
    }
}

TColor Bitmap::getPixel(int x, int y) const {
    if (!dentro(x, y)) {
        // Cannot be mistaken for a colour, since corDoPixel returns at most 0xFFFFFF.
        return -1;
    }
    return corDoPixel(pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(largura) +
                             static_cast<std::size_t>(x)]);
}

void Bitmap::movePara(int x, int y) {
    xCaneta = x;
    yCaneta = y;
}

void Bitmap::linhaPara(int x, int y) {
    // Steps i = 0 .. n - 1 along the major axis (the end pixel, step n, is left out); the
    // minor offset at step i is i * menor / maior rounded to the nearest, halves away from the
    // start: floor((2 i menor + maior) / (2 maior)). Only the steps whose major coordinate
    // lies on the surface are visited, starting the error term there directly.
    const long long dx = static_cast<long long>(x) - xCaneta;
    // Widened before subtracting: the distance between two int coordinates may not fit in an int.
    const long long dy = static_cast<long long>(y) - yCaneta;
    const bool xMaior = std::llabs(dx) >= std::llabs(dy);
    const long long maior = xMaior ? std::llabs(dx) : std::llabs(dy);
    const long long menor = xMaior ? std::llabs(dy) : std::llabs(dx);
    const long long sinalMaior = (xMaior ? dx : dy) < 0 ? -1 : 1;
    const long long sinalMenor = (xMaior ? dy : dx) < 0 ? -1 : 1;
    const long long origemMaior = xMaior ? xCaneta : yCaneta;
    const long long origemMenor = xMaior ? yCaneta : xCaneta;
    const long long limite = xMaior ? largura : altura;
    // Done before the early returns, so a segment that draws nothing still moves the pen, and
    // after the origins are read, since it overwrites them.
    movePara(x, y);
    if (maior == 0 || limite == 0) {
        return;
    }
    // The steps that enter and leave the surface along the major axis. With 10 columns, a line
    // from x = -3 to x = 20 keeps steps 3 to 12, which are columns 0 to 9.
    long long primeiro = sinalMaior > 0 ? -origemMaior : origemMaior - (limite - 1);
    long long ultimo = sinalMaior > 0 ? limite - 1 - origemMaior : origemMaior;
    primeiro = std::max(primeiro, 0LL);
    ultimo = std::min(ultimo, maior - 1);
    if (primeiro > ultimo) {
        return;
    }
    const long long divisor = 2 * maior;
    long long deslocamento = 0;
    long long resto = maior;  // the numerator when the line starts on the surface
    if (primeiro > 0) {
        // Below 2^30 each, 2 primeiro menor + maior fits in 64 bits.
        constexpr long long cabe = 1LL << 30;
        if (primeiro < cabe && menor < cabe) {
            const long long numerador = 2 * primeiro * menor + maior;
            deslocamento = numerador / divisor;
            resto = numerador % divisor;
        } else {
            const Inteiro128 numerador = Inteiro128{2} * primeiro * menor + maior;
            deslocamento = static_cast<long long>(numerador / divisor);
            resto = static_cast<long long>(numerador % divisor);
        }
    }
    // From (0, 0) to (5, 2) divisor is 10, resto starts at 5, and the minor offsets of steps 0 to
    // 4 are 0, 0, 1, 1, 2.
    for (long long i = primeiro; i <= ultimo; ++i) {
        const long long a = origemMaior + sinalMaior * i;
        const long long b = origemMenor + sinalMenor * deslocamento;
        const long long px = xMaior ? a : b;
        const long long py = xMaior ? b : a;
        // Only the major axis was clipped above; the minor coordinate may still lie outside.
        if (dentro(px, py)) {
            em(static_cast<int>(px), static_cast<int>(py)) = caneta;
        }
        resto += 2 * menor;
        // menor is at most maior, so resto grows by at most divisor and one subtraction brings it
        // back into 0..divisor - 1.
        if (resto >= divisor) {
            resto -= divisor;
            ++deslocamento;
        }
    }
}

void Bitmap::recebeTracosDaCaneta(const Bitmap& outra) {
    const std::size_t n = std::min(pixels.size(), outra.pixels.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A pixel is recognised by its colour alone, so a background of the pen's colour in outra
        // is taken as well.
        if (outra.pixels[i] == caneta) {
            pixels[i] = caneta;
        }
    }
}

void Bitmap::desenhaBitmap(int x, int y, const Bitmap& origem) {
    for (int linha = 0; linha < origem.altura; ++linha) {
        const long long destinoY = static_cast<long long>(y) + linha;
        if (destinoY < 0 || destinoY >= altura) {
            continue;
        }
        for (int coluna = 0; coluna < origem.largura; ++coluna) {
            const long long destinoX = static_cast<long long>(x) + coluna;
            if (destinoX >= 0 && destinoX < largura) {
                em(static_cast<int>(destinoX), static_cast<int>(destinoY)) =
                    origem.pixels[static_cast<std::size_t>(linha) *
                                      static_cast<std::size_t>(origem.largura) +
                                  static_cast<std::size_t>(coluna)];
            }
        }
    }
}

void Bitmap::mostraImagemDeBaixoParaCima(std::span<const std::uint8_t> bgr, int largura, int altura,
                                         int bytesPorLinha) {
    if (largura <= 0 || altura <= 0 || bytesPorLinha < 3 * largura) {
        return;
    }
    const auto passo = static_cast<std::size_t>(bytesPorLinha);
    const int colunas = std::min(largura, this->largura);
    for (int r = 0; r < altura; ++r) {
        const int y = altura - 1 - r;
        const std::size_t inicio = static_cast<std::size_t>(r) * passo;
        // Tests the row's pixels without its padding, so a last row cut short after them still
        // shows: two rows of 3 pixels, 12 bytes apart, need 21 bytes. Skips rather than stops,
        // because rows come bottom first and later ones may still fit.
        if (y >= this->altura || inicio + 3 * static_cast<std::size_t>(largura) > bgr.size()) {
            continue;
        }
        for (int c = 0; c < colunas; ++c) {
            const std::size_t i = inicio + 3 * static_cast<std::size_t>(c);
            em(c, y) = opaco | (std::uint32_t{bgr[i + 2]} << 16) |
                       (std::uint32_t{bgr[i + 1]} << 8) | std::uint32_t{bgr[i]};
        }
    }
}
