#pragma once
// TesteDeSombra: the shadow test of one ray-tracing pass, fast and with exactly the answers of
// the plain test. sombreado(D, P, T) tells whether interceptaTriangulo(D, F, P) is 1 for some
// facet F of the world other than the facet numbered T; the plain way runs that test against
// every facet.
//
// Here the facets sit in a bounding-volume hierarchy, and whole groups of facets whose boxes
// the ray P + r D (r > 0) does not reach are skipped. Each facet's box is widened by a margin
// that bounds, for that facet, how far the float computation of the test can place an accepted
// hit point from the exact facet (the rounding of r, of the hit point and of the barycentric
// coordinates, with the facet's shape in it). Facets for which no such bound holds (degenerate,
// needle-like or not finite ones) are tested every time (four or eight at once, with what the
// test computes from their vertices alone kept from the preparation), except that a facet whose
// computed normal is so short that |n . D| stays below the test's 0.0001 for the ray's
// direction (a facet with two equal vertices has a null normal) cannot give 1 and is passed
// over, for good when that holds for the longest direction taken here; a ray that
// leaves the ranges the bounds were made for (a point outside the declared limits, a direction so
// long that the test could overflow) falls back to the plain test against every facet. Any facet
// that the test is run against is tested with calculoVetorial::interceptaTriangulo itself, so every
// answer is the plain test's answer (leaves run the test's first steps on four facets at once,
// with the same float operations, and confirm what remains with the test itself). Between two
// prepara calls the object is read-only: sombreado may be called from many threads at once.
//
// Two ways of ignoring a facet that the ray meets, in the plain way and here alike: with a
// distanciaMinima above 0, whatever the ray meets within that distance of its start (at a
// parameter r up to calculoVetorial::parametroMinimo of the ray); and, given a LadoDaLuz, a
// facet that it says cannot shadow the shaded facet (the pass's rule against acne, which uses
// that alone).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "base/Pontosimples.h"
#include "tracer/FaceDeSombra.h"
#include "tracer/HierarquiaDeCaixas.h"

class LadoDaLuz;

class TesteDeSombra {
  public:
    using Face = FaceDeSombra;

    // limitePontos: bounds of |x|, |y| and |z| of every point P that sombreado will be asked
    // about (points beyond them are still answered, the plain way).
    TesteDeSombra(std::vector<Face> faces, const std::array<float, 3>& limitePontos,
                  float distanciaMinima = 0.0f);
    // An empty test, to be filled through getFaces and made ready by prepara; a test made
    // ready again keeps its memory, so a pass after a pass allocates almost nothing.
    TesteDeSombra() = default;

    std::vector<Face>& getFaces() { return todas; }
    // Builds everything for the faces now held, on threads threads (0: every core); the
    // answers do not depend on their number.
    void prepara(const std::array<float, 3>& limitePontos, float distanciaMinima = 0.0f,
                 int threads = 0);

    bool sombreado(const PontoSimples& d, const PontoSimples& p, std::uint32_t propria,
                   const LadoDaLuz* lado = nullptr) const;

    // The plain test: every facet but propria, in order, ignoring what lies within
    // distanciaMinima of p and, given lado, what it says cannot shadow propria.
    static bool sombreadoSemAceleracao(const std::vector<Face>& faces, const PontoSimples& d,
                                       const PontoSimples& p, std::uint32_t propria,
                                       float distanciaMinima = 0.0f,
                                       const LadoDaLuz* lado = nullptr);

    std::size_t getFacesNaHierarquia() const { return facesNaHierarquia; }
    std::size_t getFacesSempreTestadas() const { return sempreTestadas.size(); }
    std::size_t getNos() const { return hierarquia.getNos().size(); }
    // How many times prepara has built the hierarchy anew (rather than refitted it).
    std::size_t getConstrucoes() const { return construcoes; }

    // A preparation over as many faces as the hierarchy's last build refits the hierarchy's
    // boxes instead of building it again, while the refitted tree's surface-area cost stays
    // within this factor of the cost it had right after the build.
    static constexpr double limiteDoReajuste = 1.5;

