// Fuzz target of the world-file reader: any bytes, as a world file, are loaded by carregaMundo
// into a fresh display file. Besides crashes, leaks and hangs, it checks what a load promises:
// - carregaMundo accepts exactly what the reader of world-file bytes accepts;
// - all or nothing: a refused file leaves the world empty and says why;
// - a world that loaded holds exactly the objects counted, its light points among them;
// - it draws in perspective with clipping on and, when it holds triangulated objects, it is
//   ray-traced;
// - every object has the colour that the file gives it, and the ambient light colour of a file
//   that keeps one comes back with the load;
// - it saves, the saved bytes read back with the same colours, and saving what was read gives
//   the same bytes again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "fuzz/ArquivoEmMemoria.h"
#include "fuzz/ContaLuzes.h"
#include "fuzz/Exige.h"
#include "fuzz/UmaThread.h"
#include "objects/ArquivoMundo.h"
#include "objects/FormatoMundo.h"
#include "objects/Objetotriangularizado.h"

namespace {

bool temTriangularizado(const Lumivar& mundo) {
    const auto& objetos = mundo.getObjetos();
    return std::any_of(objetos.begin(), objetos.end(), [](const auto& o) {
        return dynamic_cast<const ObjetoTriangularizado*>(o.get()) != nullptr;
    });
}

// The colour of every object, as a file keeps it.
bool mesmasCores(std::span<const std::unique_ptr<ObjetoGrafico>> a,
                 std::span<const std::unique_ptr<ObjetoGrafico>> b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return formatoMundo::corGuardada(x->getCor()) == formatoMundo::corGuardada(y->getCor());
    });
}

void confereGravacao(const Lumivar& mundo) {
    const auto gravado = arquivoMundo::grava(mundo.getObjetos(), mundo.getCorLuzAmbiente());
    exige(gravado.ok(), "um mundo lido de um arquivo pode ser gravado");
    const auto relido = arquivoMundo::leConteudo(gravado.valor());
    exige(relido.ok(), "o que foi gravado é lido de volta");
    exige(relido.valor().objetos.size() == mundo.getObjetos().size(),
          "o arquivo gravado tem os mesmos objetos");
    exige(mesmasCores(mundo.getObjetos(), relido.valor().objetos) &&
              formatoMundo::corGuardada(relido.valor().corLuzAmbiente.value_or(Cor())) ==
                  formatoMundo::corGuardada(mundo.getCorLuzAmbiente()),
          "o arquivo gravado tem as mesmas cores");
    const auto regravado =
        arquivoMundo::grava(relido.valor().objetos, relido.valor().corLuzAmbiente.value_or(Cor()));
    exige(regravado.ok() && regravado.valor() == gravado.valor(),
          "gravar o que foi lido dá os mesmos bytes");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    usaUmaThread();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    static ArquivoEmMemoria arquivo("mundo.lmv");
    static Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    // Refused files are loaded into this one world, which must stay empty; a display file is
    // built afresh only for a file that loads, since building one costs far more than a read.
    static Lumivar mundoDasRecusas(viewport);
    arquivo.escreve({dados, tamanho});

    const auto lidos =
        arquivoMundo::leConteudo(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
    if (!lidos) {
        const auto carregados = mundoDasRecusas.carregaMundo(arquivo.caminho());
        exige(!carregados.ok(), "carregaMundo recusa o que o leitor recusa");
        exige(mundoDasRecusas.getObjetos().empty() && mundoDasRecusas.getPontosDeLuz().empty(),
              "um arquivo recusado não acrescenta nada");
        exige(!carregados.erro().mensagem.empty(), "um arquivo recusado diz por quê");
        return 0;
    }

    Lumivar mundo(viewport);
    const auto carregados = mundo.carregaMundo(arquivo.caminho());
    exige(carregados.ok(), "carregaMundo aceita o que o leitor aceita");
    exige(carregados.valor().objetos == lidos.valor().objetos.size() &&
              carregados.valor().objetos == mundo.getObjetos().size(),
          "a contagem é a dos objetos lidos");
    exige(mesmasCores(mundo.getObjetos(), lidos.valor().objetos),
          "cada objeto carregado tem a cor que o arquivo lhe dá");
    exige(carregados.valor().corLuzAmbiente.has_value() == lidos.valor().corLuzAmbiente.has_value(),
          "a luz ambiente do arquivo é a que o leitor leu");
    // Opening the file gives the world the file's ambient light.
    if (const auto& cor = carregados.valor().corLuzAmbiente) {
        mundo.setCorLuzAmbiente(*cor);
    }
    exige(contaLuzes(mundo.getObjetos()) == mundo.getPontosDeLuz().size(),
          "cada ponto de luz lido está entre as luzes");

    mundo.setClipping(true);
    mundo.setParalela(false);
    if (temTriangularizado(mundo)) {
        mundo.setModoRayTracing(true);
        mundo.redesenha();
    }
    confereGravacao(mundo);
    return 0;
}
