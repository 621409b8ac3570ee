// The mesh import through its reading process: every fault of the process (a crash, memory or
// time run out, a cancel, a message cut short or lying) is a refusal that says which, and the
// importing process goes on; the filter that shuts the real helper in.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

#include "mesh/CaixaDoLeitor.h"
#include "mesh/ImportaMalha.h"
#include "objects/VistaDoPonto.h"
#include "objects/VistaDoTriangulo.h"
#include "support/PastaTemporaria.h"
#include "support/Processo.h"
#include "tools/leitor/FiltroDoLeitor.h"

namespace {

using namespace std::chrono_literals;

struct CasoDeFalha {
    const char* pedido;  // what the stand-in does (see leitor-falso.cpp)
    const char* trecho;  // in the refusal's message
};

OpcoesMalha comOFalso() {
    OpcoesMalha opcoes = OpcoesMalha::comoNoArquivo();
    opcoes.leitor.executavel = LEITOR_FALSO;
    opcoes.leitor.memoria = std::uint64_t{256} << 20;
    opcoes.leitor.processador = 1s;
    opcoes.leitor.relogio = 30s;
    return opcoes;
}

class FalhaDoLeitorTest : public testing::TestWithParam<CasoDeFalha> {};

TEST_P(FalhaDoLeitorTest, RecusaQueDizQual) {
    PastaTemporaria pasta;
    OpcoesMalha opcoes = comOFalso();
    if (std::string(GetParam().pedido) == "dorme") {
        opcoes.leitor.relogio = 300ms;
    }
    const auto lida = importaMalha(pasta.escreve("malha.stl", GetParam().pedido), opcoes);
    ASSERT_TRUE(std::holds_alternative<ErroMalha>(lida));
    const std::string& mensagem = std::get<ErroMalha>(lida).mensagem;
    EXPECT_NE(mensagem.find("\"malha.stl\""), std::string::npos) << mensagem;
    EXPECT_NE(mensagem.find(GetParam().trecho), std::string::npos) << mensagem;
}

INSTANTIATE_TEST_SUITE_P(
    Falhas, FalhaDoLeitorTest,
    testing::Values(
        CasoDeFalha{"quebra", "O leitor de malhas parou: acesso inválido à memória (sinal 11)"},
        CasoDeFalha{"aloca", "O leitor de malhas parou: memória esgotada (limite de 256 MiB)"},
        CasoDeFalha{"laco", "O leitor de malhas parou: tempo de processador esgotado (1 s)"},
        CasoDeFalha{"dorme", "O leitor de malhas parou: tempo esgotado (300 ms)"},
        CasoDeFalha{"curta", "mensagem inválida: a mensagem terminou antes do fim"},
        CasoDeFalha{"mente", "mensagem inválida: uma face da malha aponta para um vértice"},
        CasoDeFalha{"enorme", "mensagem inválida: mais de 60000000 vértices"},
        CasoDeFalha{"lixo", "mensagem inválida: a mensagem não começa com a assinatura"},
        CasoDeFalha{"sobra", "mensagem inválida: há bytes depois do fim"},
        CasoDeFalha{"vazio", "mensagem inválida: o leitor não enviou nada"}),
    [](const auto& info) { return std::string(info.param.pedido); });

// The stand-in's whole mesh comes in as the real helper's would.
TEST(LeitorDeMalhasTest, MensagemInteiraDoFalsoEImportada) {
    PastaTemporaria pasta;
    const auto lida = importaMalha(pasta.escreve("malha.stl", "triangulo"), comOFalso());
    ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida)) << std::get<ErroMalha>(lida).mensagem;
    EXPECT_EQ(std::get<MalhaImportada>(lida).facetas, 1u);
}

TEST(LeitorDeMalhasTest, ExecutavelQueNaoExisteERecusa) {
    PastaTemporaria pasta;
    OpcoesMalha opcoes = comOFalso();
    opcoes.leitor.executavel = (pasta.caminho() / "nenhum").string();
    const auto lida = importaMalha(pasta.escreve("malha.stl", "triangulo"), opcoes);
    ASSERT_TRUE(std::holds_alternative<ErroMalha>(lida));
    EXPECT_NE(std::get<ErroMalha>(lida).mensagem.find("não pôde ser iniciado"), std::string::npos)
        << std::get<ErroMalha>(lida).mensagem;
}

