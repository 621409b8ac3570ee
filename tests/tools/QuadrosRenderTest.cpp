// lumivar-render --frames: the frames' names, ranges, slices and steps, --skip-existing, the
// JSON lines of --stats, and the GNU parallel recipe of docs/ on two job slots.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "support/Arquivos.h"
#include "support/PastaTemporaria.h"
#include "tools/LinhaDoQuadro.h"
#include "tools/OpcoesRender.h"
#include "tools/Programa.h"

namespace fs = std::filesystem;

namespace {

std::string exemplo(const std::string& nome) {
    return std::string(LUMIVAR_EXAMPLES_DIR) + "/" + nome;
}

// The number is padded with zeros to the length of the run of # and never cut: 7 under #### gives
// 0007, while 12345 is written whole. In "a#b/c_##.png" the # of the folder part stays, because a
// later run exists.
TEST(NomeDoQuadro, UltimaSequenciaDeCerquilhasComZerosNaFrente) {
    const struct {
        const char* padrao;
        int quadro;
        const char* nome;
    } casos[] = {
        {"giro_####.png", 7, "giro_0007.png"},
        {"giro_####.png", 12345, "giro_12345.png"},
        {"#", 0, "0"},
        {"a#b/c_##.png", 5, "a#b/c_05.png"},
        {"x_###", 999, "x_999"},
        {"##-quadro.png", 3, "03-quadro.png"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(SequenciaDeQuadros::nomeDoQuadro(c.padrao, c.quadro), c.nome) << c.padrao;
    }
}

TEST(NomeDoQuadro, LinhaJsonComONomeEscapado) {
    // 12.34 ms is expected as 12.3, one decimal.
    EXPECT_EQ(quadros::linhaJson(7, "g_0007.png", 12.34),
              R"({"frame":7,"file":"g_0007.png","ms":12.3})");
    EXPECT_EQ(quadros::linhaJson(2, "a \"b\"\\c\n.png", std::nullopt),
              R"({"frame":2,"file":"a \"b\"\\c\u000a.png","ms":0,"skipped":true})");
}

TEST(OpcoesDosQuadros, FaixasEErrosDeUso) {
    const std::vector<std::string> saida{"-o", "q_####.png"};
    // A refused row leaves its frames as {}, which are not compared. The refused rows cover an end
    // before the start, a negative start, a step of 0, too long a range, a lone number, a turn
    // that is not a number, a slice with a step, and the options that need --frames given without
    // it.
    const struct {
        std::vector<std::string> argumentos;
        bool aceito;
        render::Quadros quadros;
    } casos[] = {
        {{"--frames", "1-36"}, true, {1, 36, 1}},
        {{"--frames=0-10:5"}, true, {0, 10, 5}},
        {{"--frames", "4-4"}, true, {4, 4, 1}},
        {{"--frames", "5-4"}, false, {}},
        {{"--frames", "-1-4"}, false, {}},
        {{"--frames", "1-4:0"}, false, {}},
        {{"--frames", "1-10000000"}, false, {}},
        {{"--frames", "14"}, false, {}},
        {{"--frames", "1-4", "--turntable", "x"}, false, {}},
        {{"--frames", "1-4", "--slice", "1-2:2"}, false, {}},
        {{"--turntable", "360"}, false, {}},
        {{"--skip-existing"}, false, {}},
        {{"--slice", "1-2"}, false, {}},
    };
    for (const auto& c : casos) {
        auto a = c.argumentos;
        // The output is added to each row so that a missing -o cannot be the reason for a refusal.
        a.insert(a.end(), saida.begin(), saida.end());
        const auto lidas = render::leOpcoes(a);
        // get_if gives null when leOpcoes returned its error alternative, so the pointer also
        // tells whether the arguments were accepted.
        const auto* opcoes = std::get_if<render::Opcoes>(&lidas);
        ASSERT_EQ(opcoes != nullptr, c.aceito) << a[0] << " " << (a.size() > 1 ? a[1] : "");
        if (opcoes != nullptr) {
            EXPECT_EQ(opcoes->quadros->inicio, c.quadros.inicio);
            EXPECT_EQ(opcoes->quadros->fim, c.quadros.fim);
            EXPECT_EQ(opcoes->quadros->passo, c.quadros.passo);
        }
    }
    // The frame output must be the last step and name where the numbers go.
    for (const std::vector<std::string>& a : {
             // In order: a name without #, a step after the output, and no output at all.
             std::vector<std::string>{"--frames", "1-2", "-o", "q.png"},
             {"--frames", "1-2", "-o", "q_#.png", "--tick", "1"},
             {"--frames", "1-2"},
         }) {
        EXPECT_TRUE(std::holds_alternative<render::ErroDeUso>(render::leOpcoes(a))) << a.back();
    }
}

// A small lit torus, ray-traced on one thread: frames that cost little.
const std::vector<std::string>& toroIluminado() {
    // Built on the first call and shared by the tests. roda() takes its first list by value, so
    // what it appends does not reach this one.
    static const std::vector<std::string> a{"--size",    "96",
                                            "--threads", "1",
                                            "--scene",   exemplo("duas-luzes.xml"),
                                            "--import",  exemplo("toro.obj"),
                                            "--raytrace"};
    return a;
}

// A line of --stats about frame `quadro` written to `arquivo`: its milliseconds with one decimal.
bool escrito(const std::string& linha, int quadro, const std::string& arquivo) {
    // The name goes in unescaped, so this suits paths without quotes, backslashes or control
    // characters.
    const std::string inicio =
        R"({"frame":)" + std::to_string(quadro) + R"(,"file":")" + arquivo + R"(","ms":)";
    if (!linha.starts_with(inicio) || !linha.ends_with("}")) {
        return false;
    }
    // The final 1 drops the closing brace, leaving just the number's text. The two checks above
    // ensure that the line is long enough for this.
    const std::string ms = linha.substr(inicio.size(), linha.size() - inicio.size() - 1);
    const auto ponto = ms.find('.');
    // One decimal means that the point is second to last: in "12.3" it is at 2 and the size is 4.
    // The npos test must stay, since npos + 2 wraps to 1 and a bare "5" would pass.
    return ponto != std::string::npos && ponto > 0 && ponto + 2 == ms.size() &&
           ms.find_first_not_of("0123456789.") == std::string::npos;
}

// GoogleTest makes a new fixture object for each test, so a test starts with a pasta of its own
// and cannot rely on files from another.
class QuadrosRender : public testing::Test {
  protected:
    std::string em(const std::string& nome) const { return (pasta.caminho() / nome).string(); }

