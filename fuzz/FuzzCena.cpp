// Fuzz target of the scene-description reader: any bytes, as an XML file, are loaded by
// leCenaXML into a new world. Besides crashes, leaks and hangs, it checks what a load promises:
// - the streaming reader gives exactly what the reader that builds the whole tree gives (the
//   same scene, or the same refusal);
// - a refused file gives a message;
// - a new world holds the light points among its objects; it draws in perspective with
//   clipping on and is ray-traced;
// - it saves as a world file that reads back with the light points still light points, and
//   with the colours of the lights and the ambient light as far as the file keeps them.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <variant>

#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "fuzz/ArquivoEmMemoria.h"
#include "fuzz/ContaLuzes.h"
#include "fuzz/Exige.h"
#include "fuzz/UmaThread.h"
#include "objects/ArquivoMundo.h"
#include "objects/FormatoMundo.h"
#include "scene/CenaXML.h"
#include "support/CenaXMLPorDOM.h"
#include "support/ComparaCenas.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    usaUmaThread();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static ArquivoEmMemoria arquivo("cena.xml");
    arquivo.escreve({dados, tamanho});

    if (auto d = diferencaEntreLeituras(CenaXML::le(arquivo.caminho()),
                                        leCenaXMLPorDOM(arquivo.caminho()))) {
        std::fprintf(stderr, "fluxo / árvore: %s\n", d->c_str());
        exige(false, "a leitura em fluxo dá o mesmo que a da árvore");
    }

    static Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    auto lida = leCenaXML(arquivo.caminho(), viewport);
    if (const auto* erro = std::get_if<ErroCena>(&lida)) {
        exige(!erro->mensagem.empty(), "uma cena recusada diz por quê");
        return 0;
    }
    Lumivar& mundo = *std::get<std::unique_ptr<Lumivar>>(lida);
    const std::size_t luzes = mundo.getPontosDeLuz().size();
    exige(luzes <= mundo.getObjetos().size(), "as luzes estão entre os objetos");

    mundo.setClipping(true);
    mundo.setParalela(false);
    mundo.setModoRayTracing(true);
    mundo.redesenha();

    const auto gravado = arquivoMundo::grava(mundo.getObjetos(), mundo.getCorLuzAmbiente());
    exige(gravado.ok(), "um mundo lido de uma cena pode ser gravado");
    const auto relido = arquivoMundo::leConteudo(gravado.valor());
    exige(relido.ok() && relido.valor().objetos.size() == mundo.getObjetos().size(),
          "o mundo gravado é lido de volta inteiro");
    exige(contaLuzes(relido.valor().objetos) == luzes, "os pontos de luz continuam pontos de luz");
    const auto& objetos = mundo.getObjetos();
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        exige(formatoMundo::corGuardada(relido.valor().objetos[i]->getCor()) ==
                  formatoMundo::corGuardada(objetos[i]->getCor()),
              "cada luz e cada objeto guardam a sua cor");
    }
    exige(formatoMundo::corGuardada(relido.valor().corLuzAmbiente.value_or(Cor())) ==
              formatoMundo::corGuardada(mundo.getCorLuzAmbiente()),
          "a luz ambiente é guardada");
    return 0;
}
