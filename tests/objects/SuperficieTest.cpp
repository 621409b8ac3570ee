/*
 * Checks how a surface cuts its grid of control points into 4 x 4 patches and keeps one list of
 * coefficient matrices per coordinate. Grids come from malha, mostly with the positions given by
 * irregular, and are moved into the Superficie because they own their points through unique_ptr.
 * Expected patches come from a second Superficie built on the 16 points of one patch alone, or are
 * worked out by hand from a flat grid. World and normalised coordinates are told apart throughout:
 * a change flagged true reaches the coefficients and leaves getPonto as it was. The last tests
 * cover the written record and grids too small or too uneven for a patch.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "objects/Curva.h"
#include "objects/Superficies.h"

namespace {

// A grid whose point [a][b] lies at posicao(a, b).
template <typename Posicao>
Superficie::Malha malha(int listas, int pontos, Posicao posicao) {
    // The outer vector gets its size here, so the loops only append points. Elements are
    // unique_ptr, which makes the grid movable but not copyable.
    Superficie::Malha m(static_cast<std::size_t>(listas));
    for (int a = 0; a < listas; ++a) {
        for (int b = 0; b < pontos; ++b) {
            const auto [x, y, z] = posicao(a, b);
            m[a].push_back(std::make_unique<Ponto>("", x, y, z, 1.0f));
        }
    }
    return m;
}

// A bumpy grid with distinct coordinates everywhere.
std::array<float, 3> irregular(int a, int b) {
    // For a = 1, b = 2 this gives x = 2.1, y = 0.6 and z = 13 % 7 = 6. The remainder makes z jump
    // instead of following a plane, so a patch taken from the wrong start or with a and b swapped
    // gets different coefficients.
    return {static_cast<float>(b) + 0.1f * static_cast<float>(a),
            static_cast<float>(a) - 0.2f * static_cast<float>(b),
            static_cast<float>((a * 3 + b * 5) % 7)};
}

Superficie::Malha malhaIrregular(int listas, int pontos) {
    return malha(listas, pontos, irregular);
}

// Counts through coordinate 0 alone; the table test that follows checks that the three coordinates
// hold equally many patches.
int retalhos(const Superficie& s) {
    return static_cast<int>(s.getCoeficientes(0)->size());
}

TEST(Superficie, RetalhosPorTipoETamanhoDaMalha) {
    struct Caso {
        int tipo;
        int listas;
        int pontos;
        std::vector<std::pair<int, int>> inicios;  // first grid indices (a, b), in patch order
    };
    // Type 0 patches share their border points, so starts advance by 3; the other types listed
    // advance by 1. A start is valid while start + 3 is still an index of the grid. With type 0
    // and 8 x 5, list starts 0 and 3 fit (3 + 3 = 6, at most 7) but 6 does not, and point start 3
    // would need index 6 of 4, which leaves two patches. Fewer than 4 lists or 4 points give none.
    const Caso casos[] = {
        {0, 4, 4, {{0, 0}}},
        {0, 7, 4, {{0, 0}, {3, 0}}},
        {0, 4, 7, {{0, 0}, {0, 3}}},
        {0, 7, 7, {{0, 0}, {0, 3}, {3, 0}, {3, 3}}},
        {0, 8, 5, {{0, 0}, {3, 0}}},
        {0, 3, 4, {}},
        {0, 4, 3, {}},
        {2, 4, 4, {{0, 0}}},
        {2, 5, 4, {{0, 0}, {1, 0}}},
        {2, 5, 5, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {2, 3, 9, {}},
        {1, 5, 4, {{0, 0}, {1, 0}}},
        {9, 4, 5, {{0, 0}, {0, 1}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message()
                     << "tipo " << caso.tipo << ", " << caso.listas << " x " << caso.pontos);
        const auto tipo = static_cast<std::uint8_t>(caso.tipo);
        const Superficie s("s", malhaIrregular(caso.listas, caso.pontos), tipo);
        EXPECT_EQ(s.getNumeroDeListas(), caso.listas);
        EXPECT_EQ(s.getPontosPorLista(), caso.pontos);
        for (int k = 0; k < 3; ++k) {
            const auto& lista = *s.getCoeficientes(k);
            // Must stop the test on a mismatch, since the loop below indexes inicios by the
            // position in lista.
            ASSERT_EQ(lista.size(), caso.inicios.size()) << "coordenada " << k;
            for (std::size_t i = 0; i < lista.size(); ++i) {
                // Patches are expected with the list index varying slowest: all point starts of
                // one list start come before the next list start.
                const auto [a0, b0] = caso.inicios[i];
                // A surface holding just this patch's 16 points, shifted to its start, yields the
                // reference matrix. The same numbers go through the same calculation, so exact
                // equality can be asked for.
                const Superficie sozinha(
                    "r", malha(4, 4, [&](int a, int b) { return irregular(a0 + a, b0 + b); }),
                    tipo);
                EXPECT_EQ(lista[i], sozinha.getCoeficientes(k)->at(0))
                    << "coordenada " << k << ", retalho " << i;
            }
        }
    }
}

// With x = b and y = a the control points are evenly spaced, so the cubic collapses to x = 3u and
// y = 3v. Rows hold falling powers of u and columns falling powers of v: u alone is row 2, column
// 3, and v alone is row 3, column 2. Each carries the single 3, and z stays zero.
TEST(Superficie, RetalhoBezierPlano) {
    const Superficie s(
        "plano",
        malha(4, 4,
              [](int a, int b) {
                  return std::array<float, 3>{static_cast<float>(b), static_cast<float>(a), 0.0f};
              }),
        Curva::bezier);
    ASSERT_EQ(retalhos(s), 1);
    const Matriz& cx = s.getCoeficientes(0)->at(0);
    const Matriz& cy = s.getCoeficientes(1)->at(0);
    const Matriz& cz = s.getCoeficientes(2)->at(0);
    for (int l = 0; l < 4; ++l) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(cx.get(l, c), (l == 2 && c == 3) ? 3.0f : 0.0f) << l << "," << c;
            EXPECT_EQ(cy.get(l, c), (l == 3 && c == 2) ? 3.0f : 0.0f) << l << "," << c;
            EXPECT_EQ(cz.get(l, c), 0.0f) << l << "," << c;
        }
    }
}

TEST(Superficie, BezierPassaPelosCantosDoRetalho) {
    const Superficie s("s", malhaIrregular(4, 4), Curva::bezier);
    // Q(u, v) with u along a list (point index b) and v across the lists (list index a).
    const auto q = [&](int k, double u, double v) {
        const Matriz& c = s.getCoeficientes(k)->at(0);
        // Powers run from the cube down to 1, matching the row and column order of the matrix. At
        // u = v = 0 only the entry (3, 3) survives, which is the corner a = 0, b = 0.
        const double us[4] = {u * u * u, u * u, u, 1};
        const double vs[4] = {v * v * v, v * v, v, 1};
        double soma = 0;
        for (int l = 0; l < 4; ++l) {
            for (int col = 0; col < 4; ++col) {
                soma += us[l] * c.get(l, col) * vs[col];
            }
        }
        return soma;
    };
    struct Canto {
        int a;
        int b;
    };
    for (const Canto canto : {Canto{0, 0}, Canto{0, 3}, Canto{3, 0}, Canto{3, 3}}) {
        const auto esperado = irregular(canto.a, canto.b);
        for (int k = 0; k < 3; ++k) {
            // Dividing by 3 maps the corner indices 0 and 3 to the parameters 0 and 1. The point
            // index b feeds u and the list index a feeds v; swapping them would exchange two of
            // the corners.
            EXPECT_NEAR(q(k, canto.b / 3.0, canto.a / 3.0), esperado[k], 1e-4)
                << canto.a << "," << canto.b << " coordenada " << k;
        }
    }
}

// Coordinates are 0, 1 and 2. Outside that range the getter answers with a null pointer and the
// calculation with an empty list, so callers must check before dereferencing. Recalculating a
// valid coordinate gives what is already stored.
TEST(Superficie, GetCoeficientesSoParaTresCoordenadas) {
    const Superficie s("s", malhaIrregular(4, 4), Curva::bezier);
    EXPECT_EQ(s.getCoeficientes(3), nullptr);
    EXPECT_EQ(s.getCoeficientes(-1), nullptr);
    EXPECT_NE(s.getCoeficientes(0), s.getCoeficientes(1));
    EXPECT_NE(s.getCoeficientes(1), s.getCoeficientes(2));
    EXPECT_TRUE(s.calculaCoeficientes(3).empty());
    EXPECT_EQ(s.calculaCoeficientes(1), *s.getCoeficientes(1));
}

TEST(Superficie, TranslacaoMoveCadaPontoUmaVezERenovaOsCoeficientes) {
    Superficie s("s", malhaIrregular(7, 4), Curva::bezier);
    // Copies are needed: the getter points into the surface, whose coefficients the next call
    // changes.
    const std::vector<Matriz> antes[3] = {*s.getCoeficientes(0), *s.getCoeficientes(1),
                                          *s.getCoeficientes(2)};
    const Tripla t{10, -20, 5};
    // The arguments are translation, scale, rotation and whether the normalised coordinates are
    // meant. The world points stay put here, which the check after the second call relies on: they
    // end up displaced by t once, not twice.
    s.transforma(t, std::nullopt, std::nullopt, true);
    // A translation changes only the constant term of every patch.
    for (int k = 0; k < 3; ++k) {
        const auto& depois = *s.getCoeficientes(k);
        ASSERT_EQ(depois.size(), 2u);
        for (std::size_t i = 0; i < depois.size(); ++i) {
            for (int l = 0; l < 4; ++l) {
                for (int c = 0; c < 4; ++c) {
                    // Entry (3, 3) multiplies u^0 v^0, so adding t to the 16 control points adds
                    // t[k] there and nowhere else.
                    const float deslocamento = (l == 3 && c == 3) ? t[k] : 0.0f;
                    EXPECT_NEAR(depois[i].get(l, c), antes[k][i].get(l, c) + deslocamento, 1e-4)
                        << "coordenada " << k << ", retalho " << i << ", " << l << "," << c;
                }
            }
        }
    }

    // In world coordinates: the shared fourth list moves once, like every other point.
    s.transforma(t, std::nullopt, std::nullopt, false);
    for (int a = 0; a < 7; ++a) {
        for (int b = 0; b < 4; ++b) {
            const auto original = irregular(a, b);
            const Ponto& p = s.getPonto(a, b);
            EXPECT_NEAR(p.getX(), original[0] + t[0], 1e-5f) << a << "," << b;
            EXPECT_NEAR(p.getY(), original[1] + t[1], 1e-5f) << a << "," << b;
            EXPECT_NEAR(p.getZ(), original[2] + t[2], 1e-5f) << a << "," << b;
        }
    }
    EXPECT_EQ(s.getCoeficientes(0)->size(), 2u);
}

TEST(Superficie, AplicaMatrizNormalizadaRecalculaSemMudarOMundo) {
    Superficie s("s", malhaIrregular(5, 5), Curva::spline);
    // Held by value, so that the matrix applied next cannot alter the reference. Coefficients are
    // linear in the control points, hence a scale of 2 doubles each entry.
    const auto antes = *s.getCoeficientes(0);
    s.aplicaMatriz(Matriz::escala({2, 2, 2}), true);
    const auto& depois = *s.getCoeficientes(0);
    ASSERT_EQ(depois.size(), 4u);
    for (std::size_t i = 0; i < depois.size(); ++i) {
        for (int l = 0; l < 4; ++l) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(depois[i].get(l, c), 2 * antes[i].get(l, c), 1e-4);
            }
        }
    }
    EXPECT_EQ(s.getPonto(1, 2).getX(), irregular(1, 2)[0]);
    // Applying the same matrix again starts from the world coordinates: nothing changes.
    s.aplicaMatriz(Matriz::escala({2, 2, 2}), true);
    EXPECT_EQ(*s.getCoeficientes(0), depois);
}

// x takes the values 0 and 2, averaging 1, and y takes 0, 3 and 6, averaging 3. A 2 x 3 grid has
// no patch, so the centre has to come from the points themselves.
TEST(Superficie, CentroEMediaDaMalha) {
    const Superficie s("s",
                       malha(2, 3,
                             [](int a, int b) {
                                 return std::array<float, 3>{static_cast<float>(a * 2),
                                                             static_cast<float>(b * 3), 1.0f};
                             }),
                       Curva::spline);
    const auto c = s.centro();
    EXPECT_EQ(c->getNome(), "Centro");
    EXPECT_EQ(c->getX(), 1.0f);
    EXPECT_EQ(c->getY(), 3.0f);
    EXPECT_EQ(c->getZ(), 1.0f);
    EXPECT_EQ(c->getW(), 1.0f);
}

// Scale and rotation must turn about the surface's own centre. Here the centre has x = 1.65, and a
// scale of 3 about the origin would carry it to 4.95 before any rotation.
TEST(Superficie, RotacaoEmTornoDoCentro) {
    Superficie s("s", malhaIrregular(4, 4), Curva::bezier);
    const auto antes = s.centro();
    s.transforma(std::nullopt, Tripla{3, 3, 3}, Tripla{30, 60, 90}, false);
    const auto depois = s.centro();
    EXPECT_NEAR(depois->getX(), antes->getX(), 1e-4f);
    EXPECT_NEAR(depois->getY(), antes->getY(), 1e-4f);
    EXPECT_NEAR(depois->getZ(), antes->getZ(), 1e-4f);
}

TEST(Superficie, GravaTipoContagensEPontosListaPorLista) {
    Superficie::Malha m(2);
    m[0].push_back(std::make_unique<Ponto>("a", 1, 2, 3, 1.0f));
    m[1].push_back(std::make_unique<Ponto>("b", 4, 5, 6, 1.0f));
    // Identities are read before the move below, which leaves m without the points.
    const auto ia = m[0][0]->getIdentificador();
    const auto ib = m[1][0]->getIdentificador();
    const Superficie s("sup", std::move(m), Curva::spline);
    std::ostringstream saida;
    s.grava(saida);
    std::ostringstream esperado;
    // Order of the record: name length, name, type, number of lists, points per list, then the
    // points list by list. The type follows the name with no space between, so the length is what
    // tells a reader where the name ends. A point is its name length, name and identity, x, y, z
    // and light mark.
    esperado << "3 sup2 2 1 1 a" << ia << " 1 2 3 0 1 b" << ib << " 4 5 6 0 ";
    EXPECT_EQ(saida.str(), esperado.str());
}

// Grids a world file or a program may hand over that fit no patch: nothing may break and the
// record written must still describe exactly what the surface holds.
TEST(Superficie, MalhasDegeneradas) {
    struct Caso {
        const char* nome;
        std::vector<int> comprimentos;
        int listas;
        int pontosPorLista;
        int retalhos;
        const char* registro;  // after the name field
    };
    // Points per list is the shortest length, so one empty list among full ones brings it to 0 and
    // the record then holds no points. The number of lists is kept even so.
    const Caso casos[] = {
        {"sem listas", {}, 0, 0, 0, "0 0 0 "},
        {"listas vazias", {0, 0, 0, 0}, 4, 0, 0, "0 4 0 "},
        {"uma lista vazia", {4, 4, 0, 4}, 4, 0, 0, "0 4 0 "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Superficie::Malha m(caso.comprimentos.size());
        for (std::size_t a = 0; a < m.size(); ++a) {
            for (int b = 0; b < caso.comprimentos[a]; ++b) {
                m[a].push_back(std::make_unique<Ponto>("p", 1, 1, 1, 1.0f));
            }
        }
        Superficie s("s", std::move(m), Curva::bezier);
        EXPECT_EQ(s.getNumeroDeListas(), caso.listas);
        EXPECT_EQ(s.getPontosPorLista(), caso.pontosPorLista);
        EXPECT_EQ(retalhos(s), caso.retalhos);
        // No points count here, so the average must not divide by zero: the centre falls back to
        // the origin even where some lists hold points at (1, 1, 1).
        const auto c = s.centro();
        EXPECT_EQ(c->getX(), 0.0f);
        EXPECT_EQ(c->getY(), 0.0f);
        EXPECT_EQ(c->getZ(), 0.0f);
        s.transforma(Tripla{1, 1, 1}, Tripla{2, 2, 2}, Tripla{3, 3, 3}, false);
        s.aplicaMatriz(Matriz::identidade(), true);
        std::ostringstream saida;
        s.grava(saida);
        EXPECT_EQ(saida.str(), std::string("1 s") + caso.registro);
    }
}

// Lengths 6, 4, 5, 4 and 7 leave 4 usable points per list. The points beyond them must count
// neither in the patches nor in the centre, so both equal those of a plain 5 x 4 grid.
TEST(Superficie, ListasDeComprimentosDiferentesUsamAMaisCurta) {
    const int comprimentos[] = {6, 4, 5, 4, 7};
    Superficie::Malha m(5);
    for (int a = 0; a < 5; ++a) {
        for (int b = 0; b < comprimentos[a]; ++b) {
            const auto [x, y, z] = irregular(a, b);
            m[a].push_back(std::make_unique<Ponto>("", x, y, z, 1.0f));
        }
    }
    const Superficie s("s", std::move(m), Curva::spline);
    EXPECT_EQ(s.getNumeroDeListas(), 5);
    EXPECT_EQ(s.getPontosPorLista(), 4);
    EXPECT_EQ(*s.getCoeficientes(1),
              *Superficie("r", malhaIrregular(5, 4), Curva::spline).getCoeficientes(1));
    const auto c = s.centro();
    const auto regular = Superficie("r", malhaIrregular(5, 4), Curva::spline).centro();
    EXPECT_EQ(c->getX(), regular->getX());
    EXPECT_EQ(c->getY(), regular->getY());
    // The record holds 5 x 4 points, so a reader gets back a regular grid.
    std::ostringstream saida;
    s.grava(saida);
    std::istringstream entrada(saida.str());
    std::string nome;
    int listas = -1;
    int pontos = -1;
    // The first read takes the name length and is overwritten by the second.
    entrada >> nome >> nome >> listas >> pontos;  // "1", "s2" (name runs into the type)
    EXPECT_EQ(nome, "s2");
    EXPECT_EQ(listas, 5);
    EXPECT_EQ(pontos, 4);
    int registros = 0;
    std::string token;
    while (entrada >> token) {
        ++registros;
    }
    EXPECT_EQ(registros, 5 * 4 * 6);  // name length (empty), identity, x, y, z, light mark
}

}  // namespace
