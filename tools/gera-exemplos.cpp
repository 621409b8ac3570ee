// gera-exemplos: writes the example worlds and scene descriptions of examples/ from code, so
// they can be made again and checked:
//   todos-os-tipos.lmv   one object of every kind (points, a light point, a line, a wireframe,
//                        the three curves, the two surfaces, a triangulated object)
//   cena-iluminada.xml   a lit scene: a tessellated sphere and torus over a ground plane,
//                        three coloured lights, shadows
// Usage: gera-exemplos FOLDER. The world file is written by the library's own writer.
//
// The tracer works in its own space: viewport column, viewport row (downwards) and normalised
// depth, and it takes a facet's vector as it is. The scene is therefore modelled in an ordinary
// right-handed frame (y up, z away from the viewer), seen from a little above, and written so
// that this space is a uniform scale of the model: depths are squeezed by the 410 / 1000 pixels
// per unit of the default window, and every facet's vector has its y turned over.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "core/Ulumivar.h"
#include "objects/ArquivoMundo.h"
#include "objects/Curva.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Superficies.h"
#include "objects/Triangulo.h"
#include "objects/Wireframe.h"

namespace {

struct V3 {
    double x, y, z;
    V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator*(double s) const { return {x * s, y * s, z * s}; }
    V3 vezes(const V3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double comprimento() const { return std::sqrt(x * x + y * y + z * z); }
    V3 unitario() const { return *this * (1.0 / comprimento()); }
};

// --- Every kind in one world ------------------------------------------------------------------

std::unique_ptr<Ponto> ponto(const std::string& nome, float x, float y, float z) {
    return std::make_unique<Ponto>(nome, x, y, z);
}

std::unique_ptr<WireFrame> casa() {
    auto casa = std::make_unique<WireFrame>("casa");
    const float c[][3] = {{80, 80, 0},   {280, 80, 0},   {280, 230, 0},   {80, 230, 0},
                          {80, 80, 150}, {280, 80, 150}, {280, 230, 150}, {80, 230, 150},
                          {180, 330, 0}, {180, 330, 150}};
    std::vector<Ponto*> p;
    for (int i = 0; i < 10; ++i) {
        p.push_back(casa->adicionaPonto(ponto("c" + std::to_string(i), c[i][0], c[i][1], c[i][2])));
    }
    const int arestas[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7},
                              {3, 8}, {2, 8}, {7, 9}, {6, 9}, {8, 9}};
    for (const auto& a : arestas) {
        auto r = std::make_unique<Reta>("");
        r->setPontoInicial(p[a[0]]);
        r->setPontoFinal(p[a[1]]);
        casa->adicionaAresta(std::move(r));
    }
    return casa;
}

std::unique_ptr<Curva> curva(const std::string& nome, std::uint8_t tipo,
                             const std::vector<std::array<float, 2>>& pontos, float dx, float dy) {
    auto c = std::make_unique<Curva>(nome, tipo);
    for (std::size_t i = 0; i < pontos.size(); ++i) {
        c->adicionaPonto(
            ponto(nome + " " + std::to_string(i), pontos[i][0] + dx, pontos[i][1] + dy, 0));
    }
    return c;
}

// A lado x lado grid over a square of side extensao, bulging towards the viewer.
std::unique_ptr<Superficie> superficie(const std::string& nome, std::uint8_t tipo, int lado,
                                       float extensao, float x0, float y0) {
    Superficie::Malha malha;
    const float passo = extensao / static_cast<float>(lado - 1);
    for (int a = 0; a < lado; ++a) {
        auto& lista = malha.emplace_back();
        for (int b = 0; b < lado; ++b) {
            const bool borda = a == 0 || b == 0 || a == lado - 1 || b == lado - 1;
            lista.push_back(ponto(nome + " " + std::to_string(a) + "," + std::to_string(b),
                                  x0 + passo * static_cast<float>(b),
                                  y0 + passo * static_cast<float>(a), borda ? 0.0f : -250.0f));
        }
    }
    return std::make_unique<Superficie>(nome, std::move(malha), tipo);
}

// The vector of a facet as the tracer reads it (see the top of this file).
std::unique_ptr<Ponto> vetorDeTracado(const std::string& nome, const V3& normal) {
    const V3 n = normal.unitario();
    return ponto(nome, static_cast<float>(n.x), static_cast<float>(-n.y), static_cast<float>(n.z));
}

std::unique_ptr<ObjetoTriangularizado> piramide() {
    const V3 topo{820, 920, 40};
    const V3 base[] = {{700, 660, 120}, {940, 660, 120}, {820, 660, -80}};
    ObjetoTriangularizado::Triangulos faces;
    for (int i = 0; i < 3; ++i) {
        const V3& a = base[i];
        const V3& b = base[(i + 1) % 3];
        const V3 n = (b - a).vezes(topo - a);
        faces.push_back(std::make_unique<Triangulo>(
            "face " + std::to_string(i), ponto("a", float(a.x), float(a.y), float(a.z)),
            ponto("b", float(b.x), float(b.y), float(b.z)),
            ponto("topo", float(topo.x), float(topo.y), float(topo.z)),
            vetorDeTracado("normal", n)));
    }
    // Packed colours, red in the low byte: a warm ambient, an orange diffuse, a grey specular.
    return std::make_unique<ObjetoTriangularizado>("piramide", 0x10204A, 0x1060E0, 0x606060, 8.0f,
                                                   std::move(faces));
}

arquivoMundo::Objetos todosOsTipos() {
    arquivoMundo::Objetos mundo;
    mundo.push_back(ponto("origem", 40, 960, 0));
    mundo.push_back(ponto("centro", 500, 500, 0));
    auto luz = ponto("luz", 500, 950, -300);
    luz->setLuz(true);
    mundo.push_back(std::move(luz));
    mundo.push_back(
        std::make_unique<Reta>("diagonal", ponto("de", 680, 400, 0), ponto("ate", 940, 580, 300)));
    mundo.push_back(casa());
    const std::vector<std::array<float, 2>> onda{{0, 0}, {60, 180}, {180, 180}, {240, 0}};
    mundo.push_back(curva("bezier", Curva::bezier, onda, 360, 80));
    // Hermite: end point, tangent tip, end point, tangent tip.
    mundo.push_back(
        curva("hermite", Curva::hermite, {{0, 0}, {120, 200}, {240, 0}, {360, 200}}, 640, 80));
    mundo.push_back(curva("spline", Curva::spline,
                          {{0, 100}, {60, 0}, {120, 200}, {180, 0}, {240, 200}, {300, 100}}, 360,
                          380));
    mundo.push_back(superficie("bezier 4x4", 0, 4, 260, 60, 640));
    // A Spline patch spans the middle third of its 4 x 4 grid.
    mundo.push_back(superficie("spline 4x4", 2, 4, 420, 300, 560));
    mundo.push_back(piramide());
    return mundo;
}

// --- The lit scene ----------------------------------------------------------------------------

constexpr double inclinacao = 32.0 * std::numbers::pi / 180.0;  // seen from above
constexpr double pixelsPorUnidade = 0.41;                       // 410 pixels for 1000 units

struct Faceta {
    V3 a, b, c;
};

// Model frame to world: turned about X so that the far side rises, moved into the window,
// depth squeezed.
V3 paraOMundo(const V3& m) {
    const double y = m.y * std::cos(inclinacao) + m.z * std::sin(inclinacao);
    const double z = -m.y * std::sin(inclinacao) + m.z * std::cos(inclinacao);
    return {500.0 + m.x, 330.0 + y, 600.0 + pixelsPorUnidade * z};
}

// A normal of the model frame as the tracer's vector: turned like the points, y over.
V3 vetorNoTracado(const V3& n) {
    const double y = n.y * std::cos(inclinacao) + n.z * std::sin(inclinacao);
    const double z = -n.y * std::sin(inclinacao) + n.z * std::cos(inclinacao);
    return V3{n.x, -y, z}.unitario();
}

void quadrilatero(std::vector<Faceta>& f, const V3& a, const V3& b, const V3& c, const V3& d) {
    f.push_back({a, b, c});
    f.push_back({a, c, d});
}

std::vector<Faceta> chao() {
    std::vector<Faceta> f;
    const int n = 12;
    const double lado = 900.0 / n;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < n; ++k) {
            const double x = -450.0 + lado * i;
            const double z = -450.0 + lado * k;
            quadrilatero(f, {x, 0, z}, {x + lado, 0, z}, {x + lado, 0, z + lado}, {x, 0, z + lado});
        }
    }
    return f;
}

