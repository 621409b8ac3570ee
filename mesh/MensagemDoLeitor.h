#pragma once
// MensagemDoLeitor: what the mesh-reading helper (lumivar-leitor-de-malhas) writes to its parent
// on its standard output, the numbers in this machine's byte order (both ends are the same
// build). The whole message:
//   assinatura (8 bytes), then a u8 tipo:
//   - Tipo::recusa: a u8 Recusa, a u32 length (at most textoMaximo) and that many bytes of text
//     (the reader's own reason, for Recusa::leitura; may be empty);
//   - Tipo::malha: for each mesh a node places, in file order: a u8 1, a u32 name length (at most
//     textoMaximo) and the name's bytes, a u8 (1 when the file gives the mesh a diffuse colour),
//     three f64 (that colour, or zeros), a u32 vertex count, a u32 facet count, the vertices
//     (three f64 each, the node's transformation applied) and the facets (three u32 vertex
//     indices each, wound to face out), then a u8 (1 when the file gives vertex normals) and,
//     with 1, one normal per vertex (three f32 each, turned by the node: unit, or zeros where
//     the file's has no direction); then a u8 0, a u64 count of the points and lines that
//     were skipped, and fim (4 bytes).
// A message under the first signature (assinaturaSemNormais) has no normals' u8 nor normals.
// Under assinaturaComPrecisao each mesh has one more u8 right after its facet count: 0 when its
// vertices follow as three f64 each, as above, 1 when they follow as three f32 each (the file's
// own values, which a node that leaves them as they are lets through unchanged).
// Under assinaturaPorFaceta, as under assinaturaComPrecisao, and the normals' u8 may also be 2,
// for a mesh of three vertices per facet (its vertex count three times its facet count) whose
// vertices 3f, 3f + 1 and 3f + 2 have one normal: then one normal per facet follows (three f32
// each), normal f being that of vertices 3f to 3f + 2 (as an STL gives them).
// The helper ends with status 0 after a whole message, and with codigoMemoria when memory ran out
// (its new_handler), before or while writing. Nothing of it is trusted by the parent.
#include <cstddef>
#include <cstdint>

namespace mensagemDoLeitor {

inline constexpr char assinatura[8] = {'L', 'V', 'M', 'A', 'L', 'H', 'A', '2'};
inline constexpr char assinaturaSemNormais[8] = {'L', 'V', 'M', 'A', 'L', 'H', 'A', '1'};
inline constexpr char assinaturaComPrecisao[8] = {'L', 'V', 'M', 'A', 'L', 'H', 'A', '3'};
inline constexpr char assinaturaPorFaceta[8] = {'L', 'V', 'M', 'A', 'L', 'H', 'A', '4'};

// How a mesh's vertices come under assinaturaComPrecisao.
enum class Precisao : std::uint8_t { f64 = 0, f32 = 1 };
// What the normals' u8 says follows.
enum class Normais : std::uint8_t { nenhuma = 0, porVertice = 1, porFaceta = 2 };
inline constexpr char fim[4] = {'F', 'I', 'M', '.'};

enum class Tipo : std::uint8_t { malha = 1, recusa = 2 };

// Why the helper read no mesh.
enum class Recusa : std::uint8_t {
    leitura = 1,      // the reader failed; the text is its reason
    conteudo = 2,     // no reader of the extension recognises the content
    outroLeitor = 3,  // the file was read by a reader of another format
    semNos = 4,       // the scene has no node tree
    arvoreFunda = 5,  // the node tree is deeper than profundidadeMaxima
    noSemMalha = 6,   // a node names a mesh that the scene does not have
    arquivo = 7,      // the file (or the filter around the reading) could not be set up
};

inline constexpr std::uint32_t textoMaximo = 4096;
inline constexpr int profundidadeMaxima = 256;

// Exit statuses of the helper besides 0.
inline constexpr int codigoUso = 2;      // not started with one file
inline constexpr int codigoMemoria = 3;  // an allocation failed

}  // namespace mensagemDoLeitor
