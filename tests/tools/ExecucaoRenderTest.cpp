// A run of lumivar-render in the process: the picture it writes is the viewport's, and the file
// commands leave the switches as the window's commands do.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/ExecucaoRender.h"
#include "tools/FiguraPNG.h"

namespace {

std::string exemplo(const std::string& nome) {
    return std::string(LUMIVAR_EXAMPLES_DIR) + "/" + nome;
}

render::Opcoes opcoes(const std::vector<std::string>& argumentos) {
    auto r = render::leOpcoes(argumentos);
    EXPECT_TRUE(std::holds_alternative<render::Opcoes>(r));
    return std::get<render::Opcoes>(r);
}

struct Execucao {
    explicit Execucao(const std::vector<std::string>& argumentos)
        : o(opcoes(argumentos)), execucao(o, erros) {
        status = execucao.executa();
    }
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
            const auto* bgr = &imagem[static_cast<std::size_t>(r)][static_cast<std::size_t>(3 * c)];
            diferentes += figura.pixel(c, 438 - r) != qRgb(bgr[2], bgr[1], bgr[0]) ? 1 : 0;
            cobertos += bgr[0] != 255 || bgr[1] != 255 || bgr[2] != 255 ? 1 : 0;
        }
    }
    EXPECT_EQ(diferentes, 0);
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
    EXPECT_EQ(e.execucao.getLumivar().getObjetos().size(), 2u);
}

TEST(ExecucaoRender, AnimacaoGiraSoOQueEstaAnimado) {
    const auto figura = [](const std::vector<std::string>& argumentos) {
        Execucao e(argumentos);
        EXPECT_EQ(e.status, 0) << e.erros.str();
        return figuraPNG::png(e.execucao.getViewport());
    };
    const auto parado = figura({"--open", exemplo("cubo.lmv")});
    EXPECT_EQ(figura({"--open", exemplo("cubo.lmv"), "--tick", "3"}), parado);
    EXPECT_EQ(
        figura({"--open", exemplo("cubo.lmv"), "--animate", "0", "--animate", "0", "--tick", "3"}),
        parado);
    EXPECT_NE(figura({"--open", exemplo("cubo.lmv"), "--animate", "0", "--tick", "1"}), parado);
    // A tick with one animated object redraws twice.
    Execucao e({"--open", exemplo("cubo.lmv"), "--animate", "0"});
    Execucao comTiques({"--open", exemplo("cubo.lmv"), "--animate", "0", "--tick", "4"});
    EXPECT_EQ(comTiques.execucao.getFiguras() - e.execucao.getFiguras(), 8);
}

}  // namespace
