#pragma once
// MalhaPlana: the facets of a triangulated object just built, as flat arrays: the normalised
// coordinates of the distinct vertices (x, y, z, w, as the facets' points hold them) and, for
// each facet in the object's order, the indices of its first, second and third point. The
// display file draws the object's first picture from them (each vertex taken to the screen
// once, instead of once per facet that holds it, and read from a few megabytes instead of
// walking millions of objects); it gives the picture of drawing the object's facets. Refers
// to arrays that it does not own.
#include <array>
#include <span>

class ObjetoTriangularizado;

struct MalhaPlana {
    const ObjetoTriangularizado* objeto;
    std::span<const std::array<float, 4>> normalizados;
    std::span<const std::array<unsigned, 3>> facetas;
};
