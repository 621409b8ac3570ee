// The two rules the pass adds to the plain description, measured against the plain pass kept
// in the tests (rayTracingLiteral with the rules off): shadow rays ignore facets that cannot
// shadow the shaded facet in the scene (no shadow acne), and an undefined specular factor adds
// no light (no black walls).
// Everything else stays byte for byte as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"
#include "support/CenaDeTracado.h"
#include "support/RayTracingLiteral.h"
#include "tracer/CalculoVetorial.h"
#include "tracer/LadoDaLuz.h"
#include "tracer/TesteDeSombra.h"

namespace {

using namespace cenaDeTracado;

void poeLuz(Lumivar& lumivar, const Tripla& l) {
    auto luz = pontoNoMundo(l[0], l[1], l[2]);
    luz->setLuz(true);
    luz->setCor(Cor(0.9f, 0.9f, 0.8f));
    lumivar.adicionaPontoDeLuz(std::move(luz));
}

// A sphere of t stacks in front of a ground, lit by two lights (or the first alone), as the
// pictures use.
std::unique_ptr<Lumivar> esferaNoChao(Bitmap& viewport, int t, bool duasLuzes = true) {
    auto lumivar = std::make_unique<Lumivar>(viewport);
    auto esfera =
        std::make_unique<ObjetoTriangularizado>("esfera", 0x202020, 0x3050E0, 0xFFFFFF, 16.0f);
    poeEsfera(*esfera, t, {500.0f, 500.0f, 0.0f}, 330.0f);
    lumivar->adicionaObjetoTriangularizado(std::move(esfera));
    auto chao = std::make_unique<ObjetoTriangularizado>("chao", 0x303030, 0x80A0C0, 0x404040, 4.0f);
    chao->adicionaTriangulo(
        trianguloNoMundo({-100, -100, 400}, {1100, -100, 400}, {-100, 1100, 400}, {0, 0, -1}));
    chao->adicionaTriangulo(
        trianguloNoMundo({1100, -100, 400}, {1100, 1100, 400}, {-100, 1100, 400}, {0, 0, -1}));
    lumivar->adicionaObjetoTriangularizado(std::move(chao));
    poeLuz(*lumivar, {150, 850, -700});
    if (duasLuzes) {
        poeLuz(*lumivar, {950, 250, -500});
    }
    lumivar->normaliza(0.0f, 0.0f, 0.0f);
    return lumivar;
}

std::array<int, 3> bytes(const Lumivar::Imagem& imagem, int x, int y) {
    const auto& linha = imagem[static_cast<std::size_t>(439 - y)];
    const auto c = static_cast<std::size_t>(3 * x);
    return {linha[c], linha[c + 1], linha[c + 2]};
}

// The same for a picture of any size (its rows counted from the bottom).
std::array<int, 3> bytesDe(const Lumivar::Imagem& imagem, int x, int y) {
    const auto& linha = imagem[imagem.size() - 1 - static_cast<std::size_t>(y)];
    const auto c = static_cast<std::size_t>(3 * x);
    return {linha[c], linha[c + 1], linha[c + 2]};
}

// For a facet of a sphere (the object esfera) in the scene: the cosines of the angles between
// its outward normal and the directions to the light and to the eye (parallel projection,
// looking towards +z).
class Lados {
  public:
    Lados(const ObjetoTriangularizado& esfera, const Ponto& luz)
        : luz{luz.getXNormalizado(), luz.getYNormalizado(), luz.getZNormalizado()} {
        int n = 0;
        for (const auto& t : esfera.getTriangulos()) {
            for (const VistaDoPonto p : {t->getPonto1(), t->getPonto2(), t->getPonto3()}) {
                const auto v = naCena(*p);
                for (int k = 0; k < 3; ++k) {
                    centro[k] += v[k];
                }
                ++n;
            }
        }
        for (double& c : centro) {
            c /= n;
        }
    }

