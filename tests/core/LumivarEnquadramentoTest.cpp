// Framing the world (enquadra) and going back to the start-up view (vistaInicial).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"
#include "support/MundoCompleto.h"

namespace {

// Adds the objects of mundoCompleto one at a time and normalises once after the last, so the
// normalised coordinates cover the whole set. Each call builds its own objects, which lets a test
// fill two worlds alike and compare them.
void povoa(Lumivar& l) {
    for (auto& objeto : mundoCompleto()) {
        l.acrescentaObjeto(std::move(objeto));
    }
    l.normaliza(0, 0, 0);
}

// A world far from the start-up view: a wireframe box around (5000, -3000, 2000) and a point.
void povoaLonge(Lumivar& l) {
    auto caixa = std::make_unique<WireFrame>("caixa");
    std::vector<Ponto*> cantos;
    // The three low bits of i choose the side on x, y and z. For example i = 5 (binary 101) gives
    // +400, -150 and +900 from the centre, the corner (5400, -3150, 2900).
    for (int i = 0; i < 8; ++i) {
        cantos.push_back(caixa->adicionaPonto(std::make_unique<Ponto>(
            "", 5000.0f + ((i & 1) ? 400.0f : -400.0f), -3000.0f + ((i & 2) ? 150.0f : -150.0f),
            2000.0f + ((i & 4) ? 900.0f : -900.0f))));
    }
    // Two corners share an edge when their indices differ in one bit. Taking only the bits that
    // are clear in i makes each edge once: i = 1 gives 1-3 and 1-5, i = 7 gives none, and the
    // total is 12.
    for (int i = 0; i < 8; ++i) {
        for (int bit : {1, 2, 4}) {
            if ((i & bit) == 0) {
                auto aresta = std::make_unique<Reta>("");
                // The edges hold plain pointers to points the wireframe already owns, so every
                // corner is shared by its three edges. The points must therefore be added to the
                // box before the edges.
                aresta->setPontoInicial(cantos[static_cast<std::size_t>(i)]);
                aresta->setPontoFinal(cantos[static_cast<std::size_t>(i | bit)]);
                caixa->adicionaAresta(std::move(aresta));
            }
        }
    }
    l.acrescentaObjeto(std::move(caixa));
    l.acrescentaObjeto(std::make_unique<Ponto>("longe", 5600.0f, -2500.0f, 1000.0f));
    l.normaliza(0, 0, 0);
}

// Where a drawn point shows, in half-widths of the window from the window's middle (the larger
// of the two directions); infinity for a point behind the centre of projection.
double afastamento(const Lumivar& l, const Tripla& p) {
    const Window& w = l.getWindow();
    double x = p[0];
    double y = p[1];
    if (!l.getParalela()) {
        // Written as a negation so that a depth of NaN also counts as behind the centre of
        // projection; p[2] <= 0 would let it through to the division.
        if (!(p[2] > 0.0f)) {
            return std::numeric_limits<double>::infinity();
        }
        // The perspective division: q is the depth in units of the distance between the centre of
        // projection and the window. A point on the window has q = 1 and keeps its x and y; one
        // twice as deep has q = 2 and shows at half of them.
        const double q = p[2] / w.getDistanciaCOP();
        x /= q;
        y /= q;
    }
    // Middle and half-width come from the window's present limits, so the measure holds after any
    // zoom or move. With limits -500 and 500 a point at x = 400 gives 0.8. The cast to double
    // comes before the sum, which keeps float rounding out of the result.
    const double mx = (static_cast<double>(w.getXMax()) + w.getXMin()) / 2;
    const double my = (static_cast<double>(w.getYMax()) + w.getYMin()) / 2;
    const double hx = (static_cast<double>(w.getXMax()) - w.getXMin()) / 2;
    const double hy = (static_cast<double>(w.getYMax()) - w.getYMin()) / 2;
    // A result of 1 is the window's edge and anything above it is outside. Taking the larger
    // direction means one bound on the result limits x and y together.
    return std::max(std::abs(x - mx) / hx, std::abs(y - my) / hy);
}

// A named change of the view, applied to a world before it is framed. The name goes into the
// failure messages, since the cases run in nested loops.
struct Navegacao {
    const char* nome;
    std::function<void(Lumivar&)> aplica;
};

// Built on the first call and shared by the tests that need a view other than the first one. The
// entry that does nothing keeps the untouched view among the cases.
const std::vector<Navegacao>& navegacoes() {
    static const std::vector<Navegacao> casos{
        {"start-up view", [](Lumivar&) {}},
        {"turned about Y", [](Lumivar& l) { l.rotacionaY(30); }},
        {"turned about X, Y and Z",
         [](Lumivar& l) {
             l.rotacionaX(45);
             l.rotacionaY(-15);
             l.rotacionaZ(15);
         }},
        {"zoomed in and moved",
         [](Lumivar& l) {
             l.zoomIn(30);
             l.zoomIn(30);
             l.move(20, Direcao::direita);
             l.move(10, Direcao::frente);
             l.rotacionaY(15);
         }},
        {"zoomed out", [](Lumivar& l) { l.zoomOut(30); }},
    };
    return casos;
}

// Runs two worlds, two projections and every navigation. Each case has a bitmap and a Lumivar of
// its own, so no view carries over from one case to the next.
TEST(Enquadramento, TudoFicaVisivelComAMargemEAOrientacaoSeMantem) {
    for (const auto& povoamento :
         {std::function<void(Lumivar&)>(povoaLonge), std::function<void(Lumivar&)>(povoa)}) {
        for (bool paralela : {true, false}) {
            for (const auto& nav : navegacoes()) {
                const std::string caso =
                    std::string(nav.nome) + (paralela ? ", parallel" : ", perspective");
                Bitmap b(439, 439);
                Lumivar l(b);
                povoamento(l);
                l.setParalela(paralela);
                nav.aplica(l);
                // Read after the navigation and compared exactly further down: framing may move
                // and resize the window, but must not turn it, not even by a rounding error.
                const float ax = l.getWindow().getAnguloX();
                const float ay = l.getWindow().getAnguloY();
                const float az = l.getWindow().getAnguloZ();
                int figuras = 0;
                // The callback is set only now, after filling, projection and navigation, so the
                // count holds just the pictures that enquadra announces. It must be one: a framing
                // that redrew in several steps would give more.
                l.setAvisoNovaImagem([&figuras] { ++figuras; });

                ASSERT_TRUE(l.enquadra()) << caso;
                EXPECT_EQ(figuras, 1) << caso;
                EXPECT_EQ(l.getParalela(), paralela) << caso;
                EXPECT_EQ(l.getWindow().getAnguloX(), ax) << caso;
                EXPECT_EQ(l.getWindow().getAnguloY(), ay) << caso;
                EXPECT_EQ(l.getWindow().getAnguloZ(), az) << caso;
                // Every drawn point but the light points is inside the window; in parallel
                // projection the farthest one sits at the margin, 0.8 of the half-width,
                // nothing looser; in perspective the window may stand farther back, for the
                // world's bounding sphere to stay in front through the turns.
                double maior = 0;
                // The largest distance decides. A single point behind the centre of projection
                // makes it infinite, so both bounds below also fail when a point that should be in
                // view is not in front.
                for (const Tripla& p : l.pontosDesenhadosSemLuzes()) {
                    maior = std::max(maior, afastamento(l, p));
                }
                if (paralela) {
                    EXPECT_NEAR(maior, 0.8, 1e-3) << caso;
                } else {
                    EXPECT_LE(maior, 0.8 + 1e-3) << caso;
                }
            }
        }
    }
}

// A single point has no extent from which a size could be worked out. The framing must then centre
// it and leave the window 1000 wide, rather than shrink the window towards zero.
TEST(Enquadramento, UmPontoSoFicaNoMeioSemMudarOTamanho) {
    for (bool paralela : {true, false}) {
        Bitmap b(439, 439);
        Lumivar l(b);
        l.setParalela(paralela);
        l.rotacionaY(30);
        // Added after the turn and far from the window, so the framing has to find the point's
        // place in a view that is already turned.
        l.adicionaPonto(std::make_unique<Ponto>("p", -7000, 300, 4000));
        ASSERT_TRUE(l.enquadra());
        const Window& w = l.getWindow();
        EXPECT_NEAR(w.getXMax() - w.getXMin(), 1000, 1e-2);
        const Tripla p = l.pontosDesenhados().at(0);
        EXPECT_NEAR(afastamento(l, p), 0, 1e-4) << (paralela ? "parallel" : "perspective");
        // The point is drawn within a pixel of the middle of the mapped window.
        const int meio = l.getGeometria().margem + l.getGeometria().ladoJanela / 2;
        int pretos = 0;
        // Looks at the 3 by 3 pixels around the middle, which leaves room for one pixel of
        // rounding. Asking for exactly one black pixel shows that the point was drawn there and
        // that it covers no more than one.
        for (int x = meio - 1; x <= meio + 1; ++x) {
            for (int y = meio - 1; y <= meio + 1; ++y) {
                pretos += b.getPixel(x, y) == 0x000000u ? 1 : 0;
            }
        }
        EXPECT_EQ(pretos, 1);
    }
}

// With nothing finite to frame, enquadra returns false and has no effect: no new picture and no
// moved window. In the second case each point has one coordinate that is not finite, which is
// enough to leave it out.
TEST(Enquadramento, SemNadaFinitoParaMostrarNadaMuda) {
    struct Caso {
        const char* nome;
        std::vector<Tripla> pontos;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Caso& caso :
         {Caso{"empty world", {}}, Caso{"only infinite points", {{inf, 0, 0}, {0, nan, 0}}}}) {
        Bitmap b(439, 439);
        Lumivar l(b);
        for (const Tripla& p : caso.pontos) {
            l.acrescentaObjeto(std::make_unique<Ponto>("", p[0], p[1], p[2]));
        }
        // Zooming first takes the window away from its first limits. A call that went back to
        // those limits instead of doing nothing would then change the corner read on the next
        // line.
        l.zoomIn(10);
        const float x1 = l.getWindow().getPontos()[0]->getX();
        int figuras = 0;
        l.setAvisoNovaImagem([&figuras] { ++figuras; });
        EXPECT_FALSE(l.enquadra()) << caso.nome;
        EXPECT_EQ(figuras, 0) << caso.nome;
        EXPECT_EQ(l.getWindow().getPontos()[0]->getX(), x1) << caso.nome;
    }
}

// The infinite point goes in first, so a bounding box begun from the first object without a check
// would be spoilt from the start. The box must still reach the same margin of 0.8 as it does
// alone.
TEST(Enquadramento, PontosInfinitosNaoContam) {
    Bitmap b(439, 439);
    Lumivar l(b);
    l.acrescentaObjeto(std::make_unique<Ponto>("", std::numeric_limits<float>::infinity(), 0, 0));
    povoaLonge(l);
    ASSERT_TRUE(l.enquadra());
    double maior = 0;
    for (const Tripla& p : l.pontosDesenhados()) {
        // The infinite point is still among the drawn points, though it takes no part in the
        // framing. Measuring it would give an infinite distance and hide how the box is placed.
        if (std::isfinite(p[0]) && std::isfinite(p[1])) {
            maior = std::max(maior, afastamento(l, p));
        }
    }
    EXPECT_NEAR(maior, 0.8, 1e-3);
}

// Compares with exact equality, so a window that was turned back step by step, with the rounding
// this leaves, would not pass. World and normalised corners are both checked, as are the centre of
// projection's z and the three angles.
void comparaWindows(const Window& a, const Window& b, const std::string& caso) {
    for (std::size_t i = 0; i < 4; ++i) {
        const Ponto& pa = *a.getPontos()[i];
        const Ponto& pb = *b.getPontos()[i];
        EXPECT_EQ(pa.getX(), pb.getX()) << caso << ", corner " << i;
        EXPECT_EQ(pa.getY(), pb.getY()) << caso << ", corner " << i;
        EXPECT_EQ(pa.getZ(), pb.getZ()) << caso << ", corner " << i;
        EXPECT_EQ(pa.getXNormalizado(), pb.getXNormalizado()) << caso << ", corner " << i;
        EXPECT_EQ(pa.getYNormalizado(), pb.getYNormalizado()) << caso << ", corner " << i;
    }
    EXPECT_EQ(a.getCop()->getZ(), b.getCop()->getZ()) << caso;
    EXPECT_EQ(a.getAnguloX(), b.getAnguloX()) << caso;
    EXPECT_EQ(a.getAnguloY(), b.getAnguloY()) << caso;
    EXPECT_EQ(a.getAnguloZ(), b.getAnguloZ()) << caso;
}

// Lists the facets' vectors in the order of the objects and of their triangles. Two worlds filled
// in the same way can then be compared index by index. Objects of other types give a null cast and
// are passed over.
std::vector<Tripla> vetores(const Lumivar& l) {
    std::vector<Tripla> v;
    for (const auto& objeto : l.getObjetos()) {
        if (const auto* t = dynamic_cast<const ObjetoTriangularizado*>(objeto.get())) {
            for (const auto& f : t->getTriangulos()) {
                v.push_back({f->getVetor()->getX(), f->getVetor()->getY(), f->getVetor()->getZ()});
            }
        }
    }
    return v;
}

// Compares two worlds: one only filled, the other navigated, framed and then sent back. The
// projection is set alike in both, because vistaInicial keeps the current one instead of choosing
// its own.
TEST(VistaInicial, VoltaAWindowDoInicioEAFiguraDeUmMundoRecemCarregado) {
    for (bool paralela : {true, false}) {
        for (const auto& nav : navegacoes()) {
            const std::string caso =
                std::string(nav.nome) + (paralela ? ", parallel" : ", perspective");
            Bitmap bNovo(439, 439);
            Lumivar novo(bNovo);
            povoa(novo);
            novo.setParalela(paralela);

            Bitmap b(439, 439);
            Lumivar l(b);
            povoa(l);
            l.setParalela(paralela);
            nav.aplica(l);
            // The framing moves the window once more after the navigation, so vistaInicial has to
            // undo both. Its result is not checked here, as other tests do that.
            l.enquadra();
            l.vistaInicial();

            EXPECT_EQ(l.getParalela(), paralela) << caso;
            comparaWindows(l.getWindow(), novo.getWindow(), caso);
            EXPECT_EQ(
                std::memcmp(b.getDados(), bNovo.getDados(), sizeof(std::uint32_t) * 439 * 439), 0)
                << caso << ": the picture differs from the freshly loaded world's";
            // The facets' vectors turned with the window and are back where they started.
            const auto antes = vetores(novo);
            const auto depois = vetores(l);
            ASSERT_EQ(antes.size(), depois.size());
            // Without this check two empty lists would pass, and the loop below would compare
            // nothing.
            ASSERT_FALSE(antes.empty());
            for (std::size_t i = 0; i < antes.size(); ++i) {
                for (std::size_t k = 0; k < 3; ++k) {
                    // The vectors, unlike the window, may carry rounding from the turns. The
                    // tolerance is absolute near zero and grows with the value: 1e-4 for a
                    // component of 0, 2e-4 for one of 1.
                    EXPECT_NEAR(depois[i][k], antes[i][k], 1e-4 * (1 + std::abs(antes[i][k])))
                        << caso << ", facet " << i;
                }
            }
        }
    }
}

}  // namespace

