#include "tools/FiguraPNG.h"

#include <QBuffer>
#include <algorithm>
#include <string_view>

#include "core/ArquivoMundo.h"
#include "core/Ulumivar.h"

namespace figuraPNG {

QImage imagem(const Bitmap& viewport) {
    const int largura = std::min(viewport.getLargura(), Lumivar::tamanhoViewport);
    const int altura = std::min(viewport.getAltura(), Lumivar::tamanhoViewport);
    // The bitmap's words are 0xFFRRGGBB, which is QImage's RGB32; copy() detaches the pixels.
    const QImage vista(reinterpret_cast<const uchar*>(viewport.getDados()), viewport.getLargura(),
                       viewport.getAltura(), viewport.getBytesPorLinha(), QImage::Format_RGB32);
    return vista.copy(0, 0, largura, altura);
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
