#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>

#include "tracer/CalculoVetorial.h"
#include "tracer/TesteDeSombra.h"

namespace {

using Face = TesteDeSombra::Face;

// Distinct facet numbers: the test only compares them.
std::uint32_t identidade(std::size_t i) {
    return static_cast<std::uint32_t>(i);
}
// A number that no facet has: a ray that leaves no facet of the scene.
constexpr std::uint32_t nenhuma = 0xFFFFFFFF;

struct Cena {
    std::vector<Face> faces;
    std::vector<PontoSimples> pontos;  // shading points, on the facets
    std::vector<std::size_t> donoDoPonto;
    std::vector<PontoSimples> luzes;
};

// A facet with integer x, y (viewport pixels) and float z, like the tracer's.
Face face(std::mt19937& g, int x0, int y0, int tamanho, float z0, float inclinacao, std::size_t i) {
    std::uniform_int_distribution<int> d(-tamanho, tamanho);
    std::uniform_real_distribution<float> dz(-inclinacao, inclinacao);
    Face f{};
    for (int k = 0; k < 3; ++k) {
        f.vertices[3 * k] = static_cast<float>(x0 + d(g));
        f.vertices[3 * k + 1] = static_cast<float>(y0 + d(g));
        f.vertices[3 * k + 2] = z0 + dz(g);
    }
    f.faceta = identidade(i);
    return f;
}

// Points on a facet as the scan conversion makes them: an integer pixel, z interpolated.
PontoSimples pontoNaFace(std::mt19937& g, const Face& f) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    float a = u(g);
    float b = u(g);
    if (a + b > 1.0f) {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    const auto& v = f.vertices;
    const float x = v[0] + a * (v[3] - v[0]) + b * (v[6] - v[0]);
    const float y = v[1] + a * (v[4] - v[1]) + b * (v[7] - v[1]);
    const float z = v[2] + a * (v[5] - v[2]) + b * (v[8] - v[2]);
    return {std::trunc(x), std::trunc(y), z};
}

Cena cenaAleatoria(unsigned semente, int faces, int tamanho, float inclinacao) {
    std::mt19937 g(semente);
    std::uniform_int_distribution<int> pos(0, 439);
    std::uniform_real_distribution<float> z(500.0f, 1500.0f);
    Cena c;
    for (int i = 0; i < faces; ++i) {
        c.faces.push_back(face(g, pos(g), pos(g), tamanho, z(g), inclinacao, c.faces.size()));
    }
    // Some special facets: a point, collinear vertices, a huge one, a flat sliver (in a plane
    // of constant z) and a needle in no such plane, which no bound holds for.
    Face especial = c.faces.front();
    for (int k = 3; k < 9; ++k) {
        especial.vertices[k] = especial.vertices[k % 3];
    }
    especial.faceta = identidade(c.faces.size());
    c.faces.push_back(especial);
    especial.vertices = {10, 10, 900, 200, 200, 950, 390, 390, 1000};
    especial.faceta = identidade(c.faces.size());
    c.faces.push_back(especial);
    especial.vertices = {-300, -300, 800, 800, -300, 800, -300, 800, 800.5f};
    especial.faceta = identidade(c.faces.size());
    c.faces.push_back(especial);
    especial.vertices = {100, 100, 1000, 101, 300, 1000, 100, 101, 1000};
    especial.faceta = identidade(c.faces.size());
    c.faces.push_back(especial);
    especial.vertices = {100, 100, 1000, 300, 101, 1001, 300, 101, 1001.0001f};
    especial.faceta = identidade(c.faces.size());
    c.faces.push_back(especial);
    for (std::size_t i = 0; i < c.faces.size(); ++i) {
        for (int k = 0; k < 8; ++k) {
            c.pontos.push_back(pontoNaFace(g, c.faces[i]));
            c.donoDoPonto.push_back(i);
        }
    }
    std::uniform_real_distribution<float> luz(-600.0f, 1100.0f);
    for (int k = 0; k < 6; ++k) {
        c.luzes.push_back({luz(g), luz(g), luz(g) + 800.0f});
    }
    // Lights in the plane of the big flat facet: grazing rays.
    c.luzes.push_back({-1000.0f, 220.0f, 800.0f});
    c.luzes.push_back({220.0f, 5000.0f, 800.25f});
    return c;
}

std::array<float, 3> limites(const Cena& c) {
    std::array<float, 3> l{439.0f, 439.0f, 0.0f};
    for (const auto& p : c.pontos) {
        l[0] = std::max(l[0], std::fabs(p.getX()));
        l[1] = std::max(l[1], std::fabs(p.getY()));
        l[2] = std::max(l[2], std::fabs(p.getZ()));
    }
    return l;
}

TEST(TesteDeSombra, MesmasRespostasQueOTestePlanoEmCenasGeradas) {
    const struct {
        unsigned semente;
        int faces, tamanho;
        float inclinacao;
    } casos[] = {
        {1, 120, 20, 40.0f},   // small facets at random depths
        {2, 60, 120, 300.0f},  // big, steep, crossing facets
        {3, 120, 8, 0.0f},     // flat facets, all parallel to the screen
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.semente);
        const Cena c = cenaAleatoria(caso.semente, caso.faces, caso.tamanho, caso.inclinacao);
        const TesteDeSombra teste(c.faces, limites(c));
        EXPECT_GT(teste.getFacesNaHierarquia(), c.faces.size() / 2);
        EXPECT_GE(teste.getFacesSempreTestadas(), 1u);  // at least the needle
        int sombreados = 0;
        int diferencas = 0;
        for (std::size_t k = 0; k < c.pontos.size(); ++k) {
            const std::uint32_t propria = c.faces[c.donoDoPonto[k]].faceta;
            for (const auto& luz : c.luzes) {
                const PontoSimples d = luz - c.pontos[k];
                const bool esperado =
                    TesteDeSombra::sombreadoSemAceleracao(c.faces, d, c.pontos[k], propria);
                sombreados += esperado;
                diferencas += teste.sombreado(d, c.pontos[k], propria) != esperado;
            }
        }
        EXPECT_EQ(diferencas, 0);
        // The scenes do cast shadows, and not everywhere.
        EXPECT_GT(sombreados, 50);
        EXPECT_LT(sombreados, static_cast<int>(c.pontos.size() * c.luzes.size()));
    }
}

