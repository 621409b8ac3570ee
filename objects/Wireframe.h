#pragma once
// WireFrame: an ordered list of points (owned) and an ordered list of edges whose ends are the
// very points of that list, so each vertex is transformed once however many edges meet at it.
// Window and Triangulo derive from it. A wireframe whose edges close a ring over its first
// points (a facet) keeps no edge objects until getArestas is first called.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/Objetografico.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"

class WireFrame : public ObjetoGrafico {
  public:
    explicit WireFrame(std::string nome);
    // With room for that many points and edges (a facet knows it has three points; its edges are
    // made only when asked for).
    WireFrame(std::string nome, std::size_t pontosPrevistos, std::size_t arestasPrevistas);
    // The same with an identity reserved earlier by novosIdentificadores.
    WireFrame(std::string nome, std::uint32_t identificador, std::size_t pontosPrevistos,
              std::size_t arestasPrevistas);

    // Mean of the points' world coordinates (sums in float, in list order); a wireframe
    // without points has its centre at the origin.
    std::unique_ptr<Ponto> centro() const override;
    // The world coordinates of centro(), without making a point (nor taking an identity).
    std::array<float, 3> mediaDosPontos() const;
    void transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                    const TriplaOpcional& rotacao, bool normalizado) override;
    void aplicaMatriz(const Matriz& m, bool normalizado) override;
    void grava(std::ostream& saida) const override;

    // Appends p, taking ownership; returns the point as stored.
    Ponto* adicionaPonto(std::unique_ptr<Ponto> p);
    // Appends an edge whose ends are already in the point list (after the ring's edges, if any).
    Reta* adicionaAresta(std::unique_ptr<Reta> r);

    // Reads a wireframe record: name, points, then edges given by the identities of their ends,
    // matched against this wireframe's points only (the last point with the identity wins). An
    // identity that matches no point is an error. Null when entrada fails.
    static std::unique_ptr<WireFrame> leWireFrame(LeitorMundo& entrada, int versao);

    const std::vector<std::unique_ptr<Ponto>>& getPontos() const { return pontos; }
    // The edges in order; the first call makes the ring's edges, unnamed, when they are still
    // pending (safe from several threads at once).
    const std::vector<std::unique_ptr<Reta>>& getArestas() const;

    // f(inicial, final) for every edge, in the order of getArestas, without making the ring's
    // edges.
    template <typename F>
    void paraCadaAresta(F&& f) const {
        if (const std::size_t n = anelPendente.load(std::memory_order_acquire); n != 0) {
            for (std::size_t i = 0; i < n; ++i) {
                f(*pontos[i], *pontos[(i + 1) % n]);
            }
            return;
        }
        for (const auto& r : arestas) {
            f(*r->getPontoInicial(), *r->getPontoFinal());
        }
    }

  protected:
    // The identity of the first of the ring's n edges (the others follow it), asked for when
    // they are made; by default n new ones.
    virtual std::uint32_t identidadesDoAnel(std::uint32_t n) const {
        return novosIdentificadores(n);
    }
    // The edges are p0-p1, p1-p2, ..., p(n-1)-p0 over the first n points of the list, which
    // must already be there and stay first; called before any edge is added.
    void arestasEmAnel(std::uint8_t n) { anelPendente.store(n, std::memory_order_release); }

  private:
    void fazArestasDoAnel() const;

    // Declared first so that it takes the padding at the end of the base.
    mutable std::atomic<std::uint8_t> anelPendente{0};
    std::vector<std::unique_ptr<Ponto>> pontos;
    mutable std::vector<std::unique_ptr<Reta>> arestas;
};
