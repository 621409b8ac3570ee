// lumivar-render end to end, as a script runs it: exit status, messages, and the files it
// writes or leaves alone, on the examples.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <array>
#include <filesystem>
#include <fstream>
#include <utility>

#include "support/Arquivos.h"
#include "support/PastaTemporaria.h"
#include "tools/Programa.h"

namespace fs = std::filesystem;

namespace {

// Runs lumivar-render with lists of arguments and judges the runs by exit status, the two output
// streams and the files left behind. Inputs come from the examples folder through exemplo, and
// outputs go to a temporary folder through em. Runs that must succeed silently pass through
// rodaBem, while tests that inspect a refusal or printed text call rodaRender themselves. Pictures
// are compared as whole files or by counting pixels, so a change in drawing, lighting or file
// format shows up here. Two tests run the generators and compare their output with the stored
// examples, and the last test puts the program on a pseudo-terminal.
std::string exemplo(const std::string& nome) {
    return std::string(LUMIVAR_EXAMPLES_DIR) + "/" + nome;
}

// GoogleTest builds a new fixture object for each test, and with it a new pasta, so names such as
// a.png can be reused from one test to the next.
class LumivarRender : public testing::Test {
  protected:
    // Joins the name to the folder and creates nothing, so it also serves to name files that must
    // be missing, such as nada.lmv.
    std::string em(const std::string& nome) const { return (pasta.caminho() / nome).string(); }

    // Runs and expects success with nothing on standard error.
    void rodaBem(const std::vector<std::string>& argumentos) const {
        // A warning on standard error fails the run even when the status is 0. The checks are
        // EXPECT, so the calling test goes on and may report further failures on files that were
        // not written.
        const auto r = rodaRender(argumentos);
        EXPECT_EQ(r.status, 0) << r.erros;
        EXPECT_EQ(r.erros, "");
    }

