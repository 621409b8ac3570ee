#include "objects/MontagemDeFacetas.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "base/Cancelamento.h"
#include "objects/Objetotriangularizado.h"

namespace {

using Vertice = std::array<float, 3>;
using Faceta = std::array<unsigned, 3>;

// A strip of `quadrados` unit squares along x, two facets each, every seventh facet made
// degenerate (its third vertex repeats its first): dropped facets in every slice of a big strip.
struct Faixa {
    std::vector<Vertice> vertices;
    std::vector<Faceta> facetas;
    std::vector<std::size_t> mantidas;  // indices of the facets that keep their area
};

Faixa faixa(unsigned quadrados) {
    Faixa f;
    for (unsigned i = 0; i <= quadrados; ++i) {
        f.vertices.push_back({static_cast<float>(i), 0.0f, 0.0f});
        f.vertices.push_back({static_cast<float>(i), 1.0f, 0.0f});
    }
    for (unsigned i = 0; i < quadrados; ++i) {
        const unsigned a = 2 * i;
        for (Faceta t : {Faceta{a, a + 2, a + 3}, Faceta{a, a + 3, a + 1}}) {
            if (f.facetas.size() % 7 == 3) {
                t[2] = t[0];
            } else {
                f.mantidas.push_back(f.facetas.size());
            }
            f.facetas.push_back(t);
        }
    }
    return f;
}

void esperaPonto(const VistaDoPonto& p, const Vertice& v, std::uint32_t identidade) {
    EXPECT_EQ(p.getX(), v[0]);
    EXPECT_EQ(p.getY(), v[1]);
    EXPECT_EQ(p.getZ(), v[2]);
    EXPECT_EQ(p.getIdentificador(), identidade);
}

// The normalised coordinates that a vertex at v must have: v itself without a matrix.
void esperaNormalizado(const VistaDoPonto& p, const Vertice& v, const Matriz* m) {
    const auto r = m != nullptr ? m->transformaLinha(v[0], v[1], v[2])
                                : std::array<float, 4>{v[0], v[1], v[2], 1.0f};
    EXPECT_EQ(p.getXNormalizado(), r[0]);
    EXPECT_EQ(p.getYNormalizado(), r[1]);
    EXPECT_EQ(p.getZNormalizado(), r[2]);
    EXPECT_EQ(p.getWNormalizado(), r[3]);
}

// Small strips are built on one thread, big ones on several: the facets come out in the file's
// order, sharing the strip's vertices, with eight identities each in the order a one-by-one
// build takes them, whichever thread built them, and the vertices normalised by the matrix given
// (the vector never is).
TEST(MontagemDeFacetas, OrdemIdentidadesEDegeneradasNaoDependemDasThreads) {
    const Matriz giro = Matriz::translacao({-3.0f, 1.5f, 40.0f}) * Matriz::rotacaoY(30.0f);
    const struct {
        unsigned quadrados;
        const Matriz* normalizacao;
    } casos[] = {{5, nullptr}, {5, &giro}, {30'000, nullptr}, {30'000, &giro}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.quadrados << (caso.normalizacao ? " giro" : ""));
        const Faixa f = faixa(caso.quadrados);
        const std::uint32_t antes = ObjetoGrafico::novoIdentificador();
        auto feitas = montaFacetas(f.vertices, f.facetas, caso.normalizacao, nullptr);
        EXPECT_EQ(feitas.degeneradas, f.facetas.size() - f.mantidas.size());
        ASSERT_EQ(feitas.malha.noMundo.size(), f.vertices.size());
        const ObjetoTriangularizado o("faixa", 0, 0, 0, 0.0f, std::move(feitas.malha));
        ASSERT_EQ(o.getTriangulos().size(), f.mantidas.size());
        for (std::size_t k = 0; k < f.mantidas.size(); ++k) {
            const VistaDoTriangulo t = o.getTriangulos()[k];
            const Faceta& origem = f.facetas[f.mantidas[k]];
            const auto id = static_cast<std::uint32_t>(antes + 1 + 8 * k);
            esperaPonto(*t.getVetor(), {0.0f, 0.0f, 1.0f}, id);
            esperaPonto(*t.getPonto3(), f.vertices[origem[2]], id + 1);
            esperaPonto(*t.getPonto2(), f.vertices[origem[1]], id + 2);
            esperaPonto(*t.getPonto1(), f.vertices[origem[0]], id + 3);
            esperaNormalizado(*t.getPonto1(), f.vertices[origem[0]], caso.normalizacao);
            esperaNormalizado(*t.getPonto3(), f.vertices[origem[2]], caso.normalizacao);
            esperaNormalizado(*t.getVetor(), {0.0f, 0.0f, 1.0f}, nullptr);
            EXPECT_EQ(t.getIdentificador(), id + 4);
            EXPECT_EQ(t.getPonto2().getIndiceDoVertice(), origem[1]);
            if (HasFailure()) {
                FAIL() << "facet " << k;
            }
        }
        EXPECT_EQ(ObjetoGrafico::novoIdentificador(), antes + 2 + 8 * f.mantidas.size());
    }
}

// A cancelled building stops, on every thread.
TEST(MontagemDeFacetas, CanceladaPara) {
    const Faixa f = faixa(30'000);
    Progresso progresso;
    progresso.cancelaEm(0.5);
    EXPECT_THROW(montaFacetas(f.vertices, f.facetas, nullptr, &progresso), Cancelamento);
}

}  // namespace