// Facets a pixel or two across, as a dense mesh gives: with whole-pixel x and y many have two
// equal vertices or three in a line, and some are needles (two corners a few float steps apart
// in depth) whose test no box can bound; those are tested against every ray, eight or four at a
// time, and still answer as the plain test.
TEST(TesteDeSombra, FacetasMinusculasDaoAsRespostasDoTestePlano) {
    for (const unsigned semente : {7u, 8u}) {
        SCOPED_TRACE(semente);
        Cena c = cenaAleatoria(semente, 150, 1, 4.0f);
        std::mt19937 g(semente);
        std::uniform_int_distribution<int> pos(20, 420);
        std::uniform_real_distribution<float> z(500.0f, 1500.0f);
        for (int k = 0; k < 30; ++k) {
            const auto x = static_cast<float>(pos(g));
            const auto y = static_cast<float>(pos(g));
            const float z0 = z(g);
            const float z1 = z0 + static_cast<float>(k % 5) - 2.0f;
            float z2 = z1;
            for (int passo = 0; passo <= k % 4; ++passo) {
                z2 = std::nextafter(z2, 2000.0f);
            }
            const auto dx = static_cast<float>(1 + k % 3);
            Face agulha{{x, y, z0, x + dx, y, z1, x + dx, y + static_cast<float>(k % 2), z2},
                        identidade(c.faces.size()),
                        {}};
            c.faces.push_back(agulha);
            for (int p = 0; p < 4; ++p) {
                c.pontos.push_back(pontoNaFace(g, agulha));
                c.donoDoPonto.push_back(c.faces.size() - 1);
            }
        }
        const TesteDeSombra teste(c.faces, limites(c));
        // Enough of them for blocks of eight and of four, and a block not full.
        EXPECT_GT(teste.getFacesSempreTestadas(), 12u);
        int diferencas = 0;
        for (std::size_t k = 0; k < c.pontos.size(); ++k) {
            const std::uint32_t propria = c.faces[c.donoDoPonto[k]].faceta;
            for (const auto& luz : c.luzes) {
                const PontoSimples d = luz - c.pontos[k];
                diferencas +=
                    teste.sombreado(d, c.pontos[k], propria) !=
                    TesteDeSombra::sombreadoSemAceleracao(c.faces, d, c.pontos[k], propria);
            }
        }
        EXPECT_EQ(diferencas, 0);
    }
}

