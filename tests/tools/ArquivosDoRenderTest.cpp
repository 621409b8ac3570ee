// lumivar-render's outputs and inputs at their edges: standard output, inputs refused by the
// size limit, and threads that cannot be started; a failed run leaves no output of its own.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/Arquivos.h"
#include "support/PastaTemporaria.h"
#include "tools/Programa.h"

namespace fs = std::filesystem;

namespace {

std::string exemplo(const std::string& nome) {
    return std::string(LUMIVAR_EXAMPLES_DIR) + "/" + nome;
}

bool contem(const std::string& texto, const std::string& trecho) {
    return texto.find(trecho) != std::string::npos;
}

TEST(ArquivosDoRender, TracoEhASaidaPadrao) {
    PastaTemporaria pasta;
    const auto png = rodaRender({"--open", exemplo("cubo.lmv"), "-o", "-"});
    ASSERT_EQ(png.status, 0) << png.erros;
    EXPECT_EQ(png.saida.substr(0, 8), "\x89PNG\r\n\x1a\n");
    const auto mundo = rodaRender({"--open", exemplo("cubo.lmv"), "--save", "-"});
    ASSERT_EQ(mundo.status, 0) << mundo.erros;
    const auto arquivo = (pasta.caminho() / "cubo.lmv").string();
    ASSERT_EQ(rodaRender({"--open", exemplo("cubo.lmv"), "--save", arquivo}).status, 0);
    EXPECT_EQ(mundo.saida, conteudo(arquivo));
    // No file named "-" anywhere.
    EXPECT_FALSE(fs::exists("-"));
}

// Each input above the limit is refused at once, and the outputs written before it are taken
// back.
TEST(ArquivosDoRender, EntradaAcimaDoLimiteDesfazAsSaidasAnteriores) {
    PastaTemporaria pasta;
    const fs::path p = pasta.caminho();
    pasta.escreve("grande.lmv", "201 0 " + std::string(2000, ' '));
    { std::ofstream(p / "esparso.lmv").close(); }
    const bool temEsparso = ::truncate((p / "esparso.lmv").c_str(), std::int64_t{100} << 30) == 0;
    struct Caso {
        const char* nome;
        std::vector<std::string> entrada;
        const char* porque;
    };
    std::vector<Caso> casos{
        {"arquivo acima do limite dado",
         {"--input-limit", "1K", "--open", (p / "grande.lmv").string()},
         "mais que o limite de leitura de 1 KiB"},
        {"cena acima do limite dado",
         {"--input-limit", "1K", "--scene", (p / "grande.lmv").string()},
         "mais que o limite de leitura de 1 KiB"},
        {"dispositivo sem fim",
         {"--input-limit", "1M", "--world", "/dev/zero"},
         "inválido no byte 0"},
    };
    if (temEsparso) {
        casos.push_back({"arquivo esparso de 100 GiB, limite padrão",
                         {"--open", (p / "esparso.lmv").string()},
                         "mais que o limite de leitura de 2 GiB"});
    }
    // A mesh file has 1 GiB unless the limit is given, and then the limit given.
    casos.push_back({"malha acima do limite dado",
                     {"--input-limit", "1K", "--import", exemplo("toro.ply")},
                     "bytes; o limite é 1 KiB."});
    { std::ofstream(p / "esparsa.ply").close(); }
    if (::truncate((p / "esparsa.ply").c_str(), std::int64_t{3} << 29) == 0) {
        casos.push_back({"malha esparsa de 1,5 GiB, limite padrão",
                         {"--import", (p / "esparsa.ply").string()},
                         "tem 1610612736 bytes; o limite é 1 GiB."});
        // Past the size check, the reader sees what it is: no PLY.
        casos.push_back({"malha esparsa de 1,5 GiB, limite de 2 GiB",
                         {"--input-limit", "2G", "--import", (p / "esparsa.ply").string()},
                         "O conteúdo de \"esparsa.ply\" não é de um arquivo .ply."});
    }
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        std::vector<std::string> argumentos{"--open", exemplo("cubo.lmv"),
                                            "-o",     (p / "antes.png").string(),
                                            "--save", (p / "antes.lmv").string()};
        argumentos.insert(argumentos.end(), caso.entrada.begin(), caso.entrada.end());
        const auto r = rodaRender(argumentos);
        EXPECT_EQ(r.status, 1) << r.erros;
        EXPECT_TRUE(contem(r.erros, caso.porque)) << r.erros;
        EXPECT_FALSE(contem(r.erros, "could not put back")) << r.erros;
        EXPECT_FALSE(fs::exists(p / "antes.png"));
        EXPECT_FALSE(fs::exists(p / "antes.lmv"));
    }
}

