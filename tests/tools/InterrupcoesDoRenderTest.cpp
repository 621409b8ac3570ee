// lumivar-render when its run is cut short from outside: memory that runs out (an address-space
// limit on the process), a disk that fills up, a write past the file-size limit, and a signal in
// the middle of a save. Each ends as a refusal, with the files of the run as they were before
// it and no hidden file left beside them.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/Arquivos.h"
#include "support/PastaTemporaria.h"
#include "support/Processo.h"
#include "tools/EscritaDeMalhas.h"
#include "tools/Programa.h"

namespace fs = std::filesystem;

namespace {

std::string exemplo(const std::string& nome) {
    return std::string(LUMIVAR_EXAMPLES_DIR) + "/" + nome;
}

bool contem(const std::string& texto, const std::string& parte) {
    return texto.find(parte) != std::string::npos;
}

// A wavy square of lado x lado vertices, as quads: 2 (lado - 1)^2 facets once imported.
std::string malhaQuadriculada(int lado) {
    escritaDeMalhas::Malha m;
    for (int i = 0; i < lado; ++i) {
        for (int j = 0; j < lado; ++j) {
            m.vertices.push_back({static_cast<float>(i) / static_cast<float>(lado),
                                  static_cast<float>(j) / static_cast<float>(lado),
                                  static_cast<float>((i * j) % 7) / 7.0f});
        }
    }
    for (int i = 0; i + 1 < lado; ++i) {
        for (int j = 0; j + 1 < lado; ++j) {
            const auto a = static_cast<std::uint32_t>(i * lado + j);
            const auto l = static_cast<std::uint32_t>(lado);
            m.faces.push_back({a, a + l, a + l + 1, a + 1});
        }
    }
    return escritaDeMalhas::plyBinario(m);
}

class InterrupcoesDoRender : public testing::Test {
  protected:
    std::string em(const std::string& nome) const { return (pasta.caminho() / nome).string(); }

    // A world file and a picture that the runs below must leave as they are.
    void poeArquivosAntigos() {
        guardado = pasta.escreve("guardado.lmv", conteudo(exemplo("cubo.lmv")));
        figura = pasta.escreve("figura.png", "a picture from before");
    }
    void confereArquivosAntigos(const std::vector<std::string>& outros = {}) const {
        EXPECT_EQ(conteudo(guardado), conteudo(exemplo("cubo.lmv")));
        EXPECT_EQ(conteudo(figura), "a picture from before");
        std::vector<std::string> esperados{"figura.png", "guardado.lmv"};
        esperados.insert(esperados.end(), outros.begin(), outros.end());
        std::sort(esperados.begin(), esperados.end());
        EXPECT_EQ(arquivos(pasta.caminho()), esperados);
    }

