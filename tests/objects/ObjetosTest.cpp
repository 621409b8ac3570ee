/*
 * Checks the graphic objects in memory: what they start with, how they are transformed about their
 * centre, and the exact text they write. A wireframe owns its points and its edges only refer to
 * them, so moving the points moves the edges too. The objects are built directly, without the
 * reader, and where the written text is compared the identities are set by hand, since the
 * automatic ones differ from object to object.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Wireframe.h"

namespace {

// Returns an owning pointer because Reta and WireFrame take their points over. The fourth
// coordinate is 1.
std::unique_ptr<Ponto> ponto(float x, float y, float z, std::string nome = "") {
    return std::make_unique<Ponto>(std::move(nome), x, y, z, 1.0f);
}

// The margin absorbs the rounding of rotations, whose sines and cosines are not exact in floating
// point.
void esperaPerto(const Ponto& p, float x, float y, float z) {
    EXPECT_NEAR(p.getX(), x, 1e-5f);
    EXPECT_NEAR(p.getY(), y, 1e-5f);
    EXPECT_NEAR(p.getZ(), z, 1e-5f);
}

TEST(ObjetoGrafico, NovoObjetoEPretoNaoAnimadoEComIdentidadePropria) {
    Ponto a("a", 0, 0, 0);
    Ponto b("b", 0, 0, 0);
    EXPECT_EQ(a.getCor().paraTColor(), 0);
    EXPECT_FALSE(a.estaAnimado());
    a.alternaAnimacao();
    EXPECT_TRUE(a.estaAnimado());
    a.alternaAnimacao();
    EXPECT_FALSE(a.estaAnimado());
    EXPECT_NE(a.getIdentificador(), b.getIdentificador());
}

TEST(Ponto, ConstrucaoCopiaNormalizadasDoMundo) {
    Ponto p("p", 1, 2, 3, 1);
    EXPECT_EQ(p.getXNormalizado(), 1);
    EXPECT_EQ(p.getYNormalizado(), 2);
    EXPECT_EQ(p.getZNormalizado(), 3);
    EXPECT_EQ(p.getWNormalizado(), 1);
    EXPECT_EQ(p.getXViewport(), 0);
    EXPECT_FALSE(p.ehLuz());
}

// The centre of a point is a new object at the same place. It takes over the name and the light
// mark, but gets its own identity and goes back to black.
TEST(Ponto, CentroECopiaComNovaIdentidadeEPreta) {
    Ponto p("nome", 1, 2, 3);
    p.setCor(Cor(1, 0, 0));
    p.setLuz(true);
    const auto c = p.centro();
    EXPECT_EQ(c->getNome(), "nome");
    esperaPerto(*c, 1, 2, 3);
    EXPECT_NE(c->getIdentificador(), p.getIdentificador());
    EXPECT_EQ(c->getCor().paraTColor(), 0);
    EXPECT_TRUE(c->ehLuz());
}

TEST(Ponto, EscalaERotacaoNaoMovemTranslacaoSoma) {
    Ponto p("p", 1, 2, 3, 5);
    // The triples are translation, scale and rotation, in that order. Scale and rotation work
    // about the object's centre, which for a point is the point itself: 1 - 1 = 0, and 0 stays 0
    // until the centre is added back.
    p.transforma(std::nullopt, Tripla{2, 2, 2}, Tripla{10, 20, 30}, false);
    esperaPerto(p, 1, 2, 3);
    p.transforma(Tripla{1, 2, 3}, std::nullopt, std::nullopt, false);
    esperaPerto(p, 2, 4, 6);
    // Built with 5, the fourth coordinate is 1 once a matrix has been applied.
    EXPECT_EQ(p.getW(), 1.0f);
}

// With no triple given the point is left alone altogether: even its fourth coordinate stays 7
// instead of becoming 1.
TEST(Ponto, SemTriplasNadaMuda) {
    Ponto p("p", 1, 2, 3, 7);
    p.transforma(std::nullopt, std::nullopt, std::nullopt, false);
    EXPECT_EQ(p.getX(), 1);
    EXPECT_EQ(p.getW(), 7);
}

TEST(Ponto, AplicaMatrizNormalizadoSoMudaNormalizadas) {
    Ponto p("p", 1, 2, 3);
    p.aplicaMatriz(Matriz::translacao({10, 10, 10}), true);
    esperaPerto(p, 1, 2, 3);
    EXPECT_EQ(p.getXNormalizado(), 11);
    EXPECT_EQ(p.getYNormalizado(), 12);
    EXPECT_EQ(p.getZNormalizado(), 13);
    // Always from the world coordinates, never from the previous normalised ones.
    p.aplicaMatriz(Matriz::translacao({10, 10, 10}), true);
    // Building on the previous result would give 21.
    EXPECT_EQ(p.getXNormalizado(), 11);
}

// Angles are in degrees. In the first case the midpoint is (1, 0, 0) and the start lies at (-1, 0,
// 0) from it; a quarter turn about Z takes that to (0, -1, 0), and adding the midpoint gives (1,
// -1, 0).
TEST(Reta, RotacoesEmTornoDoPontoMedio) {
    const struct {
        const char* nome;
        Tripla a, b, rotacao, esperadoA, esperadoB;
    } casos[] = {
        {"Z 90", {0, 0, 0}, {2, 0, 0}, {0, 0, 90}, {1, -1, 0}, {1, 1, 0}},
        {"Y 90", {0, 0, 0}, {0, 0, 4}, {0, 90, 0}, {-2, 0, 2}, {2, 0, 2}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Reta r("r", ponto(caso.a[0], caso.a[1], caso.a[2]), ponto(caso.b[0], caso.b[1], caso.b[2]));
        r.transforma(std::nullopt, std::nullopt, caso.rotacao, false);
        esperaPerto(*r.getPontoInicial(), caso.esperadoA[0], caso.esperadoA[1], caso.esperadoA[2]);
        esperaPerto(*r.getPontoFinal(), caso.esperadoB[0], caso.esperadoB[1], caso.esperadoB[2]);
    }
}

TEST(Reta, CentroEOPontoMedio) {
    Reta r("r", ponto(1, 2, 3), ponto(3, 4, 5));
    const auto c = r.centro();
    EXPECT_EQ(c->getNome(), "Centro");
    esperaPerto(*c, 2, 3, 4);
}

// A unit square whose four edges share four points. The points go in first, because the edges need
// the addresses that adicionaPonto returns.
std::unique_ptr<WireFrame> quadrado() {
    auto f = std::make_unique<WireFrame>("quadrado");
    Ponto* v[4] = {f->adicionaPonto(ponto(0, 0, 0, "P0")), f->adicionaPonto(ponto(1, 0, 0, "P1")),
                   f->adicionaPonto(ponto(1, 1, 0, "P2")), f->adicionaPonto(ponto(0, 1, 0, "P3"))};
    for (int i = 0; i < 4; ++i) {
        auto r = std::make_unique<Reta>("");
        r->setPontoInicial(v[i]);
        // The remainder closes the outline: the last edge runs from v[3] back to v[0].
        r->setPontoFinal(v[(i + 1) % 4]);
        f->adicionaAresta(std::move(r));
    }
    return f;
}

// Each vertex belongs to two edges, so moving the ends edge by edge would shift it by 10 instead
// of 5.
TEST(WireFrame, TranslacaoMoveCadaVerticeUmaVez) {
    auto f = quadrado();
    f->transforma(Tripla{5, 0, 0}, std::nullopt, std::nullopt, false);
    esperaPerto(*f->getPontos()[0], 5, 0, 0);
    esperaPerto(*f->getPontos()[2], 6, 1, 0);
    for (const auto& aresta : f->getArestas()) {
        EXPECT_GE(aresta->getPontoInicial()->getX(), 5.0f);
        EXPECT_GE(aresta->getPontoFinal()->getX(), 5.0f);
    }
}

// The centre is the mean of the vertices, (0 + 2 + 2) / 3 in x, and not the middle of the bounding
// box, which would be (1, 1, 0).
TEST(WireFrame, CentroEAMediaDosPontos) {
    WireFrame f("f");
    f.adicionaPonto(ponto(0, 0, 0));
    f.adicionaPonto(ponto(2, 0, 0));
    f.adicionaPonto(ponto(2, 2, 0));
    const auto c = f.centro();
    esperaPerto(*c, 4.0f / 3, 2.0f / 3, 0);
}

// With no points there is nothing to average, and dividing by a count of 0 would give NaN; the
// origin is returned instead.
TEST(WireFrame, SemPontosCentroNaOrigemETransformaSemNaN) {
    WireFrame f("vazio");
    const auto c = f.centro();
    esperaPerto(*c, 0, 0, 0);
    f.transforma(Tripla{1, 1, 1}, Tripla{2, 2, 2}, Tripla{0, 5, 0}, false);
    EXPECT_TRUE(f.getPontos().empty());
}

std::string gravado(const ObjetoGrafico& o) {
    std::ostringstream saida;
    o.grava(saida);
    return saida.str();
}

// Fields end in a space, except that a name runs straight into what follows it, as in "P 07": the
// name "P 0" and the identity 7. Edges are written as two identities, so the name "ignorado" is
// lost.
TEST(Gravacao, RegistrosDePontoRetaEWireFrame) {
    Ponto p("Ponto", 1, 2, 3);
    p.setIdentificador(1);
    EXPECT_EQ(gravado(p), "5 Ponto1 1 2 3 0 ");

    auto a = ponto(0, 0, 0);
    a->setIdentificador(2);
    auto b = ponto(4, 5, 6);
    b->setIdentificador(3);
    Reta r("Reta", std::move(a), std::move(b));
    EXPECT_EQ(gravado(r), "4 Reta0 2 0 0 0 0 0 3 4 5 6 0 ");

    auto f = std::make_unique<WireFrame>("w");
    Ponto* x = f->adicionaPonto(ponto(0.5f, 1e6f, -2, "P 0"));
    x->setIdentificador(7);
    x->setLuz(true);
    auto e = std::make_unique<Reta>("ignorado");
    e->setPontoInicial(x);
    e->setPontoFinal(x);
    f->adicionaAresta(std::move(e));
    EXPECT_EQ(gravado(*f), "1 w1 3 P 07 0.5 1e+06 -2 1 1 7 7 ");
}

// Six significant digits, not six decimals: 123456.7 loses its fraction and becomes 123457.
TEST(Gravacao, RealComSeisAlgarismos) {
    Ponto p("", 1.23456789f, 0.0001f, 123456.7f);
    p.setIdentificador(9);
    EXPECT_EQ(gravado(p), "0 9 1.23457 0.0001 123457 0 ");
}

}  // namespace

namespace {

// The composite transformation about the centre: rotate about X, then Y, then Z, then scale,
// move back, then translate. The point (2, 0, 0) of a segment centred on (1, 0, 0) tells the
// orders apart.
TEST(ObjetoGrafico, OrdemDaTransformacaoComposta) {
    // In the first case the end lies at (1, 0, 0) from the centre. X leaves it there and Y takes
    // it to (0, 0, -1), hence (1, 0, -1); Y before X would give (1, 1, 0). In the last case 1 is
    // doubled, then 1 and 10 are added, making 13; translating before the scale would give 23.
    const struct {
        const char* nome;
        TriplaOpcional translacao, escala, rotacao;
        Tripla esperado;
    } casos[] = {
        {"X antes de Y", std::nullopt, std::nullopt, Tripla{90, 90, 0}, {1, 0, -1}},
        {"Y antes de Z", std::nullopt, std::nullopt, Tripla{0, 90, 90}, {1, 0, -1}},
        {"rotacao antes da escala", std::nullopt, Tripla{2, 1, 1}, Tripla{0, 0, 90}, {1, 1, 0}},
        {"translacao por ultimo", Tripla{10, 0, 0}, Tripla{2, 2, 2}, std::nullopt, {13, 0, 0}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Reta r("r", ponto(0, 0, 0), ponto(2, 0, 0));
        r.transforma(caso.translacao, caso.escala, caso.rotacao, false);
        esperaPerto(*r.getPontoFinal(), caso.esperado[0], caso.esperado[1], caso.esperado[2]);
    }
}

}  // namespace