// The pole of a finely tessellated sphere seen edge-on: a fan of slivers whose vertices share
// their pixel row (one y), x on whole pixels, z in depth. They go into the hierarchy with
// margins of their own, and rays aimed around them, grazing and steep, get the plain test's
// answers.
TEST(TesteDeSombra, LequeDeFatiasNumaLinhaDePixelsDaAsRespostasDoTestePlano) {
    const float polo[3] = {220.0f, 105.0f, 1500.0f};
    std::vector<Face> faces;
    constexpr int meridianos = 300;
    for (int m = 0; m < meridianos; ++m) {
        const auto anel = [&](int k) {
            const double f = 2.0 * 3.14159265358979 * k / meridianos;
            return std::array<float, 2>{
                std::round(polo[0] + 4.0f * static_cast<float>(std::cos(f))),
                polo[2] + 4.0f * static_cast<float>(std::sin(f))};
        };
        const auto a = anel(m);
        const auto b = anel(m + 1);
        faces.push_back({{polo[0], polo[1], polo[2], a[0], polo[1], a[1], b[0], polo[1], b[1]},
                         identidade(faces.size()),
                         {}});
    }
    const TesteDeSombra teste(faces, {439.0f, 439.0f, 1600.0f});
    // Only the thinnest, whose test strays too far for any bound, stay out: fewer than one in
    // ten.
    EXPECT_LT(teste.getFacesSempreTestadas(), meridianos / 10);
    EXPECT_GT(teste.getFacesNaHierarquia(), meridianos / 2);
    std::mt19937 g(5);
    std::uniform_real_distribution<float> perto(-6.0f, 6.0f);
    std::uniform_real_distribution<float> altura(-300.0f, 300.0f);
    int sombreados = 0;
    int diferencas = 0;
    for (int k = 0; k < 20000; ++k) {
        const PontoSimples alvo(polo[0] + perto(g), polo[1], polo[2] + perto(g));
        const PontoSimples p(std::round(polo[0] + altura(g)), std::round(polo[1] + altura(g)),
                             polo[2] + altura(g));
        const PontoSimples d = (alvo - p) * (k % 2 == 0 ? 2.0f : 1.0f);
        const bool esperado = TesteDeSombra::sombreadoSemAceleracao(faces, d, p, nenhuma);
        sombreados += esperado;
        diferencas += teste.sombreado(d, p, nenhuma) != esperado;
    }
    EXPECT_EQ(diferencas, 0);
    EXPECT_GT(sombreados, 1000);
}