std::vector<Faceta> esfera(const V3& centro, double raio, int meridianos, int paralelos) {
    const auto ponto = [&](int i, int k) {
        const double teta = 2.0 * std::numbers::pi * i / meridianos;
        const double fi = std::numbers::pi * k / paralelos;
        return centro +
               V3{std::sin(fi) * std::cos(teta), std::cos(fi), std::sin(fi) * std::sin(teta)} *
                   raio;
    };
    std::vector<Faceta> f;
    for (int k = 0; k < paralelos; ++k) {
        for (int i = 0; i < meridianos; ++i) {
            const V3 a = ponto(i, k), b = ponto(i + 1, k), c = ponto(i + 1, k + 1),
                     d = ponto(i, k + 1);
            if (k == 0) {
                f.push_back({a, c, d});
            } else if (k == paralelos - 1) {
                f.push_back({a, b, c});
            } else {
                quadrilatero(f, a, b, c, d);
            }
        }
    }
    return f;
}

// A torus about an axis tilted by `giro` (radians) about Z from the vertical.
std::vector<Faceta> toro(const V3& centro, double maior, double menor, double giro, int voltas,
                         int secoes) {
    const auto ponto = [&](int i, int k) {
        const double u = 2.0 * std::numbers::pi * i / voltas;
        const double v = 2.0 * std::numbers::pi * k / secoes;
        const double r = maior + menor * std::cos(v);
        const V3 p{r * std::cos(u), menor * std::sin(v), r * std::sin(u)};
        return centro + V3{p.x * std::cos(giro) - p.y * std::sin(giro),
                           p.x * std::sin(giro) + p.y * std::cos(giro), p.z};
    };
    std::vector<Faceta> f;
    for (int i = 0; i < voltas; ++i) {
        for (int k = 0; k < secoes; ++k) {
            quadrilatero(f, ponto(i, k), ponto(i, k + 1), ponto(i + 1, k + 1), ponto(i + 1, k));
        }
    }
    return f;
}

