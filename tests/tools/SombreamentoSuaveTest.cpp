// lumivar-render --smooth: a fine sphere shows no facet edges on its lit side, a flat mesh
// shades exactly as with flat shading, and without it every picture is as before.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "support/PastaTemporaria.h"
#include "tools/FiguraDoRender.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// A sphere of radius 1 as an OBJ, in `aneis` rings of 2 x aneis quads (each quad two facets).
std::string esfera(int aneis) {
    std::ostringstream obj;
    const int meridianos = 2 * aneis;
    obj << "v 0 1 0\n";
    for (int i = 1; i < aneis; ++i) {
        const double teta = pi * i / aneis;
        for (int j = 0; j < meridianos; ++j) {
            const double fi = 2.0 * pi * j / meridianos;
            obj << "v " << std::sin(teta) * std::cos(fi) << ' ' << std::cos(teta) << ' '
                << std::sin(teta) * std::sin(fi) << '\n';
        }
    }
    obj << "v 0 -1 0\n";
    const auto v = [meridianos](int anel, int j) {  // 1-based, rings 1 .. aneis - 1
        return 2 + (anel - 1) * meridianos + (j % meridianos);
    };
    const int sul = 2 + (aneis - 1) * meridianos;
    for (int j = 0; j < meridianos; ++j) {
        obj << "f 1 " << v(1, j + 1) << ' ' << v(1, j) << '\n';
        for (int i = 1; i + 1 < aneis; ++i) {
            obj << "f " << v(i, j) << ' ' << v(i, j + 1) << ' ' << v(i + 1, j + 1) << '\n';
            obj << "f " << v(i, j) << ' ' << v(i + 1, j + 1) << ' ' << v(i + 1, j) << '\n';
        }
        obj << "f " << sul << ' ' << v(aneis - 1, j) << ' ' << v(aneis - 1, j + 1) << '\n';
    }
    return obj.str();
}

// A tilted flat square in n x n quads.
std::string plano(int n) {
    std::ostringstream obj;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const double x = static_cast<double>(i) / n;
            const double y = static_cast<double>(j) / n;
            obj << "v " << x << ' ' << y << ' ' << 0.4 * x + 0.3 * y << '\n';
        }
    }
    const auto v = [n](int i, int j) { return 1 + i * (n + 1) + j; };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            obj << "f " << v(i, j) << ' ' << v(i + 1, j) << ' ' << v(i + 1, j + 1) << '\n';
            obj << "f " << v(i, j) << ' ' << v(i + 1, j + 1) << ' ' << v(i, j + 1) << '\n';
        }
    }
    return obj.str();
}

// The same square with a normal per vertex in the file (`vn`, one per vertex, as normal(x, y)
// gives it) on every corner of its facets.
template <typename Normal>
std::string planoComNormais(int n, const Normal& normal) {
    std::ostringstream obj;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const double x = static_cast<double>(i) / n;
            const double y = static_cast<double>(j) / n;
            obj << "v " << x << ' ' << y << ' ' << 0.4 * x + 0.3 * y << '\n';
            const std::array<double, 3> v = normal(x, y);
            obj << std::setprecision(9) << "vn " << v[0] << ' ' << v[1] << ' ' << v[2] << '\n'
                << std::setprecision(6);
        }
    }
    const auto v = [n](int i, int j) { return std::to_string(1 + i * (n + 1) + j); };
    const auto canto = [&v](int i, int j) { return v(i, j) + "//" + v(i, j); };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            obj << "f " << canto(i, j) << ' ' << canto(i + 1, j) << ' ' << canto(i + 1, j + 1)
                << '\n';
            obj << "f " << canto(i, j) << ' ' << canto(i + 1, j + 1) << ' ' << canto(i, j + 1)
                << '\n';
        }
    }
    return obj.str();
}

