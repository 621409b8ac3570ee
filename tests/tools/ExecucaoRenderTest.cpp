// A run of lumivar-render in the process: the picture it writes is the viewport's, at the side
// --size gives, and the file commands leave the switches as the window's commands do.
#include <gtest/gtest.h>

#include <sstream>

#include "support/PastaTemporaria.h"
#include "tools/ExecucaoRender.h"
#include "tools/FiguraPNG.h"

namespace {

std::string exemplo(const std::string& nome) {
    return std::string(LUMIVAR_EXAMPLES_DIR) + "/" + nome;
}

// A refused command line fails the test here, and std::get then throws std::bad_variant_access, so
// no run starts without its options.
render::Opcoes opcoes(const std::vector<std::string>& argumentos) {
    auto r = render::leOpcoes(argumentos);
    EXPECT_TRUE(std::holds_alternative<render::Opcoes>(r));
    return std::get<render::Opcoes>(r);
}

// One whole run, finished when the constructor returns: its status, messages and pictures can be
// read straight away.
struct Execucao {
    explicit Execucao(const std::vector<std::string>& argumentos)
        : o(opcoes(argumentos)), execucao(o, erros) {
        status = execucao.executa();
    }
    // Members are initialised in this order and execucao is built from o and erros, so both must
    // stay declared above it.
    render::Opcoes o;
    std::ostringstream erros;
    ExecucaoRender execucao;
    int status;
};

TEST(ExecucaoRender, FiguraDoRayTracingEAImagemDeBaixoParaCima) {
    Execucao e({"--scene", exemplo("cena-simples.xml"), "--raytrace"});
    ASSERT_EQ(e.status, 0) << e.erros.str();
    const QImage figura = figuraPNG::imagem(e.execucao.getViewport());
    ASSERT_EQ(figura.size(), QSize(439, 439));
    const auto& imagem = e.execucao.getLumivar().getImagem();
    int diferentes = 0;
    int cobertos = 0;
    for (int r = 0; r < 439; ++r) {
        for (int c = 0; c < 439; ++c) {
            // Rows of the ray-traced image run from the bottom up, three bytes a pixel with blue
            // first: row 0 is compared with row 438 of the picture, and column 2 starts at byte 6.
            const auto* bgr = &imagem[static_cast<std::size_t>(r)][static_cast<std::size_t>(3 * c)];
            diferentes += figura.pixel(c, 438 - r) != qRgb(bgr[2], bgr[1], bgr[0]) ? 1 : 0;
            cobertos += bgr[0] != 255 || bgr[1] != 255 || bgr[2] != 255 ? 1 : 0;
        }
    }
    EXPECT_EQ(diferentes, 0);
    // Two blank pictures would agree too, so more than 10000 of the 192721 pixels must be other
    // than white.
    EXPECT_GT(cobertos, 10000);
}

TEST(ExecucaoRender, FiguraVetorialEOCantoDoBitmap) {
    Execucao e({"--open", exemplo("todos-os-tipos.lmv"), "--perspective", "--clipping"});
    ASSERT_EQ(e.status, 0) << e.erros.str();
    const QImage figura = figuraPNG::imagem(e.execucao.getViewport());
    const Bitmap& bitmap = e.execucao.getLumivar().getBitmap();
    int diferentes = 0;
    for (int y = 0; y < 439; ++y) {
        for (int x = 0; x < 439; ++x) {
            // The mask leaves out the alpha byte. Here y is the same on both sides, with no flip
            // as in the ray-traced image.
            diferentes += (figura.pixel(x, y) & 0xFFFFFF) !=
                                  (Bitmap::pixelDaCor(bitmap.getPixel(x, y)) & 0xFFFFFF)
                              ? 1
                              : 0;
        }
    }
    EXPECT_EQ(diferentes, 0);
}

TEST(ExecucaoRender, AbrirECarregarCenaVoltamAsChavesDaJanela) {
    for (const char* abre : {"--open", "--scene"}) {
        SCOPED_TRACE(abre);
        const std::string arquivo =
            exemplo(std::string(abre) == "--open" ? "tetraedro.lmv" : "cena-simples.xml");
        // Each switch checked below is first moved away from the expected value, so a file command
        // that left it alone would fail the check.
        Execucao e({"--raytrace", "--perspective", "--clipping", "--no-shadow", "--no-ambient",
                    "--ambient-color", "1,0,0", abre, arquivo});
        ASSERT_EQ(e.status, 0) << e.erros.str();
        const Lumivar& l = e.execucao.getLumivar();
        EXPECT_FALSE(l.getModoRayTracing());
        EXPECT_TRUE(l.getParalela());
        EXPECT_FALSE(l.getClipping());
        EXPECT_TRUE(l.getSombra());
        EXPECT_TRUE(l.getLuzAmbiente());
        EXPECT_FALSE(l.getObjetos().empty());
    }
    // Adding objects keeps the world and its switches.
    Execucao e({"--perspective", "--no-specular", "--world", exemplo("cubo.lmv"), "--world",
                exemplo("cubo.lmv")});
    EXPECT_FALSE(e.execucao.getLumivar().getParalela());
    EXPECT_FALSE(e.execucao.getLumivar().getLuzEspecular());
    // The same file twice gives two objects: the second --world adds to the first and does not
    // replace it.
    EXPECT_EQ(e.execucao.getLumivar().getObjetos().size(), 2u);
}

// A new world from a file, or an import, is normalised and drawn once: one picture for the step.
TEST(ExecucaoRender, ComandoDeArquivoDesenhaUmaFigura) {
    for (const auto& [comando, arquivo] :
         std::vector<std::pair<std::string, std::string>>{{"--open", "tetraedro.lmv"},
                                                          {"--scene", "cena-simples.xml"},
                                                          {"--import", "toro.obj"}}) {
        SCOPED_TRACE(comando);
        Execucao e({"--stats", comando, exemplo(arquivo)});
        ASSERT_EQ(e.status, 0) << e.erros.str();
        const std::string relato = e.erros.str();
        // Pictures are numbered from 1 and reported with their command, so this also shows that
        // none was counted before the file command's.
        EXPECT_NE(relato.find("picture 1 (" + comando), std::string::npos) << relato;
        EXPECT_EQ(relato.find("picture 2"), std::string::npos) << relato;
    }
}

TEST(ExecucaoRender, AnimacaoGiraSoOQueEstaAnimado) {
    // A failed run is only recorded with EXPECT_EQ, since ASSERT_EQ returns no value and cannot be
    // used in a function that gives one.
    const auto figura = [](const std::vector<std::string>& argumentos) {
        Execucao e(argumentos);
        EXPECT_EQ(e.status, 0) << e.erros.str();
        return figuraPNG::png(e.execucao.getViewport());
    };
    const auto parado = figura({"--open", exemplo("cubo.lmv")});
    EXPECT_EQ(figura({"--open", exemplo("cubo.lmv"), "--tick", "3"}), parado);
    // --animate is a toggle: the second one for object 0 stops it, so three ticks leave the
    // picture as it was.
    EXPECT_EQ(
        figura({"--open", exemplo("cubo.lmv"), "--animate", "0", "--animate", "0", "--tick", "3"}),
        parado);
    EXPECT_NE(figura({"--open", exemplo("cubo.lmv"), "--animate", "0", "--tick", "1"}), parado);
    // A tick with one animated object redraws twice.
    Execucao e({"--open", exemplo("cubo.lmv"), "--animate", "0"});
    Execucao comTiques({"--open", exemplo("cubo.lmv"), "--animate", "0", "--tick", "4"});
    // Taking away the pictures of the same run without ticks leaves those of the ticks alone: 4
    // ticks x 2 pictures = 8.
    EXPECT_EQ(comTiques.execucao.getFiguras() - e.execucao.getFiguras(), 8);
}

QByteArray pngDe(const std::vector<std::string>& argumentos) {
    Execucao e(argumentos);
    EXPECT_EQ(e.status, 0) << e.erros.str();
    return figuraPNG::png(e.execucao.getViewport());
}

TEST(ExecucaoRender, Tamanho439EAFiguraDeSempre) {
    const std::vector<std::vector<std::string>> execucoes{
        {"--open", exemplo("todos-os-tipos.lmv"), "--perspective", "--clipping"},
        {"--open", exemplo("curvas.lmv")},
        {"--scene", exemplo("cena-simples.xml"), "--raytrace"},
    };
    for (const auto& argumentos : execucoes) {
        SCOPED_TRACE(argumentos[1]);
        auto comTamanho = argumentos;
        comTamanho.insert(comTamanho.begin(), {"--size", "439"});
        EXPECT_EQ(pngDe(comTamanho), pngDe(argumentos));
    }
}

// The red frame runs from the margin to margin + mapped square, inclusive, and the centre of the
// first window, (500, 500, 0), lands on margin + half the square; margin and square are 15 and
// 410 scaled by side / 439 to the nearest pixel.
TEST(ExecucaoRender, MolduraEPontoNaEscalaDoTamanho) {
    PastaTemporaria pasta;
    const std::string mundo = (pasta.caminho() / "centro.lmv").string();
    {
        // The world saved here holds a single point, so that point is the only black expected in
        // the pictures below.
        Bitmap viewport(439, 439);
        Lumivar l(viewport);
        l.adicionaPonto(std::make_unique<Ponto>("centro", 500.0f, 500.0f, 0.0f));
        ASSERT_TRUE(l.salvaMundo(mundo));
    }
    // For side 500 the margin is 15 x 500 / 439 = 17.08, so 17, and the square 410 x 500 / 439 =
    // 466.97, so 467; the end is 17 + 467 = 484, and the centre 17 + 233.5 with the half dropped,
    // 250. For side 64 the margin is 2 and the square 60, giving 62 and 32.
    const struct {
        int lado;
        int margem;
        int fim;
        int centro;
    } casos[] = {{439, 15, 425, 220},
                 {878, 30, 850, 440},
                 {1756, 60, 1700, 880},
                 {64, 2, 62, 32},
                 {500, 17, 484, 250}};
    const QRgb vermelho = qRgb(255, 0, 0);
    const QRgb branco = qRgb(255, 255, 255);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.lado);
        Execucao e({"--size", std::to_string(c.lado), "--open", mundo});
        ASSERT_EQ(e.status, 0) << e.erros.str();
        const QImage f = figuraPNG::imagem(e.execucao.getViewport());
        ASSERT_EQ(f.size(), QSize(c.lado, c.lado));
        const auto cor = [&f](int x, int y) { return f.pixel(x, y) & 0xFFFFFF; };
        for (const int a : {c.margem, c.fim}) {
            // The pair (a, b) tests the two vertical sides and (b, a) the two horizontal ones, at
            // the corners and the middle: 15, 220 and 425 for side 439.
            for (const int b : {c.margem, (c.margem + c.fim) / 2, c.fim}) {
                EXPECT_EQ(cor(a, b), vermelho & 0xFFFFFF) << a << ", " << b;
                EXPECT_EQ(cor(b, a), vermelho & 0xFFFFFF) << b << ", " << a;
            }
            // White on both sides of each vertical line at mid-height: the frame stays one pixel
            // thick at every size tested.
            EXPECT_EQ(cor(a - 1, c.centro), branco & 0xFFFFFF);
            EXPECT_EQ(cor(a + 1, c.centro), branco & 0xFFFFFF);
        }
        int pretos = 0;
        for (int y = 0; y < c.lado; ++y) {
            for (int x = 0; x < c.lado; ++x) {
                pretos += cor(x, y) == 0 ? 1 : 0;
            }
        }
        // The point does not grow with the viewport: it is one pixel at side 64 and at side 1756.
        EXPECT_EQ(pretos, 1);
        EXPECT_EQ(cor(c.centro, c.centro), 0u);
    }
}

TEST(ExecucaoRender, RayTracingMaiorIgualComUmOuDoisFios) {
    const std::vector<std::string> argumentos{"--size", "878", "--scene",
                                              exemplo("cena-simples.xml"), "--raytrace"};
    auto umFio = argumentos;
    umFio.insert(umFio.end(), {"--threads", "1"});
    auto doisFios = argumentos;
    doisFios.insert(doisFios.end(), {"--threads", "2"});
    const QByteArray um = pngDe(umFio);
    // Two pictures of 439 x 439 would also equal each other, so the size is checked apart from the
    // comparison.
    EXPECT_EQ(QImage::fromData(um, "PNG").size(), QSize(878, 878));
    EXPECT_EQ(pngDe(doisFios), um);
}

}  // namespace
