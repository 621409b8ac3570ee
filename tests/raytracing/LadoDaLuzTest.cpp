// Which facets LadoDaLuz lets cast a shadow on a shaded facet, on small configurations in the
// scene's coordinates (with no normalisation run, they are the world ones).
#include <gtest/gtest.h>

#include "raytracing/IndiceDeFacetas.h"
#include "raytracing/LadoDaLuz.h"
#include "raytracing/Triangulo.h"
#include "support/CenaDeTracado.h"

namespace {

using cenaDeTracado::pontoNoMundo;
using cenaDeTracado::trianguloNoMundo;

constexpr std::array<double, 4> olhoParalelo{0.0, 0.0, -1.0, 0.0};  // looking towards +z
constexpr std::array<double, 4> olhoNaOrigem{0.0, 0.0, 0.0, 1.0};

struct Caso {
    const char* nome;
    Tripla sombreada[3];
    Tripla outra[3];
    Tripla luz;
    std::array<double, 4> olho;
    bool podeSombrear;
};

// The shaded facet lies in z = 0 (z = 100 for the eye at the origin); the eye sees its z < 0
// side. Its edge (10, 0)-(0, 10) is shared by the neighbours.
const Caso casos[] = {
    {"vizinho convexo, atras do plano",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, 1}},
     {3, 3, -10},
     olhoParalelo,
     false},
    {"vizinho no mesmo plano",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, 0}},
     {3, 3, -10},
     olhoParalelo,
     false},
    {"faceta entre a face e a luz",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{-5, -5, -5}, {15, -5, -5}, {-5, 15, -5}},
     {3, 3, -10},
     olhoParalelo,
     true},
    {"vizinho concavo iluminado na face voltada para a sombreada",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, -3}},
     {3, 3, -10},
     olhoParalelo,
     false},
    {"vizinho concavo com a luz mais perto do seu plano que a face",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, -3}},
     {6, 3, -1},
     olhoParalelo,
     true},
    {"parede no canto com a luz atras dela",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {5, 5, -10}},
     {20, 20, -5},
     olhoParalelo,
     true},
    {"luz do lado que o olho nao ve",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, 0}},
     {3, 3, 10},
     olhoParalelo,
     true},
    {"luz no plano da face",
     {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}},
     {{10, 0, 0}, {0, 10, 0}, {10, 10, 1}},
     {20, 20, 0},
     olhoParalelo,
     true},
    {"face de perfil para o olho",
     {{0, 0, 0}, {10, 0, 0}, {0, 0, 10}},
     {{10, 0, 0}, {0, 0, 10}, {10, 1, 10}},
     {3, -10, 3},
     olhoParalelo,
     true},
    {"perspectiva: luz do lado do olho",
     {{0, 0, 100}, {10, 0, 100}, {0, 10, 100}},
     {{10, 0, 100}, {0, 10, 100}, {10, 10, 101}},
     {3, 3, 50},
     olhoNaOrigem,
     false},
    {"perspectiva: luz alem da face",
     {{0, 0, 100}, {10, 0, 100}, {0, 10, 100}},
     {{10, 0, 100}, {0, 10, 100}, {10, 10, 101}},
     {3, 3, 150},
     olhoNaOrigem,
     true},
};

TEST(LadoDaLuz, FacetasQuePodemSombrear) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto sombreada =
            trianguloNoMundo(c.sombreada[0], c.sombreada[1], c.sombreada[2], {0, 0, 1});
        const auto outra = trianguloNoMundo(c.outra[0], c.outra[1], c.outra[2], {0, 0, 1});
        const auto luz = pontoNoMundo(c.luz[0], c.luz[1], c.luz[2]);
        const LadoDaLuz lado(*sombreada, *luz, c.olho);
        EXPECT_EQ(lado.podeSombrear(*outra), c.podeSombrear);
    }
}

// The pass keeps one rule per light and moves it from facet to facet, and finds the shaded
// facet's vertices through the shadow test's faces: neither may change an answer.
TEST(LadoDaLuz, RegraLevadaDeFacetaEmFacetaDaAsMesmasRespostas) {
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const auto sombreada =
            trianguloNoMundo(c.sombreada[0], c.sombreada[1], c.sombreada[2], {0, 0, 1});
        const auto outra = trianguloNoMundo(c.outra[0], c.outra[1], c.outra[2], {0, 0, 1});
        const auto luz = pontoNoMundo(c.luz[0], c.luz[1], c.luz[2]);
        const std::vector<FaceDeSombra> faces = {
            {{}, outra.get(), LadoDaLuz::naCena(*outra)},
            {{}, sombreada.get(), LadoDaLuz::naCena(*sombreada)}};
        IndiceDeFacetas indice;
        indice.monta(faces);
        ASSERT_EQ(indice.procura(sombreada.get()), &faces[1]);
        // First about the other facet, shaded, with the shaded one as the question.
        LadoDaLuz lado(*outra, *luz, c.olho, &indice);
        lado.podeSombrear(faces[1].naCena);
        lado.setSombreada(*sombreada);
        EXPECT_EQ(lado.podeSombrear(faces[0].naCena), c.podeSombrear);
        EXPECT_EQ(lado.podeSombrear(*outra), c.podeSombrear);
    }
}

}  // namespace