namespace {

TEST(Enquadramento, PontosDeLuzFicamForaDaCaixa) {
    for (bool paralela : {true, false}) {
        Bitmap b(439, 439);
        Lumivar l(b);
        povoaLonge(l);
        l.adicionaPontoDeLuz(std::make_unique<Ponto>("luz", -90000.0f, 70000.0f, -5000.0f));
        l.setParalela(paralela);
        ASSERT_TRUE(l.enquadra());
        // Measured without the light, which may well lie outside the view. The lower bound shows
        // that the box is not drawn too small; it is much looser in perspective, where the window
        // may stand farther back.
        double maior = 0;
        for (const Tripla& p : l.pontosDesenhadosSemLuzes()) {
            maior = std::max(maior, afastamento(l, p));
        }
        // The box fills the view as it would without the light.
        EXPECT_GT(maior, paralela ? 0.79 : 0.3) << paralela;
        EXPECT_LE(maior, 0.8 + 1e-3) << paralela;
    }
    // A world of light points alone is framed on them.
    Bitmap b(439, 439);
    Lumivar l(b);
    // The light is now the only point there is, so it is not left out. Like any single point it
    // must end up in the middle, at distance 0.
    l.adicionaPontoDeLuz(std::make_unique<Ponto>("luz", -90000.0f, 70000.0f, -5000.0f));
    EXPECT_TRUE(l.enquadra());
    EXPECT_NEAR(afastamento(l, l.pontosDesenhados().at(0)), 0, 1e-4);
}

// A mesh shows its facets' vertices, each once; a vertex that no facet reaches is not drawn
// and takes no part in the framing.
TEST(Enquadramento, MalhaContaOsVerticesDasFacetasUmaVez) {
    // Makes the same rectangle of two facets with or without a loose vertex far away. If that
    // vertex counted, the two worlds compared below would get different windows.
    const auto malha = [](bool comSolto) {
        MalhaDeFacetas m;
        m.compartilhada = true;
        m.noMundo = {
            {4600, -3150, 1100}, {5400, -3150, 1100}, {5400, -2850, 2900}, {4600, -2850, 2900}};
        if (comSolto) {
            m.noMundo.insert(m.noMundo.begin() + 2, {-90000, 70000, -5000});
        }
        // The loose vertex goes in at index 2 and pushes the later ones up by one, so the facets'
        // indices must follow. The triples become {0, 1, 3} and {0, 3, 4}, and no facet uses index
        // 2.
        const std::uint32_t d = comSolto ? 1 : 0;
        m.triplas = {{0, 1, 2 + d}, {0, 2 + d, 3 + d}};
        m.vetores = {{0, -1, 0}, {0, -1, 0}};
        // One entry for each world vertex, the loose one included, so that an index from the
        // triples fits both lists. It has to come after the insertion above.
        m.normalizados.resize(m.noMundo.size());
        return std::make_unique<ObjetoTriangularizado>("malha", 0, 0, 0, 0.0f, std::move(m));
    };
    for (bool paralela : {true, false}) {
        SCOPED_TRACE(paralela);
        Bitmap b1(439, 439), b2(439, 439);
        Lumivar semSolto(b1), comSolto(b2);
        for (auto [l, solto] : {std::pair{&semSolto, false}, std::pair{&comSolto, true}}) {
            l->acrescentaObjeto(malha(solto));
            l->normaliza(0, 0, 0);
            l->setParalela(paralela);
            // The two facets name six vertices, but share the two ends of the diagonal, which
            // leaves four distinct ones. The count is the same with the loose vertex.
            EXPECT_EQ(l->pontosDesenhados().size(), 4u);
            ASSERT_TRUE(l->enquadra());
        }
        const Window& a = semSolto.getWindow();
        const Window& c = comSolto.getWindow();
        EXPECT_EQ(a.getXMin(), c.getXMin());
        EXPECT_EQ(a.getXMax(), c.getXMax());
        EXPECT_EQ(a.getYMin(), c.getYMin());
        EXPECT_EQ(a.getYMax(), c.getYMax());
        EXPECT_EQ(a.centro()->getZ(), c.centro()->getZ());
        EXPECT_EQ(semSolto.pontosDesenhados(), comSolto.pontosDesenhados());
    }
}

// Opening a world frames it only when nothing of it would show clear of the red frame.
TEST(Enquadramento, SoEnquadraQuandoNadaEstaEmVista) {
    struct Caso {
        const char* nome;
        std::vector<Tripla> pontos;
        bool enquadra;
    };
    // The view is the first one, where normalised x is x - 500. The point (1, 2, 3) thus falls at
    // the window's corner and does not count as in view, while (500, 500, 0) falls in the middle.
    // One such point is enough to prevent the framing.
    for (const Caso& caso : {
             Caso{"at the world's origin, on the frame's corner", {{1, 2, 3}, {4, 5, 6}}, true},
             Caso{"far to the side", {{-5000, 300, 0}}, true},
             Caso{"one point in the middle", {{0, 0, 0}, {500, 500, 0}}, false},
             Caso{"empty world", {}, false},
         }) {
        Bitmap b(439, 439);
        Lumivar l(b);
        for (const Tripla& p : caso.pontos) {
            l.acrescentaObjeto(std::make_unique<Ponto>("", p[0], p[1], p[2]));
        }
        l.normaliza(0, 0, 0);
        const float x1 = l.getWindow().getPontos()[0]->getX();
        // The empty world is a case apart: nothing is in view, yet there is nothing to frame
        // either, so both calls must return false.
        EXPECT_EQ(l.algoEmVista(), !caso.enquadra && !caso.pontos.empty()) << caso.nome;
        EXPECT_EQ(l.enquadraSeNadaEmVista(), caso.enquadra) << caso.nome;
        EXPECT_EQ(l.getWindow().getPontos()[0]->getX() != x1, caso.enquadra) << caso.nome;
        if (caso.enquadra) {
            // After the framing something must be in view, otherwise opening the world would still
            // show nothing.
            EXPECT_TRUE(l.algoEmVista()) << caso.nome;
        }
    }
}

}  // namespace