// The same OBJ with a `vn` per vertex on every corner: the mean of the unit normals of the
// facets at the vertex (in double), which is what smooth shading makes from the facets when they
// all lie within the crease angle; with daEsfera the vertex's position made unit instead (the
// normal of the sphere the facets approach).
std::string comNormaisNoArquivo(const std::string& obj, bool daEsfera) {
    std::vector<std::array<double, 3>> v;
    std::vector<std::array<int, 3>> f;
    std::istringstream linhas(obj);
    std::string tipo;
    while (linhas >> tipo) {
        if (tipo == "v") {
            auto& p = v.emplace_back();
            linhas >> p[0] >> p[1] >> p[2];
        } else {
            auto& t = f.emplace_back();
            linhas >> t[0] >> t[1] >> t[2];
        }
    }
    std::vector<std::array<double, 3>> soma(v.size());
    for (const auto& t : f) {
        const auto& a = v[t[0] - 1];
        const auto& b = v[t[1] - 1];
        const auto& c = v[t[2] - 1];
        const std::array<double, 3> u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const std::array<double, 3> w{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        std::array<double, 3> n{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                u[0] * w[1] - u[1] * w[0]};
        const double m = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        for (const int k : t) {
            for (std::size_t i = 0; i < 3; ++i) {
                soma[k - 1][i] += n[i] / m;
            }
        }
    }
    if (daEsfera) {
        soma = v;
    }
    std::ostringstream saida;
    std::istringstream deNovo(obj);
    std::string linha;
    while (std::getline(deNovo, linha) && linha[0] == 'v') {
        saida << linha << '\n';
    }
    saida << std::setprecision(9);
    for (const auto& n : soma) {
        const double m = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        saida << "vn " << n[0] / m << ' ' << n[1] / m << ' ' << n[2] / m << '\n';
    }
    for (const auto& t : f) {
        saida << "f " << t[0] << "//" << t[0] << ' ' << t[1] << "//" << t[1] << ' ' << t[2] << "//"
              << t[2] << '\n';
    }
    return saida.str();
}

// The largest difference of a channel between two pictures of one size.
int maiorDiferenca(const QImage& a, const QImage& b) {
    int maior = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            maior = std::max({maior, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return maior;
}

// A glTF of one mesh: the vertices and normals given, the facets `facetas`, placed by a node
// of that scale.
std::string gltf(const std::vector<std::array<float, 3>>& vertices,
                 const std::vector<std::array<float, 3>>& normais,
                 const std::vector<std::array<std::uint32_t, 3>>& facetas,
                 const std::array<int, 3>& escala) {
    std::string dados;
    const auto poe = [&dados](const auto& v) {
        dados.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof v[0]);
    };
    poe(vertices);
    poe(normais);
    poe(facetas);
    static constexpr char letras[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string base64;
    for (std::size_t i = 0; i < dados.size(); i += 3) {
        const std::size_t resto = std::min<std::size_t>(3, dados.size() - i);
        std::uint32_t b = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            b = (b << 8) | (k < resto ? static_cast<std::uint8_t>(dados[i + k]) : 0U);
        }
        for (std::size_t k = 0; k < 4; ++k) {
            base64 += k <= resto ? letras[(b >> (18 - 6 * k)) & 63] : '=';
        }
    }
    std::array<float, 3> menor = vertices[0], maior = vertices[0];
    for (const auto& v : vertices) {
        for (std::size_t i = 0; i < 3; ++i) {
            menor[i] = std::min(menor[i], v[i]);
            maior[i] = std::max(maior[i], v[i]);
        }
    }
    const std::size_t bv = vertices.size() * 12;
    std::ostringstream j;
    j << std::setprecision(9) << R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],)"
      << R"("nodes":[{"mesh":0,"scale":[)" << escala[0] << ',' << escala[1] << ',' << escala[2]
      << R"(]}],"meshes":[{"primitives":[{"attributes":{"POSITION":0,"NORMAL":1},"indices":2}]}],)"
      << R"("buffers":[{"byteLength":)" << dados.size()
      << R"(,"uri":"data:application/octet-stream;base64,)" << base64 << R"("}],"bufferViews":[)"
      << R"({"buffer":0,"byteOffset":0,"byteLength":)" << bv << "},"
      << R"({"buffer":0,"byteOffset":)" << bv << R"(,"byteLength":)" << bv << "},"
      << R"({"buffer":0,"byteOffset":)" << 2 * bv << R"(,"byteLength":)" << facetas.size() * 12
      << R"(}],"accessors":[{"bufferView":0,"componentType":5126,"count":)" << vertices.size()
      << R"(,"type":"VEC3","min":[)" << menor[0] << ',' << menor[1] << ',' << menor[2]
      << R"(],"max":[)" << maior[0] << ',' << maior[1] << ',' << maior[2] << "]},"
      << R"({"bufferView":1,"componentType":5126,"count":)" << vertices.size()
      << R"(,"type":"VEC3"},{"bufferView":2,"componentType":5125,"count":)" << 3 * facetas.size()
      << R"(,"type":"SCALAR"}]})";
    return j.str();
}

// One white light in front of the window's centre.
constexpr std::string_view luzDeFrente = R"(<cena>
  <ambient_light r="0.2" g="0.2" b="0.2"/>
  <light_spot r="1" g="1" b="1"><point x="500" y="500" z="-4000"/></light_spot>
</cena>
)";

