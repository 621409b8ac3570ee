#pragma once
// GeometriaObjeto: the world coordinates (x, y, z, w) of every point that defines one graphic
// object, captured so that they can be put back exactly: a point itself; a line's two ends; a
// wireframe's points; a curve's control points; a surface's grid; a triangulated object's
// vertices, facet vectors (whose world coordinates are the normals) and vertex normals, if any.
// Normalised and viewport coordinates, and what derives from them (a surface's coefficients),
// are not kept: the display file recomputes them when it normalises. Objects of any other kind
// keep nothing.
#include <vector>

class ObjetoGrafico;

class GeometriaObjeto {
  public:
    static GeometriaObjeto de(const ObjetoGrafico& objeto);

    // Writes the captured coordinates into objeto, which must be the object captured or one of
    // the same shape (the same kind, with as many points); extra points are left as they are.
    void restaura(ObjetoGrafico& objeto) const;

    bool operator==(const GeometriaObjeto& outra) const = default;

  private:
    struct Coordenadas {
        float x, y, z, w;
        bool operator==(const Coordenadas& outras) const = default;
    };

    std::vector<Coordenadas> coordenadas;
};