    SaidaDoPrograma roda(std::vector<std::string> antes, const std::vector<std::string>& depois) {
        antes.insert(antes.end(), depois.begin(), depois.end());
        return rodaRender(antes);
    }

    PastaTemporaria pasta;
};

// The whole turn is drawn once as the reference; the single picture, the slice and the stepped run
// are then compared with it byte for byte.
TEST_F(QuadrosRender, GiroFatiasEPassosDaoAsMesmasFiguras) {
    const auto tudo =
        roda(toroIluminado(), {"--frames", "1-6", "--turntable", "360", "-o", em("giro_####.png")});
    ASSERT_EQ(tudo.status, 0) << tudo.erros;
    EXPECT_EQ(tudo.erros, "");
    std::vector<std::string> esperados;
    for (int q = 1; q <= 6; ++q) {
        esperados.push_back(SequenciaDeQuadros::nomeDoQuadro("giro_####.png", q));
    }
    // The lists must match exactly, so this check has to come before so.png and the subfolders are
    // put in the same folder.
    EXPECT_EQ(arquivos(pasta.caminho()), esperados);
    // Frame 1 is the world as the steps left it; the orbit changes every later one, and a
    // whole turn over six frames is a sixth of it per frame.
    const auto so = roda(toroIluminado(), {"-o", em("so.png")});
    ASSERT_EQ(so.status, 0) << so.erros;
    EXPECT_EQ(conteudo(em("so.png")), conteudo(em("giro_0001.png")));
    for (int q = 2; q <= 6; ++q) {
        EXPECT_NE(conteudo(em(SequenciaDeQuadros::nomeDoQuadro("giro_####.png", q))),
                  conteudo(em("giro_0001.png")))
            << q;
    }
    // A slice, and every other frame, are the frames of the whole run.
    fs::create_directory(em("fatia"));
    // The slice runs past the range, so just the frames common to both, 4 to 6, are drawn. The
    // angle still follows the whole range: frame 4 is turned 3 x 60 = 180 degrees, as in the full
    // run.
    ASSERT_EQ(roda(toroIluminado(), {"--frames", "1-6", "--turntable", "360", "--slice", "4-9",
                                     "-o", em("fatia/g##.png")})
                  .status,
              0);
    EXPECT_EQ(arquivos(em("fatia")), (std::vector<std::string>{"g04.png", "g05.png", "g06.png"}));
    fs::create_directory(em("passo"));
    // The step leaves out frames without changing the angle of the others: frame 3 is still at 120
    // degrees, since the turn is shared among the six numbers of the range and not the three
    // frames drawn.
    ASSERT_EQ(
        roda(toroIluminado(), {"--frames", "1-6:2", "--turntable", "360", "-o", em("passo/g#.png")})
            .status,
        0);
    EXPECT_EQ(arquivos(em("passo")), (std::vector<std::string>{"g1.png", "g3.png", "g5.png"}));
    for (int q : {4, 5, 6}) {
        EXPECT_EQ(conteudo(em("fatia/" + SequenciaDeQuadros::nomeDoQuadro("g##.png", q))),
                  conteudo(em(SequenciaDeQuadros::nomeDoQuadro("giro_####.png", q))))
            << q;
    }
    for (int q : {1, 3, 5}) {
        EXPECT_EQ(conteudo(em("passo/g" + std::to_string(q) + ".png")),
                  conteudo(em(SequenciaDeQuadros::nomeDoQuadro("giro_####.png", q))))
            << q;
    }
}

// The first frame shows the world as --tick 2 left it and each later one is a step further,
// whatever number the range starts at. So frame 10 equals a run with 2 steps and frame 13 one with
// 5, hence the 8 + passos below.
TEST_F(QuadrosRender, CadaQuadroEUmPassoDaAnimacao) {
    const std::vector<std::string> cubo{"--open", exemplo("cubo.lmv"), "--perspective", "--animate",
                                        "0"};
    ASSERT_EQ(roda(cubo, {"--tick", "2", "--frames", "10-13", "-o", em("c_##.png")}).status, 0);
    for (int passos = 2; passos <= 5; ++passos) {
        const auto r = roda(cubo, {"--tick", std::to_string(passos), "-o", em("t.png")});
        ASSERT_EQ(r.status, 0) << r.erros;
        EXPECT_EQ(conteudo(em("t.png")), conteudo(em("c_" + std::to_string(8 + passos) + ".png")))
            << passos;
    }
}

TEST_F(QuadrosRender, PulaOsQuadrosExistentesELinhasJson) {
    const std::string velho = "not a picture";
    // These bytes could not come from drawing frame 2, so finding them unchanged proves that it
    // was skipped. It also shows that existence is enough and the content is not examined.
    pasta.escreve("q_2.png", velho);
    const auto r = roda(toroIluminado(),
                        {"--frames", "1-3", "--skip-existing", "--stats", "-o", em("q_#.png")});
    ASSERT_EQ(r.status, 0) << r.erros;
    EXPECT_EQ(conteudo(em("q_2.png")), velho);
    EXPECT_NE(conteudo(em("q_3.png")), "");
    // One JSON line per frame, in order, between the other lines of --stats.
    std::istringstream linhas(r.erros);
    std::vector<std::string> json;
    for (std::string linha; std::getline(linhas, linha);) {
        if (linha.starts_with("{")) {
            json.push_back(linha);
        } else {
            EXPECT_TRUE(linha.starts_with("lumivar-render: ")) << linha;
        }
    }
    ASSERT_EQ(json.size(), 3u) << r.erros;
    EXPECT_TRUE(escrito(json[0], 1, em("q_1.png"))) << json[0];
    // A skipped frame has a fixed time, so its whole line can be compared; the drawn ones go
    // through escrito() because their times vary.
    EXPECT_EQ(json[1], R"({"frame":2,"file":")" + em("q_2.png") + R"(","ms":0,"skipped":true})");
    EXPECT_TRUE(escrito(json[2], 3, em("q_3.png"))) << json[2];
}

TEST_F(QuadrosRender, UmQuadroRecusadoDeixaOsAnterioresEAsOutrasSaidasVoltam) {
    fs::create_directory(em("d1"));  // no folder d2: frame 2 is refused
    const auto r =
        roda(toroIluminado(), {"--save", em("mundo.lmv"), "--frames", "1-3", "-o", em("d#/q.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.erros.find("d2/q.png"), std::string::npos) << r.erros;
    EXPECT_NE(conteudo(em("d1/q.png")), "");
    // --save stands before --frames in the arguments, yet its file must not remain after the
    // failure, unlike the finished frame in d1.
    EXPECT_FALSE(fs::exists(em("mundo.lmv")));
}

// Processes of the session whose leader is `lider` (GNU parallel gives each job a process group
// of its own, but they stay in its session).
std::vector<pid_t> daSessao(pid_t lider) {
    std::vector<pid_t> pids;
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string nome = e.path().filename().string();
        if (nome.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        // A process may end between the listing and this read; the line is then empty, no ')' is
        // found and the entry is passed over.
        std::ifstream stat(e.path() / "stat");
        std::string linha;
        std::getline(stat, linha);
        // The command name stands in parentheses and may itself hold spaces or ')', so the fields
        // are counted from the last one. "123 (a b) S 1 120 120" leaves "S 1 120 120", whose
        // fourth field is the session.
        const auto fecha = linha.rfind(')');
        if (fecha == std::string::npos) {
            continue;
        }
        std::istringstream resto(linha.substr(fecha + 2));
        std::string estado;
        long pai = 0, grupo = 0, sessao = 0;
        resto >> estado >> pai >> grupo >> sessao;
        if (sessao == lider) {
            pids.push_back(static_cast<pid_t>(std::stol(nome)));
        }
    }
    return pids;
}

class ReceitaGnuParallel : public QuadrosRender {
  protected:
    // The recipe over frames 1-16 in slices of 4 on two job slots, writing into `pasta`'s
    // folder `onde`; the child starts a session of its own.
    pid_t inicia(const std::string& onde) {
        // The script takes the first frame, the last, the slice size, the job slots, the job log
        // and the program, followed by the program's own arguments.
        std::vector<std::string> a{std::string(LUMIVAR_DOCS_DIR) + "/quadros-gnu-parallel.sh",
                                   "1",
                                   "16",
                                   "4",
                                   "2",
                                   em("trabalhos.log"),
                                   LUMIVAR_RENDER};
        a.insert(a.end(), toroIluminado().begin(), toroIluminado().end());
        // The space in the file name checks that the recipe passes arguments on without splitting
        // them.
        a.insert(a.end(), {"--turntable", "360", "-o", em(onde + "/g ####.png")});
        const pid_t filho = ::fork();
        if (filho == 0) {
            ::setsid();
            const int nada = ::open("/dev/null", O_RDWR);
            ::dup2(nada, STDIN_FILENO);
            ::dup2(nada, STDOUT_FILENO);
            ::dup2(nada, STDERR_FILENO);
            // These pointers refer to the strings of `a`, which must stay unchanged until execv;
            // the list needs a null at its end.
            std::vector<char*> argv;
            for (auto& s : a) {
                argv.push_back(s.data());
            }
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            // Reached just when execv fails. _Exit ends the child without running the exit
            // handlers it inherited from the test program, and espera() then gives 127.
            std::_Exit(127);
        }
        return filho;
    }

    // Blocks until the child ends and reaps it; a child ended by a signal gives -1.
    static int espera(pid_t filho) {
        int estado = 0;
        ::waitpid(filho, &estado, 0);
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
    }

    // Each frame's file and its inode.
    std::map<std::string, ino_t> quadrosEm(const std::string& onde) const {
        std::map<std::string, ino_t> r;
        for (const auto& nome : arquivos(em(onde))) {
            struct stat s {};
            // Names with a leading dot are not counted as frames. stat can fail while a run is
            // going on, if a file disappears after the listing, and such a file is left out.
            if (nome.ends_with(".png") && !nome.starts_with(".") &&
                ::stat(em(onde + "/" + nome).c_str(), &s) == 0) {
                r[nome] = s.st_ino;
            }
        }
        return r;
    }
};

TEST_F(ReceitaGnuParallel, QuadrosIguaisAosDeUmaExecucaoEUmaInterrompidaContinua) {
    fs::create_directory(em("sequencial"));
    const auto s = roda(toroIluminado(), {"--frames", "1-16", "--turntable", "360", "-o",
                                          em("sequencial/g ####.png")});
    ASSERT_EQ(s.status, 0) << s.erros;
    ASSERT_EQ(quadrosEm("sequencial").size(), 16u);

    fs::create_directory(em("paralelo"));
    ASSERT_EQ(espera(inicia("paralelo")), 0);
    for (const auto& [nome, inode] : quadrosEm("sequencial")) {
        EXPECT_EQ(conteudo(em("paralelo/" + nome)), conteudo(em("sequencial/" + nome))) << nome;
    }
    EXPECT_EQ(quadrosEm("paralelo").size(), 16u);

    // Killed, with every process of the run, as soon as its first frames are on the disk.
    fs::remove(em("trabalhos.log"));
    fs::create_directory(em("morto"));
    const pid_t filho = inicia("morto");
    // One deadline serves both waiting loops, so a run that hangs ends in a failed check instead
    // of blocking here.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (quadrosEm("morto").size() < 2 && std::chrono::steady_clock::now() < limite) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    for (const pid_t p : daSessao(filho)) {
        ::kill(p, SIGKILL);
    }
    // The leader must be reaped first: as a zombie it would still be listed in /proc under its
    // session, and the loop below would wait until the deadline.
    espera(filho);
    // SIGKILL does not take effect at once. The frames are listed after the session is empty, so
    // that no survivor can add one later.
    while (!daSessao(filho).empty() && std::chrono::steady_clock::now() < limite) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const auto antes = quadrosEm("morto");
    ASSERT_GE(antes.size(), 2u);
    // With all 16 frames already there, the second run would have nothing to continue.
    EXPECT_LT(antes.size(), 16u) << "the run ended before it was killed";
    ASSERT_EQ(espera(inicia("morto")), 0);
    const auto depois = quadrosEm("morto");
    EXPECT_EQ(depois.size(), 16u);
    for (const auto& [nome, inode] : antes) {
        // Equal bytes could not tell a kept frame from one drawn again, so the inode is compared.
        EXPECT_EQ(depois.at(nome), inode) << nome << " was written again";
    }
    for (const auto& [nome, inode] : depois) {
        // This also covers the frames kept from the killed run: one cut short by the kill and then
        // skipped as existing would differ here.
        EXPECT_EQ(conteudo(em("morto/" + nome)), conteudo(em("sequencial/" + nome))) << nome;
    }
}

}  // namespace
