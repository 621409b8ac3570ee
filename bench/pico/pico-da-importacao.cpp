// pico-da-importacao: one mesh import (or assimp's own read of the file) in a process of its
// own, for the import benchmark's memory and whole-process figures. Usage:
//   pico-da-importacao importa FILE   importaMalhaNoMundo into a new world, fitted, up to the
//                                     first vector picture
//   pico-da-importacao assimp FILE    assimp's ReadFile with triangulation only
//   pico-da-importacao amostra FILE   the import, with the resident memory of this process and
//                                     of all its descendants (the box and the reading process)
//                                     added up every millisecond
// Prints one line: "ms PEAK_SELF_KIB PEAK_CHILDREN_KIB PEAK_TOGETHER_KIB" (the wall time of the
// step; the peak resident sets of this process and of its largest child, as getrusage gives
// them: a process that bubblewrap runs is not counted there; and, with amostra, the most that
// the samples found resident at once, else -1). Exit status 1 when the file was not read.
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <variant>

#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/GeometriaViewport.h"
#include "core/Ulumivar.h"

namespace {

// The resident KiB of a process (0 once it is gone) and its parent's pid.
std::pair<long, long> residenteEPai(const std::string& pid) {
    long paginas = 0;
    long total = 0;
    if (std::ifstream statm("/proc/" + pid + "/statm"); !(statm >> total >> paginas)) {
        return {0, -1};
    }
    std::ifstream stat("/proc/" + pid + "/stat");
    std::string linha;
    std::getline(stat, linha);
    const auto fimDoNome = linha.rfind(')');
    long pai = -1;
    if (fimDoNome != std::string::npos) {
        std::istringstream resto(linha.substr(fimDoNome + 2));
        char estado = 0;
        resto >> estado >> pai;
    }
    return {paginas * (::sysconf(_SC_PAGESIZE) / 1024), pai};
}

// The resident KiB of this process and of every descendant of it, at one moment.
long residenteDaArvore() {
    std::map<long, std::pair<long, long>> processos;
    for (const auto& entrada : std::filesystem::directory_iterator("/proc")) {
        const std::string nome = entrada.path().filename().string();
        if (!nome.empty() && std::all_of(nome.begin(), nome.end(), ::isdigit)) {
            processos[std::stol(nome)] = residenteEPai(nome);
        }
    }
    long soma = 0;
    for (const auto& [pid, figuras] : processos) {
        for (long p = pid; p > 1; p = processos.count(p) ? processos[p].second : -1) {
            if (p == ::getpid()) {
                soma += figuras.first;
                break;
            }
        }
    }
    return soma;
}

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
    std::atomic<bool> acabou{false};
    std::atomic<long> juntos{-1};
    std::jthread amostras;
    if (std::strcmp(argv[1], "amostra") == 0) {
        amostras = std::jthread([&] {
            while (!acabou.load()) {
                juntos.store(std::max(juntos.load(), residenteDaArvore()));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    const auto inicio = std::chrono::steady_clock::now();
    if (soAssimp) {
        lido = importador->ReadFile(arquivo, aiProcess_Triangulate) != nullptr;
    } else {
        lido = std::holds_alternative<ResumoImportacao>(importaMalhaNoMundo(*mundo, arquivo, true));
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio)
            .count();
    acabou.store(true);
    if (amostras.joinable()) {
        amostras.join();
    }
    std::printf("%.3f %ld %ld %ld\n", ms, picoEmKiB(RUSAGE_SELF), picoEmKiB(RUSAGE_CHILDREN),
                juntos.load());
    std::fflush(stdout);
    std::_Exit(lido ? 0 : 1);
}
