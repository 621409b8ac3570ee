// The hierarchy of the shadow test: whatever the number of threads that build it, the same
// order of the leaves and the same traversed nodes and blocks, bit for bit; and what it lays
// out is a hierarchy: every box lies within the boxes of all the nodes above it, every box is
// in exactly one leaf, and the blocks hold the faces of their leaf.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "tracer/HierarquiaDeCaixas.h"

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
// The traversal's widening; positive, as the shadow test's always is.
constexpr double folga = 0.5;

struct Conjunto {
    std::string nome;
    std::vector<Caixa> caixas;
};

Caixa caixaEm(float x, float y, float z, float lado) {
    return {{x, y, z}, {x + lado, y + lado, z + lado}};
}

std::vector<Caixa> aleatorias(unsigned semente, int quantas) {
    std::mt19937 g(semente);
    std::uniform_real_distribution<float> pos(-50.0f, 500.0f);
    std::uniform_real_distribution<float> lado(0.0f, 4.0f);
    std::vector<Caixa> caixas;
    for (int i = 0; i < quantas; ++i) {
        caixas.push_back(caixaEm(pos(g), pos(g), pos(g), lado(g)));
    }
    return caixas;
}

// Above the size of a subtree (the top is split by several threads and by tasks), below it,
// one leaf, boxes whose centres all coincide (a leaf bigger than a subtree), boxes along a line
// with equal coordinates, and boxes reaching to infinity (centres that are not numbers, costs
// that are infinite: the split at the middle place).
std::vector<Conjunto> conjuntos() {
    std::vector<Conjunto> c;
    c.push_back({"aleatorias grandes", aleatorias(7, 3 * HierarquiaDeCaixas::limiteDaSubarvore)});
    // Three levels of the top split by all threads together, big and small ranges side by side.
    c.push_back(
        {"aleatorias em niveis", aleatorias(11, 5 * HierarquiaDeCaixas::limiteDaSubarvore)});
    c.push_back({"aleatorias pequenas", aleatorias(8, 1000)});
    c.push_back({"tres", aleatorias(9, 3)});
    c.push_back({"mesmo centro", std::vector<Caixa>(HierarquiaDeCaixas::limiteDaSubarvore + 10,
                                                    caixaEm(1.0f, 2.0f, 3.0f, 1.0f))});
    std::vector<Caixa> linha;
    for (int i = 0; i < 2 * static_cast<int>(HierarquiaDeCaixas::limiteDaSubarvore); ++i) {
        linha.push_back(caixaEm(static_cast<float>(i % 997), 0.0f, 0.0f, 1.0f));
    }
    c.push_back({"em linha", linha});
    std::vector<Caixa> infinitas = aleatorias(10, 40000);
    for (std::size_t i = 0; i < infinitas.size(); i += 3) {
        infinitas[i].minimo[i % 2] = -inf;
        infinitas[i].maximo[i % 2] = inf;
    }
    c.push_back({"infinitas", infinitas});
    return c;
}

// Faces whose vertices come from the boxes (face k from box k), so that a block's values tell
// its faces apart.
std::vector<FaceDeSombra> facesDasCaixas(const std::vector<Caixa>& caixas) {
    std::vector<FaceDeSombra> faces;
    for (std::uint32_t i = 0; i < caixas.size(); ++i) {
        const Caixa& c = caixas[i];
        faces.push_back({{c.minimo[0], c.minimo[1], c.minimo[2], c.maximo[0], c.maximo[1],
                          c.maximo[2], static_cast<float>(i), 0.0f, 0.0f},
                         i,
                         {}});
    }
    return faces;
}

struct Construida {
    std::vector<std::uint32_t> ordem;
    std::vector<HierarquiaDeCaixas::NoLargo> nos;
    std::vector<HierarquiaDeCaixas::Bloco> blocos;
    std::vector<FaceDeSombra> faces;
};

Construida constroi(HierarquiaDeCaixas& h, const std::vector<Caixa>& caixas, int threads) {
    h.constroi(caixas, threads);
    Construida c{h.getOrdem(), {}, {}, facesDasCaixas(caixas)};
    h.compacta(folga, c.faces);
    c.nos = h.getNos();
    c.blocos = h.getBlocos();
    return c;
}

template <typename T>
bool mesmosBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

bool dentro(const Caixa& c, const Caixa& limite) {
    for (int e = 0; e < 3; ++e) {
        if (!(c.minimo[e] >= limite.minimo[e] && c.maximo[e] <= limite.maximo[e])) {
            return false;
        }
    }
    return true;
}

Caixa intersecao(const Caixa& a, const Caixa& b) {
    Caixa c;
    for (int e = 0; e < 3; ++e) {
        c.minimo[e] = std::max(a.minimo[e], b.minimo[e]);
        c.maximo[e] = std::min(a.maximo[e], b.maximo[e]);
    }
    return c;
}

