// The placement of an imported mesh and of a framed world survives turns of the window: every
// vertex stays at a normalised depth above 1 after turns of up to 60 degrees about X or Y, in
// both projections, so the scan conversion never lets the far side of a mesh show through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/EsferaAlemDaJanela.h"
#include "core/Ulumivar.h"
#include "mesh/AjusteNaJanela.h"
#include "objects/Objetotriangularizado.h"
#include "support/CenaDeTracado.h"

namespace {

using Vetor = AjusteNaJanela::Vetor;

// A UV sphere of t stacks and 2t slices (2t (2t - 2) facets) as a file would give it.
const Tripla centroNoArquivo{3.0f, -7.0f, 40.0f};
constexpr float raioNoArquivo = 1.5f;

std::vector<Vetor> verticesDaEsfera(int t) {
    std::vector<Vetor> v;
    for (int i = 0; i <= t; ++i) {
        for (int j = 0; j < 2 * t; ++j) {
            const double teta = std::numbers::pi * i / t;
            const double fi = std::numbers::pi * j / t;
            v.push_back({centroNoArquivo[0] + raioNoArquivo * std::sin(teta) * std::cos(fi),
                         centroNoArquivo[1] + raioNoArquivo * std::sin(teta) * std::sin(fi),
                         centroNoArquivo[2] + raioNoArquivo * std::cos(teta)});
        }
    }
    return v;
}

struct Giro {
    char eixo;
    float graus;
};

std::vector<Giro> giros() {
    std::vector<Giro> g;
    for (char eixo : {'X', 'Y'}) {
        for (float graus : {15.0f, -15.0f, 45.0f, -45.0f, 60.0f, -60.0f}) {
            g.push_back({eixo, graus});
        }
    }
    return g;
}

void gira(Lumivar& l, const Giro& g) {
    if (g.eixo == 'X') {
        l.rotacionaX(g.graus);
    } else {
        l.rotacionaY(g.graus);
    }
}

std::string nomeDo(const Giro& g, bool paralela) {
    return std::to_string(g.graus) + " about " + g.eixo +
           (paralela ? ", parallel" : ", perspective");
}

// The least normalised depth of the points with the view of l (only the depth column of the
// normalisation matrix is needed).
double menorProfundidade(const Lumivar& l, const std::vector<Vetor>& pontos) {
    const Matriz n = l.getMatrizDeNormalizacao();
    double menor = std::numeric_limits<double>::infinity();
    for (const Vetor& p : pontos) {
        menor = std::min(
            menor, p[0] * n.get(0, 2) + p[1] * n.get(1, 2) + p[2] * n.get(2, 2) + n.get(3, 2));
    }
    return menor;
}

TEST(AjusteAposGiro, MalhaImportadaFicaAFrenteDepoisDeGirosAte60Graus) {
    for (int t : {12, 50, 500}) {  // 528, 9,800 and 998,000 facets
        const auto vertices = verticesDaEsfera(t);
        Bitmap b(439, 439);
        Lumivar inicial(b);
        AjusteNaJanela ajuste(inicial.getWindow());
        for (const Vetor& v : vertices) {
            ajuste.inclui(v);
        }
        const double s = ajuste.getEscala();
        const Vetor o = ajuste.getOrigem();
        const Vetor d = ajuste.getDestino();
        std::vector<Vetor> colocados;
        for (const Vetor& v : vertices) {
            colocados.push_back(
                {s * (v[0] - o[0]) + d[0], s * (v[1] - o[1]) + d[1], s * (v[2] - o[2]) + d[2]});
        }
        // Before any turn the whole sphere lies beyond the window (z = -1000).
        const auto maisPerto =
            std::min_element(colocados.begin(), colocados.end(),
                             [](const Vetor& a, const Vetor& c) { return a[2] < c[2]; });
        EXPECT_GT((*maisPerto)[2], -1000.0 + 1.0) << t;
        for (bool paralela : {true, false}) {
            for (const Giro& g : giros()) {
                Bitmap bb(439, 439);
                Lumivar l(bb);
                l.setParalela(paralela);
                gira(l, g);
                EXPECT_GT(menorProfundidade(l, colocados), 1.0)
                    << t << " stacks, " << nomeDo(g, paralela);
            }
        }
    }
}

std::unique_ptr<ObjetoTriangularizado> esfera(int t, const Tripla& centro, float raio) {
    auto o = std::make_unique<ObjetoTriangularizado>("esfera", 0x333333, 0xb3b3b3, 0x4d4d4d, 10);
    cenaDeTracado::poeEsfera(*o, t, centro, raio);
    return o;
}

double menorProfundidadeNormalizada(const ObjetoTriangularizado& o) {
    double menor = std::numeric_limits<double>::infinity();
    for (const auto& f : o.getTriangulos()) {
        for (const VistaDoPonto p : {f->getPonto1(), f->getPonto2(), f->getPonto3()}) {
            menor = std::min(menor, static_cast<double>(p->getZNormalizado()));
        }
    }
    return menor;
}

TEST(AjusteAposGiro, EnquadrarDeixaOMundoAFrenteDepoisDeGirosAte60Graus) {
    for (int t : {12, 30}) {
        for (bool paralela : {true, false}) {
            for (const Giro& g : giros()) {
                Bitmap b(439, 439);
                Lumivar l(b);
                l.acrescentaObjeto(esfera(t, centroNoArquivo, raioNoArquivo));
                l.setParalela(paralela);
                ASSERT_TRUE(l.enquadra());
                gira(l, g);
                const auto& o = static_cast<const ObjetoTriangularizado&>(*l.getObjetos()[0]);
                EXPECT_GT(menorProfundidadeNormalizada(o), 1.0)
                    << t << " stacks, " << nomeDo(g, paralela);
            }
        }
    }
}

// The picture: after a turn of 15 degrees (larger turns of the window about its own centre
// swing the sphere out of view), ray-traced, no pixel shows a point of the sphere's far half:
// the depth buffer keeps only depths up to the centre's, plus the facets' own sag at the rim.
TEST(AjusteAposGiro, OLadoDeTrasNaoApareceNaFiguraTracada) {
    for (int t : {12, 50}) {
        Bitmap referencia(439, 439);
        Lumivar inicial(referencia);
        AjusteNaJanela ajuste(inicial.getWindow());
        for (const Vetor& v : verticesDaEsfera(t)) {
            ajuste.inclui(v);
        }
        const double s = ajuste.getEscala();
        const Vetor o = ajuste.getOrigem();
        const Vetor d = ajuste.getDestino();
        const Tripla centro{static_cast<float>(s * (centroNoArquivo[0] - o[0]) + d[0]),
                            static_cast<float>(s * (centroNoArquivo[1] - o[1]) + d[1]),
                            static_cast<float>(s * (centroNoArquivo[2] - o[2]) + d[2])};
        const auto raio = static_cast<float>(s * raioNoArquivo);
        for (const Giro& g : giros()) {
            if (std::abs(g.graus) != 15.0f) {
                continue;
            }
            Bitmap b(439, 439);
            Lumivar l(b);
            l.acrescentaObjeto(esfera(t, centro, raio));
            l.adicionaPontoDeLuz(std::make_unique<Ponto>("luz", -500.0f, 1500.0f, -2000.0f));
            l.setSombra(false);
            l.setModoRayTracing(true);
            gira(l, g);  // normalises and traces
            const Matriz n = l.getMatrizDeNormalizacao();
            const double profundidadeDoCentro = centro[0] * n.get(0, 2) + centro[1] * n.get(1, 2) +
                                                centro[2] * n.get(2, 2) + n.get(3, 2);
            int cobertos = 0;
            int deTras = 0;
            const auto& profundidade = l.getProfundidade();
            for (int x = 0; x < 439; ++x) {
                for (int y = 0; y < 439; ++y) {
                    const float z = profundidade[x][y];
                    if (z == -1.0f) {
                        continue;
                    }
                    ++cobertos;
                    deTras += z > profundidadeDoCentro + 0.3 * raio ? 1 : 0;
                }
            }
            EXPECT_GT(cobertos, 1000) << t << " stacks, " << nomeDo(g, true);
            EXPECT_EQ(deTras, 0) << t << " stacks, " << nomeDo(g, true);
        }
    }
}

}  // namespace