// The largest step of a channel between neighbouring pixels (right and below) of the pixels
// within `raio` of (cx, cy).
int maiorDegrau(const QImage& f, double cx, double cy, double raio) {
    int maior = 0;
    for (int y = 0; y + 1 < f.height(); ++y) {
        for (int x = 0; x + 1 < f.width(); ++x) {
            if (std::hypot(x - cx, y - cy) > raio) {
                continue;
            }
            const QRgb p = f.pixel(x, y);
            for (const QRgb q : {f.pixel(x + 1, y), f.pixel(x, y + 1)}) {
                maior = std::max({maior, std::abs(qRed(p) - qRed(q)),
                                  std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            }
        }
    }
    return maior;
}

class SombreamentoSuave : public testing::Test {
  protected:
    std::vector<std::string> cena(const std::string& malha, const std::string& obj) const {
        return {"--size",     "200",
                "--threads",  "2",
                "--scene",    pasta.escreve("luz.xml", luzDeFrente),
                "--import",   pasta.escreve(malha, obj),
                "--raytrace", "--no-specular",
                "--no-shadow"};
    }
    static std::vector<std::string> com(std::vector<std::string> a, const std::string& mais) {
        a.push_back(mais);
        return a;
    }

    PastaTemporaria pasta;
};

TEST_F(SombreamentoSuave, EsferaFinaSemArestasNoLadoIluminado) {
    const auto argumentos = cena("esfera.obj", esfera(24));
    const QImage plana = figuraDoRender(argumentos);
    const QImage suave = figuraDoRender(com(argumentos, "--smooth"));
    // The sphere's disc: the box of its non-white pixels.
    int esquerda = plana.width(), direita = 0, topo = plana.height(), base = 0;
    for (int y = 0; y < plana.height(); ++y) {
        for (int x = 0; x < plana.width(); ++x) {
            if (plana.pixel(x, y) != qRgb(255, 255, 255)) {
                esquerda = std::min(esquerda, x);
                direita = std::max(direita, x);
                topo = std::min(topo, y);
                base = std::max(base, y);
            }
        }
    }
    ASSERT_GT(direita - esquerda, 100);
    const double cx = (esquerda + direita) / 2.0;
    const double cy = (topo + base) / 2.0;
    const double raio = 0.6 * (direita - esquerda) / 2.0;  // the lit side, clear of the rim
    const int degrauPlano = maiorDegrau(plana, cx, cy, raio);
    const int degrauSuave = maiorDegrau(suave, cx, cy, raio);
    // Within that disc the light changes by about 2 levels from one pixel to the next; a facet's
    // edge in flat shading steps by 7.5 degrees of normal, many times that.
    EXPECT_GE(degrauPlano, 12) << "the flat sphere shows its facets";
    EXPECT_LE(degrauSuave, 4) << "flat: " << degrauPlano;
}

TEST_F(SombreamentoSuave, MalhaPlanaComoOSombreamentoPlano) {
    for (const char* giro : {"rotate-x:0", "rotate-x:30", "rotate-y:-50"}) {
        const auto argumentos = com(com(cena("plano.obj", plano(12)), "--view"), giro);
        EXPECT_EQ(pngDoRender(com(argumentos, "--smooth")), pngDoRender(argumentos)) << giro;
    }
}

TEST_F(SombreamentoSuave, DesligadoEOPadraoEAsFigurasDeHoje) {
    const auto argumentos = cena("esfera.obj", esfera(8));
    EXPECT_EQ(pngDoRender(com(argumentos, "--flat")), pngDoRender(argumentos));
    // Smooth, then back to flat: the picture of flat shading again.
    auto ida = com(argumentos, "--smooth");
    ida.push_back("--flat");
    EXPECT_EQ(pngDoRender(ida), pngDoRender(argumentos));
    EXPECT_NE(pngDoRender(com(argumentos, "--smooth")), pngDoRender(argumentos));
}

// The normals a file gives are the ones smooth shading interpolates: those of the facets'
// direction shade as flat shading does (also with the window turned, which turns them with the
// facets' vectors), and others change the picture where normals made from the flat facets would
// not.
TEST_F(SombreamentoSuave, NormaisDoArquivo) {
    // The facets' own direction, (-0.4, -0.3, 1) made unit, on the side they face (the winding
    // of plano()).
    const double m = std::sqrt(0.16 + 0.09 + 1.0);
    const auto daFaceta = [m](double, double) {
        return std::array<double, 3>{-0.4 / m, -0.3 / m, 1.0 / m};
    };
    const auto onduladas = [m](double x, double y) {
        return std::array<double, 3>{-0.4 / m + 0.3 * std::sin(6.0 * x),
                                     -0.3 / m + 0.3 * std::cos(5.0 * y), 1.0 / m};
    };
    for (const char* giro : {"rotate-x:0", "rotate-x:30", "rotate-y:-50"}) {
        const auto semNormais = com(com(cena("plano.obj", plano(12)), "--view"), giro);
        const auto comAsDaFaceta =
            com(com(cena("iguais.obj", planoComNormais(12, daFaceta)), "--view"), giro);
        const auto comOutras =
            com(com(cena("onduladas.obj", planoComNormais(12, onduladas)), "--view"), giro);
        const QByteArray plana = pngDoRender(semNormais);
        EXPECT_TRUE(pngDoRender(com(semNormais, "--smooth")) == plana) << giro;
        EXPECT_TRUE(pngDoRender(comAsDaFaceta) == plana) << giro;
        EXPECT_TRUE(pngDoRender(com(comAsDaFaceta, "--smooth")) == plana) << giro;
        EXPECT_TRUE(pngDoRender(comOutras) == plana) << giro << ": flat shading ignores them";
        EXPECT_FALSE(pngDoRender(com(comOutras, "--smooth")) == plana) << giro;
    }
}

// A sphere whose file gives the normals that smooth shading would make from its facets shades
// as the same sphere without them, to rounding (the file's are made in double); with the
// normals of the true sphere, which the facets only approach, the picture changes.
TEST_F(SombreamentoSuave, EsferaComAsNormaisDasFacetasNoArquivo) {
    const std::string obj = esfera(12);
    const QImage semNormais = figuraDoRender(com(cena("esfera.obj", obj), "--smooth"));
    const QImage comNormais =
        figuraDoRender(com(cena("com-normais.obj", comNormaisNoArquivo(obj, false)), "--smooth"));
    const QImage daEsfera =
        figuraDoRender(com(cena("da-esfera.obj", comNormaisNoArquivo(obj, true)), "--smooth"));
    ASSERT_EQ(semNormais.size(), comNormais.size());
    EXPECT_LE(maiorDiferenca(semNormais, comNormais), 1);
    EXPECT_GT(maiorDiferenca(semNormais, daEsfera), 1);
    EXPECT_FALSE(semNormais == figuraDoRender(cena("esfera.obj", obj)))
        << "smooth differs from flat";
}

// A node that mirrors its mesh turns the mesh's normals with it: the mirrored mesh shades as the
// same mesh mirrored in the file itself. (Which way a normal points does not show: the diffuse
// term takes the light from either side and the highlight depends on the angles' difference.)
TEST_F(SombreamentoSuave, NormaisDeUmNoQueEspelha) {
    constexpr int n = 8;
    std::vector<std::array<float, 3>> vertices, normais, espelhados, normaisEspelhadas;
    std::vector<std::array<std::uint32_t, 3>> facetas, trocadas;
    for (int i = 0; i <= n; ++i) {
        for (int j = 0; j <= n; ++j) {
            const float x = static_cast<float>(i) / n;
            const float y = static_cast<float>(j) / n;
            vertices.push_back({x, y, 0.3f * x});
            normais.push_back({-0.3f + 0.4f * std::sin(5.0f * y), 0.3f * std::cos(4.0f * x), 1.0f});
            espelhados.push_back({-x, y, 0.3f * x});
            normaisEspelhadas.push_back({-normais.back()[0], normais.back()[1], normais.back()[2]});
        }
    }
    const auto v = [](int i, int j) { return static_cast<std::uint32_t>(i * (n + 1) + j); };
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            facetas.push_back({v(i, j), v(i + 1, j), v(i + 1, j + 1)});
            facetas.push_back({v(i, j), v(i + 1, j + 1), v(i, j + 1)});
            trocadas.push_back({v(i, j), v(i + 1, j + 1), v(i + 1, j)});
            trocadas.push_back({v(i, j), v(i, j + 1), v(i + 1, j + 1)});
        }
    }
    const auto peloNo =
        com(cena("no.gltf", gltf(vertices, normais, facetas, {-1, 1, 1})), "--smooth");
    const auto doArquivo = com(
        cena("arquivo.gltf", gltf(espelhados, normaisEspelhadas, trocadas, {1, 1, 1})), "--smooth");
    const QImage espelhada = figuraDoRender(peloNo);
    const QImage noArquivo = figuraDoRender(doArquivo);
    ASSERT_EQ(espelhada.size(), noArquivo.size());
    EXPECT_LE(maiorDiferenca(espelhada, noArquivo), 1);
    std::vector<std::string> plano = peloNo;
    plano.push_back("--flat");
    EXPECT_GT(maiorDiferenca(espelhada, figuraDoRender(plano)), 1) << "the normals are used";
}

}  // namespace
