#pragma once
// HierarquiaDeCaixas: the bounding-volume hierarchy of the shadow test, built over one box per
// facet by the surface-area rule on sixteen buckets per split, then flattened for the query
// into a wide tree: a node of the built tree takes the place of its inner children and theirs,
// so that it holds the boxes of up to filhosPorNo descendants side by side (four-lane tests per
// plane reach them all), and the facets of a leaf sit four by four in blocks, coordinate
// by coordinate, for the first steps of the facet test on four facets at once. The hierarchy only
// holds boxes and facets; what a ray does with them is the query's (TesteDeSombra). Building again
// reuses the nodes' memory of the last build; the big buffers of a build go back when it ends.
//
// The build runs on several threads and gives the same tree, the same order of the leaves and
// the same flattened form whatever their number. A range above a fixed size is split by
// filling the buckets and partitioning it stably into a second buffer, by all threads in slices
// while there are fewer ranges than four per thread (every range of a level of the top at once,
// so that a level waits for its threads twice, not twice per range), then by one thread; a range
// at or below that size is a subtree, built (partitioned in place) and flattened by one thread.
// The top is put together from the splits, and the subtrees laid out in its order: the result
// depends on the boxes alone.
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "tracer/Caixa.h"
#include "tracer/FaceDeSombra.h"

class HierarquiaDeCaixas {
  public:
    // A node as traversed: the boxes of its children, tested together. limites[0][axis] holds
    // the children's minima along the axis, limites[1][axis] their maxima. A child that is not
    // there has an empty box (minimum +inf, maximum -inf), which no ray reaches. Sixteen
    // children a node (rather than four or eight) cut the nodes a shadow ray steps through, and
    // the tests of their boxes (eight or four at once) cost less than the steps saved.
    static constexpr int filhosPorNo = 16;
    struct NoLargo {
        alignas(128) float limites[2][3][filhosPorNo];
        std::uint32_t indice[filhosPorNo];      // an inner child's node, or a leaf's first block
        std::uint32_t quantidade[filhosPorNo];  // a leaf child's faces; 0 for an inner child
    };
    // Up to four faces of a leaf side by side, with what the facet test computes from the
    // vertices alone, as it computes it (in float): per coordinate (x, y, z each) of v0, of the
    // normal n = u x v, of u = v1 - v0 and of v = v2 - v0, the four faces' values.
    struct Bloco {
        alignas(64) float v[12][4];
        std::uint32_t face[4];  // the face's place in the faces of compacta
        int lanes;              // bit k: lane k holds a face
    };
    // Lane lane of bloco: v0, n, u and v of the face with those vertices.
    static void poeFace(Bloco& bloco, int lane, const std::array<float, 9>& vertices);
    // The same for the four lanes at once, from the faces' nine vertex coordinates each.
    static void poeQuatroFaces(Bloco& bloco, const std::array<const float*, 4>& vertices);

    // The longest path from the root to a leaf, and so the stack a traversal needs (all but one
    // of a node's children may wait there, and a path has at most that many nodes).
    static constexpr int profundidadeMaxima = 96;
    static constexpr int pilhaMaxima = (filhosPorNo - 1) * profundidadeMaxima + 4;
    // Ranges of this many boxes or fewer are built as subtrees, one thread each.
    static constexpr std::uint32_t limiteDaSubarvore = 1U << 14;

    // The tree over caixas (at least one), on threads threads (0: every core).
    // Afterwards getOrdem()[k] is the box of the k-th place in the order of the leaves.
    void constroi(std::span<const Caixa> caixas, int threads = 0);
    const std::vector<std::uint32_t>& getOrdem() const { return ordem; }
    // The tree last built kept as it is (its nodes and the order of its leaves), its boxes
    // computed again from caixas: as many boxes as at the build, box k standing for the same
    // thing as then, anywhere now. Returns the tree's cost after the refit over its cost right
    // after the build (the surface-area measure: every node's area over the root's, a leaf's
    // times its boxes), by which the caller tells when building again pays.
    // With comoReferencia, the cost after this refit becomes the one later refits are measured
    // against (and 1 is returned).
    double reajusta(std::span<const Caixa> caixas, int threads = 0, bool comoReferencia = false);
    // Whether a tree was built since the last limpa (and so reajusta may be called).
    bool temConstrucao() const { return !topo.empty(); }

