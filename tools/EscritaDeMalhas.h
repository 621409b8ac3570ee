#pragma once
// Writers of mesh files in every format that the import accepts, for the example generator and
// the tests: a mesh is a list of vertices and a list of faces (polygons as vertex indices,
// wound counter-clockwise seen from outside). The writers split polygons into triangles (a fan
// from the first vertex) where the format has no polygons (STL, glTF).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace escritaDeMalhas {

struct Malha {
    std::vector<std::array<float, 3>> vertices;
    std::vector<std::vector<std::uint32_t>> faces;
};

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
// AC3D with one object and one material of that diffuse colour (its line leaves out the
// specular colour, which the import does not read).
std::string ac3d(const Malha& m, const std::array<float, 3>& cor);
// DirectX .x in text, one mesh and one material of that diffuse colour, in the format's
// left-handed coordinates (z negated, the faces wound clockwise).
std::string directX(const Malha& m, const std::array<float, 3>& cor);
// DXF (ASCII) with each face (three or four vertices) as a 3DFACE entity on layer "0", z up as
// the format has it (y and z of the mesh written as -z and y).
std::string dxf(const Malha& m);
// glTF 2.0 with the buffer inside the file (a data URI) and, given a colour, one material of
// that base colour.
std::string gltf(const Malha& m, const std::optional<std::array<float, 3>>& cor = std::nullopt);
std::string glb(const Malha& m, const std::optional<std::array<float, 3>>& cor = std::nullopt);

}  // namespace escritaDeMalhas
