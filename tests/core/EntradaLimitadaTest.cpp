// Inputs with a limit: a world file or a scene bigger than the limit, or one that never ends,
// is refused without reading it whole, and the world stays as it was; memory that runs out
// during a load is a refusal too.
#include "base/EntradaLimitada.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "commands/ComandosDeArquivo.h"
#include "core/Ulumivar.h"
#include "scene/CenaXML.h"
#include "support/PastaTemporaria.h"
#include "support/Processo.h"

namespace fs = std::filesystem;

namespace {

bool contem(const std::string& texto, const std::string& trecho) {
    return texto.find(trecho) != std::string::npos;
}

// A process that writes bytes into a FIFO until its reader goes away.
class EscritorSemFim {
  public:
    explicit EscritorSemFim(const fs::path& fifo) {
        filho = ::fork();
        if (filho == 0) {
            ::signal(SIGPIPE, SIG_DFL);
            const int fd = ::open(fifo.c_str(), O_WRONLY);
            const std::string bloco(65536, ' ');  // white space: a reader finds no fault in it
            while (fd >= 0 && ::write(fd, bloco.data(), bloco.size()) > 0) {
            }
            std::_Exit(0);
        }
    }
    ~EscritorSemFim() {
        if (filho > 0) {
            ::kill(filho, SIGKILL);
            ::waitpid(filho, nullptr, 0);
        }
    }
    EscritorSemFim(const EscritorSemFim&) = delete;
    EscritorSemFim& operator=(const EscritorSemFim&) = delete;

  private:
    pid_t filho = -1;
};

class EntradaLimitadaTest : public testing::Test {
  protected:
    ~EntradaLimitadaTest() override { EntradaLimitada::setLimite(EntradaLimitada::limitePadrao); }

    PastaTemporaria pasta;
};

TEST_F(EntradaLimitadaTest, LimiteContaOsBytesDoArquivoExatamente) {
    const auto mundo = pasta.escreve("mundo.lmv", "201 0 ");
    for (const std::uint64_t limite : {6u, 5u}) {
        SCOPED_TRACE(limite);
        auto aberta = EntradaLimitada::abre(mundo, limite);
        if (limite == 6u) {
            ASSERT_TRUE(std::holds_alternative<EntradaLimitada>(aberta));
            auto lidos = std::get<EntradaLimitada>(aberta).leTudo();
            ASSERT_TRUE(lidos);
            EXPECT_EQ(*lidos, "201 0 ");
        } else {
            ASSERT_TRUE(std::holds_alternative<std::string>(aberta));
            EXPECT_EQ(std::get<std::string>(aberta),
                      "o arquivo tem 6 bytes, mais que o limite de leitura de 5 bytes");
        }
    }
    EXPECT_EQ(textoDoLimite(EntradaLimitada::limitePadrao), "2 GiB");
    EXPECT_EQ(textoDoLimite(1536), "1536 bytes");
}

// Each kind of input above the limit, for both readers: the world file and the scene. The world
// keeps its objects; nothing is read past the limit.
TEST_F(EntradaLimitadaTest, EntradasAcimaDoLimiteSaoRecusadas) {
    const fs::path p = pasta.caminho();
    // Regular files over the limit: one with bytes, one sparse and far bigger than any memory.
    pasta.escreve("grande", std::string(70000, ' '));
    { std::ofstream(p / "esparso").close(); }
    const bool temEsparso = ::truncate((p / "esparso").c_str(), std::int64_t{100} << 30) == 0;
    ASSERT_EQ(::mkfifo((p / "fifo").c_str(), 0644), 0);
    EntradaLimitada::setLimite(65536);

    struct Caso {
        const char* nome;
        fs::path arquivo;
        const char* porque;
    };
    std::vector<Caso> casos{
        {"arquivo acima do limite", p / "grande", "mais que o limite de leitura de 64 KiB"},
        {"FIFO sem fim", p / "fifo", "passa do limite de leitura de 64 KiB"},
        // A device without end whose first byte cannot begin a world: refused there.
        {"dispositivo sem fim", "/dev/zero", "inválido no byte 0"},
    };
    if (temEsparso) {
        casos.push_back({"arquivo esparso de 100 GiB", p / "esparso", "mais que o limite"});
    }
    Bitmap viewport{439, 439};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Lumivar mundo(viewport);
        mundo.adicionaPonto(std::make_unique<Ponto>("antes", 1, 2, 3));
        const ObjetoGrafico* antes = mundo.getObjetos()[0].get();
        {
            std::optional<EscritorSemFim> escritor;
            if (caso.arquivo == p / "fifo") {
                escritor.emplace(caso.arquivo);
            }
            const auto r = mundo.carregaMundo(caso.arquivo.string());
            ASSERT_FALSE(r);
            EXPECT_TRUE(contem(r.erro().mensagem, caso.porque)) << r.erro().mensagem;
        }
        ASSERT_EQ(mundo.getObjetos().size(), 1u);
        EXPECT_EQ(mundo.getObjetos()[0].get(), antes);

        std::optional<EscritorSemFim> escritor;
        if (caso.arquivo == p / "fifo") {
            escritor.emplace(caso.arquivo);
        }
        const auto cena = leCenaXML(caso.arquivo.string(), viewport);
        ASSERT_TRUE(std::holds_alternative<ErroCena>(cena));
        // The scene parser may stop earlier, at the first byte that is not XML.
        EXPECT_TRUE(std::get<ErroCena>(cena).falhaDeLeitura);
    }
    // The scene reader gives the same reason when the bytes themselves are well-formed.
    const auto cena = pasta.escreve("cena.xml", "<cena>" + std::string(70000, ' ') + "</cena>");
    const auto r = leCenaXML(cena, viewport);
    ASSERT_TRUE(std::holds_alternative<ErroCena>(r));
    EXPECT_TRUE(contem(std::get<ErroCena>(r).mensagem, "mais que o limite de leitura de 64 KiB"))
        << std::get<ErroCena>(r).mensagem;
}

// A world bigger than the memory the process may have: the load is refused, the world stays and
// the program goes on. Run in a child process whose address space is capped just above what it
// already uses.
TEST_F(EntradaLimitadaTest, MemoriaQueAcabaNaCargaEhUmaRecusa) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any RLIMIT_AS cap";
#endif
    std::string bytes = "201 300000 ";
    for (int i = 0; i < 300000; ++i) {
        bytes += "0 0 1 1 2 3 0 ";
    }
    const auto arquivo = pasta.escreve("muitos.lmv", bytes);
    const int status = noFilho([&] {
        Bitmap viewport{439, 439};
        Lumivar mundo(viewport);
        mundo.adicionaPonto(std::make_unique<Ponto>("antes", 1, 2, 3));
        std::ifstream statm("/proc/self/statm");
        std::uint64_t paginas = 0;
        statm >> paginas;
        const auto usado = paginas * static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
        const rlimit limite{usado + (16u << 20), usado + (16u << 20)};
        if (::setrlimit(RLIMIT_AS, &limite) != 0) {
            return 20;
        }
        const auto r = mundo.carregaMundo(arquivo);
        if (r) {
            return 10;
        }
        if (!contem(r.erro().mensagem, "falta memória")) {
            return 11;
        }
        return mundo.getObjetos().size() == 1 ? 0 : 12;
    });
    EXPECT_EQ(status, 0);
}

}  // namespace