// The real helper given less address space than assimp needs to start reading: memory
// exhaustion, told as such (its allocation fails and it ends with the status that says so).
TEST(LeitorDeMalhasTest, LeitorDeVerdadeSemMemoriaEsgotada) {
    PastaTemporaria pasta;
    OpcoesMalha opcoes = OpcoesMalha::comoNoArquivo();
    opcoes.leitor.memoria = std::uint64_t{24} << 20;
    const auto lida = importaMalha(
        pasta.escreve("tetraedro.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 3 2\nf 1 2 4\n"),
        opcoes);
    ASSERT_TRUE(std::holds_alternative<ErroMalha>(lida));
    EXPECT_NE(std::get<ErroMalha>(lida).mensagem.find(
                  "O leitor de malhas parou: memória esgotada (limite de 24 MiB)"),
              std::string::npos)
        << std::get<ErroMalha>(lida).mensagem;
}

// Cancelling kills the process at once: the import ends long before any limit.
TEST(LeitorDeMalhasTest, CanceladoMataOLeitorNaHora) {
    PastaTemporaria pasta;
    OpcoesMalha opcoes = comOFalso();
    opcoes.leitor.relogio = 20s;
    Progresso progresso;
    const std::string arquivo = pasta.escreve("malha.stl", "dorme");
    const auto inicio = std::chrono::steady_clock::now();
    std::jthread cancela([&] {
        std::this_thread::sleep_for(200ms);
        progresso.cancela();
    });
    const auto lida = importaMalha(arquivo, opcoes, progresso);
    EXPECT_TRUE(std::holds_alternative<Cancelamento>(lida));
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, 5s);
}

// What an import made, object by object: its name, its colours and its facets' corners.
struct Objetos {
    std::vector<std::string> nomes;
    std::vector<Cor> cores;
    std::vector<float> cantos;
    bool operator==(const Objetos&) const = default;
};

Objetos objetosDe(const MalhaImportada& malha) {
    Objetos o;
    for (const auto& objeto : malha.objetos) {
        o.nomes.push_back(objeto->getNome());
        o.cores.insert(o.cores.end(), {objeto->getReflexaoAmbiente(), objeto->getReflexaoDifusa()});
        for (const VistaDoTriangulo t : objeto->getTriangulos()) {
            for (const VistaDoPonto p : {t.getPonto1(), t.getPonto2(), t.getPonto3()}) {
                o.cantos.insert(o.cantos.end(), {p.getX(), p.getY(), p.getZ()});
            }
        }
    }
    return o;
}

// Under bubblewrap or not, the real helper hands over the same objects (the torus's material
// comes from the .mtl beside it).
TEST(CaixaDoLeitorTest, MesmosObjetosComESemACaixa) {
    const std::string arquivo = std::string(LUMIVAR_EXAMPLES_DIR) + "/toro.obj";
    OpcoesMalha opcoes = OpcoesMalha::comoNoArquivo();
    std::vector<Objetos> feitos;
    for (const bool caixa : {true, false}) {
        opcoes.leitor.caixa = caixa;
        const auto lida = importaMalha(arquivo, opcoes);
        ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida))
            << std::get<ErroMalha>(lida).mensagem;
        feitos.push_back(objetosDe(std::get<MalhaImportada>(lida)));
    }
    EXPECT_FALSE(feitos[0].cantos.empty());
    EXPECT_EQ(feitos[0].cores[1], feitos[1].cores[1]);
    EXPECT_TRUE(feitos[0] == feitos[1]);
}

