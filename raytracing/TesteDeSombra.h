#pragma once
// TesteDeSombra: the shadow test of one ray-tracing pass, fast and with exactly the answers of
// the plain test. sombreado(D, P, T) tells whether interceptaTriangulo(D, F, P) is 1 for some
// facet F of the world other than T; the plain way runs that test against every facet.
//
// Here the facets sit in a bounding-volume hierarchy, and whole groups of facets whose boxes
// the ray P + r D (r > 0) does not reach are skipped. Each facet's box is widened by a margin
// that bounds, for that facet, how far the float computation of the test can place an accepted
// hit point from the exact facet (the rounding of r, of the hit point and of the barycentric
// coordinates, with the facet's shape in it). Facets for which no such bound holds (degenerate,
// needle-like or not finite ones) are tested every time, except that a facet whose computed
// normal is so short that |n . D| stays below the test's 0.0001 for the ray's direction (a
// facet with two equal vertices has a null normal) cannot give 1 and is passed over; a ray that
// leaves the ranges the bounds were made for (a point outside the declared limits, a direction so
// long that the test could overflow) falls back to the plain test against every facet. Any facet
// that the test is run against is tested with calculoVetorial::interceptaTriangulo itself, so every
// answer is the plain test's answer (leaves run the test's first steps on four facets at once,
// with the same float operations, and confirm what remains with the test itself). Between two
// prepara calls the object is read-only: sombreado may be called from many threads at once.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "raytracing/Pontosimples.h"

class Triangulo;

class TesteDeSombra {
  public:
    // One facet in tracing space: its three vertices (p1, p2, p3) and the facet itself.
    struct Face {
        std::array<float, 9> vertices;
        const Triangulo* triangulo;
    };

    // limitePontos: bounds of |x|, |y| and |z| of every point P that sombreado will be asked
    // about (points beyond them are still answered, the plain way).
    TesteDeSombra(std::vector<Face> faces, const std::array<float, 3>& limitePontos);
    // An empty test, to be filled through getFaces and made ready by prepara; a test made
    // ready again keeps its memory, so a pass after a pass allocates almost nothing.
    TesteDeSombra() = default;

    std::vector<Face>& getFaces() { return todas; }
    // Builds everything for the faces now held.
    void prepara(const std::array<float, 3>& limitePontos);

    bool sombreado(const PontoSimples& d, const PontoSimples& p, const Triangulo* propria) const;

    // The plain test: every facet but propria, in order.
    static bool sombreadoSemAceleracao(const std::vector<Face>& faces, const PontoSimples& d,
                                       const PontoSimples& p, const Triangulo* propria);

    // How far, in every coordinate, beyond the facet's own box the test can accept a point of
    // a ray whose start has length at most normaLimite; none when no bound holds for the facet.
    static std::optional<double> margemDaFace(const Face& face, double normaLimite);

    std::size_t getFacesNaHierarquia() const { return facesNaHierarquia.size(); }
    std::size_t getFacesSempreTestadas() const { return sempreTestadas.size(); }
    std::size_t getNos() const { return nos.size(); }

  private:
    struct Caixa {
        std::array<float, 3> minimo;
        std::array<float, 3> maximo;
    };
    // A node of the hierarchy while it is built.
    struct No {
        Caixa caixa;
        // A leaf holds faces [primeiro, primeiro + quantidade); an inner node (quantidade 0)
        // has its children at primeiro and primeiro + 1.
        std::uint32_t primeiro;
        std::uint32_t quantidade;
    };
    // A node as traversed: the boxes of both children, tested together. For each axis,
    // {minimum of child 0, minimum of child 1, maximum of child 0, maximum of child 1}.
    struct NoDuplo {
        alignas(16) float eixos[3][4];
        std::uint32_t indice[2];      // an inner child's node, or a leaf child's first block
        std::uint32_t quantidade[2];  // a leaf child's faces; 0 for an inner child
    };
    // Up to four faces of a leaf side by side, for the first steps of the test on all four at
    // once: per coordinate of v0, v1, v2 (x, y, z each), the four faces' values.
    struct Bloco {
        alignas(16) float v[9][4];
        std::uint32_t face[4];  // in facesNaHierarquia
        int lanes;              // bit k: lane k holds a face
    };

    static double normaDaNormal(const Face& face);
    void ordenaSempreTestadas();
    bool testaBloco(const Bloco& bloco, const PontoSimples& d, const PontoSimples& p,
                    const Triangulo* propria) const;
    static bool testaFace(const Face& face, const PontoSimples& d, const PontoSimples& p,
                          const Triangulo* propria);
    bool raioDentroDosLimites(const PontoSimples& d, const PontoSimples& p) const;
    bool sombreadoPelasSempreTestadas(const PontoSimples& d, const PontoSimples& p,
                                      const Triangulo* propria) const;
    bool sombreadoPelaHierarquia(const PontoSimples& d, const PontoSimples& p,
                                 const Triangulo* propria) const;
    // The hierarchy over caixas, into construidos, with primitivas in the order of the leaves.
    void constroi();
    void compacta(double folga);

    std::vector<Face> todas;
    std::vector<Face> sempreTestadas;            // by the length of their normal, shortest first
    std::vector<double> normaDasSempreTestadas;  // |n|1 of the normal the test computes
    std::vector<Face> facesNaHierarquia;         // in the order of the leaves
    std::vector<Bloco> blocos;                   // the same faces, four by four per leaf
    std::vector<NoDuplo> nos;
    double maiorNormalNaHierarquia = 0.0;  // the largest |n|1 of a facet in the hierarchy
    std::array<float, 3> limitePontos{};
    // Working memory of prepara, kept from one preparation to the next.
    struct Primitiva {
        Caixa caixa;
        std::array<float, 3> centro;
        std::uint32_t indice;  // in caixas and aceleradas
    };
    struct Faixa {
        std::uint32_t no;
        std::uint32_t inicio;
        std::uint32_t fim;
        int profundidade;
    };
    std::vector<double> margens;
    std::vector<Caixa> caixas;
    std::vector<std::uint32_t> aceleradas;  // the faces in the hierarchy, as indices into todas
    std::vector<Primitiva> primitivas;
    std::vector<No> construidos;
    std::vector<Faixa> faixasPendentes;
    double maiorComponenteDeD = -1.0;  // longer directions take the plain test
};
