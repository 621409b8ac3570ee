/*
 * Writes a scene as XML straight to a file, facet by facet, so memory use does not grow with the
 * facet count. escreveCenaGrande opens the file, writes the window, the lights and the ambient
 * light, then two objects: chao with a fifth of the facets and esfera with the rest. Both
 * generators compute corner points and pass them to Escritor, which writes the elements and
 * derives the facet's vector. Write errors are not looked at along the way but once at the end.
 */
#include "tools/CenaGrande.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>

namespace {

struct V3 {
    double x, y, z;
};

V3 menos(const V3& a, const V3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The order of the factors matters: swapping a and b flips the result.
V3 vetorial(const V3& a, const V3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// unique_ptr calls its deleter for non-null pointers alone, so fclose never gets the null of a
// failed open.
struct FechaArquivo {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Borrows the file: whoever creates the writer keeps the file open meanwhile and closes it.
class Escritor {
  public:
    explicit Escritor(std::FILE* f) : arquivo(f) {}

    void texto(const char* s) { std::fputs(s, arquivo); }

    void atributos(const char* nomes[3], const V3& v) {
        const double valores[] = {v.x, v.y, v.z};
        for (int i = 0; i < 3; ++i) {
            char numero[32];
            // Going through float gives the shortest text that reads back as the same float,
            // whatever the locale. It is well under 32 characters, and to_chars adds no
            // terminator, so one is put at its end.
            auto r = std::to_chars(numero, numero + sizeof numero, static_cast<float>(valores[i]));
            *r.ptr = '\0';
            std::fprintf(arquivo, " %s=\"%s\"", nomes[i], numero);
        }
    }

    void faceta(const V3& a, const V3& b, const V3& c) {
        static const char* xyz[] = {"x", "y", "z"};
        static const char* abc[] = {"a", "b", "c"};
        texto("    <triangle>\n");
        for (const V3* p : {&a, &b, &c}) {
            texto("      <point");
            atributos(xyz, *p);
            texto("/>\n");
        }
        // Cross product of the two edges leaving a, not scaled to length 1. Its direction follows
        // the order of the corners, so callers must keep that order.
        const V3 n = vetorial(menos(b, a), menos(c, a));
        texto("      <vector");
        atributos(abc, n);
        texto("/>\n    </triangle>\n");
    }

    // The ambient coefficient is 0.3 of the diffuse one: 0.6 gives 0.18.
    void coeficientes(double r, double g, double b) {
        std::fprintf(arquivo,
                     "    <amb_ref_coef r=\"%g\" g=\"%g\" b=\"%g\"/>\n"
                     "    <diff_ref_coef r=\"%g\" g=\"%g\" b=\"%g\"/>\n"
                     "    <spec_ref_coef r=\"0.5\" g=\"0.5\" b=\"0.5\"/>\n"
                     "    <shine_coef value=\"20\"/>\n",
                     r * 0.3, g * 0.3, b * 0.3, r, g, b);
    }

  private:
    std::FILE* arquivo;
};

// Rows of square cells on the plane y = 250, two facets per cell, counted out one by one.
void chao(Escritor& e, std::uint64_t facetas) {
    // The smallest square of cells that holds the facets at two per cell. For 5 facets, sqrt(2.5)
    // rounds up to 2, giving 4 cells of side 500: the third gets one facet and the fourth none.
    const auto lado = static_cast<std::uint64_t>(std::ceil(std::sqrt(facetas / 2.0)));
    const double passo = 1000.0 / static_cast<double>(lado == 0 ? 1 : lado);
    std::uint64_t feitas = 0;
    for (std::uint64_t i = 0; i < lado && feitas < facetas; ++i) {
        for (std::uint64_t j = 0; j < lado && feitas < facetas; ++j) {
            const double x0 = passo * static_cast<double>(j), x1 = x0 + passo;
            const double z0 = passo * static_cast<double>(i), z1 = z0 + passo;
            e.faceta({x0, 250, z0}, {x1, 250, z0}, {x1, 250, z1});
            if (++feitas < facetas) {
                e.faceta({x0, 250, z0}, {x1, 250, z1}, {x0, 250, z1});
                ++feitas;
            }
        }
    }
}

// Bands of latitude from the top, twice as many meridians as bands.
void esfera(Escritor& e, std::uint64_t facetas) {
    // The grid has room for 4 * bandas * bandas facets. For 20 facets, sqrt(5) rounds up to 3
    // bands of 6 cells, room for 36: the first band is filled and the second gets 4 cells.
    const auto bandas = static_cast<std::uint64_t>(std::ceil(std::sqrt(facetas / 4.0)));
    const std::uint64_t meridianos = 2 * (bandas == 0 ? 1 : bandas);
    const V3 centro{500, 530, 500};
    const double raio = 250;
    // t goes from 0 at the top to pi at the bottom, f once round the axis. The last cell of a band
    // needs no wrap: its far meridian is a full turn, back at the first.
    auto ponto = [&](std::uint64_t banda, std::uint64_t meridiano) {
        const double t =
            std::numbers::pi * static_cast<double>(banda) / static_cast<double>(bandas);
        const double f =
            2 * std::numbers::pi * static_cast<double>(meridiano) / static_cast<double>(meridianos);
        return V3{centro.x + raio * std::sin(t) * std::cos(f), centro.y + raio * std::cos(t),
                  centro.z + raio * std::sin(t) * std::sin(f)};
    };
    std::uint64_t feitas = 0;
    for (std::uint64_t b = 0; b < bandas && feitas < facetas; ++b) {
        for (std::uint64_t m = 0; m < meridianos && feitas < facetas; ++m) {
            const V3 a = ponto(b, m), c = ponto(b + 1, m);
            const V3 bb = ponto(b, m + 1), d = ponto(b + 1, m + 1);
            e.faceta(a, bb, d);
            if (++feitas < facetas) {
                e.faceta(a, d, c);
                ++feitas;
            }
        }
    }
}

}  // namespace

bool escreveCenaGrande(const std::string& arquivo, std::uint64_t facetas, int luzes) {
    std::unique_ptr<std::FILE, FechaArquivo> f(std::fopen(arquivo.c_str(), "wb"));
    if (!f) {
        return false;
    }
    Escritor e(f.get());
    e.texto("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<cena>\n");
    e.texto(
        "  <window><point x=\"0\" y=\"0\" z=\"0\"/><point x=\"1000\" y=\"1000\" z=\"0\"/>"
        "<vector a=\"0\" b=\"0\" c=\"1\"/></window>\n");
    for (int i = 0; i < luzes; ++i) {
        const double angulo = 2 * std::numbers::pi * i / (luzes > 0 ? luzes : 1);
        std::fprintf(f.get(),
                     "  <light_spot r=\"1\" g=\"1\" b=\"1\"><point x=\"%.1f\" y=\"950\" "
                     "z=\"%.1f\"/></light_spot>\n",
                     500 + 400 * std::cos(angulo), 500 + 400 * std::sin(angulo));
    }
    e.texto("  <ambient_light r=\"0.2\" g=\"0.2\" b=\"0.2\"/>\n");
    // The division drops the remainder and the sphere takes what is left, so the total stays
    // exact: 12 facets give 2 and 10.
    const std::uint64_t noChao = facetas / 5;
    e.texto("  <object>\n");
    chao(e, noChao);
    e.coeficientes(0.6, 0.6, 0.6);
    e.texto("  </object>\n  <object>\n");
    esfera(e, facetas - noChao);
    e.coeficientes(0.8, 0.3, 0.2);
    e.texto("  </object>\n</cena>\n");
    // Output is buffered, so a full disk may first show at the flush; ferror reports failures of
    // the earlier writes. Both are asked while the file is still open.
    return std::fflush(f.get()) == 0 && std::ferror(f.get()) == 0;
}