std::string numero(double v) {
    char texto[32];
    std::snprintf(texto, sizeof texto, "%.6g", std::fabs(v) < 5e-7 ? 0.0 : v);
    return texto;
}

std::string xyz(const V3& p) {
    return "x=\"" + numero(p.x) + "\" y=\"" + numero(p.y) + "\" z=\"" + numero(p.z) + "\"";
}

std::string rgb(double r, double g, double b) {
    return "r=\"" + numero(r) + "\" g=\"" + numero(g) + "\" b=\"" + numero(b) + "\"";
}

struct Material {
    double ka[3], kd[3], ks[3], brilho;
};

// One "object" element. Every facet's vector points out of the solid: fora(m) gives, for the
// middle m of a facet, a direction that leaves the solid there.
void escreveObjeto(std::ostream& s, const std::string& comentario, const std::vector<Faceta>& f,
                   const std::function<V3(const V3&)>& fora, const Material& m) {
    s << "  <!-- " << comentario << ": " << f.size() << " facets -->\n  <object>\n";
    for (const auto& t : f) {
        V3 n = (t.b - t.a).vezes(t.c - t.a);
        const V3 saida = fora((t.a + t.b + t.c) * (1.0 / 3.0));
        if (n.x * saida.x + n.y * saida.y + n.z * saida.z < 0) {
            n = n * -1.0;
        }
        const V3 v = vetorNoTracado(n);
        s << "    <triangle><point " << xyz(paraOMundo(t.a)) << "/><point " << xyz(paraOMundo(t.b))
          << "/><point " << xyz(paraOMundo(t.c)) << "/><vector a=\"" << numero(v.x) << "\" b=\""
          << numero(v.y) << "\" c=\"" << numero(v.z) << "\"/></triangle>\n";
    }
    s << "    <amb_ref_coef " << rgb(m.ka[0], m.ka[1], m.ka[2]) << "/>\n";
    s << "    <diff_ref_coef " << rgb(m.kd[0], m.kd[1], m.kd[2]) << "/>\n";
    s << "    <spec_ref_coef " << rgb(m.ks[0], m.ks[1], m.ks[2]) << "/>\n";
    s << "    <shine_coef value=\"" << numero(m.brilho) << "\"/>\n  </object>\n";
}

