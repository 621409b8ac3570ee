#pragma once
// The meshes of the import benchmarks: a wavy height field of (colunas + 1) x (linhas + 1)
// vertices and colunas x linhas x 2 facets, written straight to a file in binary PLY (shared
// vertices, as a scanner's), binary STL (three vertices per facet, its normal) or OBJ (text,
// shared vertices, "v" and "f" lines), a few MiB at a time so that a 10M-facet file never has
// to be held whole.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace malhaDeTerreno {

enum class Formato { ply, stl, obj };

inline const char* extensao(Formato f) {
    return f == Formato::ply ? ".ply" : f == Formato::stl ? ".stl" : ".obj";
}

class Escrita {
  public:
    explicit Escrita(const std::string& caminho) : saida(caminho, std::ios::binary) {}
    ~Escrita() { esvazia(); }
    Escrita(const Escrita&) = delete;
    Escrita& operator=(const Escrita&) = delete;

    template <typename T>
    void valor(T v) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        texto(std::string_view(b, sizeof(T)));
    }
    void texto(std::string_view t) {
        bytes.append(t);
        if (bytes.size() >= (std::size_t{4} << 20)) {
            esvazia();
        }
    }
    bool bem() { return esvazia(), static_cast<bool>(saida); }

  private:
    void esvazia() {
        saida.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.clear();
    }
    std::ofstream saida;
    std::string bytes;
};

struct Terreno {
    int colunas;
    int linhas;

    std::size_t vertices() const {
        return static_cast<std::size_t>(colunas + 1) * static_cast<std::size_t>(linhas + 1);
    }
    std::size_t facetas() const {
        return 2 * static_cast<std::size_t>(colunas) * static_cast<std::size_t>(linhas);
    }
    std::array<float, 3> ponto(int i, int j) const {
        return {static_cast<float>(i), static_cast<float>(j),
                static_cast<float>(std::sin(i * 0.05) * std::cos(j * 0.07) * 10.0)};
    }
    std::uint32_t indice(int i, int j) const {
        return static_cast<std::uint32_t>(j) * static_cast<std::uint32_t>(colunas + 1) +
               static_cast<std::uint32_t>(i);
    }
    // f(a, b, c) for every facet, as vertex grid positions {i, j}, wound alike.
    template <typename F>
    void cadaFaceta(F&& f) const {
        for (int j = 0; j < linhas; ++j) {
            for (int i = 0; i < colunas; ++i) {
                f(std::array{i, j}, std::array{i + 1, j}, std::array{i + 1, j + 1});
                f(std::array{i, j}, std::array{i + 1, j + 1}, std::array{i, j + 1});
            }
        }
    }
};

inline void escrevePly(const Terreno& t, Escrita& e) {
    e.texto("ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(t.vertices()) +
            "\nproperty float x\nproperty float y\nproperty float z\nelement face " +
            std::to_string(t.facetas()) + "\nproperty list uchar int vertex_indices\nend_header\n");
    for (int j = 0; j <= t.linhas; ++j) {
        for (int i = 0; i <= t.colunas; ++i) {
            for (float c : t.ponto(i, j)) {
                e.valor(c);
            }
        }
    }
    t.cadaFaceta([&](auto a, auto b, auto c) {
        e.valor(std::uint8_t{3});
        for (const auto& v : {a, b, c}) {
            e.valor(static_cast<std::int32_t>(t.indice(v[0], v[1])));
        }
    });
}

inline void escreveStl(const Terreno& t, Escrita& e) {
    e.texto(std::string(80, ' '));
    e.valor(static_cast<std::uint32_t>(t.facetas()));
    t.cadaFaceta([&](auto a, auto b, auto c) {
        const auto p = t.ponto(a[0], a[1]);
        const auto q = t.ponto(b[0], b[1]);
        const auto r = t.ponto(c[0], c[1]);
        const std::array<double, 3> u{q[0] - p[0], q[1] - p[1], q[2] - p[2]};
        const std::array<double, 3> v{r[0] - p[0], r[1] - p[1], r[2] - p[2]};
        std::array<double, 3> n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                u[0] * v[1] - u[1] * v[0]};
        const double m = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (double x : n) {
            e.valor(static_cast<float>(x / m));
        }
        for (const auto& ponto : {p, q, r}) {
            for (float x : ponto) {
                e.valor(x);
            }
        }
        e.valor(std::uint16_t{0});
    });
}

inline void escreveObj(const Terreno& t, Escrita& e) {
    char linha[96];
    for (int j = 0; j <= t.linhas; ++j) {
        for (int i = 0; i <= t.colunas; ++i) {
            const auto p = t.ponto(i, j);
            std::snprintf(linha, sizeof linha, "v %g %g %.6g\n", p[0], p[1], p[2]);
            e.texto(linha);
        }
    }
    t.cadaFaceta([&](auto a, auto b, auto c) {
        std::snprintf(linha, sizeof linha, "f %u %u %u\n", t.indice(a[0], a[1]) + 1,
                      t.indice(b[0], b[1]) + 1, t.indice(c[0], c[1]) + 1);
        e.texto(linha);
    });
}

// Writes the terrain to caminho in the format; whether the whole file was written.
inline bool escreve(const Terreno& t, Formato f, const std::string& caminho) {
    Escrita e(caminho);
    switch (f) {
        case Formato::ply:
            escrevePly(t, e);
            break;
        case Formato::stl:
            escreveStl(t, e);
            break;
        case Formato::obj:
            escreveObj(t, e);
            break;
    }
    return e.bem();
}

}  // namespace malhaDeTerreno
