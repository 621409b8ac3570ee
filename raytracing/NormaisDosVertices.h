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
// Made once per pass, after the facets' viewport positions.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "raytracing/MalhaDeFacetas.h"
#include "raytracing/Pontosimples.h"

class ObjetoTriangularizado;

class NormaisDosVertices {
  public:
    // cos 60 degrees.
    static constexpr float cossenoDaQuina = 0.5f;

    // The viewport pixel (column, row) of a vertex of those normalised coordinates.
    using Projecao = std::function<std::array<int, 2>(const MalhaDeFacetas::Coordenadas&)>;
    // The objects of the pass in order (each with its index in the display file), their facets
    // numbered one after the other from 0.
    using Objetos = std::span<const std::pair<std::uint32_t, const ObjetoTriangularizado*>>;

    NormaisDosVertices(Objetos objetos, const Projecao& projecao);

    // The normal of the facet of that number at the pixel (x, y); its own vector (vetor) for a
    // facet that keeps it, or one the objects did not hold.
    PontoSimples noPixel(std::uint32_t numero, const MalhaDeFacetas::Vetor& vetor, float x,
                         float y) const;

  private:
    struct Cantos {
        std::array<PontoSimples, 3> normais;
        std::array<double, 6> posicoes;  // the corners' viewport x and y
    };
    void montaObjeto(const ObjetoTriangularizado& objeto, std::uint32_t primeira,
                     const Projecao& projecao);

    static constexpr std::uint32_t mantem = 0xFFFFFFFF;
    // By facet number: the place in cantos of a facet that does not keep its vector, or mantem.
    std::vector<std::uint32_t> cantosDaFaceta;
    std::vector<Cantos> cantos;
};
