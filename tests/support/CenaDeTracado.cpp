#include "support/CenaDeTracado.h"

namespace cenaDeTracado {

namespace {

// The fraction of the 410 pixels that lands in the middle of pixel k (k counted from 15).
double meioDoPixel(int k) {
    return (k - 15 + (k >= 15 ? 0.5 : -0.5)) / 410.0;
}

}  // namespace

std::unique_ptr<Ponto> pontoNoMundo(float x, float y, float z) {
    return std::make_unique<Ponto>("", x, y, z, 1.0f);
}

std::unique_ptr<Triangulo> trianguloNoMundo(const Tripla& a, const Tripla& b, const Tripla& c,
                                            const Tripla& n) {
    return std::make_unique<Triangulo>(
        "", pontoNoMundo(a[0], a[1], a[2]), pontoNoMundo(b[0], b[1], b[2]),
        pontoNoMundo(c[0], c[1], c[2]), pontoNoMundo(n[0], n[1], n[2]));
}

float xDaColuna(int coluna) {
    return static_cast<float>(1000.0 * meioDoPixel(coluna));
}

float yDaLinha(int linha) {
    return static_cast<float>(1000.0 * (1.0 - meioDoPixel(linha)));
}

std::unique_ptr<Ponto> pontoNoPixel(int coluna, int linha, float z, std::string nome) {
    return std::make_unique<Ponto>(std::move(nome), xDaColuna(coluna), yDaLinha(linha), z, 1.0f);
}

std::unique_ptr<Triangulo> triangulo(Vertice a, Vertice b, Vertice c, Tripla normal) {
    return std::make_unique<Triangulo>(
        "t", pontoNoPixel(a.coluna, a.linha, a.z), pontoNoPixel(b.coluna, b.linha, b.z),
        pontoNoPixel(c.coluna, c.linha, c.z),
        std::make_unique<Ponto>("normal", normal[0], normal[1], normal[2], 1.0f));
}

std::array<int, 3> bgr(const Lumivar& lumivar, int x, int y) {
    const auto linha =
        lumivar.getImagem()[static_cast<std::size_t>(lumivar.getGeometria().ultimo() - y)];
    const auto i = static_cast<std::size_t>(3 * x);
    return {linha[i], linha[i + 1], linha[i + 2]};
}

}  // namespace cenaDeTracado
