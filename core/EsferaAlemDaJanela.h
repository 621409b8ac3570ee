#pragma once
// EsferaAlemDaJanela: how deep a world's bounding sphere is placed in front of the viewing
// window so that turning the window keeps all of it in front. The window turns about its
// reference point (its centre in parallel projection, the centre of projection in perspective),
// which is the origin of normalised coordinates. A sphere of radius r whose centre lies on the
// line of sight at depth d keeps, after a turn by an angle a about any axis through that point,
// every point at depth at least d cos(a) - r. With
//     d = (r (1 + 1e-4) + 2) / cos(60 degrees) = 2 r (1 + 1e-4) + 4
// every point of the sphere, hence every vertex inside it, stays at depth 2 or more (above 1,
// the least depth at which the scan conversion lets a nearer facet replace a farther one) for
// turns of up to 60 degrees, and at 2r + 4 - r > r the sphere lies wholly beyond the window's
// plane. The share 1e-4 of the radius absorbs the float rounding of far and large worlds.
#include <cmath>
#include <numbers>

namespace esferaAlemDaJanela {

inline constexpr double giroMaximoEmGraus = 60.0;
// The least depth of any point of the sphere after a turn of up to giroMaximoEmGraus.
inline constexpr double profundidadeMinima = 2.0;

// The depth of the centre of a sphere of that radius along the line of sight.
inline double profundidadeDoCentro(double raio) {
    const double cosseno = std::cos(giroMaximoEmGraus * std::numbers::pi / 180.0);
    return (raio * (1.0 + 1e-4) + profundidadeMinima) / cosseno;
}

}  // namespace esferaAlemDaJanela
