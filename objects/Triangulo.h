#pragma once
// Triangulo: one facet of a triangulated object. A WireFrame with exactly three vertices (p1, p2,
// p3, in that order: the first three of its point list) and three unnamed edges p1-p2, p2-p3,
// p3-p1 sharing them, made only when getArestas is first called. It also owns
// `vetor`, a point whose world x, y, z are the facet's vector (turned only by transformaVetor,
// never by centro/transforma/aplicaMatriz, which work on the vertices), and keeps `normal`, a
// copy of that vector remade on every transformaVetor; the tracer reads `normal` only.
// `objeto` is the triangulated object that holds the facet (not owned; null until it is handed
// to one, and then only while the object copies it into its arrays: an object keeps no
// Triangulo, see VistaDoTriangulo).
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/Pontosimples.h"
#include "objects/Wireframe.h"

class LeitorMundo;
class ObjetoTriangularizado;

class Triangulo : public WireFrame {
  public:
    Triangulo(std::string nome, std::unique_ptr<Ponto> p1, std::unique_ptr<Ponto> p2,
              std::unique_ptr<Ponto> p3, std::unique_ptr<Ponto> vetor);
    // The same with identities reserved earlier by novosIdentificadores: identificador for the
    // facet and the three after it for its edges.
    Triangulo(std::string nome, std::unique_ptr<Ponto> p1, std::unique_ptr<Ponto> p2,
              std::unique_ptr<Ponto> p3, std::unique_ptr<Ponto> vetor, std::uint32_t identificador);
    ~Triangulo() override;

    // Base name field, the three vertex records, then the record of `vetor`; no edges.
    void grava(std::ostream& saida) const override;

    // Reads a facet record: name, the three vertices, the vector. Null when entrada fails.
    static std::unique_ptr<Triangulo> leTriangulo(LeitorMundo& entrada, int versao);
    // The fewest tokens a facet record of that version takes.
    static std::uint64_t tokensNoArquivo(int versao) {
        return 1 + 4 * Ponto::tokensNoArquivo(versao);
    }

    Ponto* getPonto1() const { return getPontos()[0].get(); }
    Ponto* getPonto2() const { return getPontos()[1].get(); }
    Ponto* getPonto3() const { return getPontos()[2].get(); }
    Ponto* getVetor() const { return vetor.get(); }
    const PontoSimples& getNormal() const { return normal; }
    ObjetoTriangularizado* getObjeto() const { return objeto; }
    void setObjeto(ObjetoTriangularizado* o) { objeto = o; }

    // Selections by viewport position (valid after the vertices' viewport coordinates are set):
    // the topmost vertex (ties: leftmost, then earliest), the bottommost (ties: earliest), and
    // the last vertex in list order that is neither of them.
    Ponto* pontoDeCima() const;
    Ponto* pontoDeBaixo() const;
    Ponto* pontoDoMeio() const;
    // The same choice for any three vertices at those viewport positions (column, row), in list
    // order: the indices (0 to 2) of the top, the middle and the bottom vertex.
    static std::array<int, 3> ordemNaTela(const std::array<std::array<int, 2>, 3>& posicoes) {
        int cima = 0;
        int baixo = 0;
        for (int i = 1; i < 3; ++i) {
            const auto& p = posicoes[static_cast<std::size_t>(i)];
            const auto& c = posicoes[static_cast<std::size_t>(cima)];
            if (p[1] < c[1] || (p[1] == c[1] && p[0] < c[0])) {
                cima = i;
            }
            if (p[1] > posicoes[static_cast<std::size_t>(baixo)][1]) {
                baixo = i;
            }
        }
        int meio = -1;
        for (int i = 0; i < 3; ++i) {
            if (i != cima && i != baixo) {
                meio = i;
            }
        }
        return {cima, meio, baixo};
    }
    // aplicaMatriz of `vetor` with (m, normalizado), then `normal` from its world x, y, z.
    void transformaVetor(const Matriz& m, bool normalizado);
    // `normal` made again from the world x, y, z of `vetor`.
    void renovaNormal();

  protected:
    // The identities reserved for the edges when the facet was made, right after its own.
    std::uint32_t identidadesDoAnel(std::uint32_t) const override {
        return primeiraIdentidadeDasArestas;
    }

  private:
    std::unique_ptr<Ponto> vetor;
    PontoSimples normal;
    // Before `objeto`, in what would otherwise be padding.
    std::uint32_t primeiraIdentidadeDasArestas;
    ObjetoTriangularizado* objeto = nullptr;
};
