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
// An object that keeps a normal per vertex (its mesh file gave them) has those at the corners
// instead, each made unit (a corner whose normal has no direction takes the facet's vector);
// its facets are not welded. Made once per pass, after the depth pass, for the facets it left in
// view: only their vertices are welded, with every facet of their objects that touches them.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

#include "base/Pontosimples.h"
#include "objects/MalhaDeFacetas.h"

class ObjetoTriangularizado;

class NormaisDosVertices {
  public:
    // cos 60 degrees.
    static constexpr float cossenoDaQuina = 0.5f;

    // A facet in view: facet `faceta` of objeto, known in the pass by its number.
    struct Vista {
        const ObjetoTriangularizado* objeto;
        std::uint32_t faceta;
        std::uint32_t numero;
        bool operator==(const Vista&) const = default;
    };
    // The viewport pixel (column, row) of a vertex of those normalised coordinates.
    using Projecao = std::function<std::array<int, 2>(const MalhaDeFacetas::Coordenadas&)>;

    // vistas: the facets in view (repeats allowed); the objects' facets are searched on that
    // many threads (the normals never depend on it).
    NormaisDosVertices(std::vector<Vista> vistas, const Projecao& projecao, int numeroDeThreads);

    // The normal of the facet of that number at the pixel (x, y); its own vector (vetor) for a
    // facet that keeps it, or one not in view.
    PontoSimples noPixel(std::uint32_t numero, const MalhaDeFacetas::Vetor& vetor, float x,
                         float y) const;

  private:
    struct Cantos {
        std::array<PontoSimples, 3> normais;
        std::array<double, 6> posicoes;  // the corners' viewport x and y
    };
    // The corners of `vistas`, facets of objeto.
    void montaObjeto(const ObjetoTriangularizado& objeto, std::span<const Vista> vistas,
                     const Projecao& projecao);
    // The same from the normals the object keeps for its vertices.
    void montaComNormaisGuardadas(const MalhaDeFacetas& malha, std::span<const Vista> vistas,
                                  const Projecao& projecao);
    // The corners of facet t with those normals, where they project.
    void poeCantos(const MalhaDeFacetas& malha, const Vista& t,
                   const std::array<PontoSimples, 3>& normais, const Projecao& projecao);

    int numeroDeThreads;
    // By facet number, the facets that do not keep their vectors.
    std::unordered_map<std::uint32_t, Cantos> cantos;
};
