#pragma once
// confereObj: a check of an .obj before its reader sees it. The reader leaves memory behind
// when a face, line or point refers to a vertex, texture coordinate or normal that the file
// does not have, so such references are refused here: every index of an "f", "l" or "p"
// statement (the parts of "v/vt/vn") must be 1..count of its kind in the whole file, or -1..
// -count of those given before the statement (an empty part is no reference; 0 or a part that
// is not a whole number is refused). So that the counts are the reader's, every "v" must be
// 3, 4, 6 or 7 numbers, every "vt" 1 to 3 and every "vn" 3 (comments after "#" aside), and a
// "v" must be one that the reader keeps: it counts the words of the line after the "v" that
// start with a digit, a sign, "nan" or "inf", a comment's too but not a number that starts with
// a point, and leaves the vertex out unless they are 3, 4 or 6 ("v 1 2 3 4 5 6 7", "v .5 0 0"
// and "v 0 0 0 # 1 2" are refused: a later group whose face then pointed past the vertices it
// kept left the groups before it behind). The reader also leaves a mesh behind for a line
// ("l") of one vertex, so a line must have two (a word starting with "/" names none). The
// reader takes any statement whose first word starts with "f", "l" or "p" for a face, line or
// point, so such a word must be just that letter (a "#" glued to it, as in "f#1", does not make
// the rest a comment to the reader).
// Lines are taken as the reader takes them: ended by a carriage return, form feed or NUL as by
// a newline, and read as nothing when they start with a space or a tab. A backslash that
// continues a line on the next is refused (the reader then swallows the next line).
// Gives the reason, in Portuguese, or nothing when the file may be read.
#include <optional>
#include <string>

std::optional<std::string> confereObj(const std::string& arquivo);
