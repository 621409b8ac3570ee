#pragma once
// HierarquiaDeCaixas: the bounding-volume hierarchy of the shadow test, built over one box per
// facet by the surface-area rule on sixteen buckets per split, then flattened for the query:
// every node holds the boxes of both its children side by side (one four-lane test per axis
// reaches both), and the facets of a leaf sit four by four in blocks, coordinate by coordinate,
// for the first steps of the facet test on four facets at once. The hierarchy only holds boxes
// and facets; what a ray does with them is the query's (TesteDeSombra). Building again reuses
// the memory of the last build.
#include <cstdint>
#include <span>
#include <vector>

#include "raytracing/Caixa.h"
#include "raytracing/FaceDeSombra.h"

class HierarquiaDeCaixas {
  public:
    // A node as traversed: the boxes of both children, tested together. For each axis,
    // {minimum of child 0, minimum of child 1, maximum of child 0, maximum of child 1}.
    struct NoDuplo {
        alignas(16) float eixos[3][4];
        std::uint32_t indice[2];      // an inner child's node, or a leaf child's first block
        std::uint32_t quantidade[2];  // a leaf child's faces; 0 for an inner child
    };
    // Up to four faces of a leaf side by side: per coordinate of v0, v1, v2 (x, y, z each), the
    // four faces' values.
    struct Bloco {
        alignas(16) float v[9][4];
        std::uint32_t face[4];  // in the order of the leaves
        int lanes;              // bit k: lane k holds a face
    };

    // The longest path from the root to a leaf, and so the stack a traversal needs.
    static constexpr int profundidadeMaxima = 96;
    static constexpr int pilhaMaxima = profundidadeMaxima + 4;

    // The tree over caixas (at least one). Afterwards getOrdem()[k] is the box of the k-th
    // place in the order of the leaves.
    void constroi(const std::vector<Caixa>& caixas);
    const std::vector<std::uint32_t>& getOrdem() const { return ordem; }

    // The traversed form of the tree last built, every box widened by folga (rounded outwards
    // to float); faces holds the facets in the order of the leaves.
    void compacta(double folga, std::span<const FaceDeSombra> faces);
    const std::vector<NoDuplo>& getNos() const { return nos; }
    const std::vector<Bloco>& getBlocos() const { return blocos; }

    void limpa();

  private:
    // A node of the tree while it is built. A leaf holds the places [primeiro, primeiro +
    // quantidade); an inner node (quantidade 0) has its children at primeiro and primeiro + 1.
    struct No {
        Caixa caixa;
        std::uint32_t primeiro;
        std::uint32_t quantidade;
    };
    struct Primitiva {
        Caixa caixa;
        std::array<float, 3> centro;
        std::uint32_t indice;  // in the boxes built over
    };
    // The places [inicio, fim) still to split, for node no.
    struct Faixa {
        std::uint32_t no;
        std::uint32_t inicio;
        std::uint32_t fim;
        int profundidade;
    };
    // The buckets of one split: along eixo, from base, escala buckets per unit.
    struct Baldes {
        int eixo;
        float base;
        float escala;
        int de(const Primitiva& primitiva) const;
    };
    using Iterador = std::vector<Primitiva>::iterator;

    void preparaPrimitivas(const std::vector<Caixa>& caixas);
    void divide(const Faixa& faixa);
    static int melhorCorte(Iterador primeiro, Iterador ultimo, const Baldes& baldes,
                           std::uint32_t quantidade);
    std::uint32_t poeFolha(const No& folha, std::span<const FaceDeSombra> faces);
    void poeFilho(std::uint32_t destino, int filho, const No& no, std::uint32_t indice,
                  double folga, std::span<const FaceDeSombra> faces);

    std::vector<NoDuplo> nos;
    std::vector<Bloco> blocos;
    std::vector<std::uint32_t> ordem;
    // Working memory of constroi, kept from one build to the next.
    std::vector<Primitiva> primitivas;
    std::vector<No> construidos;
    std::vector<Faixa> faixasPendentes;
};
