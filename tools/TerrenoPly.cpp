/*
 * Derives a grid from the facet count alone, then streams a header, the vertices and the faces of
 * a wavy surface through one buffer. The size forecast and the writer start from the same grid and
 * header function, so their counts agree. The vertices go out row by row, and the faces refer to
 * them by that order.
 */
#include "tools/TerrenoPly.h"

#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace terrenoPly {

namespace {

constexpr std::size_t pedaco = std::size_t{1} << 20;
// Three 4-byte floats; a face is one count byte and three 4-byte indices, 13 in all. Both must
// follow what the two writers below emit, or tamanho goes wrong.
constexpr std::uint64_t bytesPorVertice = 12;
constexpr std::uint64_t bytesPorFace = 13;

std::string cabecalho(std::uint64_t vertices, std::uint64_t facetas) {
    return "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(vertices) +
           "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
           std::to_string(facetas) + "\nproperty list uchar int vertex_indices\nend_header\n";
}

// Bytes gathered into pieces and written a piece at a time.
class Escrita {
  public:
    explicit Escrita(std::ostream& saida) : saida(saida) { bytes.reserve(pedaco); }

    template <typename T>
    void valor(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        bytes.insert(bytes.end(), b, b + sizeof(T));
        if (bytes.size() >= pedaco) {
            esvazia();
        }
    }
    // Must be the last call: the destructor does not write the bytes still held. A failed earlier
    // write leaves the stream in error, so it shows here too.
    bool fim() {
        esvazia();
        saida.flush();
        return static_cast<bool>(saida);
    }

  private:
    void esvazia() {
        saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.clear();
    }

    std::ostream& saida;
    std::vector<char> bytes;
};

void escreveVertices(Escrita& e, const Grade& g) {
    const double dx = 2.0 / static_cast<double>(g.colunas);
    const double dy = 1.0 / static_cast<double>(g.linhas);
    for (std::uint64_t j = 0; j <= g.linhas; ++j) {
        const double y = static_cast<double>(j) * dy;
        for (std::uint64_t i = 0; i <= g.colunas; ++i) {
            const double x = static_cast<double>(i) * dx;
            const double z =
                0.05 * std::sin(3.0 * std::numbers::pi * x) * std::cos(4.0 * std::numbers::pi * y);
            e.valor(static_cast<float>(x));
            e.valor(static_cast<float>(y));
            e.valor(static_cast<float>(z));
        }
    }
}

void escreveFaces(Escrita& e, const Grade& g, std::uint64_t facetas) {
    // Each row has colunas + 1 vertices, column running fastest, as escreveVertices lays them out.
    const auto v = [&](std::uint64_t i, std::uint64_t j) {
        return static_cast<std::int32_t>(j * (g.colunas + 1) + i);
    };
    std::uint64_t feitas = 0;
    for (std::uint64_t j = 0; j < g.linhas; ++j) {
        for (std::uint64_t i = 0; i < g.colunas; ++i) {
            for (const auto& t : {std::array{v(i, j), v(i + 1, j), v(i + 1, j + 1)},
                                  std::array{v(i, j), v(i + 1, j + 1), v(i, j + 1)}}) {
                // Stops before the first facet too many; with 3 facets on a 2 x 1 grid the fourth
                // is dropped, though all 6 vertices are written.
                if (feitas++ == facetas) {
                    return;
                }
                e.valor(std::uint8_t{3});
                for (std::int32_t k : t) {
                    e.valor(k);
                }
            }
        }
    }
}

}  // namespace

// For 7 facets: 4 quads, ceil(sqrt(8)) = 3 columns, 2 rows. Zero facets still give a 1 x 1 grid,
// which keeps the divisions by columns and rows valid.
Grade grade(std::uint64_t facetas) {
    const std::uint64_t quads = (facetas + 1) / 2;
    auto colunas =
        static_cast<std::uint64_t>(std::ceil(std::sqrt(2.0 * static_cast<double>(quads))));
    colunas = std::max<std::uint64_t>(colunas, 1);
    return {colunas, std::max<std::uint64_t>((quads + colunas - 1) / colunas, 1)};
}

std::uint64_t tamanho(std::uint64_t facetas) {
    const Grade g = grade(facetas);
    const std::uint64_t vertices = (g.colunas + 1) * (g.linhas + 1);
    return cabecalho(vertices, facetas).size() + vertices * bytesPorVertice +
           facetas * bytesPorFace;
}

bool escreve(std::ostream& saida, std::uint64_t facetas) {
    const Grade g = grade(facetas);
    const std::string topo = cabecalho((g.colunas + 1) * (g.linhas + 1), facetas);
    saida.write(topo.data(), static_cast<std::streamsize>(topo.size()));
    Escrita e(saida);
    escreveVertices(e, g);
    escreveFaces(e, g, facetas);
    return e.fim();
}

}  // namespace terrenoPly