    // The traversed form of the tree last built, every box widened by folga (rounded outwards
    // to float); faces[k] is the facet of box k (of the boxes built over), and a leaf's blocks
    // hold the facets of its places four by four. Where ausentes (by box) is given and not 0,
    // the face is left out of its leaf's blocks (the face is not tested there), the others
    // packed together; a leaf left with none is a child that is not there. Where faceDaCaixa
    // is given, box k stands for the facet faces[faceDaCaixa[k]] instead (and a block names
    // that place of faces).
    void compacta(double folga, std::span<const FaceDeSombra> faces,
                  std::span<const char> ausentes = {},
                  std::span<const std::uint32_t> faceDaCaixa = {});
    const std::vector<NoLargo>& getNos() const { return nos; }
    const std::vector<Bloco>& getBlocos() const { return blocos; }

    void limpa();

  private:
    // A node of the tree while it is built. A leaf holds the places [primeiro, primeiro +
    // quantidade); an inner node (quantidade 0) has its children at primeiro and primeiro + 1
    // of the same list. In the top of the tree, quantidade emSubarvore marks a node whose
    // contents are subtree number primeiro (in the order of the top).
    struct No {
        Caixa caixa;
        std::uint32_t primeiro;
        std::uint32_t quantidade;
    };
    static constexpr std::uint32_t emSubarvore = 0xFFFFFFFFU;
    // A box as four-lane minimum and maximum; the maximum's last lane holds the bits of the
    // box's index in the boxes built over.
    struct alignas(16) Primitiva {
        std::array<float, 4> minimo;
        std::array<float, 4> maximo;
        std::uint32_t indice() const;
        Caixa caixa() const;
    };
    // The places [inicio, fim) still to split, for node no, with the box of their boxes and
    // the box of their centres; noOutro: they lie in outras, not in primitivas.
    struct Faixa {
        Caixa caixa;
        Caixa centros;
        std::uint32_t no;
        std::uint32_t inicio;
        std::uint32_t fim;
        int profundidade;
        bool noOutro;
        std::uint32_t quantidade() const { return fim - inicio; }
    };
    // The buckets of one split: along eixo, from base, escala buckets per unit.
    struct Baldes {
        int eixo;
        float base;
        float escala;
    };
    static constexpr int numeroDeBaldes = 16;
    // What the boxes of a range leave in the buckets (in the source file).
    struct Contagem;
    // A range built by one thread: its nodes (the first is its root), and how many traversed
    // nodes and blocks it lays out, from where.
    struct Subarvore {
        Faixa faixa;
        std::vector<No> nos;
        std::vector<std::uint8_t> baldes;     // working memory of the splits
        std::vector<Caixa> caixasDosLugares;  // of a refit: the boxes of its places, in order
        std::uint32_t numeroDeBlocos = 0;     // counted when it is laid out
        std::uint32_t nosAchatados = 0;       // counted when it is laid out
        std::uint32_t primeiroNo = 0;
        std::uint32_t primeiroBloco = 0;
    };
    // A node of the top as a build of a range left it: its places, the first place of its right
    // child (fim for a leaf) and the subtree that holds it (nenhuma when it is not one).
    struct Divisao {
        Caixa caixa;
        std::uint32_t inicio;
        std::uint32_t fim;
        std::uint32_t meio;
        std::uint32_t subarvore;
    };
    static constexpr std::uint32_t nenhuma = 0xFFFFFFFFU;

    class Achatamento;

