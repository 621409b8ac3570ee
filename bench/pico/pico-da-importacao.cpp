// pico-da-importacao: one mesh import (or assimp's own read of the file) in a process of its
// own, for the import benchmark's memory and whole-process figures. Usage:
//   pico-da-importacao importa FILE   importaMalhaNoMundo into a new world, fitted, up to the
//                                     first vector picture
//   pico-da-importacao assimp FILE    assimp's ReadFile with triangulation only
// Prints one line: "ms PEAK_SELF_KIB PEAK_CHILDREN_KIB" (the wall time of the step, and the
// peak resident sets of this process and of its largest child, the reading process, as
// getrusage gives them). Exit status 1 when the file was not read.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <sys/resource.h>

#include <assimp/Importer.hpp>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <variant>

#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/GeometriaViewport.h"
#include "core/Ulumivar.h"

namespace {

long picoEmKiB(int quem) {
    rusage uso{};
    ::getrusage(quem, &uso);
    return uso.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "uso: pico-da-importacao importa|assimp ARQUIVO\n");
        return 2;
    }
    const std::string arquivo = argv[2];
    const bool soAssimp = std::strcmp(argv[1], "assimp") == 0;
    // The importer and the empty world are made before the clock starts, and neither the scene
    // nor the world is destroyed before the figures are taken: that is no part of either read.
    auto importador = std::make_unique<Assimp::Importer>();
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    auto mundo = soAssimp ? nullptr : std::make_unique<Lumivar>(viewport);
    bool lido = false;
    const auto inicio = std::chrono::steady_clock::now();
    if (soAssimp) {
        lido = importador->ReadFile(arquivo, aiProcess_Triangulate) != nullptr;
    } else {
        lido = std::holds_alternative<ResumoImportacao>(importaMalhaNoMundo(*mundo, arquivo, true));
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
            .count();
    std::printf("%.3f %ld %ld\n", ms, picoEmKiB(RUSAGE_SELF), picoEmKiB(RUSAGE_CHILDREN));
    std::fflush(stdout);
    std::_Exit(lido ? 0 : 1);
}