    PastaTemporaria pasta;
    std::string guardado;
    std::string figura;
};

// Each row runs out of memory in a different step (an address-space limit from 100 MB to 2 GB;
// a big viewport takes most of it where the step's own input is small: opening a world or a
// scene builds a second display file with buffers of the viewport's size). The rows of a mesh
// to be ray-traced on one and on every thread run out wherever the limit is first passed (here
// the pass, which runs out from about 85 to 110 MB, the import below that; the whole run fits
// in 115 MB; the many threads are 15 whatever the machine's cores; under a limit the pool starts
// only the threads whose stacks and heaps leave room for the work, so both rows take the same
// limit). The step is refused with "falta memória" and the outputs written before it are put back.
TEST_F(InterrupcoesDoRender, MemoriaQueAcabaEmCadaPassoEUmaRecusa) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any RLIMIT_AS cap";
#endif
    const std::string malha = pasta.escreve("malha.ply", malhaQuadriculada(200));
    poeArquivosAntigos();
    const struct {
        std::uint64_t megabytes;
        std::vector<std::string> passos;
        std::string passoRecusado;
        // A threading runtime that ends the process when its own memory runs out is reported
        // as threads that could not start (status 3), its outputs put back all the same.
        bool threadsPodemFaltar;
    } casos[] = {
        {250, {"--size", "2800", "--import", malha}, "--import", false},
        {1000, {"--size", "6000", "--open", exemplo("cubo.lmv")}, "--open", false},
        {2000, {"--size", "8192", "--scene", exemplo("cena-simples.xml")}, "A cena não", false},
        {100, {"--import", malha, "--raytrace", "--threads", "1"}, "", true},
        {100, {"--import", malha, "--raytrace", "--threads", "15"}, "", true},
    };
    for (const auto& c : casos) {
        // The empty world of the start is saved first, and drawn where the picture is small.
        std::vector<std::string> argumentos{"--save", guardado};
        if (c.passos[0] != "--size") {
            argumentos.insert(argumentos.end(), {"-o", figura});
        }
        argumentos.insert(argumentos.end(), c.passos.begin(), c.passos.end());
        SCOPED_TRACE(std::to_string(c.megabytes) + " MB: " + c.passos[1] + " " + c.passos[2]);
        const auto r = rodaRender(argumentos, [m = c.megabytes] {
            const rlimit memoria{m << 20, m << 20};
            ::setrlimit(RLIMIT_AS, &memoria);
        });
        if (c.threadsPodemFaltar && r.status == 3) {
            EXPECT_TRUE(contem(r.erros, "could not start the ray tracer's threads")) << r.erros;
        } else {
            ASSERT_EQ(r.status, 1) << r.erros;
            EXPECT_TRUE(contem(r.erros, "falta memória")) << r.erros;
            EXPECT_TRUE(contem(r.erros, c.passoRecusado)) << r.erros;
        }
        EXPECT_FALSE(contem(r.erros, "terminate")) << r.erros;
        confereArquivosAntigos({"malha.ply"});
    }
}

// A viewport that does not fit at all: refused before the first step.
TEST_F(InterrupcoesDoRender, ViewportQueNaoCabeNaMemoria) {
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "AddressSanitizer reserves its shadow memory beyond any RLIMIT_AS cap";
#endif
    const auto r =
        rodaRender({"--size", "8192", "--open", exemplo("cubo.lmv"), "-o", em("x.png")}, [] {
            const rlimit memoria{300u << 20, 300u << 20};
            ::setrlimit(RLIMIT_AS, &memoria);
        });
    EXPECT_EQ(r.status, 1) << r.erros;
    EXPECT_TRUE(contem(r.erros, "falta memória para o viewport de 8192 x 8192")) << r.erros;
    EXPECT_TRUE(arquivos(pasta.caminho()).empty());
}

// A write that fails half way (past the file-size limit; a full disk below) leaves the previous
// world and picture exactly as they were, and no hidden link to them beside.
TEST_F(InterrupcoesDoRender, EscritaQuePassaDoLimiteNaoDeixaNadaParaTras) {
    poeArquivosAntigos();
    for (const auto& saida : {std::vector<std::string>{"--save", "guardado.lmv"},
                              std::vector<std::string>{"-o", "figura.png"}}) {
        SCOPED_TRACE(saida[0]);
        const auto r = rodaRender(
            {"--size", "1000", "--open", exemplo("todos-os-tipos.lmv"), saida[0], em(saida[1])},
            [] {
                const rlimit tamanho{1024, 1024};
                ::setrlimit(RLIMIT_FSIZE, &tamanho);
            });
        EXPECT_EQ(r.status, 1) << r.erros;
        EXPECT_TRUE(contem(r.erros, "o arquivo passaria do tamanho máximo permitido")) << r.erros;
        confereArquivosAntigos();
    }
}