    std::array<double, 2> de(const VistaDoTriangulo& t) const {
        const auto a = naCena(*t.getPonto1());
        const auto b = naCena(*t.getPonto2());
        const auto c = naCena(*t.getPonto3());
        std::array<double, 3> n{(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
                                (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
                                (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])};
        const double sentido =
            n[0] * (a[0] - centro[0]) + n[1] * (a[1] - centro[1]) + n[2] * (a[2] - centro[2]);
        const double norma = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (double& k : n) {
            k = sentido < 0.0 ? -k / norma : k / norma;
        }
        const std::array<double, 3> l{luz[0] - a[0], luz[1] - a[1], luz[2] - a[2]};
        const double dl = std::sqrt(l[0] * l[0] + l[1] * l[1] + l[2] * l[2]);
        return {(n[0] * l[0] + n[1] * l[1] + n[2] * l[2]) / dl, -n[2]};
    }

  private:
    static std::array<double, 3> naCena(const VistaDoPonto& p) {
        return {p.getXNormalizado(), p.getYNormalizado(), p.getZNormalizado()};
    }
    std::array<double, 3> luz;
    std::array<double, 3> centro{};
};

// The pass against the plain one with and without the acne rule: the pass is the plain one
// with the rule, byte for byte; and the pixels it changes are exactly those where, for some
// light, the plain test met facets and the rule ignores every one of them (in these scenes a
// light that is no longer blocked always adds light that shows).
void confereRegraDeAcne(Lumivar& lumivar) {
    lumivar.rayTracing();
    auto semRegra = RegrasDoTracado::atuais();
    semRegra.semAcne = false;
    const auto oraculo = rayTracingLiteral(lumivar, semRegra);
    const auto comRegra = rayTracingLiteral(lumivar, RegrasDoTracado::atuais());
    ASSERT_EQ(lumivar.getImagem(), comRegra->imagem);
    const int lado = lumivar.getGeometria().tamanhoBitmap;
    int mudados = 0;
    for (int x = 0; x < lado; ++x) {
        for (int y = 0; y < lado; ++y) {
            const bool mudou = cenaDeTracado::bgr(lumivar, x, y) != bytesDe(oraculo->imagem, x, y);
            EXPECT_EQ(mudou, oraculo->sombraSoDeAcne[x][y] != 0) << x << ", " << y;
            mudados += mudou;
        }
    }
    EXPECT_GT(mudados, 0);
}

TEST(RegraDeAcne, MudaExatamenteOsPixelsCujosBloqueiosARegraIgnora) {
    // (side, stacks): the plain pass tests every facet, so the scenes stay small.
    for (const auto& [lado, pilhas] : {std::pair{439, 12}, std::pair{878, 6}}) {
        SCOPED_TRACE(testing::Message() << lado << " x " << lado << ", " << pilhas);
        Bitmap viewport{lado, lado};
        confereRegraDeAcne(*esferaNoChao(viewport, pilhas));
    }
}

// The facets of the display file's triangulated objects in tracing space, as the pass hands
// them to its shadow test, numbered in order; and the number of each object's first facet, by
// its index in the display file.
struct FacesEmTracado {
    std::vector<TesteDeSombra::Face> faces;
    std::vector<std::uint32_t> primeira;

