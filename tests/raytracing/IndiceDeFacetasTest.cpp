// Finding a shadow face by its facet's address: on the layouts that the reserve of facets gives
// (runs of one step, in any order), every face is found, and the index never gives a face of
// another facet, whatever the layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "raytracing/IndiceDeFacetas.h"

namespace {

// The addresses only identify the facets: the index never reads them.
const Triangulo* em(std::uintptr_t endereco) {
    return reinterpret_cast<const Triangulo*>(endereco);
}

std::vector<std::uintptr_t> trecho(std::uintptr_t inicio, std::uintptr_t passo, int n) {
    std::vector<std::uintptr_t> r;
    for (int k = 0; k < n; ++k) {
        r.push_back(inicio + passo * static_cast<std::uintptr_t>(k));
    }
    return r;
}

std::vector<std::uintptr_t> junta(std::vector<std::uintptr_t> a,
                                  const std::vector<std::uintptr_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::uintptr_t> espalhadas(int n) {
    std::mt19937 g(7);
    std::vector<std::uintptr_t> r;
    for (int k = 0; k < n; ++k) {
        r.push_back(0x10000 + 16 * static_cast<std::uintptr_t>(g() % 100000));
    }
    std::sort(r.begin(), r.end());
    r.erase(std::unique(r.begin(), r.end()), r.end());
    std::shuffle(r.begin(), r.end(), g);
    return r;
}

struct Caso {
    const char* nome;
    std::vector<std::uintptr_t> enderecos;
    bool todasAchadas;
};

TEST(IndiceDeFacetas, AchaCadaFacetaOuNenhuma) {
    std::vector<std::uintptr_t> reaproveitado = trecho(0x1000, 0x60, 50);
    reaproveitado[20] = 0x9000;  // a block freed and handed out again
    const Caso casos[] = {
        {"um trecho", trecho(0x1000, 0x60, 1000), true},
        {"uma faceta", {0x1000}, true},
        {"dois objetos, o segundo antes na memoria",
         junta(trecho(0x50000, 0x60, 300), trecho(0x1000, 0x60, 300)), true},
        {"passo de um numero impar de 8 bytes", trecho(0x1000, 0x68, 500), true},
        {"passos diferentes", junta(trecho(0x1000, 0x60, 300), trecho(0x40000, 0x70, 300)), true},
        {"bloco reaproveitado", reaproveitado, true},
        {"trechos que se cruzam", junta(trecho(0x1000, 0xC0, 300), trecho(0x1060, 0xC0, 300)),
         false},
        {"blocos devolvidos e tomados de novo, o ultimo primeiro",
         trecho(0x90000, -std::uintptr_t{0x60}, 40), true},
        {"um trecho crescente e um decrescente",
         junta(trecho(0x1000, 0x60, 30), trecho(0x90000, -std::uintptr_t{0x60}, 30)), true},
        {"espalhadas", espalhadas(400), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        std::vector<FaceDeSombra> faces;
        for (const std::uintptr_t e : c.enderecos) {
            faces.push_back({{}, em(e), {}});
        }
        IndiceDeFacetas indice;
        indice.monta(faces);
        int achadas = 0;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            const FaceDeSombra* f = indice.procura(faces[i].triangulo);
            if (f != nullptr) {
                ASSERT_EQ(f, &faces[i]) << i;
                ++achadas;
            }
            // Addresses near a facet's that are no facet of the faces: off by a few bytes, or
            // by a multiple of the step's power of two that is no multiple of the step.
            for (const std::uintptr_t perto : {c.enderecos[i] + 8, c.enderecos[i] - 8,
                                               c.enderecos[i] + 0x20, c.enderecos[i] - 0x40}) {
                const FaceDeSombra* outra = indice.procura(em(perto));
                EXPECT_TRUE(outra == nullptr || outra->triangulo == em(perto)) << i;
            }
        }
        // A search from the run of the one before gives what a search from nothing gives, in
        // the order of the faces and across the layout.
        std::size_t dica = 0;
        for (std::size_t i = 0; i < faces.size(); ++i) {
            for (const std::size_t j : {i, faces.size() - 1 - i, (i * 7919) % faces.size()}) {
                for (const std::uintptr_t e : {c.enderecos[j], c.enderecos[j] + 0x20}) {
                    ASSERT_EQ(indice.candidata(em(e), dica), indice.candidata(em(e))) << j;
                }
            }
        }
        if (c.todasAchadas) {
            EXPECT_EQ(achadas, static_cast<int>(faces.size()));
        }
        // Past either end of the layout.
        EXPECT_EQ(indice.procura(em(0x10)), nullptr);
        EXPECT_EQ(indice.procura(em(std::uintptr_t{1} << 60)), nullptr);
    }
}

}  // namespace
