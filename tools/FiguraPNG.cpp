#include "tools/FiguraPNG.h"

#include <QBuffer>
#include <string_view>

#include "objects/ArquivoMundo.h"

namespace figuraPNG {

QImage imagem(const Bitmap& viewport) {
    // The bitmap's words are 0xFFRRGGBB, which is QImage's RGB32; copy() detaches the pixels.
    const QImage vista(reinterpret_cast<const uchar*>(viewport.getDados()), viewport.getLargura(),
                       viewport.getAltura(), viewport.getBytesPorLinha(), QImage::Format_RGB32);
    return vista.copy();
}

QByteArray png(const Bitmap& viewport) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagem(viewport).save(&buffer, "PNG");
    return bytes;
}

Resultado<std::size_t> grava(const Bitmap& viewport, const std::string& arquivo) {
    const QByteArray bytes = png(viewport);
    return arquivoMundo::substituiArquivo(
        arquivo, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        "A imagem não foi salva");
}

}  // namespace figuraPNG
