#pragma once
// LadoDaLuz: whether a facet can cast a shadow on a shaded facet from one light, judged in the
// scene's own coordinates (the normalised ones), not in tracing space, where the pass rounds
// every vertex, and every shading point, to whole pixels in x and y.
//
// The rounding is what puts the dark specks and streaks of shadow acne on a smooth surface:
// the rounded vertices swing the planes of the facets about (most those of narrow facets), so
// a facet's neighbours stand a little in front of its plane, and the shading point, which takes
// the facet's depth along a span of whole pixels and may lie past the facet's own edge, lies a
// little behind the neighbours. The shadow ray then meets a neighbour of its own surface, from
// 0.00001 to about 15 units from its start in the lit example scene, too far for any distance
// rule that keeps the shadows of objects that touch. In the scene that neighbour cannot shadow
// the facet, and this class tells so by one of two planes:
// - the shaded facet's plane: a facet lying wholly on the far side of it from the light, or in
//   it, is never met by a ray that leaves the plane towards the light (whatever its length);
// - the other facet's plane: when the whole shaded facet lies on the light's side of it, or in
//   it, and the light is no nearer to it than any of the shaded facet's vertices, a ray from any
//   point of the shaded facet towards the light moves away from that plane and never meets it.
// On a convex surface every facet lies behind every other facet's plane; where a surface bends
// the other way (the inside of a torus), neighbours lit on the face turned to the shaded facet
// pass the second test. A wall that stands on a floor with the light beyond it passes neither.
//
// Only a lit face in view is judged so: the rule applies when the light lies on the side of the
// shaded facet's plane that the eye sees. A face turned away from the light (the far side of a
// closed surface) keeps every facet as a possible shadow, for there the rounded ray can miss
// the surface that truly shadows it and meet only neighbours.
//
// A point within 2^-18 of the largest |coordinate| of the two facets from a plane counts as
// lying in it (coplanar facets and the neighbours on a flat stretch are that far apart only
// through float rounding and the six digits a scene file keeps); a light or an eye that close to
// the plane has no side, and then every facet can cast a shadow. What depends on the shaded
// facet and the light alone (its vertices and plane, the light's side, whether the rule applies)
// is made in double on the first question and kept, as most shadow rays never meet a facet; a
// question then reads the other facet's vertices from the nine floats it is given. The light
// is read once, when the rule is made. The answer about the last facet asked is kept too, by its
// vertices: pixels next to each other on one facet mostly meet the same facet on the way to the
// light, and the same vertices give the same answer.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

class ObjetoTriangularizado;
class Ponto;

class LadoDaLuz {
  public:
    // A facet's vertices p1, p2, p3 in the scene's coordinates: x, y, z of each.
    using Vertices = std::array<float, 9>;
    // Those of facet f of the object: its vertices' normalised coordinates.
    static Vertices naCena(const ObjetoTriangularizado& objeto, std::size_t f);

    // The rule for the shaded facet with those vertices in the scene, known to the caller as
    // `faceta` (any number that tells the facets apart). olho: the eye in homogeneous scene
    // coordinates: (x, y, z, 1) for the centre of a perspective projection, (x, y, z, 0) for
    // the direction towards the eye of a parallel one.
    LadoDaLuz(std::uint32_t faceta, const Vertices& sombreada, const Ponto& luz,
              const std::array<double, 4>& olho);

    // False when the facet with those vertices in the scene cannot cast a shadow on the shaded
    // facet from the light, as above.
    bool podeSombrear(const Vertices& f) const {
        if (!preparado) {
            preparaPlano();
        }
        return !aplica || podeSombrearNosPlanos(f);
    }

    std::uint32_t getSombreada() const { return sombreada; }
    // The same light and eye for another shaded facet: what was made for the last one is
    // dropped (nothing is when it is the same facet).
    void setSombreada(std::uint32_t faceta, const Vertices& vertices) {
        if (faceta != sombreada) {
            sombreada = faceta;
            verticesDaSombreada = vertices;
            preparado = false;
            temUltima = false;
        }
    }

  private:
    using Vetor = std::array<double, 3>;
    void preparaPlano() const;
    // podeSombrear where the rule applies: the answer kept for the last facet, or the planes.
    bool podeSombrearNosPlanos(const Vertices& f) const {
        // Compared bit by bit: equal bits give the same computation (a NaN too).
        if (temUltima && std::memcmp(f.data(), ultima.data(), sizeof(Vertices)) == 0) {
            return ultimaResposta;
        }
        ultima = f;
        ultimaResposta = podeSombrearPelosPlanos(f);
        temUltima = true;
        return ultimaResposta;
    }
    bool podeSombrearPelosPlanos(const Vertices& f) const;

    std::uint32_t sombreada;
    Vertices verticesDaSombreada;
    std::array<double, 4> olho;  // a copy: callers may pass a temporary
    // Made on the first question: the shaded facet's vertices, its plane's normal (not unit,
    // through the first vertex) and |normal|, the largest |coordinate| of those vertices, the
    // light's side of the plane (times |normal|), and whether the rule applies (a lit face in
    // view). Made with the rule: the light and its largest |coordinate|.
    mutable bool preparado = false;
    mutable bool aplica = false;
    mutable std::array<Vetor, 3> vertices{};
    mutable Vetor normal{};
    mutable double norma = 0.0;
    Vetor posicaoDaLuz;
    double maiorDaLuz;
    mutable double maiorCoordenada = 0.0;
    mutable double ladoDaLuz = 0.0;
    // The last facet asked about (where the rule applies) and its answer.
    mutable bool temUltima = false;
    mutable bool ultimaResposta = false;
    mutable Vertices ultima{};
};