TEST_F(InterrupcoesDoRender, DiscoCheioNaoDeixaNadaParaTras) {
    // A tmpfs of 64 KiB over the test's folder, in a mount namespace of a child of this test.
    const int r = noFilho([this] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", pasta.caminho().c_str(), "tmpfs", 0, "size=64k") != 0) {
            return 77;
        }
        poeArquivosAntigos();
        int falhas = 0;
        for (const auto& saida : {std::vector<std::string>{"--save", "guardado.lmv"},
                                  std::vector<std::string>{"-o", "figura.png"}}) {
            const auto feito = rodaRender({"--size", "2000", "--import", exemplo("toro.ply"),
                                           "--open", exemplo("todos-os-tipos.lmv"), "--import",
                                           exemplo("toro.ply"), saida[0], em(saida[1])});
            const bool certo =
                feito.status == 1 && contem(feito.erros, "o disco está cheio") &&
                conteudo(guardado) == conteudo(exemplo("cubo.lmv")) &&
                conteudo(figura) == "a picture from before" &&
                arquivos(pasta.caminho()) == std::vector<std::string>{"figura.png", "guardado.lmv"};
            if (!certo) {
                std::cerr << saida[0] << ": status " << feito.status << ": " << feito.erros;
                for (const auto& a : arquivos(pasta.caminho())) {
                    std::cerr << "  " << a << '\n';
                }
                ++falhas;
            }
        }
        return falhas;
    });
    if (r == 77) {
        GTEST_SKIP() << "no tmpfs can be mounted here (needs a mount namespace)";
    }
    EXPECT_EQ(r, 0);
}

// Starts lumivar-render with the arguments and sends it sinal as soon as a hidden temporary file
// appears in pasta; gives how the process ended (waitpid's status).
int interrompeAoEscrever(const std::vector<std::string>& argumentos, const fs::path& pasta,
                         int sinal) {
    const int avisos = ::inotify_init1(IN_CLOEXEC);
    ::inotify_add_watch(avisos, pasta.c_str(), IN_CREATE);
    const pid_t filho = ::fork();
    if (filho == 0) {
        std::vector<char*> argv{const_cast<char*>(LUMIVAR_RENDER)};
        for (const auto& a : argumentos) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        const int nulo = ::open("/dev/null", O_WRONLY);
        ::dup2(nulo, STDERR_FILENO);
        ::execv(LUMIVAR_RENDER, argv.data());
        std::_Exit(127);
    }
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool enviado = false;
    while (!enviado && std::chrono::steady_clock::now() < limite) {
        pollfd p{avisos, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) {
            continue;
        }
        alignas(inotify_event) char buffer[4096];
        const ssize_t n = ::read(avisos, buffer, sizeof(buffer));
        for (ssize_t i = 0; i < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + i);
            if (e->len > 0 && std::string(e->name).ends_with(".tmp")) {
                ::kill(filho, sinal);
                enviado = true;
            }
            i += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        }
    }
    ::close(avisos);
    int estado = 0;
    ::waitpid(filho, &estado, 0);
    return estado;
}

// Ctrl+C, SIGTERM or SIGHUP as soon as the run's first temporary file appears (its first save,
// with more outputs and a big world still to come): the process ends by the signal (a shell sees
// 128 + its number), no temporary file is left, and what the run had written is put back. The
// signal in the middle of a write itself is in DesfazNoSinalTest.
TEST_F(InterrupcoesDoRender, SinalNoMeioDaGravacao) {
    const std::string malha = pasta.escreve("malha.ply", malhaQuadriculada(300));
    const auto grande = em("grande.lmv");
    ASSERT_EQ(rodaRender({"--import", malha, "--save", grande}).status, 0);
    fs::remove(malha);
    poeArquivosAntigos();
    const std::string antigo = pasta.escreve("antigo.lmv", "201 0 ");
    for (const int sinal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(sinal));
        const int estado = interrompeAoEscrever({"--open", exemplo("cubo.lmv"), "--save", guardado,
                                                 "-o", figura, "--open", grande, "--save", antigo},
                                                pasta.caminho(), sinal);
        ASSERT_TRUE(WIFSIGNALED(estado)) << "exit status " << WEXITSTATUS(estado);
        EXPECT_EQ(WTERMSIG(estado), sinal);
        EXPECT_EQ(conteudo(antigo), "201 0 ");
        confereArquivosAntigos({"antigo.lmv", "grande.lmv"});
    }
}

}  // namespace