std::string cenaIluminada() {
    std::ostringstream s;
    s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!-- Written by tools/gera-exemplos: a sphere and a torus over a ground plane, lit by\n"
         "     a warm light on the left, a blue light on the right and a dim white light in\n"
         "     front; each casts its own shadow. Load it with \"Abrir descrição do ray\n"
         "     tracing...\" and switch \"Modo Ray-Tracing\" on. -->\n"
         "<cena>\n"
         "  <window>\n"
         "    <point x=\"0\" y=\"0\" z=\"0\"/>\n"
         "    <point x=\"1000\" y=\"1000\" z=\"0\"/>\n"
         "    <vector a=\"0\" b=\"0\" c=\"1\"/>\n"
         "  </window>\n";
    struct Luz {
        V3 posicao;
        double r, g, b;
    };
    const Luz luzes[] = {{{-420, 620, -260}, 1.0, 0.55, 0.25},
                         {{430, 560, -120}, 0.3, 0.5, 1.0},
                         {{60, 900, -700}, 0.35, 0.35, 0.35}};
    for (const auto& l : luzes) {
        s << "  <light_spot " << rgb(l.r, l.g, l.b) << "><point " << xyz(paraOMundo(l.posicao))
          << "/></light_spot>\n";
    }
    s << "  <ambient_light " << rgb(1, 1, 1) << "/>\n";
    const V3 centroEsfera{-170, 160, 40};
    const V3 centroToro{210, 115, -20};
    const double maior = 130;
    const double giro = 0.55;
    escreveObjeto(s, "the ground", chao(),
                  [](const V3&) {
                      return V3{0, 1, 0};
                  },
                  {{0.04, 0.04, 0.04}, {0.5, 0.5, 0.46}, {0.03, 0.03, 0.03}, 2});
    escreveObjeto(s, "the sphere", esfera(centroEsfera, 160, 40, 24),
                  [&](const V3& m) { return m - centroEsfera; },
                  {{0.05, 0.06, 0.05}, {0.55, 0.85, 0.55}, {0.25, 0.25, 0.25}, 12});
    // Out of the torus is away from the nearest point of the tube's centre circle.
    const auto foraDoToro = [&](const V3& m) {
        const V3 l = m - centroToro;
        const V3 semGiro{l.x * std::cos(giro) + l.y * std::sin(giro),
                         -l.x * std::sin(giro) + l.y * std::cos(giro), l.z};
        const double u = std::atan2(semGiro.z, semGiro.x);
        const V3 c{maior * std::cos(u), 0, maior * std::sin(u)};
        return m - (centroToro + V3{c.x * std::cos(giro), c.x * std::sin(giro), c.z});
    };
    escreveObjeto(s, "the torus", toro(centroToro, maior, 48, giro, 40, 20), foraDoToro,
                  {{0.07, 0.04, 0.05}, {0.9, 0.5, 0.65}, {0.3, 0.3, 0.3}, 16});
    s << "</cena>\n";
    return s.str();
}

bool escreve(const std::filesystem::path& arquivo, const Resultado<std::size_t>& r) {
    if (!r) {
        std::cerr << "gera-exemplos: " << r.erro().mensagem << '\n';
        return false;
    }
    std::cout << arquivo.string() << ": " << r.valor() << " bytes\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gera-exemplos FOLDER\n";
        return 2;
    }
    const std::filesystem::path pasta = argv[1];
    const auto mundo = todosOsTipos();
    const auto bytes = arquivoMundo::grava(mundo);
    if (!bytes) {
        std::cerr << "gera-exemplos: " << bytes.erro().mensagem << '\n';
        return 1;
    }
    const auto lmv = pasta / "todos-os-tipos.lmv";
    const auto xml = pasta / "cena-iluminada.xml";
    const bool ok = escreve(lmv, arquivoMundo::substituiArquivo(lmv.string(), bytes.valor())) &&
                    escreve(xml, arquivoMundo::substituiArquivo(xml.string(), cenaIluminada(),
                                                                "A cena não foi salva"));
    return ok ? 0 : 1;
}
