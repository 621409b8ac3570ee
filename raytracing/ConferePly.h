#pragma once
// conferePly: a check of a .ply before its reader sees it. The reader leaves memory behind when
// a value of an ASCII file's body is not a number, and spends its time and memory on counts
// that the file cannot hold, and leaves the faces of an element declared twice behind; so the
// header must end with an "end_header" line, name each element once, and give every "element"
// a count of at most the file's size in bytes, and the body of a "format ascii" file (every
// word after the header) must be numbers only. The reader also takes a word such as "property"
// wherever it finds it in a header line it does not know, and leaks when what follows is not
// what it then expects; so the first line must be "ply" and every other header line empty or
// one of "format", "comment", "obj_info", "element", "property" and "end_header".
// Gives the reason, in Portuguese, or nothing when the file may be read.
#include <optional>
#include <string>

std::optional<std::string> conferePly(const std::string& arquivo);
