#pragma once
// GeometriaViewport: the layout of a square viewport of `lado` pixels. The viewing window is
// mapped onto the square of columns and rows margem .. margem + ladoJanela, which the red frame
// marks; the offscreen bitmap and the ray tracer's buffers are one pixel wider and taller than
// the viewport (their last row and column are never shown), and a row of the ray-traced picture
// is the 4-byte-aligned length of that many 24-bit pixels.
// The interactive viewport is the 439-pixel one: margin 15, mapped square 410, bitmap 440, rows
// of 1320 bytes. Any other side scales margin and square by lado / 439, each rounded to the
// nearest whole pixel (halves up), so the picture is the same view at a finer grain.
#include <cstddef>

struct GeometriaViewport {
    static constexpr int ladoPadrao = 439;
    static constexpr int margemPadrao = 15;
    static constexpr int ladoJanelaPadrao = 410;
    // The sides a picture may be asked for (the window's export, lumivar-render --size).
    static constexpr int ladoMinimo = 64;
    static constexpr int ladoMaximo = 8192;

    int lado;                 // the viewport's width and height
    int tamanhoBitmap;        // lado + 1: the offscreen bitmap and the buffers
    int margem;               // first column and row of the mapped window
    int ladoJanela;           // pixels onto which the window is mapped
    int bytesPorLinhaImagem;  // one row of the ray-traced picture

    static constexpr GeometriaViewport deLado(int lado) {
        const auto escala = [lado](int medida) {
            const long long n = 2LL * medida * lado + ladoPadrao;
            return static_cast<int>(n / (2LL * ladoPadrao));
        };
        const int bitmap = lado + 1;
        return {lado, bitmap, escala(margemPadrao), escala(ladoJanelaPadrao),
                (3 * bitmap + 3) / 4 * 4};
    }
    static constexpr GeometriaViewport padrao() { return deLado(ladoPadrao); }

    // The factor from the 439 viewport's tracing space to this one's: the mapped square's side
    // over 410, applied to depths as the mapping applies it to columns and rows (1 at 439).
    constexpr float escalaDoTracado() const {
        return static_cast<float>(ladoJanela) / static_cast<float>(ladoJanelaPadrao);
    }
    // The last row and column of the bitmap and the buffers.
    constexpr int ultimo() const { return tamanhoBitmap - 1; }
    // The rectangle of the red frame (right and bottom edges excluded): margem to this.
    constexpr int alemDaJanela() const { return margem + ladoJanela + 1; }

    constexpr bool operator==(const GeometriaViewport&) const = default;
};

static_assert(GeometriaViewport::padrao().margem == 15);
static_assert(GeometriaViewport::padrao().ladoJanela == 410);
static_assert(GeometriaViewport::padrao().tamanhoBitmap == 440);
static_assert(GeometriaViewport::padrao().bytesPorLinhaImagem == 1320);
static_assert(GeometriaViewport::padrao().escalaDoTracado() == 1.0f);
static_assert(GeometriaViewport::deLado(1756).escalaDoTracado() == 4.0f);
