#pragma once
// confereGltf: a check of a .gltf, or of the JSON chunk of a .glb, before its reader sees it.
// The reader leaves memory behind when a buffer given inside the file (a "data:" URI whose
// parameters, up to the first comma, hold one that starts with "base64") is not valid base64, so
// the data after that comma must hold only base64 characters ("A"-"Z", "a"-"z", "0"-"9", "+",
// "/", "=" as padding only at the end) up to its closing quote, in groups of four; such a URI
// is found by what its string decodes to, and must be written without escapes. It also
// leaves memory behind when the header of a "data:" URI (its media type and parameters,
// up to the comma) is long, so that header must be at most cabecalhoMaximoDeDados characters
// (the ones in use, as "application/octet-stream;base64", are about 30). The document must be
// JSON whose data layout confereAcessores accepts. A .glb must be a whole container (of version 2,
// or 1) for its JSON to be found. Gives the reason, in Portuguese, or nothing when the file may be
// read.
#include <cstddef>
#include <optional>
#include <string>

namespace confereGltfLimites {
inline constexpr std::size_t cabecalhoMaximoDeDados = 64;
}

std::optional<std::string> confereGltf(const std::string& arquivo, bool binario);

// confereContainerGlb: a check of a .glb before its reader even looks at it. The reader takes
// the lengths of the container's parts on trust (it allocates a JSON chunk of the length given,
// however large), so a file that starts with "glTF" must be of version 1 or 2 and its parts
// (the header's total length, each chunk) must lie inside the file. A file without that
// signature is left to the reader, which does not recognise it. Gives the reason, in
// Portuguese, or nothing.
std::optional<std::string> confereContainerGlb(const std::string& arquivo);
