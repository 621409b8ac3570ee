// gera-malhas: writes the example meshes of examples/, one small mesh of each format that the
// import accepts, all the same shape: a torus whose tube swells and narrows five times around
// (36 x 16 quads), lying tilted. Each file shows one way a mesh brings its colour:
//   toro.obj + toro.mtl   a material with a coral diffuse colour
//   toro.stl              binary STL, no colour (the import's default grey)
//   toro.ply              ASCII PLY with every vertex teal
//   toro.gltf             glTF with its buffer inside, a golden material
//   toro.glb              binary glTF without material (glTF's default, white)
//   toro.off              OFF, no colour
//   toro.ac               AC3D with a lilac material
//   toro.x                DirectX (text) with a leaf-green material
//   toro.dxf              DXF of 3DFACE entities, no colour
// and duas-luzes.xml, a scene description with only two lights and the ambient light, to
// import a mesh into. Usage: gera-malhas FOLDER.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>

#include "tools/EscritaDeMalhas.h"

namespace {

namespace em = escritaDeMalhas;

constexpr int voltas = 36;  // around the main circle
constexpr int secoes = 16;  // around the tube
constexpr double raioMaior = 2.0;
constexpr double inclinacao = 0.6;  // radians, about the x axis

std::array<float, 3> pontoDoToro(int i, int j) {
    const double u = 2.0 * std::numbers::pi * i / voltas;
    const double v = 2.0 * std::numbers::pi * j / secoes;
    const double tubo = 0.55 + 0.18 * std::cos(5.0 * u);
    const double x = (raioMaior + tubo * std::cos(v)) * std::cos(u);
    const double y = tubo * std::sin(v);
    const double z = (raioMaior + tubo * std::cos(v)) * std::sin(u);
    const double c = std::cos(inclinacao);
    const double s = std::sin(inclinacao);
    return {static_cast<float>(x), static_cast<float>(c * y - s * z),
            static_cast<float>(s * y + c * z)};
}

em::Malha toro() {
    em::Malha m;
    for (int i = 0; i < voltas; ++i) {
        for (int j = 0; j < secoes; ++j) {
            m.vertices.push_back(pontoDoToro(i, j));
        }
    }
    const auto indice = [](int i, int j) {
        return static_cast<std::uint32_t>((i % voltas) * secoes + (j % secoes));
    };
    for (int i = 0; i < voltas; ++i) {
        for (int j = 0; j < secoes; ++j) {
            // Counter-clockwise seen from outside the tube.
            m.faces.push_back(
                {indice(i, j), indice(i, j + 1), indice(i + 1, j + 1), indice(i + 1, j)});
        }
    }
    return m;
}

const char* const duasLuzes =
    "<cena>\n"
    "  <ambient_light r=\"0.6\" g=\"0.6\" b=\"0.6\"/>\n"
    "  <light_spot r=\"1\" g=\"0.95\" b=\"0.85\"><point x=\"150\" y=\"900\" z=\"-1500\"/>"
    "</light_spot>\n"
    "  <light_spot r=\"0.35\" g=\"0.45\" b=\"0.8\"><point x=\"950\" y=\"250\" z=\"-1300\"/>"
    "</light_spot>\n"
    "</cena>\n";

bool escreve(const std::filesystem::path& arquivo, const std::string& bytes) {
    std::ofstream saida(arquivo, std::ios::binary | std::ios::trunc);
    saida << bytes;
    saida.close();
    if (!saida) {
        std::cerr << "gera-malhas: " << arquivo.string() << " não foi escrito\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: gera-malhas FOLDER\n";
        return 2;
    }
    const std::filesystem::path pasta = argv[1];
    const em::Malha m = toro();
    const bool ok =
        escreve(pasta / "toro.obj", em::obj(m, "toro")) &&
        escreve(pasta / "toro.mtl", em::mtl("toro", {1.0f, 0.45f, 0.35f})) &&
        escreve(pasta / "toro.stl", em::stlBinario(m)) &&
        escreve(pasta / "toro.ply", em::plyAscii(m, {40, 170, 160})) &&
        escreve(pasta / "toro.gltf", em::gltf(m, std::array{0.95f, 0.75f, 0.25f})) &&
        escreve(pasta / "toro.glb", em::glb(m)) && escreve(pasta / "toro.off", em::off(m)) &&
        escreve(pasta / "toro.ac", em::ac3d(m, {0.7f, 0.55f, 0.9f})) &&
        escreve(pasta / "toro.x", em::directX(m, {0.35f, 0.75f, 0.3f})) &&
        escreve(pasta / "toro.dxf", em::dxf(m)) && escreve(pasta / "duas-luzes.xml", duasLuzes);
    return ok ? 0 : 1;
}
