/*
 * Checks facets built one by one, the object that gathers them into a mesh, and the length-caching
 * vector both use. Small helpers build loose facets with a vector of their own; an object takes
 * them over, stores them in its mesh and hands back views that read from it. The cases compare
 * vertices, edges, vectors, saved text and mesh tables before and after edits and transformations.
 * Several depend on call order: identities are drawn in creation order, and edge objects and
 * cached lengths are first asked for at a chosen moment.
 */
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <set>
#include <span>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "base/Pontosimples.h"
#include "core/GeometriaObjeto.h"
#include "objects/MontagemDeFacetas.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Triangulo.h"

namespace {

// The weight w is fixed at 1 here, so a case that needs another weight has to construct its Ponto
// directly.
std::unique_ptr<Ponto> ponto(float x, float y, float z, std::string nome = "") {
    return std::make_unique<Ponto>(std::move(nome), x, y, z, 1.0f);
}

// The fixed names a, b, c and normal show up in the saved text, so changing them breaks the test
// that compares that text. The vector is given apart from the vertices and need not be
// perpendicular to them.
std::unique_ptr<Triangulo> triangulo(Tripla a, Tripla b, Tripla c, Tripla vetor,
                                     std::string nome = "t") {
    return std::make_unique<Triangulo>(std::move(nome), ponto(a[0], a[1], a[2], "a"),
                                       ponto(b[0], b[1], b[2], "b"), ponto(c[0], c[1], c[2], "c"),
                                       ponto(vetor[0], vetor[1], vetor[2], "normal"));
}

// The tolerance is for turns by 90 degrees: the float cosine is not exactly 0, so a component that
// should vanish may keep a tiny residue.
void esperaVetor(const PontoSimples& v, float x, float y, float z) {
    EXPECT_NEAR(v.getX(), x, 1e-6f);
    EXPECT_NEAR(v.getY(), y, 1e-6f);
    EXPECT_NEAR(v.getZ(), z, 1e-6f);
}

TEST(PontoSimples, ModuloCalculadoUmaVezEGuardado) {
    EXPECT_EQ(PontoSimples(0, 0, 0).getModulo(), 0.0f);
    const PontoSimples v(3, 4, 0);
    // This must come before the first getModulo, which fills the cache even though the vector is
    // const.
    EXPECT_FALSE(v.getModuloCalculado());
    EXPECT_EQ(v.getModulo(), 5.0f);
    EXPECT_TRUE(v.getModuloCalculado());
    EXPECT_EQ(v.getModulo(), 5.0f);
    // A copy carries the cached length along.
    const PontoSimples copia = v;
    EXPECT_TRUE(copia.getModuloCalculado());
}

TEST(PontoSimples, OperacoesDevolvemNovosVetores) {
    const PontoSimples a(1, 2, 3);
    const PontoSimples b(0.5f, -1, 4);
    esperaVetor(a - b, 0.5f, 3, -1);
    esperaVetor(a + b, 1.5f, 1, 7);
    esperaVetor(a * 2.5f, 2.5f, 5, 7.5f);
    // Each component is rounded to float: 0.1f + 0.2f is not the double 0.3.
    EXPECT_EQ((PontoSimples(0.1f, 0, 0) + PontoSimples(0.2f, 0, 0)).getX(), 0.1f + 0.2f);
}

TEST(Triangulo, TresVerticesTresArestasEVetorCopiado) {
    auto t = triangulo({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, "f");
    ASSERT_EQ(t->getPontos().size(), 3u);
    EXPECT_EQ(t->getPontos()[0].get(), t->getPonto1());
    EXPECT_EQ(t->getPontos()[1].get(), t->getPonto2());
    EXPECT_EQ(t->getPontos()[2].get(), t->getPonto3());
    ASSERT_EQ(t->getArestas().size(), 3u);
    // The edges close a ring, 1-2, 2-3, 3-1, each starting at the vertex where the one before it
    // ended. Pointers are compared, so an edge must refer to the facet's own vertices and not to
    // copies of them.
    const Ponto* esperado[3][2] = {{t->getPonto1(), t->getPonto2()},
                                   {t->getPonto2(), t->getPonto3()},
                                   {t->getPonto3(), t->getPonto1()}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t->getArestas()[i]->getNome(), "");
        EXPECT_EQ(t->getArestas()[i]->getPontoInicial(), esperado[i][0]);
        EXPECT_EQ(t->getArestas()[i]->getPontoFinal(), esperado[i][1]);
    }
    esperaVetor(t->getNormal(), 0, 0, 1);
    EXPECT_EQ(t->getObjeto(), nullptr);
}

// The ends of every edge as the drawing walks them.
std::vector<std::pair<const Ponto*, const Ponto*>> extremidades(const WireFrame& f) {
    // Addresses are collected rather than coordinates, so two vertices at the same place still
    // count as different ends.
    std::vector<std::pair<const Ponto*, const Ponto*>> pares;
    f.paraCadaAresta([&](const Ponto& a, const Ponto& b) { pares.emplace_back(&a, &b); });
    return pares;
}

// The same pairs taken from the edge objects, in a form that compares directly with what
// extremidades returns.
std::vector<std::pair<const Ponto*, const Ponto*>> extremidadesDasArestas(const WireFrame& f) {
    std::vector<std::pair<const Ponto*, const Ponto*>> pares;
    for (const auto& r : f.getArestas()) {
        pares.emplace_back(r->getPontoInicial(), r->getPontoFinal());
    }
    return pares;
}

TEST(Triangulo, ArestasDesenhadasSaoAsDeGetArestasAntesEDepoisDeFeitas) {
    auto t = triangulo({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    const std::vector<std::pair<const Ponto*, const Ponto*>> anel = {
        {t->getPonto1(), t->getPonto2()},
        {t->getPonto2(), t->getPonto3()},
        {t->getPonto3(), t->getPonto1()}};
    // Nothing has called getArestas on this facet yet, so the walk has to give the ring without
    // help from that call. Moving this below the next getArestas would lose the "before" half of
    // the test.
    EXPECT_EQ(extremidades(*t), anel);
    // The edges' identities are taken when the facet is made (after its own, before any later
    // object's), so the identities of later objects do not depend on whether they were asked for.
    const Ponto depois("depois", 0, 0, 0);
    // First request for the edge objects, made on purpose after the later point has taken its
    // identity.
    EXPECT_EQ(extremidadesDasArestas(*t), anel);
    EXPECT_EQ(extremidades(*t), anel);
    std::set<std::uint32_t> identidades = {t->getIdentificador(), depois.getIdentificador(),
                                           t->getVetor()->getIdentificador()};
    for (const auto& p : t->getPontos()) {
        identidades.insert(p->getIdentificador());
    }
    for (const auto& r : t->getArestas()) {
        identidades.insert(r->getIdentificador());
        // Strictly between the facet's identity and the later point's: an edge numbered on request
        // would come out above the later point and fail the second check.
        EXPECT_GT(r->getIdentificador(), t->getIdentificador());
        EXPECT_LT(r->getIdentificador(), depois.getIdentificador());
    }
    // Facet, later point, vector, three vertices and three edges make 1 + 1 + 1 + 3 + 3 = 9; a
    // repeated identity would shrink the set.
    EXPECT_EQ(identidades.size(), 9u);

    // An edge added to a facet comes after its three, whether or not they were made before.
    auto outro = triangulo({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    // The first facet has already been asked for its edges, the second has not, so the addition is
    // tried in both states.
    for (Triangulo* f : {t.get(), outro.get()}) {
        auto r = std::make_unique<Reta>("diagonal");
        // Both ends are the third vertex, which no edge of the ring has, so the added edge cannot
        // be mistaken for one of the three.
        r->setPontoInicial(f->getPonto3());
        r->setPontoFinal(f->getPonto3());
        f->adicionaAresta(std::move(r));
        const auto pares = extremidades(*f);
        ASSERT_EQ(pares.size(), 4u);
        EXPECT_EQ(pares[0].first, f->getPonto1());
        EXPECT_EQ(pares[2].second, f->getPonto1());
        EXPECT_EQ(pares[3].first, f->getPonto3());
        EXPECT_EQ(pares[3].second, f->getPonto3());
        EXPECT_EQ(extremidadesDasArestas(*f), pares);
        EXPECT_EQ(f->getArestas()[3]->getNome(), "diagonal");
    }
}

TEST(Triangulo, ArestasFeitasUmaSoVezComVariasThreads) {
    // Only the first request on a facet can race to make the edges, so each round starts from a
    // new facet; repeating it gives the threads more chances to collide.
    for (int rodada = 0; rodada < 50; ++rodada) {
        auto t = triangulo({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
        // One list per thread, so the threads share nothing but the facet and need no lock here.
        // The lists are read only after the joins.
        std::vector<const Reta*> vistas[4];
        std::vector<std::thread> threads;
        for (auto& v : vistas) {
            threads.emplace_back([&t, &v] {
                for (const auto& r : t->getArestas()) {
                    v.push_back(r.get());
                }
            });
        }
        for (auto& th : threads) {
            th.join();
        }
        ASSERT_EQ(vistas[0].size(), 3u);
        for (const auto& v : vistas) {
            // Equal addresses in equal order mean that the threads saw the same edge objects; a
            // second set made by a late thread would differ.
            EXPECT_EQ(v, vistas[0]);
        }
    }
}

// The top vertex has the smallest y, ties going to the smallest x; the bottom one has the largest
// y, ties going to the first in vertex order. With (1,5), (4,5), (2,5) p1 is therefore both top
// and bottom, and p3 is the middle.
TEST(Triangulo, SelecaoDosVerticesPelaLinhaDoViewport) {
    const struct {
        const char* nome;
        int v[3][2];            // viewport (x, y) of p1, p2, p3
        int cima, meio, baixo;  // 1-based vertex numbers
    } casos[] = {
        {"mesma linha, o mais a esquerda sobe", {{10, 5}, {3, 5}, {7, 9}}, 2, 1, 3},
        {"tudo numa linha, p1 a esquerda", {{1, 5}, {4, 5}, {2, 5}}, 1, 3, 1},
        {"tudo numa linha, p3 a esquerda", {{4, 5}, {2, 5}, {1, 5}}, 3, 2, 1},
        {"base horizontal: empate embaixo fica o primeiro", {{5, 0}, {0, 8}, {9, 8}}, 1, 3, 2},
        {"iguais: o primeiro", {{3, 3}, {3, 3}, {3, 7}}, 1, 2, 3},
        {"ordem inversa", {{0, 9}, {0, 4}, {0, 1}}, 3, 2, 1},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The world coordinates are all zero, so the viewport positions set below are the one
        // thing that can tell the vertices apart.
        auto t = triangulo({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 1});
        Ponto* p[3] = {t->getPonto1(), t->getPonto2(), t->getPonto3()};
        for (int i = 0; i < 3; ++i) {
            p[i]->setViewport(caso.v[i][0], caso.v[i][1]);
        }
        EXPECT_EQ(t->pontoDeCima(), p[caso.cima - 1]);
        EXPECT_EQ(t->pontoDoMeio(), p[caso.meio - 1]);
        EXPECT_EQ(t->pontoDeBaixo(), p[caso.baixo - 1]);
    }
}

TEST(Triangulo, VerticesETransformadosSemOVetorEVetorSoPorTransformaVetor) {
    auto t = triangulo({0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {1, 0, 0});
    // The arguments are move, scale, rotation in degrees and whether the normalised coordinates
    // are meant; nullopt leaves a step out.
    t->transforma(Tripla{1, 2, 3}, std::nullopt, Tripla{0, 0, 90}, false);
    t->aplicaMatriz(Matriz::rotacaoZ(90), false);
    // Exact equality, since the vector must not have been touched at all: either quarter turn
    // about Z would have taken x from 1 to about 0.
    EXPECT_EQ(t->getVetor()->getX(), 1.0f);
    esperaVetor(t->getNormal(), 1, 0, 0);

    t->transformaVetor(Matriz::rotacaoZ(90), false);
    esperaVetor(t->getNormal(), 0, 1, 0);
    EXPECT_NEAR(t->getVetor()->getY(), 1.0f, 1e-6f);
    // With normalizado true only the vector's normalised coordinates change, so the copy, made
    // from the world coordinates, stays.
    t->transformaVetor(Matriz::rotacaoZ(90), true);
    esperaVetor(t->getNormal(), 0, 1, 0);
}

TEST(Triangulo, GravaNomeVerticesEVetor) {
    auto t = triangulo({1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {0, 0, 1}, "tri");
    const Ponto* pontos[] = {t->getPonto1(), t->getPonto2(), t->getPonto3(), t->getVetor()};
    for (int i = 0; i < 4; ++i) {
        // Identities come from a running counter and depend on what was created earlier, so they
        // are pinned to 1 to 4 to make the text predictable. The points themselves are not const,
        // which makes the cast legal.
        const_cast<Ponto*>(pontos[i])->setIdentificador(static_cast<std::uint32_t>(i + 1));
    }
    std::ostringstream saida;
    t->grava(saida);
    // A name and its identity are written with no space between them, as in a1. The facet's own
    // name is followed directly by the first vertex's record, so "tri1 a1" is "tri" and then "1
    // a1".
    EXPECT_EQ(saida.str(), "3 tri1 a1 1 2 3 0 1 b2 4 5 6 0 1 c3 7 8 9 0 6 normal4 0 0 1 0 ");
}

// The facets meet at (3, 0, 0) but each brings its own three vertices, six in all. The first facet
// lies in the plane z = 0 yet has the vector (1, 0, 0), so a normal recomputed from the vertices
// would be noticed.
std::unique_ptr<ObjetoTriangularizado> objetoDeDuasFaces() {
    ObjetoTriangularizado::Triangulos faces;
    faces.push_back(triangulo({0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {1, 0, 0}));
    faces.push_back(triangulo({3, 0, 0}, {3, 3, 0}, {0, 3, 6}, {0, 0, 1}));
    return std::make_unique<ObjetoTriangularizado>("obj", 0x0000FF, 0x00FF00, 0x7F0000, 2.0f,
                                                   std::move(faces));
}

TEST(ObjetoTriangularizado, ConstrucaoCoeficientesEFacesQueApontamDeVolta) {
    auto o = objetoDeDuasFaces();
    // The packed colour keeps red in the lowest byte: 0x0000FF is pure red, and 0x7F0000 has a
    // blue byte of 127.
    EXPECT_EQ(o->getReflexaoAmbiente(), Cor(1, 0, 0));
    EXPECT_EQ(o->getReflexaoDifusa(), Cor(0, 1, 0));
    EXPECT_EQ(o->getReflexaoEspecular().getAzulByte(), 0x7F);
    EXPECT_FLOAT_EQ(o->getReflexaoEspecular().getAzul(), 127.0f / 255.0f);
    EXPECT_EQ(o->getBrilho(), 2.0f);
    ASSERT_EQ(o->getTriangulos().size(), 2u);
    for (const auto& t : o->getTriangulos()) {
        EXPECT_EQ(t->getObjeto(), o.get());
    }
    const VistaDoTriangulo novo =
        o->adicionaTriangulo(triangulo({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    EXPECT_EQ(novo->getObjeto(), o.get());

    o->setReflexaoDifusa(Cor(0.2f, 0.3f, 0.4f));
    EXPECT_EQ(o->getReflexaoDifusa().getVerde(), 0.3f);
}

TEST(ObjetoTriangularizado, CentroContaCadaVerticePorFace) {
    // Counting each distinct position once would give x = 6 / 5 = 1.2, so the expected 1.5 tells
    // the two ways of averaging apart.
    auto o = objetoDeDuasFaces();
    const auto c = o->centro();
    EXPECT_EQ(c->getNome(), "centro");
    // x: 0 + 3 + 0 + 3 + 3 + 0 = 9, y: 0 + 0 + 3 + 0 + 3 + 3 = 9, z: 6; over 6 vertices.
    EXPECT_FLOAT_EQ(c->getX(), 1.5f);
    EXPECT_FLOAT_EQ(c->getY(), 1.5f);
    EXPECT_FLOAT_EQ(c->getZ(), 1.0f);
    EXPECT_EQ(c->getW(), 1.0f);
}

TEST(ObjetoTriangularizado, SemFacesCentroNaOrigemETransformaSemNaN) {
    ObjetoTriangularizado vazio("vazio");
    const auto c = vazio.centro();
    EXPECT_EQ(c->getX(), 0.0f);
    EXPECT_EQ(c->getY(), 0.0f);
    EXPECT_EQ(c->getZ(), 0.0f);
    // With no vertices there is nothing to average, so a centre found by dividing by the count
    // would be NaN. The steps must also not be remembered and applied to facets added later.
    vazio.transforma(Tripla{1, 2, 3}, Tripla{2, 2, 2}, Tripla{0, 5, 0}, false);
    // The facets added afterwards are still where they were put.
    const VistaDoTriangulo t =
        vazio.adicionaTriangulo(triangulo({1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {0, 0, 1}));
    const auto c2 = vazio.centro();
    EXPECT_FALSE(std::isnan(c2->getX()));
    EXPECT_EQ(t->getPonto1()->getX(), 1.0f);
}

TEST(ObjetoTriangularizado, TranslacaoEEscalaNaoMexemNosVetores) {
    auto o = objetoDeDuasFaces();
    // The scale differs per axis, so applying it to a vector would show: (1, 0, 0) would become
    // (2, 0, 0).
    o->transforma(Tripla{10, 20, 30}, Tripla{2, 3, 4}, std::nullopt, false);
    esperaVetor(o->getTriangulos()[0]->getNormal(), 1, 0, 0);
    esperaVetor(o->getTriangulos()[1]->getNormal(), 0, 0, 1);
    // Shows that the transformation really ran; without this the vector checks would also pass if
    // nothing had happened.
    EXPECT_NE(o->getTriangulos()[0]->getPonto1()->getX(), 0.0f);

    // Slot 3 moves the vertices, not the vectors, even with a rotation matrix.
    o->aplicaMatriz(Matriz::rotacaoY(90), false);
    esperaVetor(o->getTriangulos()[0]->getNormal(), 1, 0, 0);
}

TEST(ObjetoTriangularizado, RotacaoGiraOsVetoresComoOsPontos) {
    auto o = objetoDeDuasFaces();
    o->transforma(std::nullopt, std::nullopt, Tripla{0, 90, 0}, false);
    // The vector must come from the same product as a point, bit for bit, hence the exact
    // comparisons; the last check fixes the direction of the turn, x going to -z, independently of
    // that product.
    const auto esperado = Matriz::rotacaoY(90).transformaLinha(1, 0, 0);
    const PontoSimples& n = o->getTriangulos()[0]->getNormal();
    EXPECT_EQ(n.getX(), esperado[0]);
    EXPECT_EQ(n.getY(), esperado[1]);
    EXPECT_EQ(n.getZ(), esperado[2]);
    EXPECT_NEAR(n.getZ(), -1.0f, 1e-6f);
}

TEST(ObjetoTriangularizado, RotacionaVetoresEmXDepoisYDepoisZ) {
    auto o = objetoDeDuasFaces();
    // These angles reveal the order: turning about Z first would leave (0, 0, 1) as it is, and X
    // would then end at (0, -1, 0).
    o->rotacionaVetores(90, 0, 90);
    // (0, 0, 1) about X by 90 gives (0, -1, 0); then about Z by 90 gives (1, 0, 0).
    esperaVetor(o->getTriangulos()[1]->getNormal(), 1, 0, 0);
    // The vertices stay.
    EXPECT_EQ(o->getTriangulos()[1]->getPonto3()->getZ(), 6.0f);
}

TEST(ObjetoTriangularizado, GravaCoeficientesComoCoresCompactas) {
    ObjetoTriangularizado o("ob", 0x010203, 0, 0xFFFFFF, 0.5f);
    o.setReflexaoDifusa(Cor(0.5f, 0.75f, 1.0f));
    std::ostringstream vazio;
    o.grava(vazio);
    // The diffuse colour is cut down to bytes, not rounded: 0.5 * 255 = 127.5 gives 127, 0.75 *
    // 255 = 191.25 gives 191 and 1.0 gives 255, so 127 + 191 * 256 + 255 * 65536 = 16760703. The
    // last number counts the facets.
    EXPECT_EQ(vazio.str(), "2 ob66051 16760703 16777215 0.5 0 ");

    auto t = triangulo({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, "");
    std::ostringstream soFace;
    // The facet is saved while it is still loose, because the object takes it over on the next
    // line. The texts must then agree, identities included, so storing it in the mesh may not
    // renumber its points.
    t->grava(soFace);
    o.adicionaTriangulo(std::move(t));
    std::ostringstream comFace;
    o.grava(comFace);
    EXPECT_EQ(comFace.str(), "2 ob66051 16760703 16777215 0.5 1 " + soFace.str());
}

}  // namespace

namespace {

// The normals an imported mesh keeps for its vertices turn as its facets' vectors do (by the
// object's rotation and by any turn of the vectors, not by moves or the normalised coordinates),
// and GeometriaObjeto puts them back.
TEST(ObjetoTriangularizado, NormaisDosVerticesGiramComOsVetores) {
    const std::array<std::array<float, 3>, 3> vertices{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
    const std::array<std::array<unsigned, 3>, 1> facetas{{{0, 1, 2}}};
    // The middle normal is tilted and differs from the facet's vector, so a normal rebuilt from
    // that vector would be caught; the first equals the vector, for the comparison further down.
    const std::array<std::array<float, 3>, 3> normais{{{0, 0, 1}, {0.6f, 0, 0.8f}, {0, 0, 1}}};
    auto montadas = montaFacetas(vertices, facetas, nullptr, nullptr, normais);
    ASSERT_EQ(montadas.malha.normaisDosVertices.size(), 3u);
    // Two normals for three vertices: the whole list is dropped, not filled up.
    EXPECT_TRUE(montaFacetas(vertices, facetas, nullptr, nullptr, std::span(normais).first(2))
                    .malha.normaisDosVertices.empty())
        << "not one per vertex: none kept";
    ObjetoTriangularizado objeto("o", 0, 0, 0, 0.0f, std::move(montadas.malha));
    const GeometriaObjeto antes = GeometriaObjeto::de(objeto);
    // A reference into the object, so every later read sees the mesh as the last call left it.
    const auto& malha = objeto.getMalha();
    objeto.transforma(Tripla{5, 0, 0}, Tripla{2, 2, 2}, std::nullopt, false);
    // The flag is true, so this quarter turn is meant for the normalised coordinates and the world
    // normals must still match exactly.
    objeto.transformaVetores(Matriz::rotacaoX(90), true);
    EXPECT_EQ(malha.normaisDosVertices[1], (MalhaDeFacetas::Vetor{0.6f, 0, 0.8f}));
    objeto.transforma(std::nullopt, std::nullopt, Tripla{0, 90, 0}, false);
    for (std::size_t v : {0u, 1u}) {
        const auto& n = malha.normaisDosVertices[v];
        const auto esperado =
            Matriz::rotacaoY(90).transformaLinha(normais[v][0], normais[v][1], normais[v][2]);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(n[i], esperado[i], 1e-6f) << v;
        }
    }
    const auto& vetor = malha.vetores[0];
    EXPECT_NEAR(vetor[0], malha.normaisDosVertices[0][0], 1e-6f) << "turned alike";
    EXPECT_NEAR(vetor[2], malha.normaisDosVertices[0][2], 1e-6f) << "turned alike";
    antes.restaura(objeto);
    // Exact again: the normals are put back from the saved values, since turning them back by -90
    // degrees could leave rounding behind.
    EXPECT_EQ(malha.normaisDosVertices[1], (MalhaDeFacetas::Vetor{0.6f, 0, 0.8f}));
    EXPECT_TRUE(GeometriaObjeto::de(objeto) == antes);
}

// A mesh that shares its vertices keeps each facet's triple; one whose facets have vertices of
// their own keeps none and reads 3f, 3f + 1, 3f + 2. A facet added to either lands after the
// others with three new vertices, and its points read back as given.
TEST(ObjetoTriangularizado, TriplasGuardadasSoQuandoOsVerticesSaoCompartilhados) {
    const std::array<std::array<float, 3>, 4> vertices{
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
    // The two facets share vertices 0 and 2, so their triples do not follow from the facet number
    // and have to be stored.
    const std::array<std::array<unsigned, 3>, 2> facetas{{{0, 1, 2}, {0, 2, 3}}};
    ObjetoTriangularizado importado("i", 0, 0, 0, 0.0f,
                                    montaFacetas(vertices, facetas, nullptr, nullptr).malha);
    auto proprio = objetoDeDuasFaces();
    EXPECT_TRUE(proprio->getMalha().triplas.empty());
    // Each number is the vertex count before the addition, hence the index of the first new
    // vertex: 4 shared ones, or 2 facets * 3 = 6.
    const std::array<std::pair<ObjetoTriangularizado*, std::uint32_t>, 2> casos{
        {{&importado, 4}, {proprio.get(), 6}}};
    for (const auto& [o, primeiro] : casos) {
        const VistaDoTriangulo novo =
            o->adicionaTriangulo(triangulo({7, 0, 0}, {8, 0, 0}, {7, 9, 0}, {0, 0, 1}));
        const MalhaDeFacetas& malha = o->getMalha();
        ASSERT_EQ(malha.tamanho(), 3u) << o->getNome();
        EXPECT_EQ(malha.faceta(2), (MalhaDeFacetas::Indices{primeiro, primeiro + 1, primeiro + 2}))
            << o->getNome();
        EXPECT_EQ(novo->getPonto3()->getY(), 9.0f) << o->getNome();
        EXPECT_EQ(novo->getPonto2()->getX(), 8.0f) << o->getNome();
    }
    // The earlier facets must keep their indices after the addition, whether stored or, as for
    // facet 1 of the other object, computed as 3, 4, 5.
    EXPECT_EQ(importado.getMalha().faceta(1), (MalhaDeFacetas::Indices{0, 2, 3}));
    EXPECT_EQ(proprio->getMalha().faceta(1), (MalhaDeFacetas::Indices{3, 4, 5}));
}

// A world w other than 1 is kept for its vertex alone, whether it came with a facet, was put
// back or came out of a transformation; one that turns back into 1 is no longer kept apart.
TEST(ObjetoTriangularizado, PesoNoMundoDiferenteDeUmGuardadoSoParaOSeuVertice) {
    ObjetoTriangularizado o("o");
    o.adicionaTriangulo(triangulo({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    auto t = std::make_unique<Triangulo>("w", std::make_unique<Ponto>("a", 2.0f, 0.0f, 0.0f, 1.0f),
                                         std::make_unique<Ponto>("b", 3.0f, 0.0f, 0.0f, 0.5f),
                                         std::make_unique<Ponto>("c", 2.0f, 1.0f, 0.0f, 1.0f),
                                         ponto(0, 0, 1));
    const VistaDoTriangulo segundo = o.adicionaTriangulo(std::move(t));
    const MalhaDeFacetas& malha = o.getMalha();
    // The second facet's vertices have indices 3, 4 and 5, and the weight 0.5 belongs to vertex 4
    // alone.
    ASSERT_EQ(malha.pesosNoMundo.size(), 1u);
    EXPECT_EQ(segundo->getPonto2()->getW(), 0.5f);
    EXPECT_EQ(segundo->getPonto2()->getX(), 3.0f);
    EXPECT_EQ(segundo->getPonto1()->getW(), 1.0f);
    o.setVerticeNoMundo(1, {1, 0, 0, 4.0f});
    // Negative zero equals zero in an ordinary comparison, so the loop below compares bits to see
    // that the sign was kept too.
    o.setVerticeNoMundo(5, {2, 1, 0, -0.0f});
    EXPECT_EQ(malha.pesosNoMundo.size(), 3u);
    for (std::size_t v = 0; v < 6; ++v) {
        const float esperado = v == 1 ? 4.0f : v == 4 ? 0.5f : v == 5 ? -0.0f : 1.0f;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(malha.verticeNoMundo(v)[3]),
                  std::bit_cast<std::uint32_t>(esperado))
            << v;
    }
    o.setVerticeNoMundo(1, {1, 0, 0, 1.0f});
    EXPECT_EQ(malha.pesosNoMundo.size(), 2u);
    // A matrix whose last column is not (0, 0, 0, 1) gives each vertex the w it computes, x + 1.
    Matriz m = Matriz::identidade();
    // Row 0, column 3 feeds x into the resulting w. For x = 0, 1, 0, 2, 3, 2 the weights become 1,
    // 2, 1, 3, 4, 3, so vertices 0 and 2 need no entry.
    m.set(0, 3, 1.0f);
    o.aplicaMatriz(m, false);
    ASSERT_EQ(malha.pesosNoMundo.size(), 4u) << "vertices 1, 3, 4, 5";
    // Vertex 1 comes first although 4 and 5 were already kept before the matrix, so entries follow
    // vertex order rather than order of arrival.
    EXPECT_EQ(malha.pesosNoMundo[0], (MalhaDeFacetas::Peso{1, 2.0f}));
    // 3 + 1 = 4: the 0.5 this vertex had before does not enter the product, which would otherwise
    // give 3.5.
    EXPECT_EQ(malha.pesoNoMundo(4), 4.0f);
    EXPECT_EQ(malha.pesoNoMundo(2), 1.0f);
    // x is still 3: the coordinates are not divided by the new weight.
    EXPECT_EQ(malha.verticeNoMundo(4)[0], 3.0f);
}

}  // namespace
