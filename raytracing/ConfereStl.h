#pragma once
// confereStl: a check of an ASCII .stl before its reader sees it. The reader leaves the solid's
// mesh and node behind whenever it gives up on an ASCII file: on a number that does not start
// with a digit (or a point and a digit) or whose exponent has no digit, on a facet without
// "normal" or without its three vertices, on a file that ends right after "facet normal" or
// "vertex", and on a solid's name longer than maximoDoNome bytes. It reads words, not lines: it
// takes the words after the name in the "solid" line for facets and vertices, and a carriage
// return alone, a NUL or a form feed end a line to it. So the file must be, line by line (lines
// ended by "\n", "\r\n" or a lone "\r"; blank lines anywhere after the first): "solid" and an
// optional name of at most maximoDoNome bytes (the other words of that line none of "facet",
// "vertex" or a word starting with "endsolid"), then facets of exactly "facet normal x y z",
// "outer loop", three "vertex x y z", "endloop" and "endfacet", then "endsolid" and anything up
// to the line's end; more solids may follow, and nothing else. Numbers are decimal, with an
// optional sign and exponent; no control character other than a tab is taken.
// A binary file (its size 84 + 50 times the facet count at byte 80) and one that does not start
// with "solid" (after spaces and tabs) are left to the reader, which refuses the latter itself.
// Gives the reason, in Portuguese, or nothing when the file may be read.
#include <cstddef>
#include <optional>
#include <string>

namespace confereStlLimites {
// The longest name of a solid that the reader takes, in bytes.
inline constexpr std::size_t maximoDoNome = 1023;
}  // namespace confereStlLimites

std::optional<std::string> confereStl(const std::string& arquivo);
