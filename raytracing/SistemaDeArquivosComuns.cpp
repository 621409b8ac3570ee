/*
 * Both overrides share one check, so a path that Exists denies gets nullptr from Open before
 * Assimp's own opening runs.
 */
#include "raytracing/SistemaDeArquivosComuns.h"

#include <filesystem>
#include <system_error>

namespace {

bool arquivoComum(const char* arquivo) {
    // Passing falha makes a failed status query answer false instead of throwing.
    std::error_code falha;
    return arquivo != nullptr && std::filesystem::is_regular_file(arquivo, falha);
}

}  // namespace

bool SistemaDeArquivosComuns::Exists(const char* arquivo) const {
    return arquivoComum(arquivo);
}

Assimp::IOStream* SistemaDeArquivosComuns::Open(const char* arquivo, const char* modo) {
    // The check ignores modo, so even a write mode needs an existing file.
    return arquivoComum(arquivo) ? Assimp::DefaultIOSystem::Open(arquivo, modo) : nullptr;
}
