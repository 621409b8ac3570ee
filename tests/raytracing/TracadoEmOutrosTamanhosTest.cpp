// A ray-traced picture at another size is the 439 picture drawn finer: the example scenes
// traced at 878 (and a small one at 1756), each block of 2 x 2 (4 x 4) pixels averaged, match
// the 439 picture wherever the 439 picture is not along an edge.
//
// The measure: a pixel of the 439 picture lies along an edge when one of its eight neighbours
// differs from it by more than degrau in a channel, or when the pixels of its block at the
// larger size differ among themselves by more than degrau (an outline, a facet's edge, a
// shadow's edge or the border of a highlight falls there, at a place finer than a 439 pixel).
// Every other pixel must match, each channel of the block's average within tolerancia of the
// 439 pixel, but for at most one in a thousand: the vertices' columns and rows are whole
// pixels at every size, so a facet's edge moves by up to half a 439 pixel, and a shadow that
// thin facets cast may start a pixel earlier or later. (With the depth left in normalised
// units at every size, nearly a quarter of those pixels differed, by up to 126.) Most covered
// pixels must lie off the edges, so that the check cannot pass on an empty set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <variant>

#include "commands/ComandosDeArquivo.h"
#include "core/Ulumivar.h"
#include "scene/CenaXML.h"
#include "support/CenaDeTracado.h"

namespace {

constexpr int degrau = 6;
constexpr int tolerancia = 8;

struct Desenho {
    Bitmap viewport;
    std::unique_ptr<Lumivar> lumivar;
};

std::unique_ptr<Desenho> desenhaExemplo(const std::string& cena, int lado, bool perspectiva) {
    auto d = std::make_unique<Desenho>(Desenho{Bitmap(lado, lado), nullptr});
    auto lida = leCenaXML(std::string(LUMIVAR_EXAMPLES_DIR) + "/" + cena, d->viewport);
    auto* mundo = std::get_if<std::unique_ptr<Lumivar>>(&lida);
    if (mundo == nullptr) {
        return nullptr;
    }
    d->lumivar = std::move(*mundo);
    d->lumivar->interruptoresDeMundoNovo();
    if (perspectiva) {
        d->lumivar->setParalela(false);
    }
    d->lumivar->setModoRayTracing(true);
    d->lumivar->redesenha();
    return d;
}

int maiorDiferenca(const std::array<int, 3>& a, const std::array<int, 3>& b) {
    int maior = 0;
    for (std::size_t c = 0; c < 3; ++c) {
        maior = std::max(maior, std::abs(a[c] - b[c]));
    }
    return maior;
}

struct Contagem {
    int longeDasBordas = 0;
    int diferentes = 0;
    int cobertos = 0;
};

bool naBorda(const Lumivar& pequeno, int x, int y, int ultimo) {
    const auto cor = cenaDeTracado::bgr(pequeno, x, y);
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const int vx = std::clamp(x + dx, 0, ultimo);
            const int vy = std::clamp(y + dy, 0, ultimo);
            if (maiorDiferenca(cor, cenaDeTracado::bgr(pequeno, vx, vy)) > degrau) {
                return true;
            }
        }
    }
    return false;
}

// The 439 picture against the larger one's blocks of k x k pixels, over the viewport's pixels.
Contagem compara(const Lumivar& pequeno, const Lumivar& grande, int k) {
    Contagem c;
    const int ultimo = pequeno.getGeometria().lado - 1;
    for (int x = 0; x <= ultimo; ++x) {
        for (int y = 0; y <= ultimo; ++y) {
            if (pequeno.getProfundidade()[static_cast<std::size_t>(x)]
                                         [static_cast<std::size_t>(y)] == -1.0f) {
                continue;
            }
            ++c.cobertos;
            if (naBorda(pequeno, x, y, ultimo)) {
                continue;
            }
            std::array<int, 3> soma{}, menor{255, 255, 255}, maior{};
            for (int i = 0; i < k * k; ++i) {
                const auto cor = cenaDeTracado::bgr(grande, k * x + i % k, k * y + i / k);
                for (std::size_t canal = 0; canal < 3; ++canal) {
                    soma[canal] += cor[canal];
                    menor[canal] = std::min(menor[canal], cor[canal]);
                    maior[canal] = std::max(maior[canal], cor[canal]);
                }
            }
            if (maiorDiferenca(menor, maior) > degrau) {
                continue;
            }
            ++c.longeDasBordas;
            const auto cor = cenaDeTracado::bgr(pequeno, x, y);
            std::array<int, 3> media{};
            for (std::size_t canal = 0; canal < 3; ++canal) {
                media[canal] = (soma[canal] + k * k / 2) / (k * k);
            }
            c.diferentes += maiorDiferenca(media, cor) > tolerancia;
        }
    }
    return c;
}

struct Caso {
    const char* cena;
    int lado;
    bool perspectiva;
};

TEST(TracadoEmOutrosTamanhos, BlocosDoDesenhoMaiorTemAsCoresDoDesenhoDe439) {
    for (const Caso& caso :
         {Caso{"cena-simples.xml", 878, false}, Caso{"cena-simples.xml", 1756, false},
          Caso{"cena-simples.xml", 878, true}, Caso{"cena-iluminada.xml", 878, false}}) {
        SCOPED_TRACE(std::string(caso.cena) + " a " + std::to_string(caso.lado) +
                     (caso.perspectiva ? " em perspectiva" : ""));
        const auto pequeno = desenhaExemplo(caso.cena, 439, caso.perspectiva);
        const auto grande = desenhaExemplo(caso.cena, caso.lado, caso.perspectiva);
        ASSERT_TRUE(pequeno && grande);
        const Contagem c = compara(*pequeno->lumivar, *grande->lumivar, caso.lado / 439);
        EXPECT_GT(c.longeDasBordas, c.cobertos / 2);
        EXPECT_LE(c.diferentes, c.longeDasBordas / 1000);
    }
}

}  // namespace