    PastaTemporaria pasta;
};

TEST_F(LumivarRender, FiguraVetorialTemAMolduraEOsObjetos) {
    rodaBem({"--open", exemplo("todos-os-tipos.lmv"), "-o", em("a.png")});
    const QImage figura(QString::fromStdString(em("a.png")));
    // ASSERT stops the test here because the pixel reads below need coordinates inside the image;
    // a picture that could not be loaded has size 0 by 0.
    ASSERT_EQ(figura.size(), QSize(439, 439));
    // The red frame of the mapped window, 15 to 425, and white outside it.
    for (const auto& [x, y] : {std::pair{15, 15}, {425, 15}, {15, 425}, {425, 425}, {220, 15}}) {
        EXPECT_EQ(figura.pixel(x, y), qRgb(255, 0, 0)) << x << "," << y;
    }
    // One pixel diagonally outside the frame's corner, and then the last pixel of the picture,
    // since coordinates run from 0 to 438.
    EXPECT_EQ(figura.pixel(14, 14), qRgb(255, 255, 255));
    EXPECT_EQ(figura.pixel(438, 438), qRgb(255, 255, 255));
    // Loaded objects are black; many of their pixels lie inside the frame.
    int pretos = 0;
    // From 16 to 424 the loops stay strictly inside the frame, so 409 x 409 pixels are looked at
    // and the frame itself is left out.
    for (int y = 16; y < 425; ++y) {
        for (int x = 16; x < 425; ++x) {
            pretos += figura.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
        }
    }
    EXPECT_GT(pretos, 1000);
}

TEST_F(LumivarRender, FiguraDeCadaMomentoDaExecucao) {
    // Steps run in the order given, so the first -o must draw the cube before the rotation and the
    // second one after it.
    rodaBem({"--open", exemplo("cubo.lmv"), "-o", em("antes.png"), "--view", "rotate-y:30", "-o",
             em("depois.png")});
    rodaBem({"--open", exemplo("cubo.lmv"), "-o", em("so.png")});
    // Equal bytes show that the steps after an -o do not reach back into its picture. The
    // comparison relies on the same image being encoded to the same PNG bytes in both runs.
    EXPECT_EQ(conteudo(em("antes.png")), conteudo(em("so.png")));
    EXPECT_NE(conteudo(em("antes.png")), conteudo(em("depois.png")));
}

TEST_F(LumivarRender, EnquadrarEVistaInicial) {
    // Three movements disturb the view before fit, and home comes after all four. Returning to the
    // first picture therefore means that home undoes the zoom, the shift, the rotation and the fit
    // together.
    rodaBem({"--open", exemplo("cubo.lmv"), "-o", em("inicio.png"), "--view", "zoom-in:30",
             "--view", "right:30", "--view", "rotate-y:30", "--view", "fit", "-o", em("fit.png"),
             "--view", "home", "-o", em("home.png")});
    EXPECT_NE(conteudo(em("fit.png")), conteudo(em("inicio.png")));
    EXPECT_EQ(conteudo(em("home.png")), conteudo(em("inicio.png")));
}

TEST_F(LumivarRender, RayTracingNaoDependeDoNumeroDeThreads) {
    const std::vector<std::string> cena{"--scene", exemplo("cena-iluminada.xml"), "--raytrace"};
    // Copies the common arguments on each call, so the two runs differ in nothing but the thread
    // count and the output name.
    auto com = [&](const char* threads, const std::string& saida) {
        auto a = cena;
        a.insert(a.end(), {"--threads", threads, "-o", saida});
        rodaBem(a);
    };
    com("1", em("um.png"));
    com("2", em("dois.png"));
    const std::string um = conteudo(em("um.png"));
    // Two empty contents would compare equal below, so the first one has to hold something.
    ASSERT_FALSE(um.empty());
    EXPECT_EQ(um, conteudo(em("dois.png")));
    // A lit picture: no red frame, coloured light on the objects, white where nothing is.
    const QImage figura(QString::fromStdString(em("um.png")));
    ASSERT_EQ(figura.size(), QSize(439, 439));
    // This is the corner of the frame that is red in the vector picture.
    EXPECT_EQ(figura.pixel(15, 15), qRgb(255, 255, 255));
    int coloridos = 0;
    for (int y = 0; y < 439; ++y) {
        for (int x = 0; x < 439; ++x) {
            const QRgb p = figura.pixel(x, y);
            // Counts a pixel when its three channels are not all equal: (200, 200, 180) counts
            // through the second comparison, while black, white and greys do not. The threshold
            // below is about a tenth of the 192721 pixels.
            coloridos += qRed(p) != qGreen(p) || qGreen(p) != qBlue(p) ? 1 : 0;
        }
    }
    EXPECT_GT(coloridos, 20000);
}

TEST_F(LumivarRender, SalvarEAbrirDeNovoDaOsMesmosBytes) {
    // Black objects under a white light are saved as 201; coloured objects, coloured lights or
    // a grey ambient light as 202, which --open brings back whole. --world leaves the ambient
    // light of the world as it is (white).
    const struct {
        const char* opcao;
        const char* arquivo;
        // The trailing space closes the last number, so "201 " does not match a file that begins
        // with 2010.
        const char* inicio;
        // True when the first save must reproduce the example itself. It is false for the XML
        // scenes, which are another format, and for cores.lmv read with --world, where the ambient
        // value stays 16777215 instead of the file's 8421504.
        bool comoOExemplo;
    } casos[] = {
        {"--world", "todos-os-tipos.lmv", "201 ", true},
        {"--open", "tetraedro.lmv", "201 ", true},
        {"--open", "cores.lmv", "202 8421504 2 ", true},
        {"--world", "cores.lmv", "202 16777215 2 0 65535 ", false},
        {"--scene", "cena-iluminada.xml", "202 16777215 ", false},
        {"--scene", "cena-simples.xml", "202 6710886 3 0 16777215 ", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.opcao) + " " + c.arquivo);
        rodaBem({c.opcao, exemplo(c.arquivo), "--save", em("1.lmv")});
        // The last step reads 2.lmv in the same run that saved it, so a saved file has to be
        // readable by the steps that follow. Nothing is saved after that, and 2.lmv keeps the
        // world as it was opened from 1.lmv.
        rodaBem({"--open", em("1.lmv"), "--save", em("2.lmv"), "--world", em("2.lmv")});
        const std::string primeiro = conteudo(em("1.lmv"));
        // Without this, two empty files would pass the comparison of the second save with the
        // first.
        ASSERT_FALSE(primeiro.empty());
        // rfind with position 0 can match at the start alone, which makes it a test of how the
        // text begins.
        EXPECT_EQ(primeiro.rfind(c.inicio, 0), 0u) << primeiro.substr(0, 40);
        EXPECT_EQ(conteudo(em("2.lmv")), primeiro);
        if (c.comoOExemplo) {
            EXPECT_EQ(primeiro, conteudo(exemplo(c.arquivo)));
        }
    }
}

