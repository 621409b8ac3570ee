#pragma once
// Small mesh files written by the tests themselves, one shape in every accepted format.
// caixa(): a closed box 2 x 1 x 1 (corner at the origin) of six quads, each wound counter-
// clockwise seen from outside, plus one extra facet of zero area (three vertices on one edge).
// The writers split quads into two triangles where the format has no polygons (STL, glTF).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace malhasDeTeste {

struct Malha {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::vector<std::uint32_t>> faces;
};

Malha caixa();

// Every face as triangles (a fan from its first vertex).
std::vector<std::array<std::uint32_t, 3>> triangulos(const Malha& m);

// An .obj; with a material name it refers to "NOME.mtl" and uses that material.
std::string obj(const Malha& m, const std::optional<std::string>& material = std::nullopt);
// An .mtl with one material of that diffuse colour.
std::string mtl(const std::string& material, const std::array<float, 3>& kd);
std::string stlAscii(const Malha& m);
std::string stlBinario(const Malha& m);
// ASCII PLY with every vertex of the given colour (bytes).
std::string plyAscii(const Malha& m, const std::array<int, 3>& cor);
std::string plyBinario(const Malha& m);
std::string off(const Malha& m);
// glTF 2.0 with the buffer inside the file (a data URI) and, given a colour, one material of
// that base colour.
std::string gltf(const Malha& m, const std::optional<std::array<float, 3>>& cor = std::nullopt);
std::string glb(const Malha& m, const std::optional<std::array<float, 3>>& cor = std::nullopt);

}  // namespace malhasDeTeste
