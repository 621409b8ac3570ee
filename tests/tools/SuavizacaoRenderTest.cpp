// lumivar-render --antialias K: 1 is today's picture, byte for byte; K = 2 and 4 are the picture
// drawn at K times the side, averaged in blocks of K x K, vector and ray-traced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "tools/ExecucaoRender.h"
#include "tools/FiguraDoRender.h"

namespace {

std::string exemplo(const std::string& nome) {
    return std::string(LUMIVAR_EXAMPLES_DIR) + "/" + nome;
}

// Takes its first list by value, so the shared lists in mundos() are never altered, and appends
// the second. Calls can therefore nest: size options first, then the antialias pair, then the
// world's own arguments.
std::vector<std::string> com(std::vector<std::string> a, const std::vector<std::string>& mais) {
    a.insert(a.end(), mais.begin(), mais.end());
    return a;
}

// A world drawn as vectors, a lit scene and an imported mesh in perspective, ray-traced.
const std::vector<std::vector<std::string>>& mundos() {
    // Built on the first call and shared by both picture tests. The last argument of each list
    // labels its failures, so a new world should end in something that tells it apart.
    static const std::vector<std::vector<std::string>> m{
        {"--open", exemplo("todos-os-tipos.lmv")},
        {"--threads", "2", "--scene", exemplo("cena-iluminada.xml"), "--raytrace"},
        {"--threads", "2", "--scene", exemplo("duas-luzes.xml"), "--import", exemplo("toro.obj"),
         "--raytrace", "--perspective"},
    };
    return m;
}

TEST(SuavizacaoRender, UmaAmostraEAFiguraDeHoje) {
    // Paired with mundos() by index, so it needs at least one entry for each world. The empty
    // entry leaves the size at the program's default.
    const std::vector<std::string> lados[] = {{}, {"--size", "200"}, {"--size", "128"}};
    for (std::size_t i = 0; i < mundos().size(); ++i) {
        SCOPED_TRACE(mundos()[i].back());
        EXPECT_EQ(pngDoRender(com(lados[i], mundos()[i])),
                  pngDoRender(com(com(lados[i], {"--antialias", "1"}), mundos()[i])));
    }
}

TEST(SuavizacaoRender, AMediaDosBlocosDaFiguraKVezesMaior) {
    constexpr int lado = 64;
    for (const auto& mundo : mundos()) {
        for (const int k : {2, 4}) {
            SCOPED_TRACE(mundo.back() + " K=" + std::to_string(k));
            const QImage suave = figuraDoRender(
                com({"--size", std::to_string(lado), "--antialias", std::to_string(k)}, mundo));
            const QImage grande = figuraDoRender(com({"--size", std::to_string(k * lado)}, mundo));
            // A wrong size ends the test here, before the loops below read pixels by coordinates
            // that hold only for these two sizes.
            ASSERT_EQ(suave.size(), QSize(lado, lado));
            ASSERT_EQ(grande.size(), QSize(k * lado, k * lado));
            int maiorDiferenca = 0;
            int diferentesDaPequena = 0;
            const QImage pequena = figuraDoRender(com({"--size", std::to_string(lado)}, mundo));
            for (int y = 0; y < lado; ++y) {
                for (int x = 0; x < lado; ++x) {
                    int soma[3] = {0, 0, 0};
                    for (int j = 0; j < k; ++j) {
                        for (int i = 0; i < k; ++i) {
                            // Pixel (x, y) of the smooth picture stands for a K x K block of the
                            // large one. With K = 4 and x = 63 the columns read are 252 to 255,
                            // the last of 256.
                            const QRgb p = grande.pixel(x * k + i, y * k + j);
                            soma[0] += qRed(p);
                            soma[1] += qGreen(p);
                            soma[2] += qBlue(p);
                        }
                    }
                    const QRgb s = suave.pixel(x, y);
                    const int canais[3] = {qRed(s), qGreen(s), qBlue(s)};
                    for (int c = 0; c < 3; ++c) {
                        // The division is done in double to keep the fraction: with K = 2 a
                        // channel sum of 10 gives 2.5, where integers would give 2.
                        const double media = static_cast<double>(soma[c]) / (k * k);
                        // Adding 0.5 before the cast rounds to the nearest integer. A channel of 3
                        // against a mean of 2.5 counts as 1 and passes, while 4 against 2.5 counts
                        // as 2 and fails the limit of 1.
                        maiorDiferenca = std::max(
                            maiorDiferenca, static_cast<int>(std::abs(canais[c] - media) + 0.5));
                    }
                    // A blank picture would satisfy the mean check too, so pixels that differ from
                    // the plain render of the same size are also counted: more than 64 of the 4096
                    // must differ.
                    diferentesDaPequena += s != pequena.pixel(x, y) ? 1 : 0;
                }
            }
            EXPECT_LE(maiorDiferenca, 1);
            // And the samples do change the picture: its edges are no longer a staircase.
            EXPECT_GT(diferentesDaPequena, lado);
        }
    }
}

TEST(SuavizacaoRender, FatorForaDaFaixaOuGrandeDemais) {
    const struct {
        std::vector<std::string> argumentos;
        bool aceito;
    } casos[] = {
        {{"--antialias", "0"}, false},
        {{"--antialias", "5"}, false},
        {{"--antialias", "x"}, false},
        {{"--antialias", "4", "--size", "2048"}, true},
        {{"--size", "2049", "--antialias", "4"}, false},
        {{"--antialias", "2", "--size", "4096"}, true},
        {{"--antialias", "3", "--size", "4096"}, false},
    };
    for (const auto& c : casos) {
        // Only the options are read here; nothing is drawn. The accepted cases reach a drawn side
        // of 4 x 2048 = 2 x 4096 = 8192, while 4 x 2049 = 8196 and 3 x 4096 = 12288 are refused,
        // with the two options given in either order.
        const auto lidas = render::leOpcoes(c.argumentos);
        EXPECT_EQ(std::holds_alternative<render::Opcoes>(lidas), c.aceito)
            << c.argumentos[0] << " " << c.argumentos[1];
    }
}

}  // namespace