// A material library named in another folder (../) is read under bubblewrap as without it.
TEST(CaixaDoLeitorTest, BibliotecaDeOutraPastaELida) {
    PastaTemporaria pasta;
    PastaTemporaria outra;
    outra.escreve("cor.mtl", "newmtl vermelho\nKd 1 0 0\n");
    const std::string arquivo = pasta.escreve(
        "tri.obj", "mtllib ../" + outra.caminho().filename().string() +
                       "/cor.mtl\nusemtl vermelho\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
    OpcoesMalha opcoes = OpcoesMalha::comoNoArquivo();
    std::vector<Objetos> feitos;
    for (const bool caixa : {true, false}) {
        opcoes.leitor.caixa = caixa;
        const auto lida = importaMalha(arquivo, opcoes);
        ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida))
            << std::get<ErroMalha>(lida).mensagem;
        feitos.push_back(objetosDe(std::get<MalhaImportada>(lida)));
    }
    EXPECT_EQ(feitos[0].cores[1], Cor(1, 0, 0));
    EXPECT_TRUE(feitos[0] == feitos[1]);
}

// Under bubblewrap, a helper that opens a file before its filter is in sees its mesh's folder
// and nothing else of the temporary folders; without it, it sees both (the stand-in refuses
// with the reason "visto" when its open works).
TEST(CaixaDoLeitorTest, LeitorSoVeAPastaDaMalha) {
    if (!CaixaDoLeitor::usavel()) {
        GTEST_SKIP() << "bubblewrap não funciona aqui (ou LUMIVAR_SEM_BWRAP)";
    }
    PastaTemporaria pasta;
    PastaTemporaria outra;
    const std::string vizinho = pasta.escreve("vizinho.txt", "x");
    const std::string segredo = outra.escreve("segredo.txt", "x");
    struct Caso {
        std::string alvo;
        bool caixa;
        bool visto;
    };
    for (const Caso& c : {Caso{segredo, true, false}, Caso{vizinho, true, true},
                          Caso{segredo, false, true}, Caso{"/etc/hostname", true, false}}) {
        OpcoesMalha opcoes = comOFalso();
        opcoes.leitor.caixa = c.caixa;
        const auto lida = importaMalha(pasta.escreve("malha.stl", "espia " + c.alvo), opcoes);
        if (c.visto) {
            ASSERT_TRUE(std::holds_alternative<ErroMalha>(lida)) << c.alvo;
            EXPECT_NE(std::get<ErroMalha>(lida).mensagem.find("Motivo: visto"), std::string::npos)
                << std::get<ErroMalha>(lida).mensagem;
        } else {
            ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida))
                << c.alvo << ": " << std::get<ErroMalha>(lida).mensagem;
            EXPECT_EQ(std::get<MalhaImportada>(lida).facetas, 1u);
        }
    }
}

// A mesh that is a symbolic link to a file in another folder is read through the link, under
// bubblewrap (which then shows that folder too) or not.
TEST(CaixaDoLeitorTest, LigacaoParaOutraPastaELida) {
    PastaTemporaria pasta;
    PastaTemporaria outra;
    const auto ligacao = pasta.caminho() / "malha.stl";
    std::filesystem::create_symlink(outra.escreve("alvo.stl", "triangulo"), ligacao);
    const auto lida = importaMalha(ligacao.string(), comOFalso());
    ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida)) << std::get<ErroMalha>(lida).mensagem;
    EXPECT_EQ(std::get<MalhaImportada>(lida).facetas, 1u);
}

// In a child process: once the filter is in, opening another file and making a socket fail
// with EACCES, writing to the standard output still works, and a call off the list kills.
TEST(FiltroDoLeitorTest, RecusaAbrirArquivoESocketEMataNoResto) {
    const int r = noFilho([] {
        if (!instalaFiltroDoLeitor()) {
            return 10;
        }
        if (::open("/etc/hostname", O_RDONLY) != -1 || errno != EACCES) {
            return 11;
        }
        if (::openat(AT_FDCWD, "/tmp/novo", O_WRONLY | O_CREAT, 0600) != -1 || errno != EACCES) {
            return 12;
        }
        if (::socket(AF_INET, SOCK_STREAM, 0) != -1 || errno != EACCES) {
            return 13;
        }
        if (::write(STDOUT_FILENO, "", 0) != 0) {
            return 14;
        }
        ::syscall(SYS_getppid);
        return 15;
    });
    EXPECT_EQ(r, -SIGSYS);
}

}  // namespace
