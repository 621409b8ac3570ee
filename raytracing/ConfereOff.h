#pragma once
// confereOff: a check of an .off before its reader sees it. The reader reads outside memory on
// a file whose lines are not the ones it expects, and it reads comment lines among the
// vertices or faces as data (a face of no corners, a vertex that is not a number) and drops a
// face of more than maximoDeCantos corners without a word; an empty line it skips, but a line of
// spaces it takes for data. So the file must be, line by line: empty and comment lines (starting
// with "#"), the header word (OFF, COFF, NOFF, CNOFF or STOFF), empty and comment lines, the
// three counts (vertices, faces, edges: whole numbers, at least one vertex and one face, none
// above the file's size in bytes), then only empty lines besides: one line per vertex with at
// least three numbers, and one line per face with its corner count (1 to maximoDeCantos), that
// many vertex indices below the vertex count, and at most four colour numbers. What follows the
// last face is not read.
// Gives the reason, in Portuguese, or nothing when the file may be read.
#include <cstddef>
#include <optional>
#include <string>

namespace confereOffLimites {
inline constexpr std::size_t maximoDeCantos = 9;
inline constexpr std::size_t numerosDeCor = 4;
}  // namespace confereOffLimites

std::optional<std::string> confereOff(const std::string& arquivo);
