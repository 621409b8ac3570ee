#pragma once
// confereGltf: a check of a .gltf before its reader sees it. The reader leaves memory behind
// when a buffer given inside the file (a "data:...;base64," URI) is not valid base64, so every
// such URI must hold only base64 characters ("A"-"Z", "a"-"z", "0"-"9", "+", "/", "=" as
// padding only at the end) up to its closing quote, in groups of four. Gives the reason, in
// Portuguese, or nothing when the file may be read.
#include <optional>
#include <string>

std::optional<std::string> confereGltf(const std::string& arquivo);
