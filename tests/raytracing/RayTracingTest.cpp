// The ray-tracing pass of the display file: scan conversion, shading, shadows and the picture.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"
#include "support/CenaDeTracado.h"
#include "support/RayTracingLiteral.h"
#include "tracer/CalculoVetorial.h"

namespace {

using namespace cenaDeTracado;

const std::array<int, 3> branco{255, 255, 255};
const std::array<int, 3> preto{0, 0, 0};

class RayTracing : public ::testing::Test {
  protected:
    // A triangulated object of one facet, with ka, kd, ks all c (per channel) and shine n.
    FacetaNoPixel adicionaFace(Vertice a, Vertice b, Vertice c, float ka = 0.2f, float kd = 0.5f,
                               float ks = 0.0f, float n = 1.0f, Tripla normal = {0, 0, 1}) {
        auto o = std::make_unique<ObjetoTriangularizado>("o");
        o->setReflexaoAmbiente(Cor(ka, ka, ka));
        o->setReflexaoDifusa(Cor(kd, kd, kd));
        o->setReflexaoEspecular(Cor(ks, ks, ks));
        o->setBrilho(n);
        o->adicionaTriangulo(triangulo(a, b, c, normal));
        const auto indice = static_cast<std::uint32_t>(lumivar->getObjetos().size());
        lumivar->adicionaObjetoTriangularizado(std::move(o));
        return {indice, 0};
    }
    // A big facet in the plane z = 5 over rows and columns 100 to 300.
    FacetaNoPixel adicionaChao(float ka = 0.2f, float kd = 0.5f, float ks = 0.0f, float n = 1.0f) {
        return adicionaFace({100, 100, 5}, {300, 100, 5}, {100, 300, 5}, ka, kd, ks, n);
    }
    Ponto* adicionaLuz(int coluna, int linha, float z, Cor cor = Cor(1, 1, 1)) {
        auto p = pontoNoPixel(coluna, linha, z, "luz");
        p->setLuz(true);
        p->setCor(cor);
        Ponto* luz = p.get();
        lumivar->adicionaPontoDeLuz(std::move(p));
        return luz;
    }
    std::array<int, 3> pixel(int x, int y) const { return bgr(*lumivar, x, y); }
    float profundidade(int x, int y) const {
        return lumivar->getProfundidade()[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    FacetaNoPixel objetoNoPixel(int x, int y) const {
        return lumivar
            ->getObjetoNoPixel()[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    }
    int cobertos() const {
        int n = 0;
        for (const auto& coluna : lumivar->getProfundidade()) {
            for (const float z : coluna) {
                n += z != -1.0f;
            }
        }
        return n;
    }
    // The pass, checked against the plain one on the same scene.
    void traca() {
        lumivar->rayTracing();
        const auto literal = rayTracingLiteral(*lumivar, RegrasDoTracado::atuais());
        EXPECT_EQ(literal->imagem, lumivar->getImagem());
        EXPECT_EQ(literal->profundidade, lumivar->getProfundidade());
    }

    Bitmap viewport{439, 439};
    std::unique_ptr<Lumivar> lumivar = std::make_unique<Lumivar>(viewport);
};

TEST_F(RayTracing, MundoSemObjetosTriangularizadosFicaBranco) {
    lumivar->adicionaPontoDeLuz(pontoNoPixel(200, 200, 50));
    auto linha = std::make_unique<Reta>("r", pontoNoPixel(10, 10, 5), pontoNoPixel(300, 300, 5));
    lumivar->adicionaReta(std::move(linha));
    traca();
    EXPECT_EQ(cobertos(), 0);
    for (const auto& l : lumivar->getImagem()) {
        for (const auto byte : l) {
            ASSERT_EQ(byte, 255);
        }
    }
}

TEST_F(RayTracing, FaceSemLuzFicaPretaMesmoComLuzAmbiente) {
    adicionaChao();
    traca();
    EXPECT_EQ(pixel(150, 150), preto);
    EXPECT_EQ(pixel(99, 150), branco);
    EXPECT_TRUE(lumivar->getLuzAmbiente());
}

TEST_F(RayTracing, AmbienteMaisDifusaAoLongoDaNormal) {
    lumivar->setLuzEspecular(false);
    adicionaChao();
    adicionaLuz(150, 150, 105);
    traca();
    // 0.2 + 0.5 = 0.7, and 0.7 * 255 = 178.5.
    EXPECT_EQ(pixel(150, 150), (std::array<int, 3>{178, 178, 178}));

    // Two identical lights: the ambient part is added once per light, 0.4 + 2 * 0.5 > 1.
    adicionaLuz(150, 150, 105);
    traca();
    EXPECT_EQ(pixel(150, 150), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(RayTracing, ComponentesDesligadasDeixamSoOAmbienteVezesAsLuzes) {
    lumivar->setLuzDifusa(false);
    lumivar->setLuzEspecular(false);
    adicionaChao(0.2f, 0.5f, 1.0f);
    adicionaLuz(150, 150, 105);
    adicionaLuz(10, 10, -400);
    traca();
    // 0.2 + 0.2 = 0.4 over the whole facet: 102 (0.4 * 255 = 102.0000015).
    for (const int x : {100, 150, 199, 250}) {
        EXPECT_EQ(pixel(x, 150), (std::array<int, 3>{102, 102, 102})) << x;
    }
    lumivar->setLuzAmbiente(false);
    traca();
    EXPECT_EQ(pixel(150, 150), preto);
}

TEST_F(RayTracing, LuzAtrasDaFaceIluminaComoNaFrente) {
    lumivar->setLuzEspecular(false);
    adicionaChao();
    Ponto* luz = adicionaLuz(130, 170, 5 + 60);
    traca();
    const auto frente = pixel(160, 140);
    EXPECT_GT(frente[0], 51);  // more than the ambient part
    luz->setZ(5 - 60);
    luz->setZNormalizado(5 - 60);
    traca();
    EXPECT_EQ(pixel(160, 140), frente);
}

TEST_F(RayTracing, EspecularNaoDependeDaCorDaLuzENemExisteComDeltaZero) {
    lumivar->setLuzAmbiente(false);
    lumivar->setLuzDifusa(false);
    adicionaChao(0.0f, 0.0f, 1.0f, 2.0f);
    Ponto* luz = adicionaLuz(120, 260, 300, Cor(1, 0, 0));
    traca();
    const auto comVermelha = pixel(200, 150);
    EXPECT_GT(comVermelha[0], 0);
    EXPECT_EQ(comVermelha[0], comVermelha[2]);
    luz->setCor(Cor(1, 1, 1));
    traca();
    EXPECT_EQ(pixel(200, 150), comVermelha);

    // The eye is the window's centre of projection, at pixel (220, 220) (its normalised
    // coordinates are still its first ones: no normalisation has run). A light at 2P - eye
    // makes P - L equal eye - P, so both angles are equal and Delta is 0.
    Ponto& cop = *lumivar->getWindow().getCop();
    ASSERT_EQ(lumivar->posicaoNoViewport(cop), (std::array<int, 2>{220, 220}));
    const int px = 150;
    const int py = 130;
    auto espelho = pontoNoPixel(2 * px - 220, 2 * py - 220, 2 * 5.0f - cop.getZNormalizado());
    luz->setXNormalizado(espelho->getXNormalizado());
    luz->setYNormalizado(espelho->getYNormalizado());
    luz->setZNormalizado(espelho->getZNormalizado());
    traca();
    EXPECT_EQ(pixel(px, py), preto);
    EXPECT_NE(pixel(px + 20, py), preto);
}

TEST(FatorEspecular, DeltaSessentaComBrilhoDoisEBrilhoZero) {
    const float g = 0.01745329238474369f;
    EXPECT_EQ(calculoVetorial::fatorEspecular(60.0f, 2.0f, g), 0.25f);
    EXPECT_EQ(calculoVetorial::fatorEspecular(-60.0f, 2.0f, g), 0.25f);
    EXPECT_EQ(calculoVetorial::fatorEspecular(60.0f, 0.0f, g), 1.0f);
    EXPECT_EQ(calculoVetorial::fatorEspecular(0.0f, 0.0f, g), 0.0f);
    EXPECT_LT(calculoVetorial::fatorEspecular(170.0f, 1.0f, g), 0.0f);
    // Undefined (a negative cosine to a fractional power): no specular light at all.
    EXPECT_EQ(calculoVetorial::fatorEspecular(170.0f, 0.5f, g), 0.0f);
    EXPECT_EQ(calculoVetorial::fatorEspecular(-170.0f, 12.5f, g), 0.0f);
}

TEST(CalculoVetorial, ProdutosCossenoEAngulo) {
    const PontoSimples x(1, 0, 0);
    const PontoSimples y(0, 2, 0);
    const PontoSimples c = Lumivar::produtoVetorial(x, y);
    EXPECT_EQ(c.getX(), 0.0f);
    EXPECT_EQ(c.getY(), 0.0f);
    EXPECT_EQ(c.getZ(), 2.0f);
    EXPECT_EQ(Lumivar::produtoEscalar({1, 2, 3}, {4, 5, 6}), 32.0f);
    EXPECT_EQ(Lumivar::cossenoEntre(x, y), 0.0f);
    EXPECT_EQ(Lumivar::cossenoEntre(x, {-3, 0, 0}), -1.0f);
    // A null vector: the quotient is undefined and the cosine is 1.
    EXPECT_EQ(Lumivar::cossenoEntre({0, 0, 0}, y), 1.0f);
    Bitmap b(439, 439);
    const Lumivar l(b);
    EXPECT_NEAR(l.anguloEntre(x, y), 90.0f, 1e-4f);
    EXPECT_NEAR(l.anguloEntre(x, {-1, 0, 0}), 180.0f, 1e-4f);
    EXPECT_EQ(l.anguloEntre(x, x), 0.0f);
}

TEST_F(RayTracing, CanalNegativoOuIndefinidoVaiParaZero) {
    // Only the specular term is on, and the light is on the eye's side straight over the
    // point: alpha is 0, beta close to 180, so cos(Delta) is close to -1. An odd shine gives a
    // negative factor, a fractional one an undefined factor.
    for (const float brilho : {1.0f, 0.5f}) {
        SCOPED_TRACE(brilho);
        lumivar = std::make_unique<Lumivar>(viewport);
        lumivar->setLuzAmbiente(false);
        lumivar->setLuzDifusa(false);
        adicionaChao(0.0f, 0.0f, 1.0f, brilho);
        adicionaLuz(150, 150, -100);
        traca();
        EXPECT_EQ(pixel(150, 150), preto);
        EXPECT_GT(cobertos(), 0);
    }
}

TEST_F(RayTracing, OrdemDeProfundidade) {
    const struct {
        const char* nome;
        float primeira, segunda;
        bool primeiraVista;
    } casos[] = {
        {"5 e depois 3", 5.0f, 3.0f, false},
        {"3 e depois 5", 3.0f, 5.0f, true},
        {"0.5 e depois 0.3: a primeira fica", 0.5f, 0.3f, true},
        {"iguais: a primeira fica", 4.0f, 4.0f, true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        lumivar = std::make_unique<Lumivar>(viewport);
        const FacetaNoPixel a = adicionaFace({100, 100, caso.primeira}, {300, 100, caso.primeira},
                                             {100, 300, caso.primeira});
        const FacetaNoPixel b = adicionaFace({100, 100, caso.segunda}, {300, 100, caso.segunda},
                                             {100, 300, caso.segunda});
        traca();
        EXPECT_EQ(objetoNoPixel(150, 150), caso.primeiraVista ? a : b);
        EXPECT_EQ(profundidade(150, 150), caso.primeiraVista ? caso.primeira : caso.segunda);
    }
}

TEST_F(RayTracing, FaceParcialmenteForaDoViewport) {
    adicionaFace({-50, 200, 5}, {600, 200, 5}, {200, -300, 5});
    traca();
    EXPECT_NE(profundidade(0, 190), -1.0f);
    EXPECT_NE(profundidade(439, 199), -1.0f);
    EXPECT_NE(profundidade(200, 0), -1.0f);
    EXPECT_EQ(profundidade(200, 201), -1.0f);

    lumivar = std::make_unique<Lumivar>(viewport);
    adicionaFace({-50, 250, 5}, {600, 300, 5}, {200, 900, 5});
    traca();
    EXPECT_NE(profundidade(200, 439), -1.0f);
    EXPECT_NE(profundidade(439, 310), -1.0f);
}

TEST_F(RayTracing, FaceInteiraAcimaDaLinhaZeroNaoPreencheNada) {
    adicionaFace({10, -50, 5}, {300, -20, 5}, {100, -1, 5});
    traca();
    EXPECT_EQ(cobertos(), 0);
}

TEST_F(RayTracing, ArestaDeCimaHorizontalPreenchidaPelaParteDeBaixo) {
    adicionaFace({10, 10, 5}, {30, 10, 5}, {20, 30, 5});
    traca();
    for (int x = 10; x <= 30; ++x) {
        EXPECT_NE(profundidade(x, 10), -1.0f) << x;
    }
    EXPECT_EQ(profundidade(9, 10), -1.0f);
    EXPECT_EQ(profundidade(31, 10), -1.0f);
    EXPECT_NE(profundidade(20, 30), -1.0f);
    EXPECT_EQ(profundidade(20, 31), -1.0f);
}

TEST_F(RayTracing, TresVerticesNumaLinhaSoOsPixelsOndeAsPartesComecam) {
    const struct {
        const char* nome;
        int x[3];
        std::vector<int> cobertos;
    } casos[] = {
        {"p1 a esquerda: as duas partes comecam em p1", {5, 25, 15}, {5}},
        {"p1 a direita: A e B trocam, a parte de cima comeca no meio", {25, 5, 15}, {15, 25}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        lumivar = std::make_unique<Lumivar>(viewport);
        adicionaFace({caso.x[0], 50, 5}, {caso.x[1], 50, 5}, {caso.x[2], 50, 5});
        traca();
        std::vector<int> vistos;
        for (int x = 0; x < 440; ++x) {
            if (profundidade(x, 50) != -1.0f) {
                vistos.push_back(x);
            }
        }
        EXPECT_EQ(vistos, caso.cobertos);
        EXPECT_EQ(cobertos(), static_cast<int>(caso.cobertos.size()));
    }
}

TEST_F(RayTracing, SombraDeFacesEntreOPontoEALuzEAlemDaLuz) {
    const struct {
        const char* nome;
        float zDaOutra;  // the other facet's depth; the light is at 105
        bool sombra;
        std::array<int, 3> esperado;
    } casos[] = {
        {"entre o ponto e a luz", 50.0f, true, {51, 51, 51}},
        {"alem da luz", 200.0f, true, {51, 51, 51}},
        {"atras do ponto", -50.0f, true, {178, 178, 178}},
        {"alem da luz, sem sombra", 200.0f, false, {178, 178, 178}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        lumivar = std::make_unique<Lumivar>(viewport);
        lumivar->setLuzEspecular(false);
        lumivar->setSombra(caso.sombra);
        adicionaChao();
        adicionaLuz(150, 150, 105);
        // A small facet of another object over the pixel (150, 150), off the picture's
        // covered area at that pixel only where it is farther than the ground.
        adicionaFace({140, 140, caso.zDaOutra}, {170, 140, caso.zDaOutra},
                     {140, 170, caso.zDaOutra});
        traca();
        if (caso.zDaOutra > 5.0f) {
            EXPECT_EQ(pixel(150, 150), caso.esperado);
        }
        // Far from the other facet's shadow the ground is lit.
        EXPECT_GT(pixel(110, 280)[0], 51);
    }
}

TEST_F(RayTracing, ImagemMostradaUmaLinhaAcima) {
    lumivar->setLuzEspecular(false);
    adicionaFace({0, 0, 5}, {439, 0, 5}, {0, 439, 5});
    adicionaLuz(100, 100, 105);
    lumivar->setModoRayTracing(true);
    lumivar->redesenha();
    // Row r of the picture is shown on line 438 - r: viewport row y on line y - 1.
    const auto b = pixel(100, 100);
    EXPECT_EQ(viewport.getPixel(100, 99), b[0] << 16 | b[1] << 8 | b[2]);
    const auto b2 = pixel(30, 1);
    EXPECT_EQ(viewport.getPixel(30, 0), b2[0] << 16 | b2[1] << 8 | b2[2]);
    // The red frame is not drawn in this mode.
    EXPECT_NE(viewport.getPixel(15, 200), 0x0000FF);
}

TEST_F(RayTracing, EmPerspectivaProfundidadeZeroVaiParaOPixelDoCentro) {
    lumivar->setParalela(false);
    auto p = std::make_unique<Ponto>("p", 123.0f, 456.0f, 0.0f);
    const int coluna = lumivar->colunaViewport(0.0f);
    const int linha = lumivar->linhaViewport(0.0f);
    EXPECT_EQ(lumivar->posicaoNoViewport(*p), (std::array<int, 2>{coluna, linha}));
    // The window is centred on its axis: (0, 0) is its centre's pixel.
    EXPECT_EQ(coluna, 220);
    EXPECT_EQ(linha, 220);

    // Elsewhere the point is divided by z / 800: z = 1600 halves it.
    p->setXNormalizado(400.0f);
    p->setYNormalizado(-400.0f);
    p->setZNormalizado(1600.0f);
    EXPECT_EQ(
        lumivar->posicaoNoViewport(*p),
        (std::array<int, 2>{lumivar->colunaViewport(200.0f), lumivar->linhaViewport(-200.0f)}));
}

TEST_F(RayTracing, AdicionarDesenhaAsArestasSemNormalizarERedesenhoTambem) {
    auto o = std::make_unique<ObjetoTriangularizado>("o");
    o->setCor(Cor(0, 1, 0));
    o->adicionaTriangulo(triangulo({50, 50, 5}, {150, 50, 5}, {50, 150, 5}));
    o->adicionaTriangulo(triangulo({200, 200, 5}, {300, 200, 5}, {200, 300, 5}));
    ObjetoTriangularizado* objeto = o.get();
    lumivar->adicionaObjetoTriangularizado(std::move(o));
    // No normalisation: the vertices keep their world coordinates as normalised ones.
    EXPECT_EQ(objeto->getTriangulos()[0]->getPonto1()->getXNormalizado(), xDaColuna(50));
    // The pen at adding time is the last redraw's, black: the edges are on the bitmap, not
    // yet in the viewport.
    EXPECT_EQ(lumivar->getBitmap().getPixel(100, 50), 0x000000);
    EXPECT_EQ(viewport.getPixel(100, 50), 0xFFFFFF);
    lumivar->redesenha();
    for (const auto& [x, y] : {std::pair{100, 50}, {50, 100}, {250, 200}, {200, 250}}) {
        EXPECT_EQ(viewport.getPixel(x, y), 0x00FF00) << x << "," << y;
    }
}

}  // namespace
