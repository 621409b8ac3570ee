#pragma once
// NormaisDosVertices: the normals of smooth shading, made from the facets. Within each
// triangulated object the facets' vertices are welded by their world position (equal x, y and
// z, whatever points hold them), and the normal at a corner of a facet is the mean of the unit
// vectors of the object's facets at that vertex that make at most the crease angle (60 degrees)
// with the facet's own, its own included. A facet all of whose corners see only facets of its
// own direction keeps its vector as it is, so a flat mesh shades exactly as flat shading does.
// The normal at a pixel is the mean of the corners' normals weighted by the pixel's barycentric
// coordinates in the facet's viewport triangle (taken within the triangle). Vectors are the
// facets' as the tracer uses them (turned with the window), so the result is in the same space.
// Made once per pass, after the depth pass, for the facets it left in view: only their vertices
// are welded, with every facet of their objects that touches them.
#include <array>
#include <span>
#include <unordered_map>
#include <vector>

#include "raytracing/Pontosimples.h"

class ObjetoTriangularizado;
class Triangulo;

class NormaisDosVertices {
  public:
    // cos 60 degrees.
    static constexpr float cossenoDaQuina = 0.5f;

    // vistas: the facets in view (repeats allowed), each held by its triangulated object; the
    // objects' facets are searched on that many threads (the normals never depend on it).
    NormaisDosVertices(std::vector<const Triangulo*> vistas, int numeroDeThreads);

    // The normal of facet t (one of the objects') at the pixel (x, y); its own vector for a
    // facet that keeps it, or one the objects did not hold.
    PontoSimples noPixel(const Triangulo& t, float x, float y) const;

  private:
    struct Cantos {
        std::array<PontoSimples, 3> normais;
        std::array<double, 6> posicoes;  // the corners' viewport x and y
    };
    // The corners of `vistas`, facets of objeto.
    void montaObjeto(const ObjetoTriangularizado& objeto, std::span<const Triangulo* const> vistas);

    int numeroDeThreads;
    std::unordered_map<const Triangulo*, Cantos> cantos;  // the facets that do not keep theirs
};
