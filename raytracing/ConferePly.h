#pragma once
// conferePly: a check of a .ply before its reader sees it. The reader leaves memory behind when
// a value of an ASCII file's body is not a number, so the body of a "format ascii" file (every
// word after the "end_header" line) must be numbers only. Binary files are left to the reader.
// Gives the reason, in Portuguese, or nothing when the file may be read.
#include <optional>
#include <string>

std::optional<std::string> conferePly(const std::string& arquivo);
