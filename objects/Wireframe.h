#pragma once
// WireFrame: an ordered list of points (owned) and an ordered list of edges whose ends are the
// very points of that list, so each vertex is transformed once however many edges meet at it.
// Window and Triangulo derive from it.
#include <memory>
#include <string>
#include <vector>

#include "objects/Objetografico.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"

class WireFrame : public ObjetoGrafico {
  public:
    explicit WireFrame(std::string nome);
    // With room for that many points and edges (a facet knows it has three of each).
    WireFrame(std::string nome, std::size_t pontosPrevistos, std::size_t arestasPrevistas);

    // Mean of the points' world coordinates (sums in float, in list order); a wireframe
    // without points has its centre at the origin.
    std::unique_ptr<Ponto> centro() const override;
    void transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                    const TriplaOpcional& rotacao, bool normalizado) override;
    void aplicaMatriz(const Matriz& m, bool normalizado) override;
    void grava(std::ostream& saida) const override;

    // Appends p, taking ownership; returns the point as stored.
    Ponto* adicionaPonto(std::unique_ptr<Ponto> p);
    // Appends an edge whose ends are already in the point list.
    Reta* adicionaAresta(std::unique_ptr<Reta> r);

    // Reads a wireframe record: name, points, then edges given by the identities of their ends,
    // matched against this wireframe's points only (the last point with the identity wins). An
    // identity that matches no point is an error. Null when entrada fails.
    static std::unique_ptr<WireFrame> leWireFrame(LeitorMundo& entrada, int versao);

    const std::vector<std::unique_ptr<Ponto>>& getPontos() const { return pontos; }
    const std::vector<std::unique_ptr<Reta>>& getArestas() const { return arestas; }

  private:
    std::vector<std::unique_ptr<Ponto>> pontos;
    std::vector<std::unique_ptr<Reta>> arestas;
};
