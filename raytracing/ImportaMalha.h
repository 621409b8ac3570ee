#pragma once
// Importing a mesh file (.obj, .stl in ASCII or binary, .ply in ASCII or binary, .gltf, .glb,
// .off) as triangulated objects, read by assimp with its polygons triangulated.
//
// - Refused, with a message and nothing built: a path that is not a regular file (missing, a
//   folder), an empty file, one above tamanhoMaximoDoArquivo, another extension, content that
//   the extension's reader does not recognise (another format renamed), anything the reader
//   itself rejects (truncated, indices past the vertices), a file whose reader is not one of
//   those formats', a node tree deeper than mensagemDoLeitor::profundidadeMaxima, more than
//   facetasMaximas facets, and a file with no facet left to import (only points or lines, or
//   only degenerate facets).
// - Each mesh placed by a node of the file (with the node's transformation) becomes one
//   ObjetoTriangularizado named after the file's stem, plus " - " and the mesh's name (or
//   "malha N") when the file gives several. Points and lines are skipped; a facet of zero area
//   or with a coordinate that is not finite is dropped and counted as degenerate.
// - Every facet's vector is its geometric normal from the winding order (p2 - p1) x (p3 - p1),
//   unit length (a node that mirrors keeps the facets facing out).
// - Material: kd is the file's diffuse colour (the mean vertex colour when the mesh has vertex
//   colours; else the material's colour when the file defines a material, as an .mtl of an
//   .obj or any glTF material, whose default is white) and ka is 0.3 kd; with no colour in the
//   file ka is 0.2 and kd 0.7 in every channel. ks is 0.3 and brilho 10 in every case. The
//   coefficients are whole steps of 1/255 and every coordinate and vector component is a value
//   that a world file holds exactly, so a saved and reopened import is the very same object.
// - Placement: fitted into the window of opcoes (AjusteNaJanela), or the file's coordinates.
#include <cstdint>
#include <string>
#include <variant>

#include "core/Cancelamento.h"
#include "core/Progresso.h"
#include "raytracing/ErroMalha.h"
#include "raytracing/MalhaImportada.h"
#include "raytracing/OpcoesMalha.h"

namespace importacaoDeMalha {

inline constexpr std::uintmax_t tamanhoMaximoDoArquivo = std::uintmax_t{1} << 30;  // 1 GiB
inline constexpr std::size_t facetasMaximas = 20'000'000;
// The most meshes a file may place.
inline constexpr std::size_t malhasMaximas = 1'000'000;

// The extensions accepted, lower case, each with its dot.
inline constexpr const char* extensoesAceitas[] = {".obj", ".stl", ".ply", ".gltf", ".glb", ".off"};

}  // namespace importacaoDeMalha

std::variant<MalhaImportada, ErroMalha> importaMalha(const std::string& arquivo,
                                                     const OpcoesMalha& opcoes);
// The same with its steps ("Lendo malha...", "Conferindo faces...", "Montando objetos...")
// reported on progresso; Cancelamento, with nothing built, when progresso was cancelled. It
// touches no world, so it may run on a thread of its own.
std::variant<MalhaImportada, ErroMalha, Cancelamento> importaMalha(const std::string& arquivo,
                                                                   const OpcoesMalha& opcoes,
                                                                   Progresso& progresso);
