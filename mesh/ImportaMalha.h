#pragma once
// Importing a mesh file of any format in importacaoDeMalha::extensoesAceitas (.obj, .stl, .ply,
// .gltf, .glb, .off, .fbx, .dae, .3ds, ...) as triangulated objects. The file is read by assimp,
// polygons triangulated, in a process of its own (lumivar-leitor-de-malhas, under the limits of
// OpcoesMalha::leitor; see ProcessoDoLeitor), which hands over a flat mesh (MalhaLida) that is
// checked here before anything is built.
//
// - Refused, with a message and nothing built: a path that is not a regular file (missing, a
//   folder), an empty file, one above getTamanhoMaximo(), another extension, content that
//   the extension's reader does not recognise (another format renamed), anything the reader
//   itself rejects (truncated, indices past the vertices), a file whose reader is not one of
//   the extension's, a node tree deeper than mensagemDoLeitor::profundidadeMaxima, more than
//   facetasMaximasPara(getTamanhoMaximo()) facets, a file with no facet left to import (only
//   points or lines, or only degenerate facets), and any fault of the reading process: a crash, its
//   memory, processor time or wall-clock time run out, a message that is not whole or not true ("O
//   leitor de malhas parou: memória esgotada ...", and so on).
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
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/Cancelamento.h"
#include "base/Progresso.h"
#include "mesh/ErroMalha.h"
#include "mesh/MalhaImportada.h"
#include "mesh/OpcoesMalha.h"

namespace importacaoDeMalha {

inline constexpr std::uintmax_t tamanhoMaximoDoArquivo = std::uintmax_t{1} << 30;  // 1 GiB
inline constexpr std::size_t facetasMaximas = 20'000'000;

// The biggest mesh file the process imports: tamanhoMaximoDoArquivo unless set (lumivar-render's
// --input-limit sets it, as it sets the limit of world files and scenes). Every import of the
// process shares it.
void setTamanhoMaximo(std::uintmax_t bytes);
std::uintmax_t getTamanhoMaximo();
// The most facets a file may give under a size limit: facetasMaximas per GiB of it, never fewer
// than facetasMaximas (so a limit of 1 GiB or less keeps facetasMaximas).
std::size_t facetasMaximasPara(std::uintmax_t tamanhoMaximo);
// The most meshes a file may place.
inline constexpr std::size_t malhasMaximas = 1'000'000;

// The extensions accepted, lower case, each with its dot: every format of triangles (or of
// polygons, triangulated) that the reader reads, grouped as the open dialog shows them. Left
// out: motion, camera and animation files without meshes (.bvh, .csm, .md5anim, .md5camera),
// scenes that only name other mesh files (.irr, .lws, .mot), ".xml" (the ray-tracing scene
// descriptions' own) and ".step"/".stp" (only the IFC kind of them is read).
inline constexpr const char* formatosComuns[] = {".obj", ".stl", ".ply", ".gltf", ".glb", ".off",
                                                 ".fbx", ".dae", ".3ds", ".3mf",  ".x3d", ".amf"};
inline constexpr const char* formatosDeModelagem[] = {
    ".dxf", ".ifc",   ".ifczip", ".lwo", ".lxo",  ".ac",  ".ac3d", ".acc",   ".x",    ".ase",
    ".ask", ".blend", ".cob",    ".scn", ".ogex", ".xgl", ".zgl",  ".zae",   ".x3db", ".q3o",
    ".q3s", ".sib",   ".ndo",    ".nff", ".enff", ".raw", ".prj",  ".assbin"};
inline constexpr const char* formatosDeJogos[] = {
    ".md2", ".md3", ".md5mesh", ".mdl", ".mdc",  ".hmp",     ".ter",  ".smd", ".vta", ".3d",
    ".uc",  ".b3d", ".bsp",     ".pk3", ".ms3d", ".irrmesh", ".mesh", ".pmx", ".iqm"};

struct GrupoDeFormatos {
    const char* nome;
    std::span<const char* const> extensoes;
};
inline constexpr GrupoDeFormatos gruposDeFormatos[] = {
    {"Malhas comuns", formatosComuns},
    {"Modelagem e CAD", formatosDeModelagem},
    {"Jogos", formatosDeJogos},
};

// Every accepted extension, in the order of the groups.
inline constexpr auto extensoesAceitas = [] {
    std::array<const char*, std::size(formatosComuns) + std::size(formatosDeModelagem) +
                                std::size(formatosDeJogos)>
        todas{};
    std::size_t i = 0;
    for (const GrupoDeFormatos& g : gruposDeFormatos) {
        for (const char* e : g.extensoes) {
            todas[i++] = e;
        }
    }
    return todas;
}();

// Whether the extension (lower case, with its dot) is accepted.
inline bool extensaoAceita(std::string_view extensao) {
    for (const char* e : extensoesAceitas) {
        if (extensao == e) {
            return true;
        }
    }
    return false;
}

}  // namespace importacaoDeMalha

std::variant<MalhaImportada, ErroMalha> importaMalha(const std::string& arquivo,
                                                     const OpcoesMalha& opcoes);
// The same with its steps ("Lendo malha...", "Conferindo faces...", "Montando objetos...")
// reported on progresso; Cancelamento, with nothing built, when progresso was cancelled. It
// touches no world, so it may run on a thread of its own.
std::variant<MalhaImportada, ErroMalha, Cancelamento> importaMalha(const std::string& arquivo,
                                                                   const OpcoesMalha& opcoes,
                                                                   Progresso& progresso);