// Walks the laid-out tree; every box must lie within the intersection of its ancestors' boxes,
// and every place must be reached once.
void confereHierarquia(const Construida& c, const std::vector<Caixa>& caixas) {
    std::vector<int> vezes(caixas.size(), 0);
    std::vector<std::pair<std::uint32_t, Caixa>> pendentes{
        {0, Caixa{{-inf, -inf, -inf}, {inf, inf, inf}}}};
    std::size_t visitados = 0;
    while (!pendentes.empty()) {
        const auto [indice, acima] = pendentes.back();
        pendentes.pop_back();
        ASSERT_LT(indice, c.nos.size());
        ++visitados;
        const auto& no = c.nos[indice];
        for (int f = 0; f < HierarquiaDeCaixas::filhosPorNo; ++f) {
            const auto& [minimo, maximo] = no.limites;
            const Caixa caixa{{minimo[0][f], minimo[1][f], minimo[2][f]},
                              {maximo[0][f], maximo[1][f], maximo[2][f]}};
            if (caixa.minimo[0] == inf && caixa.maximo[0] == -inf) {
                continue;  // a child that is not there
            }
            const Caixa limite = intersecao(acima, caixa);
            if (no.quantidade[f] == 0) {
                pendentes.emplace_back(no.indice[f], limite);
                continue;
            }
            for (std::uint32_t k = 0; k < no.quantidade[f]; ++k) {
                ASSERT_LT(no.indice[f] + k / 4, c.blocos.size());
                const auto& bloco = c.blocos[no.indice[f] + k / 4];
                ASSERT_TRUE(bloco.lanes & (1 << (k % 4)));
                const std::uint32_t i = bloco.face[k % 4];
                ASSERT_LT(i, caixas.size());
                ++vezes[i];
                EXPECT_TRUE(dentro(caixas[i], limite)) << "caixa " << i;
                // v0, then (after the normal) v1 - v0 and v2 - v0.
                const auto& vertices = c.faces[i].vertices;
                for (int e = 0; e < 3; ++e) {
                    EXPECT_EQ(bloco.v[e][k % 4], vertices[e]);
                    EXPECT_EQ(bloco.v[6 + e][k % 4], vertices[3 + e] - vertices[e]);
                    EXPECT_EQ(bloco.v[9 + e][k % 4], vertices[6 + e] - vertices[e]);
                }
            }
        }
    }
    EXPECT_EQ(visitados, c.nos.size());
    EXPECT_EQ(std::count(vezes.begin(), vezes.end(), 1), static_cast<long>(caixas.size()));
}

TEST(HierarquiaDeCaixas, MesmaArvoreComQualquerNumeroDeThreadsEUmaHierarquiaValida) {
    for (const Conjunto& conjunto : conjuntos()) {
        SCOPED_TRACE(conjunto.nome);
        HierarquiaDeCaixas h;
        const Construida umaThread = constroi(h, conjunto.caixas, 1);
        confereHierarquia(umaThread, conjunto.caixas);
        for (const int threads : {2, 3, 5}) {
            SCOPED_TRACE(threads);
            // A fresh hierarchy, and one that reuses the memory of a bigger build.
            HierarquiaDeCaixas nova;
            const Construida c = constroi(nova, conjunto.caixas, threads);
            const Construida deNovo = constroi(h, conjunto.caixas, threads);
            for (const Construida* outra : {&c, &deNovo}) {
                EXPECT_EQ(outra->ordem, umaThread.ordem);
                EXPECT_TRUE(mesmosBytes(outra->nos, umaThread.nos));
                EXPECT_TRUE(mesmosBytes(outra->blocos, umaThread.blocos));
            }
        }
    }
}

// A refit keeps the tree and its order of the leaves: over the same boxes it lays out the same
// bytes at the cost of the build; over boxes that moved anywhere (each box k elsewhere) it is
// still a hierarchy of the new boxes, and boxes thrown about cost more.
TEST(HierarquiaDeCaixas, ReajusteMantemAArvoreComAsCaixasNovas) {
    for (const Conjunto& conjunto : conjuntos()) {
        SCOPED_TRACE(conjunto.nome);
        HierarquiaDeCaixas h;
        const Construida construida = constroi(h, conjunto.caixas, 3);
        const double mesmas = h.reajusta(conjunto.caixas, 2);
        if (conjunto.nome != "infinitas" && conjunto.nome != "mesmo centro") {
            EXPECT_NEAR(mesmas, 1.0, 1e-6);
        }
        h.compacta(folga, construida.faces);
        EXPECT_TRUE(mesmosBytes(h.getNos(), construida.nos));
        EXPECT_TRUE(mesmosBytes(h.getBlocos(), construida.blocos));

        const std::vector<Caixa> movidas = aleatorias(99, static_cast<int>(conjunto.caixas.size()));
        const double custo = h.reajusta(movidas, 3);
        EXPECT_EQ(h.getOrdem(), construida.ordem);
        Construida reajustada{h.getOrdem(), {}, {}, facesDasCaixas(movidas)};
        h.compacta(folga, reajustada.faces);
        reajustada.nos = h.getNos();
        reajustada.blocos = h.getBlocos();
        confereHierarquia(reajustada, movidas);
        if (conjunto.nome == "aleatorias grandes" || conjunto.nome == "aleatorias pequenas") {
            EXPECT_GT(custo, 1.5);
        }
    }
}

}  // namespace
