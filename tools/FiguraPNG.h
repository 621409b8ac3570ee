#pragma once
// The picture that the viewport shows, outside the display file: as a QImage and as a PNG file.
// The main window's "Exportar imagem..." and lumivar-render both write it through here, so the
// two give the same bytes. The picture is the whole viewport bitmap (439 x 439 in the window),
// that is what the display file last copied there: the vector drawing, or the ray-traced picture.
#include <QByteArray>
#include <QImage>
#include <cstddef>
#include <string>

#include "base/Resultado.h"
#include "core/Bitmap.h"

namespace figuraPNG {

// A copy of the viewport's pixels (RGB, of the bitmap's size); std::bad_alloc when there is no
// memory for it.
QImage imagem(const Bitmap& viewport);

// The PNG file of imagem(viewport), as bytes; std::bad_alloc when there is no memory for it
// (never an empty or partial file).
QByteArray png(const Bitmap& viewport);

// Writes png(viewport) to arquivo through a temporary file renamed over it, so the file is
// either the whole new picture or what it was before. Gives the number of bytes written, or why
// nothing was written ("A imagem não foi salva em ...", also when memory runs out).
Resultado<std::size_t> grava(const Bitmap& viewport, const std::string& arquivo);

}  // namespace figuraPNG