    Faixa preparaPrimitivas(std::span<const Caixa> caixas, int threads);
    std::span<Primitiva> faixaDe(const Faixa& faixa);
    // The bucket rule of a range's split; none when the range is to stay a leaf.
    static bool escolheEixo(const Faixa& faixa, Baldes& baldes);
    // The two halves of a range (false: it stays a leaf), on that many threads; noted.
    bool divideNoTopo(const Faixa& faixa, int threads, std::array<Faixa, 2>& filhas);
    bool divideNoTopoSemNota(const Faixa& faixa, int threads, std::array<Faixa, 2>& filhas);
    // Every range of a level of the top split together on that many threads (metades[k]: the
    // halves of faixas[k], none where it stays a leaf); not noted.
    struct Corte;
    void divideNivel(std::span<const Faixa> faixas, int threads,
                     std::vector<std::optional<std::array<Faixa, 2>>>& metades);
    std::array<Faixa, 2> escolheCorte(const Faixa& faixa, Corte& corte);
    // A range of the top, on one thread: split, or built as a subtree.
    void constroiFaixa(const Faixa& faixa);
    void montaTopo();
    // The k-th subtree in the order of the top.
    const Subarvore& subarvoreNumero(std::uint32_t k) const;
    // baldeDe: room for the bucket of each box of the range.
    bool divideNaSubarvore(const Faixa& faixa, std::vector<std::uint8_t>& baldeDe,
                           std::array<Faixa, 2>& filhas);
    void constroiSubarvore(Subarvore& subarvore);
    static int melhorCorte(const std::array<Caixa, numeroDeBaldes>& caixas,
                           const std::array<std::uint32_t, numeroDeBaldes>& quantidade,
                           std::uint32_t total);
    // For a range the buckets cannot split: the halves at its middle place.
    static void divideAoMeio(std::span<Primitiva> faixa, const Faixa& limites, int eixo,
                             std::array<Faixa, 2>& filhas);
    static void limitesPorPassagem(std::span<const Primitiva> faixa, Faixa& limites);
    void copiaOrdem(const Faixa& faixa);
    // The box of a built node from its children's (or its places'), given that those are
    // done; returns the node's share of the cost before the root's area divides it.
    // caixaDoLugar(lugar): the box at that place in the order of the leaves.
    template <typename CaixaDoLugar>
    double reajustaNo(No& no, std::span<const No> nosDaArvore, const CaixaDoLugar& caixaDoLugar);
    double custo() const;
    const No& raizConstruida() const;

    void poeFolha(const No& folha, std::uint32_t primeiroBloco,
                  std::span<const FaceDeSombra> faces);
    static void poeBloco(Bloco& bloco, const std::array<std::uint32_t, 4>& presentes,
                         std::uint32_t quantos, std::span<const FaceDeSombra> faces);
    std::uint32_t presentesNaFolha(const No& folha) const;
    static void poeCaixa(NoLargo& destino, int filho, const Caixa& caixa, double folga);

    std::vector<NoLargo> nos;
    std::vector<Bloco> blocos;
    std::vector<std::uint32_t> ordem;
    // Working memory of constroi: the two buffers of the splits, given back when it ends; the
    // top and the subtrees' nodes, kept (a refit reads them).
    std::vector<Primitiva> primitivas;
    std::vector<Primitiva> outras;
    std::vector<No> topo;
    // The subtrees as the ranges' builds made them (a deque: a subtree stays where it is while
    // others are added), and their order in the top.
    std::deque<Subarvore> subarvores;
    std::size_t numeroDeSubarvores = 0;
    std::vector<std::uint32_t> ordemDasSubarvores;
    std::vector<Divisao> divisoes;
    int threadsDaConstrucao = 1;                    // of the last build or refit, for compacta
    double custoDaConstrucao = 0.0;                 // custo() right after the last build
    std::span<const char> ausentesDaCompactacao;    // compacta's ausentes while it runs
    std::span<const std::uint32_t> facesDasCaixas;  // and its faceDaCaixa
    std::uint32_t faceDaCaixa(std::uint32_t caixa) const {
        return facesDasCaixas.empty() ? caixa : facesDasCaixas[caixa];
    }
};
