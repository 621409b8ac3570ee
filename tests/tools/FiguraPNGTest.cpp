// The picture written when memory runs out while it is encoded: a refusal, never an empty file
// reported as written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <new>

#include "support/PastaTemporaria.h"
#include "tools/FiguraPNG.h"

namespace {

// The bytes of address space the process holds now.
rlim_t emUso() {
    std::ifstream statm("/proc/self/statm");
    rlim_t paginas = 0;
    statm >> paginas;
    return paginas * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// Limits the address space to what is held now and a little more: a copy of a 64 MiB bitmap no
// longer fits.
void semEspacoParaOutroBitmap() {
    const rlim_t limite = emUso() + (rlim_t{16} << 20);
    const rlimit espaco{limite, limite};
    ::setrlimit(RLIMIT_AS, &espaco);
}

TEST(FiguraPNG, SemMemoriaNaoHaArquivoNemBytes) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any RLIMIT_AS cap";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const Bitmap grande(4096, 4096);
    PastaTemporaria pasta;
    const std::string arquivo = (pasta.caminho() / "x.png").string();
    EXPECT_EXIT(
        {
            semEspacoParaOutroBitmap();
            try {
                (void)figuraPNG::png(grande);
                std::_Exit(1);
            } catch (const std::bad_alloc&) {
            }
            const auto r = figuraPNG::grava(grande, arquivo);
            std::_Exit(!r && r.erro().mensagem.find("falta memória") != std::string::npos &&
                               !std::filesystem::exists(arquivo)
                           ? 0
                           : 2);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(arquivo));
}

}  // namespace
