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
// needle-like or not finite ones) are tested every time, and a ray that leaves the ranges the
// bounds were made for (a point outside the declared limits, a direction so long that the test
// could overflow) falls back to the plain test against every facet. Any facet that the test is
// run against is tested with calculoVetorial::interceptaTriangulo itself, so every answer is
// the plain test's answer. Read-only after construction: sombreado may be called from many
// threads at once.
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
    struct No {
        Caixa caixa;
        // A leaf holds faces [primeiro, primeiro + quantidade); an inner node (quantidade 0)
        // has its children at primeiro and primeiro + 1.
        std::uint32_t primeiro;
        std::uint32_t quantidade;
    };

    static bool testaFace(const Face& face, const PontoSimples& d, const PontoSimples& p,
                          const Triangulo* propria);
    bool raioDentroDosLimites(const PontoSimples& d, const PontoSimples& p) const;
    bool sombreadoPelaHierarquia(const PontoSimples& d, const PontoSimples& p,
                                 const Triangulo* propria) const;
    void constroi(std::vector<Caixa>& caixas, std::vector<std::uint32_t>& indices);

    std::vector<Face> todas;
    std::vector<Face> sempreTestadas;
    std::vector<Face> facesNaHierarquia;  // in the order of the leaves
    std::vector<No> nos;
    std::array<float, 3> limitePontos;
    double maiorComponenteDeD = -1.0;  // longer directions take the plain test
};