    std::uint32_t numero(const FacetaNoPixel& q) const { return primeira[q.objeto] + q.faceta; }
};

FacesEmTracado facesEmTracado(const Lumivar& lumivar) {
    FacesEmTracado f;
    for (const auto& objeto : lumivar.getObjetos()) {
        f.primeira.push_back(static_cast<std::uint32_t>(f.faces.size()));
        const auto* o = dynamic_cast<const ObjetoTriangularizado*>(objeto.get());
        if (o == nullptr) {
            continue;
        }
        for (const VistaDoTriangulo t : o->getTriangulos()) {
            TesteDeSombra::Face face{{},
                                     static_cast<std::uint32_t>(f.faces.size()),
                                     LadoDaLuz::naCena(*o, t.getIndice())};
            const VistaDoPonto v[3] = {t.getPonto1(), t.getPonto2(), t.getPonto3()};
            for (int k = 0; k < 3; ++k) {
                const PontoSimples p = lumivar.pontoNoTracado(
                    {v[k].getXNormalizado(), v[k].getYNormalizado(), v[k].getZNormalizado(), 1.0f});
                face.vertices[3 * k] = p.getX();
                face.vertices[3 * k + 1] = p.getY();
                face.vertices[3 * k + 2] = p.getZ();
            }
            f.faces.push_back(face);
        }
    }
    return f;
}

// The facet at a pixel of the last pass.
VistaDoTriangulo facetaNoPixel(const Lumivar& lumivar, int x, int y) {
    const FacetaNoPixel q =
        lumivar.getObjetoNoPixel()[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
    return static_cast<const ObjetoTriangularizado&>(*lumivar.getObjetos()[q.objeto])
        .getTriangulos()[q.faceta];
}

// A smooth closed surface lit from outside: a sphere alone, one light. Wherever the pixel's
// facet turns its outer face both to the light and to the eye, nothing shadows it: the ray is
// free and the pixel is as with the shadow test off. Wherever the facet turns its outer face
// to the eye and the light is behind it (the far side of the sphere), the ray is blocked
// exactly when the plain test blocks it. The plain test does block rays of the lit side (the
// acne this mends). Facets turned away from the eye, which show only through the rounding at
// the outline, are not judged here.
TEST(RegraDeAcne, EsferaIluminadaDeForaNaoSeSombreiaNoLadoIluminado) {
    for (const auto& [lado, pilhas] :
         {std::pair{439, 8}, std::pair{439, 30}, std::pair{439, 100}, std::pair{878, 30}}) {
        {
            SCOPED_TRACE(testing::Message() << lado << " x " << lado << ", " << pilhas);
            Bitmap viewport{lado, lado};
            Lumivar lumivar(viewport);
            auto esfera = std::make_unique<ObjetoTriangularizado>("esfera", 0x202020, 0x3050E0,
                                                                  0xFFFFFF, 16.0f);
            poeEsfera(*esfera, pilhas, {500.0f, 500.0f, 0.0f}, 330.0f);
            const ObjetoTriangularizado& e = *esfera;
            lumivar.adicionaObjetoTriangularizado(std::move(esfera));
            poeLuz(lumivar, {150, 850, -700});
            lumivar.normaliza(0.0f, 0.0f, 0.0f);
            lumivar.rayTracing();
            const auto comSombra = lumivar.getImagem();
            lumivar.setSombra(false);
            lumivar.rayTracing();
            const auto semSombra = lumivar.getImagem();

            const Ponto& luz = *lumivar.getPontosDeLuz()[0];
            const FacesEmTracado emTracado = facesEmTracado(lumivar);
            const auto& faces = emTracado.faces;
            const std::array<float, 3> limite = lumivar.limiteDosPontos();
            const TesteDeSombra teste(faces, limite);
            const Lados lados(e, luz);
            int iluminados = 0;
            int sombreadosSemRegra = 0;
            int doLadoEscuro = 0;
            for (int x = 0; x < lado; ++x) {
                for (int y = 0; y < lado; ++y) {
                    const float z = lumivar.getProfundidade()[x][y];
                    if (z == -1.0f) {
                        continue;
                    }
                    const VistaDoTriangulo t = facetaNoPixel(lumivar, x, y);
                    const std::uint32_t numero = emTracado.numero(lumivar.getObjetoNoPixel()[x][y]);
                    const PontoSimples p(static_cast<float>(x), static_cast<float>(y),
                                         z * lumivar.getGeometria().escalaDoTracado());
                    const PontoSimples d = lumivar.pontoNoTracado(luz) - p;
                    const LadoDaLuz ladoDaLuz(numero, faces[numero].naCena, luz,
                                              lumivar.olhoNaCena());
                    const bool sombreado = teste.sombreado(d, p, numero, &ladoDaLuz);
                    const bool sombreadoSemRegra = teste.sombreado(d, p, numero);
                    const auto [cosLuz, cosOlho] = lados.de(t);
                    if (cosLuz > 1e-3 && cosOlho > 1e-3) {
                        ++iluminados;
                        sombreadosSemRegra += sombreadoSemRegra;
                        EXPECT_FALSE(sombreado) << x << ", " << y;
                        EXPECT_EQ(bytesDe(comSombra, x, y), bytesDe(semSombra, x, y))
                            << x << ", " << y;
                    } else if (cosLuz < -1e-3 && cosOlho > 1e-3) {
                        ++doLadoEscuro;
                        EXPECT_EQ(sombreado, sombreadoSemRegra) << x << ", " << y;
                    }
                }
            }
            EXPECT_GT(iluminados, 1000);
            EXPECT_GT(doLadoEscuro, 1000);
            if (pilhas > 8) {
                EXPECT_GT(sombreadosSemRegra, 0);
            }
        }
    }
}

TEST(RegraDeAcne, CaixaNoChaoSombreiaOChaoAteALinhaDeContato) {
    Bitmap viewport{439, 439};
    Lumivar lumivar(viewport);
    lumivar.setLuzEspecular(false);
    auto chao = std::make_unique<ObjetoTriangularizado>("chao", 0x333333, 0x808080, 0, 1.0f);
    chao->adicionaTriangulo(triangulo({0, 0, 400}, {439, 0, 400}, {0, 439, 400}));
    chao->adicionaTriangulo(triangulo({439, 0, 400}, {439, 439, 400}, {0, 439, 400}));
    lumivar.adicionaObjetoTriangularizado(std::move(chao));
    // A box over columns and rows 180 to 260, from depth 300 (its top) to the ground at 400.
    auto caixa = std::make_unique<ObjetoTriangularizado>("caixa", 0x333333, 0x808080, 0, 1.0f);
    const auto v = [](int i) {
        return Vertice{i & 1 ? 260 : 180, i & 2 ? 260 : 180, i & 4 ? 400.0f : 300.0f};
    };
    const int quadrados[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                 {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& q : quadrados) {
        caixa->adicionaTriangulo(triangulo(v(q[0]), v(q[1]), v(q[2])));
        caixa->adicionaTriangulo(triangulo(v(q[0]), v(q[2]), v(q[3])));
    }
    lumivar.adicionaObjetoTriangularizado(std::move(caixa));
    // The light up and to the left of the box: its shadow falls right and down of it.
    auto luz = pontoNoPixel(60, 60, 100.0f, "luz");
    luz->setLuz(true);
    luz->setCor(Cor(1, 1, 1));
    lumivar.adicionaPontoDeLuz(std::move(luz));
    lumivar.rayTracing();
    const auto comSombra = lumivar.getImagem();
    lumivar.setLuzDifusa(false);
    lumivar.rayTracing();
    const auto soAmbiente = lumivar.getImagem();
    for (int k = 185; k <= 255; ++k) {
        SCOPED_TRACE(k);
        // The ground right against the box's walls away from the light: in shadow.
        EXPECT_EQ(bytes(comSombra, 261, k), bytes(soAmbiente, 261, k));
        EXPECT_EQ(bytes(comSombra, k, 261), bytes(soAmbiente, k, 261));
        // Against the walls facing the light: lit.
        EXPECT_NE(bytes(comSombra, 179, k), bytes(soAmbiente, 179, k));
        EXPECT_NE(bytes(comSombra, k, 179), bytes(soAmbiente, k, 179));
    }
}

// A wall standing on a floor and sharing its edge, the light beyond the wall: the wall, a
// neighbour of the floor's facet, still shadows the floor right up to the corner line.
TEST(RegraDeAcne, ParedeSombreiaOChaoVizinhoAteOCanto) {
    Bitmap viewport{439, 439};
    Lumivar lumivar(viewport);
    lumivar.setLuzEspecular(false);
    auto chao = std::make_unique<ObjetoTriangularizado>("chao", 0x333333, 0x808080, 0, 1.0f);
    chao->adicionaTriangulo(triangulo({100, 100, 400}, {260, 100, 400}, {100, 300, 400}));
    chao->adicionaTriangulo(triangulo({260, 100, 400}, {260, 300, 400}, {100, 300, 400}));
    // The wall: column 260, rows 100 to 300, from the floor (depth 400) up to depth 300.
    chao->adicionaTriangulo(triangulo({260, 100, 400}, {260, 300, 400}, {260, 100, 300}));
    chao->adicionaTriangulo(triangulo({260, 300, 400}, {260, 300, 300}, {260, 100, 300}));
    lumivar.adicionaObjetoTriangularizado(std::move(chao));
    auto luz = pontoNoPixel(400, 200, 350.0f, "luz");
    luz->setLuz(true);
    luz->setCor(Cor(1, 1, 1));
    lumivar.adicionaPontoDeLuz(std::move(luz));
    lumivar.rayTracing();
    const auto comSombra = lumivar.getImagem();
    lumivar.setLuzDifusa(false);
    lumivar.rayTracing();
    const auto soAmbiente = lumivar.getImagem();
    for (int y = 110; y <= 290; y += 10) {
        for (const int x : {150, 250, 258, 259}) {
            EXPECT_EQ(bytes(comSombra, x, y), bytes(soAmbiente, x, y)) << x << ", " << y;
        }
    }
}

TEST(RegraDeAcne, HierarquiaDaAsRespostasDoTestePlanoComARegra) {
    Bitmap viewport{439, 439};
    auto lumivar = esferaNoChao(viewport, 12);
    lumivar->rayTracing();
    const FacesEmTracado emTracado = facesEmTracado(*lumivar);
    const auto& faces = emTracado.faces;
    const std::array<float, 3> limite{439, 439, 1400};
    const TesteDeSombra teste(faces, limite);
    int livradas = 0;
    for (int x = 0; x < 440; x += 3) {
        for (int y = 0; y < 440; y += 3) {
            if (lumivar->getProfundidade()[x][y] == -1.0f) {
                continue;
            }
            const PontoSimples p(static_cast<float>(x), static_cast<float>(y),
                                 lumivar->getProfundidade()[x][y]);
            const std::uint32_t propria = emTracado.numero(lumivar->getObjetoNoPixel()[x][y]);
            for (const Ponto* luz : lumivar->getPontosDeLuz()) {
                const PontoSimples d = lumivar->pontoNoTracado(*luz) - p;
                const LadoDaLuz lado(propria, faces[propria].naCena, *luz, lumivar->olhoNaCena());
                const bool comRegra =
                    TesteDeSombra::sombreadoSemAceleracao(faces, d, p, propria, 0.0f, &lado);
                ASSERT_EQ(teste.sombreado(d, p, propria, &lado), comRegra) << x << ", " << y;
                livradas +=
                    TesteDeSombra::sombreadoSemAceleracao(faces, d, p, propria) && !comRegra;
            }
        }
    }
    EXPECT_GT(livradas, 0);
}

TEST(FatorEspecularIndefinido, PixelFicaComAmbienteEDifusaOndeOCossenoENegativo) {
    for (const float brilho : {4.5f, 12.5f}) {
        SCOPED_TRACE(brilho);
        Bitmap viewport{439, 439};
        auto lumivar = esferaNoChao(viewport, 16, false);
        for (const auto& objeto : lumivar->getObjetos()) {
            if (auto* o = dynamic_cast<ObjetoTriangularizado*>(objeto.get())) {
                o->setBrilho(brilho);
            }
        }
        lumivar->setSombra(false);
        lumivar->rayTracing();
        const auto imagem = lumivar->getImagem();
        const auto antes = rayTracingLiteral(*lumivar);  // the plain pass: no rule for it
        lumivar->setLuzEspecular(false);
        lumivar->rayTracing();
        const auto semEspecular = lumivar->getImagem();
        const PontoSimples olho = lumivar->pontoNoTracado(*lumivar->getWindow().getCop());
        int negativos = 0;
        for (int x = 0; x < 440; ++x) {
            for (int y = 0; y < 440; ++y) {
                if (lumivar->getProfundidade()[x][y] == -1.0f) {
                    continue;
                }
                const VistaDoTriangulo t = facetaNoPixel(*lumivar, x, y);
                const PontoSimples p(static_cast<float>(x), static_cast<float>(y),
                                     lumivar->getProfundidade()[x][y]);
                const PontoSimples v1 = p - lumivar->pontoNoTracado(*lumivar->getPontosDeLuz()[0]);
                const float delta = lumivar->anguloEntre(v1, t->getNormal()) -
                                    lumivar->anguloEntre(olho - p, t->getNormal());
                const bool negativo =
                    std::cos(static_cast<double>(delta) *
                             static_cast<double>(lumivar->getGrausParaRadianos())) < 0.0;
                // Where the cosine is negative, as with no specular light; elsewhere, as the
                // plain pass always gave.
                const auto& esperado = negativo ? semEspecular : antes->imagem;
                EXPECT_EQ(bytes(imagem, x, y), bytes(esperado, x, y)) << x << ", " << y;
                negativos += negativo;
            }
        }
        EXPECT_GT(negativos, 1000);
    }
}

}  // namespace
