#pragma once
// Matriz: a small dense matrix of floats (at most 4 x 4, kept inline; no heap allocation).
// Points are row vectors multiplied on the right, p' = p * M, so A * B applies A first and
// translations sit in the last row. Products accumulate in double and are stored as float.
// Builders return new matrices by value; angles are in degrees.
#include <array>

#include "base/Tripla.h"

class Matriz {
  public:
    static constexpr int maximo = 4;

    // A linhas x colunas matrix (1..4 each) with every element 0.
    Matriz(int linhas, int colunas);

    void set(int l, int c, float v) { dados[indice(l, c)] = v; }
    float get(int l, int c) const { return dados[indice(l, c)]; }
    int getLinhas() const { return linhas; }
    int getColunas() const { return colunas; }

    // a.linhas x b.colunas holding a * b. When a.colunas differs from b.linhas nothing is
    // computed and the result stays zero.
    static Matriz multiplica(const Matriz& a, const Matriz& b);

    static Matriz identidade();
    static Matriz translacao(const Tripla& v);
    static Matriz escala(const Tripla& v);
    static Matriz rotacaoX(float graus);
    static Matriz rotacaoY(float graus);
    static Matriz rotacaoZ(float graus);
    // Forward-difference matrix for n equal steps of the parameter over [0, 1]: times a column
    // of cubic coefficients [a, b, c, e] it gives [f(0), df, d2f, d3f].
    static Matriz diferencasAvante(int n);
    static Matriz transposta(const Matriz& m);

    // One forward-difference step in place: row i += row i + 1, for i ascending.
    void avanca();

    // The row [x, y, z, 1] times this 4 x 4 matrix, accumulated in double.
    std::array<float, 4> transformaLinha(float x, float y, float z) const {
        const double linha[4] = {x, y, z, 1.0};
        std::array<float, 4> r{};
        for (int j = 0; j < 4; ++j) {
            double soma = 0.0;
            for (int k = 0; k < 4; ++k) {
                soma += linha[k] * static_cast<double>(get(k, j));
            }
            r[j] = static_cast<float>(soma);
        }
        return r;
    }

    bool operator==(const Matriz&) const = default;

  private:
    int indice(int l, int c) const { return c + l * colunas; }

    std::array<float, maximo * maximo> dados{};
    int linhas;
    int colunas;
};

inline Matriz operator*(const Matriz& a, const Matriz& b) {
    return Matriz::multiplica(a, b);
}