// A big mesh seen from afar: most facets fall within a pixel (all three vertices on one point)
// and have no margin. The hierarchy is then built over the others alone; it is kept, refitted,
// when one of them loses its margin, and built again when a facet without one gains one, and
// every answer stays the plain test's.
TEST(TesteDeSombra, HierarquiaDasFacesComMargemQuandoSaoPoucas) {
    Cena c = cenaAleatoria(5, 60, 25, 60.0f);
    std::mt19937 g(5);
    std::uniform_int_distribution<int> pos(0, 439);
    std::uniform_real_distribution<float> z(500.0f, 1500.0f);
    while (c.faces.size() < 300) {
        const auto x = static_cast<float>(pos(g));
        const auto y = static_cast<float>(pos(g));
        const float profundidade = z(g);
        c.faces.push_back({{x, y, profundidade, x, y, profundidade, x, y, profundidade},
                           identidade(c.faces.size()),
                           {}});
    }
    TesteDeSombra teste;
    const auto prepara = [&] {
        teste.getFaces() = c.faces;
        teste.prepara(limites(c), 0.0f, 2);
    };
    const auto diferencas = [&] {
        int sombreados = 0;
        int diferentes = 0;
        for (std::size_t k = 0; k < c.pontos.size(); ++k) {
            const std::uint32_t propria = c.faces[c.donoDoPonto[k]].faceta;
            for (const auto& luz : c.luzes) {
                const PontoSimples d = luz - c.pontos[k];
                const bool esperado =
                    TesteDeSombra::sombreadoSemAceleracao(c.faces, d, c.pontos[k], propria);
                sombreados += esperado;
                diferentes += teste.sombreado(d, c.pontos[k], propria) != esperado;
            }
        }
        EXPECT_GT(sombreados, 50);
        return diferentes;
    };
    prepara();
    const std::size_t naHierarquia = teste.getFacesNaHierarquia();
    EXPECT_GT(naHierarquia, 40u);
    EXPECT_LT(naHierarquia, c.faces.size() / 2);
    EXPECT_EQ(diferencas(), 0);
    const std::size_t construcoes = teste.getConstrucoes();
    // A facet of the hierarchy shrinks to a point: the hierarchy stays.
    c.faces[3].vertices = {100, 100, 900, 100, 100, 900, 100, 100, 900};
    prepara();
    EXPECT_EQ(teste.getConstrucoes(), construcoes);
    EXPECT_EQ(teste.getFacesNaHierarquia(), naHierarquia);
    EXPECT_EQ(diferencas(), 0);
    // A point grows into a facet across the scene: it must be found, so the hierarchy is built
    // again, over it too.
    c.faces.back().vertices = {0, 0, 1000, 439, 0, 1000, 0, 439, 1000};
    prepara();
    EXPECT_EQ(teste.getConstrucoes(), construcoes + 1);
    EXPECT_EQ(teste.getFacesNaHierarquia(), naHierarquia);
    EXPECT_EQ(diferencas(), 0);
}

TEST(TesteDeSombra, RaiosForaDosLimitesUsamOTestePlano) {
    Cena c = cenaAleatoria(4, 40, 30, 50.0f);
    const TesteDeSombra teste(c.faces, limites(c));
    const PontoSimples longe(5000.0f, 5000.0f, 1e6f);
    const PontoSimples nan(std::nanf(""), 0.0f, 0.0f);
    for (std::size_t i = 0; i < c.faces.size(); i += 3) {
        const auto& v = c.faces[i].vertices;
        const PontoSimples alvo(v[0], v[1], v[2]);
        for (const PontoSimples& p : {longe, nan}) {
            const PontoSimples d = alvo - p;
            EXPECT_EQ(teste.sombreado(d, p, nenhuma),
                      TesteDeSombra::sombreadoSemAceleracao(c.faces, d, p, nenhuma));
        }
    }
}

TEST(TesteDeSombra, FacePropriaNuncaSombreiaEResultado2Tambem) {
    Face chao{{0, 0, 10, 100, 0, 10, 0, 100, 10}, identidade(0), {}};
    // A ray starting in the plane of the facet and running along it gives 2, which casts no
    // shadow.
    const PontoSimples p(10, 10, 10);
    const PontoSimples aoLongo(1, 1, 0);
    ASSERT_EQ(
        calculoVetorial::interceptaTriangulo(aoLongo, {0, 0, 10}, {100, 0, 10}, {0, 100, 10}, p),
        calculoVetorial::paraleloNoPlano);
    const TesteDeSombra teste({chao}, {439, 439, 10});
    EXPECT_FALSE(teste.sombreado(aoLongo, p, nenhuma));
    // A ray from below through it is shadowed, except for the facet itself.
    const PontoSimples baixo(10, 10, 0);
    EXPECT_TRUE(teste.sombreado({0, 0, 1}, baixo, nenhuma));
    EXPECT_FALSE(teste.sombreado({0, 0, 1}, baixo, identidade(0)));
}

}  // namespace
