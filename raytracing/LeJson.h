#pragma once
// leJson: reads a JSON document (RFC 8259) whose top level is an object, keeping of it only the
// members named in `guardados` (the others are read through and dropped, so the memory taken
// is that of what is kept). Nothing when the text is not such a document, when it nests more
// than profundidadeMaxima lists and objects, or when a member name has an escape ("\"): names
// are compared as written, and a reader that decodes them must not see another name.
// The values point into `texto`, which must outlive them.
#include <optional>
#include <span>
#include <string_view>

#include "raytracing/ValorJson.h"

namespace leJsonLimites {
inline constexpr int profundidadeMaxima = 64;
}

std::optional<ValorJson> leJson(std::string_view texto,
                                std::span<const std::string_view> guardados);
