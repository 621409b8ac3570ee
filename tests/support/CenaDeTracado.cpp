/*
 * Makes points and facets for ray-tracing tests and reads the resulting pixels back. Pixel
 * positions go through xDaColuna and yDaLinha, which undo the viewport mapping, and from there
 * into pontoNoPixel and triangulo; world coordinates go straight through pontoNoMundo and
 * trianguloNoMundo, which poeEsfera uses for its facets.
 */
#include "support/CenaDeTracado.h"

#include <cmath>
#include <numbers>

namespace cenaDeTracado {

namespace {

// The fraction of the 410 pixels that lands in the middle of pixel k (k counted from 15).
double meioDoPixel(int k) {
    // Left of 15 the half pixel is subtracted, which suits a mapping that truncates toward zero: k
    // = 14 gives -1.5 pixels, truncated to -1, whereas -0.5 would become 0 and land on pixel 15.
    return (k - 15 + (k >= 15 ? 0.5 : -0.5)) / 410.0;
}

}  // namespace

void poeEsfera(ObjetoTriangularizado& o, int t, const Tripla& centro, float raio) {
    const int s = 2 * t;
    const auto vertice = [&](int i, int j) {
        const double teta = std::numbers::pi * i / t;
        const double fi = 2.0 * std::numbers::pi * j / s;
        return Tripla{static_cast<float>(centro[0] + raio * std::sin(teta) * std::cos(fi)),
                      static_cast<float>(centro[1] + raio * std::sin(teta) * std::sin(fi)),
                      static_cast<float>(centro[2] + raio * std::cos(teta))};
    };
    const auto face = [&](const Tripla& a, const Tripla& b, const Tripla& c) {
        // The vector runs from the sphere's centre to the facet's centroid, so it points outwards
        // whatever the order of the corners. raio must not be 0, or the length m that divides it
        // is 0 too.
        const Tripla n{(a[0] + b[0] + c[0]) / 3 - centro[0], (a[1] + b[1] + c[1]) / 3 - centro[1],
                       (a[2] + b[2] + c[2]) / 3 - centro[2]};
        const float m = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        o.adicionaTriangulo(trianguloNoMundo(a, b, c, {n[0] / m, n[1] / m, n[2] / m}));
    };
    // Each slice adds two polar facets and 2(t - 2) between them, 4t(t - 1) in all: 8 for t = 2,
    // where the inner loop never runs, and 24 for t = 3.
    for (int j = 0; j < s; ++j) {
        face(vertice(0, 0), vertice(1, j), vertice(1, j + 1));
        face(vertice(t, 0), vertice(t - 1, j + 1), vertice(t - 1, j));
        for (int i = 1; i < t - 1; ++i) {
            face(vertice(i, j), vertice(i + 1, j), vertice(i + 1, j + 1));
            face(vertice(i, j), vertice(i + 1, j + 1), vertice(i, j + 1));
        }
    }
}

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
    // Rows count downwards while y grows upwards, hence the 1 minus: row 15 gives about 998.78,
    // where column 15 gives x of about 1.22.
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
    // The image keeps its bottom row first, so row 0 is at index 439 and y must stay within
    // 0..439.
    const auto& linha = lumivar.getImagem()[static_cast<std::size_t>(439 - y)];
    const auto i = static_cast<std::size_t>(3 * x);
    return {linha[i], linha[i + 1], linha[i + 2]};
}

}  // namespace cenaDeTracado
