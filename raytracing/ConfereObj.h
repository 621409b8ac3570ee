#pragma once
// confereObj: a check of an .obj before its reader sees it. The reader leaves memory behind
// when a face, line or point refers to a vertex, texture coordinate or normal that the file
// does not have, so such references are refused here: every index of an "f", "l" or "p"
// statement (the parts of "v/vt/vn") must be 1..count of its kind in the whole file, or -1..
// -count of those given before the statement; 0 is no index. Parts that are not numbers are
// left to the reader. Gives the reason, in Portuguese, or nothing when the file may be read.
#include <optional>
#include <string>

std::optional<std::string> confereObj(const std::string& arquivo);
