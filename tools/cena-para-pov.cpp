// cena-para-pov: writes a scene description as a POV-Ray 3.7 scene (indexed mesh2 objects), for
// timing POV-Ray's tracer on the scenes of our benchmarks.
// Usage: cena-para-pov CENA.xml SAIDA.pov [LADO]
#include <charconv>
#include <cstdio>
#include <string_view>
#include <variant>

#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "tools/CenaPov.h"

int main(int argc, char** argv) {
    int lado = 439;
    if (argc == 4) {
        const std::string_view texto = argv[3];
        const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), lado);
        if (r.ec != std::errc{} || r.ptr != texto.data() + texto.size() || lado < 64) {
            argc = 0;
        }
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "uso: %s CENA.xml SAIDA.pov [LADO]\n", argv[0]);
        return 2;
    }
    Bitmap viewport(lado, lado);
    auto lida = leCenaXML(argv[1], viewport);
    auto* mundo = std::get_if<std::unique_ptr<Lumivar>>(&lida);
    if (mundo == nullptr) {
        std::fprintf(stderr, "a cena %s não pôde ser lida\n", argv[1]);
        return 1;
    }
    (*mundo)->interruptoresDeMundoNovo();
    if (!escreveCenaPov(**mundo, argv[2])) {
        std::fprintf(stderr, "não foi possível escrever %s\n", argv[2]);
        return 1;
    }
    return 0;
}
