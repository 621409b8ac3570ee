/*
 * Copies the viewport bitmap into a QImage, encodes that as PNG bytes in memory and writes the
 * bytes to a file, each function built on the one before, so the disk is touched once the whole
 * PNG exists.
 */
#include "tools/FiguraPNG.h"

#include <QBuffer>
#include <new>
#include <string_view>

#include "objects/ArquivoMundo.h"

namespace figuraPNG {

QImage imagem(const Bitmap& viewport) {
    // The bitmap's words are 0xFFRRGGBB, which is QImage's RGB32; copy() detaches the pixels.
    const QImage vista(reinterpret_cast<const uchar*>(viewport.getDados()), viewport.getLargura(),
                       viewport.getAltura(), viewport.getBytesPorLinha(), QImage::Format_RGB32);
    QImage copia = vista.copy();
    // A null copy of a non-null view means the pixels could not be allocated; a null view gives a
    // null copy and no exception here.
    if (copia.isNull() && !vista.isNull()) {
        throw std::bad_alloc();
    }
    return copia;
}

QByteArray png(const Bitmap& viewport) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Encoding into memory fails only for want of it.
    if (!imagem(viewport).save(&buffer, "PNG")) {
        throw std::bad_alloc();
    }
    return bytes;
}

Resultado<std::size_t> grava(const Bitmap& viewport, const std::string& arquivo) {
    QByteArray bytes;
    // Running out of memory in png() becomes an ordinary refusal here, before arquivo is touched.
    try {
        bytes = png(viewport);
    } catch (const std::bad_alloc&) {
        return ErroMundo{"A imagem não foi salva em \"" + arquivo +
                             "\": falta memória para a imagem. Nada foi alterado no disco.",
                         std::nullopt};
    }
    return arquivoMundo::substituiArquivo(
        arquivo, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        "A imagem não foi salva");
}

}  // namespace figuraPNG