    // Four of the always-tested faces with what the test computes from their vertices alone
    // (v0, u, v and n by coordinate, uu, uv, vv, den), lane by lane.
    struct BlocoPronto {
        alignas(16) float valores[16][4];
        std::uint32_t face[4];  // in the always-tested faces
        int lanes;              // bit k: lane k holds a face
    };

  private:
    using Bloco = HierarquiaDeCaixas::Bloco;

    void limpa(const std::array<float, 3>& limite);
    // The margin and box of every facet (an empty box where there is none, and the facet to
    // sempreTestadas). Returns the largest |coordinate| of a box.
    double separaFaces(double normaLimite, double& maiorCoordenada, int threads);
    // What separaFaces finds in one part of the faces: the largest |coordinate|, |box bound| and
    // |n|1, and how many faces have a margin.
    struct MaioresDaParte {
        double coordenada, caixa, normal;
        std::size_t comMargem;
    };
    // The margins and boxes of the faces of part `parte` of `partes`.
    MaioresDaParte separaParte(std::size_t parte, std::size_t partes, double normaLimite,
                               double maiorCoordenada);
    // The faces without a margin that can give 1, into sempreTestadas in their order.
    void juntaSempreTestadas(double maiorCoordenada, int threads);
    void montaHierarquia(double maiorCaixa, double normaLimite, int threads);
    bool reajustaHierarquia(int threads);
    void juntaCaixasDaHierarquia(int threads);
    void constroiSobreAsComMargem(int threads);
    void constroiSobreTodas(int threads);
    static Caixa caixaDosVertices(const Face& face);
    static double normaDaNormal(const Face& face);
    void ordenaSempreTestadas();
    void montaBlocosSempre();
    // A shadow ray: its direction and start, the facet it leaves, its least parameter and
    // the facets that can shadow it (all when lado is null).
    struct Raio {
        const PontoSimples& d;
        const PontoSimples& p;
        std::uint32_t propria;
        float parametroMinimo;
        const LadoDaLuz* lado;
    };
    bool testaBloco(const Bloco& bloco, const Raio& raio) const;
    bool testaBlocoPronto(const BlocoPronto& bloco, const Raio& raio) const;
    static bool testaFace(const Face& face, const Raio& raio);
    bool raioDentroDosLimites(const PontoSimples& d, const PontoSimples& p) const;
    bool sombreadoPelasSempreTestadas(const Raio& raio) const;
    bool sombreadoPelaHierarquia(const Raio& raio) const;
    bool hierarquiaSemResposta1(const float (&ds)[3]) const;
    // The leaves among the children of no (bit k: child k).
    bool sombreadoNasFolhas(const HierarquiaDeCaixas::NoLargo& no, int folhas,
                            const Raio& raio) const;
    bool sombreadoNaFolha(const HierarquiaDeCaixas::NoLargo& no, int filho, const Raio& raio) const;

    std::vector<Face> todas;
    std::vector<Face> sempreTestadas;            // by the length of their normal, shortest first
    std::vector<double> normaDasSempreTestadas;  // |n|1 of the normal the test computes
    std::vector<BlocoPronto> blocosSempre;       // sempreTestadas four by four
    std::size_t facesNaHierarquia = 0;
    HierarquiaDeCaixas hierarquia;
    double maiorNormalNaHierarquia = 0.0;  // the largest |n|1 of a facet in the hierarchy
    std::array<float, 3> limitePontos{};
    float distanciaMinima = 0.0f;
    double maiorComponenteDeD = -1.0;  // longer directions take the plain test
    // Working memory of prepara, kept from one preparation to the next.
    // By face: 0 where a margin holds, else not 0 (2 for a face among the always-tested ones).
    std::vector<char> semMargem;
    std::size_t facesComMargem = 0;
    std::size_t facesDaConstrucao = 0;  // todas.size() at the last build
    std::size_t construcoes = 0;
    std::vector<Caixa> caixasDoReajuste;  // by face: its box in the hierarchy
    // Of a hierarchy built over the faces with a margin alone (empty when it is over every
    // face): the face of each of its boxes, and by box its box and absence now.
    std::vector<std::uint32_t> faceDaCaixa;
    std::vector<Caixa> caixasDaHierarquia;
    std::vector<char> ausentesDaHierarquia;
};
