/*
 * Checks the matrix type under the row-vector convention: a point is a 1x4 row multiplied from the
 * left, so the left factor of a product acts first and a translation sits in the last row.
 * Rotations, translation, products, transposition and forward differences are compared with
 * results small enough to work out by hand. Each test builds its own matrices, so none depends on
 * another having run.
 */
#include "base/Matriz.h"

#include <gtest/gtest.h>

namespace {

std::array<float, 4> aplica(const Matriz& m, float x, float y, float z) {
    return m.transformaLinha(x, y, z);
}

struct CasoRotacao {
    const char* nome;
    Matriz matriz;
    Tripla entrada;
    Tripla esperado;
};

TEST(Matriz, RotacoesDeNoventaGrausLevamEixoAEixo) {
    const CasoRotacao casos[] = {
        {"Z", Matriz::rotacaoZ(90), {1, 0, 0}, {0, 1, 0}},
        {"X", Matriz::rotacaoX(90), {0, 1, 0}, {0, 0, 1}},
        {"Y", Matriz::rotacaoY(90), {0, 0, 1}, {1, 0, 0}},
    };
    for (const auto& caso : casos) {
        const auto r = aplica(caso.matriz, caso.entrada[0], caso.entrada[1], caso.entrada[2]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(r[i], caso.esperado[i], 1e-6f) << caso.nome << " componente " << i;
        }
        EXPECT_FLOAT_EQ(r[3], 1.0f) << caso.nome;
    }
}

TEST(Matriz, TranslacaoMoveOPontoENaoADirecao) {
    const Matriz t = Matriz::translacao({1, 2, 3});
    const auto p = aplica(t, 0, 0, 0);
    EXPECT_EQ(p, (std::array<float, 4>{1, 2, 3, 1}));

    // With a fourth component of 0 the translation row is multiplied away, so x stays 4 * 1 + 0 *
    // 1 = 4; a point has 1 there and does move.
    Matriz direcao(1, 4);
    direcao.set(0, 0, 4);
    direcao.set(0, 1, 5);
    direcao.set(0, 2, 6);
    direcao.set(0, 3, 0);
    const Matriz d = direcao * t;
    EXPECT_EQ(d.get(0, 0), 4);
    EXPECT_EQ(d.get(0, 1), 5);
    EXPECT_EQ(d.get(0, 2), 6);
    EXPECT_EQ(d.get(0, 3), 0);
}

TEST(Matriz, ProdutoAplicaAPrimeiroDepoisB) {
    // Translate then rotate: (1, 0, 0) -> (2, 0, 0) -> (0, 2, 0).
    const Matriz m = Matriz::translacao({1, 0, 0}) * Matriz::rotacaoZ(90);
    const auto r = aplica(m, 1, 0, 0);
    EXPECT_NEAR(r[0], 0.0f, 1e-6f);
    EXPECT_NEAR(r[1], 2.0f, 1e-6f);
}

TEST(Matriz, ProdutoAcumulaEmDupla) {
    // 1e8 + 1 - 1e8 is 0 in float but 1 in double.
    Matriz a(1, 3);
    a.set(0, 0, 1e8f);
    a.set(0, 1, 1.0f);
    a.set(0, 2, -1e8f);
    Matriz b(3, 1);
    b.set(0, 0, 1.0f);
    b.set(1, 0, 1.0f);
    b.set(2, 0, 1.0f);
    EXPECT_EQ((a * b).get(0, 0), 1.0f);
}

TEST(Matriz, ProdutoDeDimensoesIncompativeisFicaZerado) {
    // Three columns cannot meet two rows. The product reports nothing: it takes its rows from the
    // left and its columns from the right, all zero.
    const Matriz r = Matriz(2, 3) * Matriz(2, 2);
    EXPECT_EQ(r.getLinhas(), 2);
    EXPECT_EQ(r.getColunas(), 2);
    EXPECT_EQ(r.get(1, 1), 0.0f);
}

TEST(Matriz, DiferencasAvanteDeTCubo) {
    Matriz coef(4, 1);
    // The highest power comes first, so this is t cubed sampled at steps of 1/4. Each advance adds
    // to a row the old value of the row below: in 64ths, (0, 1, 6, 6) becomes (1, 7, 12, 6), and
    // the first row goes on through 8 and 27 to 64.
    coef.set(0, 0, 1.0f);
    Matriz d = Matriz::diferencasAvante(4) * coef;
    EXPECT_FLOAT_EQ(d.get(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(d.get(1, 0), 1.0f / 64);
    EXPECT_FLOAT_EQ(d.get(2, 0), 6.0f / 64);
    EXPECT_FLOAT_EQ(d.get(3, 0), 6.0f / 64);
    for (int i = 0; i < 4; ++i) {
        d.avanca();
    }
    EXPECT_FLOAT_EQ(d.get(0, 0), 1.0f);
}

TEST(Matriz, TranspostaTrocaDimensoesEElementos) {
    Matriz linha(1, 4);
    linha.set(0, 2, 7.0f);
    const Matriz coluna = Matriz::transposta(linha);
    EXPECT_EQ(coluna.getLinhas(), 4);
    EXPECT_EQ(coluna.getColunas(), 1);
    EXPECT_EQ(coluna.get(2, 0), 7.0f);
}

// A single row has no row below it to add.
TEST(Matriz, AvancaDeUmaLinhaNaoMudaNada) {
    Matriz m(1, 4);
    m.set(0, 0, 3.0f);
    const Matriz antes = m;
    m.avanca();
    EXPECT_EQ(m, antes);
}

}  // namespace