TEST_F(LumivarRender, CenaRecusadaDaAMensagemDaJanelaENenhumaSaida) {
    const std::string antigo = "201 0 ";
    // The temporary stream is closed at the end of this statement, so the old bytes are in the
    // file before the program starts.
    std::ofstream(em("mundo.lmv"), std::ios::binary) << antigo;
    // The picture and the save stand before the scene that fails, so the run has output to give up
    // when the error comes; the last -o stands after the failure.
    const auto r =
        rodaRender({"--open", exemplo("cubo.lmv"), "-o", em("antes.png"), "--save", em("mundo.lmv"),
                    "--scene", exemplo("cena-com-erro.xml"), "-o", em("depois.png")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.erros, "lumivar-render: ERRO AO LER O ARQUIVO: Light Spot precisa em 1 ponto\n");
    EXPECT_EQ(r.saida, "");
    EXPECT_EQ(conteudo(em("mundo.lmv")), antigo);
    // Lists the whole folder instead of asking for known names, so a leftover under any other name
    // fails too.
    EXPECT_EQ(arquivos(pasta.caminho()), std::vector<std::string>{"mundo.lmv"});
}

TEST_F(LumivarRender, ArquivosRecusados) {
    // Starts like a world but is refused as one. The same file serves the --import case, where the
    // complaint is about the format of lixo.lmv.
    const std::string lixo = pasta.escreve("lixo.lmv", "201 1 9 ");
    const std::string xml = pasta.escreve("quebrado.xml", "<cena><light_spot></cena>");
    const struct {
        std::vector<std::string> argumentos;
        // Holds just the beginning of the message; what follows it, such as the reason after the
        // last colon, is left open.
        std::string inicio;
    } casos[] = {
        {{"--world", em("nada.lmv")},
         "lumivar-render: ATENÇÃO: O mundo não foi carregado de \"" + em("nada.lmv") + "\""},
        {{"--open", lixo},
         "lumivar-render: ATENÇÃO: O mundo não foi carregado de \"" + lixo + "\""},
        {{"--scene", xml}, "lumivar-render: ERRO AO LER O ARQUIVO: Erro no arquivo XML, linha 1"},
        {{"--scene", em("nada.xml")}, "lumivar-render: ERRO AO LER O ARQUIVO: Erro no arquivo XML"},
        {{"--import", lixo},
         "lumivar-render: ATENÇÃO: O formato de \"lixo.lmv\" não é aceito. Malhas 3D aceitas: "},
        {{"--import-as-is", pasta.escreve("vazia.off", "")},
         "lumivar-render: ATENÇÃO: O arquivo \"vazia.off\" está vazio."},
        {{"-o", em("falta/a.png")},
         "lumivar-render: ATENÇÃO: A imagem não foi salva em \"" + em("falta/a.png") + "\": "},
        {{"--save", pasta.caminho().string()},
         "lumivar-render: ATENÇÃO: O mundo não foi salvo em \"" + pasta.caminho().string() +
             "\": "},
    };
    for (const auto& c : casos) {
        // Labels the case by its second argument, the file, so a case added here needs at least
        // two arguments.
        SCOPED_TRACE(c.argumentos[1]);
        auto argumentos = c.argumentos;
        // Puts a picture step ahead of the failing one. Its absence at the end shows that a late
        // failure also withdraws the output of earlier steps.
        argumentos.insert(argumentos.begin(), {"-o", em("primeira.png")});
        const auto r = rodaRender(argumentos);
        EXPECT_EQ(r.status, 1);
        // substr shortens itself to the text available, so a message that is too short fails the
        // comparison instead of throwing.
        EXPECT_EQ(r.erros.substr(0, c.inicio.size()), c.inicio) << r.erros;
        EXPECT_FALSE(fs::exists(em("primeira.png")));
    }
}

// An imported mesh fitted into the window covers much of the ray-traced picture; kept at the
// file's coordinates (a torus about 5 units across at the origin) it covers a few pixels at the
// bottom-left corner of the window.
TEST_F(LumivarRender, MalhaImportadaAjustadaOuComoNoArquivo) {
    rodaBem({"--scene", exemplo("duas-luzes.xml"), "--import", exemplo("toro.ply"), "--raytrace",
             "-o", em("ajustada.png")});
    rodaBem({"--scene", exemplo("duas-luzes.xml"), "--import-as-is", exemplo("toro.ply"),
             "--raytrace", "-o", em("como-no-arquivo.png")});
    // Counts whatever is not exactly white, the colour of the background, so lit and dark parts of
    // the mesh both count as covered.
    const auto cobertos = [](const QImage& figura) {
        int n = 0;
        for (int y = 0; y < figura.height(); ++y) {
            for (int x = 0; x < figura.width(); ++x) {
                n += figura.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
            }
        }
        return n;
    };
    const QImage ajustada(QString::fromStdString(em("ajustada.png")));
    const QImage comoNoArquivo(QString::fromStdString(em("como-no-arquivo.png")));
    // Of 439 x 439 = 192721 pixels, 30000 is about 16 percent and 200 about 0.1 percent. The wide
    // gap lets the two ways of importing be told apart without fixing an exact count.
    EXPECT_GT(cobertos(ajustada), 30000);
    EXPECT_LT(cobertos(comoNoArquivo), 200);
    // Saved and added again to the lit scene, the import gives the same picture.
    rodaBem({"--no-default-light", "--import", exemplo("toro.ply"), "--save", em("toro.lmv")});
    // toro.lmv was saved with --no-default-light because an import into an empty world would
    // otherwise bring its own light, which would then be added to the two of the scene and change
    // the picture.
    rodaBem({"--scene", exemplo("duas-luzes.xml"), "--world", em("toro.lmv"), "--raytrace", "-o",
             em("reaberta.png")});
    // Compared inside EXPECT_TRUE, so a failure does not print the bytes of two PNG files.
    EXPECT_TRUE(conteudo(em("reaberta.png")) == conteudo(em("ajustada.png")));
}

// Imported into a world without light points, a mesh is lit by the default white light (the
// saved world keeps it); with --no-default-light it stays a black silhouette, as described.
TEST_F(LumivarRender, MalhaNumMundoSemLuzesGanhaALuzPadrao) {
    rodaBem({"--import", exemplo("toro.ply"), "--raytrace", "-o", em("com-luz.png"), "--save",
             em("com-luz.lmv")});
    rodaBem({"--no-default-light", "--import", exemplo("toro.ply"), "--raytrace", "-o",
             em("sem-luz.png"), "--save", em("sem-luz.lmv")});
    // Slot 0 counts exact black and slot 1 every other colour except white; background pixels
    // enter neither.
    const auto contagem = [](const QImage& figura) {
        std::array<int, 2> pretosEColoridos{0, 0};
        for (int y = 0; y < figura.height(); ++y) {
            for (int x = 0; x < figura.width(); ++x) {
                const QRgb p = figura.pixel(x, y);
                if (p == qRgb(0, 0, 0)) {
                    ++pretosEColoridos[0];
                } else if (p != qRgb(255, 255, 255)) {
                    ++pretosEColoridos[1];
                }
            }
        }
        return pretosEColoridos;
    };
    const auto comLuz = contagem(QImage(QString::fromStdString(em("com-luz.png"))));
    const auto semLuz = contagem(QImage(QString::fromStdString(em("sem-luz.png"))));
    EXPECT_GT(comLuz[1], 30000);
    // The silhouette has to be large as well as dark: a mesh missing from the picture would also
    // give few coloured pixels, but not 30000 black ones.
    EXPECT_GT(semLuz[0], 30000);
    EXPECT_LT(semLuz[1], 100);
    // The light is looked for by its name in the saved bytes, so renaming it, or saving it in
    // another encoding, breaks both checks.
    EXPECT_NE(conteudo(em("com-luz.lmv")).find("Luz padrão"), std::string::npos);
    EXPECT_EQ(conteudo(em("sem-luz.lmv")).find("Luz padrão"), std::string::npos);
}

TEST_F(LumivarRender, ErrosDeUsoDao2ENadaEscrevem) {
    const std::vector<std::vector<std::string>> casos{
        {"--bogus"},
        {"--threads", "0"},
        {"--threads"},
        {"--view", "zoom-in:x"},
        {"--view", "zoom-in:31"},
        {"--tick", "muitos"},
        {"--ambient-color", "1,2,3"},
        {"solto.lmv"},
        {"--import", ""},
        {"--import-as-is"},
        // Known only when the step is reached: the written picture is taken back.
        {"--animate", "4"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c[0]);
        auto argumentos = c;
        // A valid world and a picture step come first, so the absence of x.png means something for
        // each case. With --animate 4 the mistake depends on the loaded world and shows up after
        // that step.
        argumentos.insert(argumentos.begin(), {"--open", exemplo("curvas.lmv"), "-o", em("x.png")});
        const auto r = rodaRender(argumentos);
        // Status 2 marks a wrong command line, as opposed to the 1 given for files that are
        // refused.
        EXPECT_EQ(r.status, 2);
        // Searched anywhere in the text, because the line describing the mistake comes before the
        // usage line.
        EXPECT_NE(r.erros.find("usage: lumivar-render [OPTION]..."), std::string::npos) << r.erros;
        EXPECT_FALSE(fs::exists(em("x.png")));
    }
    // With no world opened there is nothing to animate. Here the whole of standard error is fixed:
    // one line for the mistake and one for the usage.
    const auto r = rodaRender({"--animate", "3"});
    EXPECT_EQ(r.erros,
              "lumivar-render: --animate 3: the world has 0 objects\n"
              "usage: lumivar-render [OPTION]...\n");
}

TEST_F(LumivarRender, Ajuda) {
    const auto r = rodaRender({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.erros, "");
    // Help that was asked for goes to standard output, and standard error stays empty.
    EXPECT_EQ(r.saida.rfind("usage: lumivar-render [OPTION]...", 0), 0u);
    for (const char* opcao :
         {"--world", "--open", "--scene", "--import", "--import-as-is", "--perspective",
          "--clipping", "--raytrace", "--no-shadow", "--ambient-color", "--view", "--animate",
          "--tick", "--output", "--save", "--threads", "--stats"}) {
        EXPECT_NE(r.saida.find(opcao), std::string::npos) << opcao;
    }
}

TEST_F(LumivarRender, EstatisticasDizemOQueFoiDesenhado) {
    // Calls rodaRender directly because the statistics go to standard error, which rodaBem
    // requires to be empty.
    const auto r = rodaRender({"--stats", "--scene", exemplo("cena-simples.xml"), "--raytrace"});
    EXPECT_EQ(r.status, 0);
    // Looks for the fixed parts of the line alone: the step as typed, the kind of drawing and the
    // object count. What follows is not pinned.
    EXPECT_NE(r.erros.find("(--scene " + exemplo("cena-simples.xml") + "): vector, 3 objects, "),
              std::string::npos)
        << r.erros;
    // The vector line counts 3 objects, and of these 2 are triangulated for ray tracing, with 6
    // facets between them.
    EXPECT_NE(r.erros.find("(--raytrace): ray tracing, 6 facets in 2 triangulated objects, 1 "
                           "lights, "),
              std::string::npos)
        << r.erros;
    EXPECT_NE(r.erros.find(" pictures in "), std::string::npos);
    EXPECT_NE(r.erros.find("\nlumivar-render: peak memory: "), std::string::npos) << r.erros;
    // " MiB\n" has five characters, so this checks that the memory line is the last thing written.
    EXPECT_EQ(r.erros.substr(r.erros.size() - 5), " MiB\n") << r.erros;
}

TEST(Exemplos, SaoOsQueOGeradorEscreve) {
    PastaTemporaria pasta;
    const auto r = rodaPrograma(GERA_EXEMPLOS, {pasta.caminho().string()});
    // Without a successful run there would be no files worth comparing, so the test stops and
    // shows the generator's errors.
    ASSERT_EQ(r.status, 0) << r.erros;
    for (const char* nome : {"todos-os-tipos.lmv", "cena-iluminada.xml"}) {
        SCOPED_TRACE(nome);
        // A generator and its stored examples have to change together; altering one alone fails
        // here.
        EXPECT_EQ(conteudo(pasta.caminho() / nome), conteudo(exemplo(nome)));
    }
}

TEST(Exemplos, MalhasSaoAsQueOGeradorEscreve) {
    PastaTemporaria pasta;
    const auto r = rodaPrograma(GERA_MALHAS, {pasta.caminho().string()});
    ASSERT_EQ(r.status, 0) << r.erros;
    const auto escritos = arquivos(pasta.caminho());
    // The loop below walks over what was written, so a mesh the generator stopped writing would go
    // unnoticed there; the count catches it. Adding a mesh means raising this number.
    EXPECT_EQ(escritos.size(), 11u);
    for (const auto& nome : escritos) {
        SCOPED_TRACE(nome);
        EXPECT_EQ(conteudo(pasta.caminho() / nome), conteudo(exemplo(nome)));
    }
}

}  // namespace

namespace {

// lumivar-render with its standard error on a terminal (a pseudo-terminal read here); what it
// wrote there, and its exit status.
std::pair<int, std::string> rodaNoTerminal(const std::vector<std::string>& argumentos) {
    int mestre = -1;
    int escravo = -1;
    if (openpty(&mestre, &escravo, nullptr, nullptr, nullptr) != 0) {
        // No child exists yet at this point, so the failure comes back as status -1 with the name
        // of the call as its text.
        return {-1, "openpty"};
    }
    std::vector<std::string> todos{LUMIVAR_RENDER};
    todos.insert(todos.end(), argumentos.begin(), argumentos.end());
    std::vector<char*> argv;
    for (auto& a : todos) {
        argv.push_back(a.data());
    }
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    const pid_t filho = fork();
    if (filho == 0) {
        // Standard error alone becomes the terminal; standard output stays the one inherited from
        // the test.
        dup2(escravo, STDERR_FILENO);
        close(mestre);
        close(escravo);
        execv(argv[0], argv.data());
        // Reached when execv fails. _exit leaves at once, without flushing the stdio buffers
        // copied from the test process or running its exit handlers.
        _exit(127);
    }
    // The parent has to give up its copy of the terminal side; while it stayed open, the read loop
    // would not see the end after the child exits.
    close(escravo);
    std::string escrito;
    char pedaco[4096];
    // On Linux, reading after the last terminal descriptor is closed gives an error instead of 0,
    // so any result that is not positive ends the loop.
    for (ssize_t n; (n = read(mestre, pedaco, sizeof pedaco)) > 0;) {
        escrito.append(pedaco, static_cast<std::size_t>(n));
    }
    close(mestre);
    int estado = 0;
    // Waits after the reading is done: a child blocked on a full terminal buffer would not exit
    // while nobody read from it.
    waitpid(filho, &estado, 0);
    // A child ended by a signal has no exit status and is reported as -1.
    return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, escrito};
}

TEST_F(LumivarRender, ProgressoSoQuandoOsErrosVaoParaUmTerminal) {
    // One run passes through the four stages looked for below, with --open reading the world that
    // --save has just written. The same list is used again at the end without a terminal.
    const std::vector<std::string> argumentos{"--scene",  exemplo("cena-simples.xml"),
                                              "--import", exemplo("toro.obj"),
                                              "--save",   em("m.lmv"),
                                              "--open",   em("m.lmv"),
                                              "-o",       em("a.png")};
    const auto [status, terminal] = rodaNoTerminal(argumentos);
    EXPECT_EQ(status, 0) << terminal;
    for (const char* etapa : {"Lendo cena...", "Lendo malha...", "Salvando...", "Lendo mundo..."}) {
        EXPECT_NE(terminal.find(etapa), std::string::npos) << etapa << " in " << terminal;
    }
    // Each step's line is cleared when the step ends: the last thing written clears the line.
    EXPECT_TRUE(terminal.ends_with("\r\x1b[K")) << terminal;
    // To a pipe: nothing at all.
    rodaBem(argumentos);
}

}  // namespace
