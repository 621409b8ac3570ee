/*
 * Follows the /proc/self/exe link to the program's folder; lookup errors go to an error_code
 * instead of throwing.
 */
#include "mesh/ExecutavelDoLeitor.h"

#include <filesystem>
#include <system_error>

std::string executavelDoLeitor() {
    std::error_code falha;
    const auto programa = std::filesystem::read_symlink("/proc/self/exe", falha);
    if (!falha) {
        const auto ao_lado = programa.parent_path() / nomeDoLeitorDeMalhas;
        if (std::filesystem::is_regular_file(ao_lado, falha)) {
            return ao_lado.string();
        }
    }
    // Reached when the link can't be read or no regular file has that name there.
    return LUMIVAR_LEITOR_DE_MALHAS;
}