// A file-size limit stops the picture part way (EFBIG, as a full disk would): the world file
// saved before is put back and no hidden file is left beside either output.
TEST(ArquivosDoRender, DiscoCheioNoMeioDaExecucaoNaoDeixaArquivosEscondidos) {
    PastaTemporaria pasta;
    const auto mundo = pasta.escreve("mundo.lmv", "201 0 ");
    const auto figura = (pasta.caminho() / "figura.png").string();
    const auto r = rodaRender({"--open", exemplo("cubo.lmv"), "--save", mundo, "-o", figura}, [] {
        const rlimit pequeno{1500, 1500};
        ::setrlimit(RLIMIT_FSIZE, &pequeno);
    });
    EXPECT_EQ(r.status, 1) << r.erros;
    EXPECT_TRUE(contem(r.erros, "A imagem não foi salva em \"" + figura + "\"")) << r.erros;
    EXPECT_TRUE(contem(r.erros, "Nada foi alterado no disco.")) << r.erros;
    EXPECT_FALSE(contem(r.erros, "could not put back")) << r.erros;
    EXPECT_EQ(conteudo(mundo), "201 0 ");
    EXPECT_EQ(arquivos(pasta.caminho()), std::vector<std::string>{"mundo.lmv"});
}

// Outputs that could not even be created leave nothing to put back, and say nothing about it.
TEST(ArquivosDoRender, SaidaQueNuncaExistiuNaoTemNadaADesfazer) {
    PastaTemporaria pasta;
    const auto arquivo = pasta.escreve("arquivo", "x");
    for (const std::string& saida :
         {arquivo + "/x.png", (pasta.caminho() / "nao" / "x.png").string()}) {
        SCOPED_TRACE(saida);
        const auto r = rodaRender({"--open", exemplo("cubo.lmv"), "-o", saida});
        EXPECT_EQ(r.status, 1) << r.erros;
        EXPECT_TRUE(contem(r.erros, "Nada foi alterado no disco.")) << r.erros;
        EXPECT_FALSE(contem(r.erros, "could not put back")) << r.erros;
    }
    EXPECT_EQ(arquivos(pasta.caminho()), std::vector<std::string>{"arquivo"});
}

// More threads asked for than the address space has room for (256 stacks of 8 MiB in 1000 MiB):
// the scheduler runs the pass on the threads it can start, so the run ends well and writes both
// pictures, the ray-traced one as a run on one thread draws it.
TEST(ArquivosDoRender, ThreadsDemaisRodamNasQuePartem) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any RLIMIT_AS cap";
#endif
    PastaTemporaria pasta;
    const auto antes = (pasta.caminho() / "antes.png").string();
    const auto depois = (pasta.caminho() / "depois.png").string();
    const auto umFio = (pasta.caminho() / "um-fio.png").string();
    const auto r = rodaRender({"--scene", exemplo("cena-simples.xml"), "--threads", "256", "-o",
                               antes, "--raytrace", "-o", depois},
                              [] {
                                  const rlimit pilha{8u << 20, 8u << 20};
                                  ::setrlimit(RLIMIT_STACK, &pilha);
                                  const rlimit memoria{1000u << 20, 1000u << 20};
                                  ::setrlimit(RLIMIT_AS, &memoria);
                              });
    EXPECT_EQ(r.status, 0) << r.erros;
    const auto s = rodaRender(
        {"--scene", exemplo("cena-simples.xml"), "--threads", "1", "--raytrace", "-o", umFio},
        [] {});
    ASSERT_EQ(s.status, 0) << s.erros;
    EXPECT_EQ(arquivos(pasta.caminho()),
              (std::vector<std::string>{"antes.png", "depois.png", "um-fio.png"}));
    EXPECT_EQ(conteudo(depois), conteudo(umFio));
}

}  // namespace
