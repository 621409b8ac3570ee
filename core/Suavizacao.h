#pragma once
// Anti-aliasing of the viewport's pictures: a picture drawn at K times the side (K x K samples
// per pixel) brought down to the side by averaging each block of K x K pixels. The average is
// that of the bytes, channel by channel, rounded to the nearest: the ray tracer writes each
// channel as trunc(255 x the light it summed), with no gamma encoding, so the bytes are already
// proportional to the light and their average is the average of the samples' light (reading
// them as sRGB and averaging in linear light would darken every edge the tracer drew).
#include "core/Bitmap.h"

namespace suavizacao {

inline constexpr int maximo = 4;  // the largest K

// destino (of side n) gets the average of each K x K block of grande (of side K n, at least).
void reduz(const Bitmap& grande, Bitmap& destino, int k);

}  // namespace suavizacao
