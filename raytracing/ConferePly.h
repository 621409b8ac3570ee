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
// The format is read from the second line alone. An element is "element NAME COUNT"; the reader
// passes over an element it does not know (other than vertex, face, edge, material, tristrips)
// without reading any of its values, so such an element may only come after those it reads.
// Names are letters, digits and underscores starting with a letter or an underscore (the reader
// takes the number an element's name starts with for its count) and hold no word the reader looks
// for in a header ("property", "element", ...).
// A property is "property TYPE NAME" or "property list COUNT TYPE NAME", after an element, with
// the types the reader knows (it skips a property of another type and reads the next one's values
// in its place) and a count of an integer type. The reader reserves a list's values as soon as
// it reads its count, so each count must say no more values than there are: in an ASCII body,
// where the reader takes each instance from a line of its own (and what a short line lacks from
// the next), no more than the rest of its line holds: a count is a whole number, and each
// instance's line holds its values and no others; a line left empty before the last instance, or
// a body that ends before it, is refused, as they put the reader out of step; in a binary one, no
// more than the rest of the file holds and not a negative one, in a body that holds every value the
// header declares (checked when a count is wider than an unsigned byte). A binary body that starts
// with a newline is refused: the reader skips it and reads every value from the wrong byte.
// Gives the reason, in Portuguese, or nothing when the file may be read.
#include <optional>
#include <string>

std::optional<std::string> conferePly(const std::string& arquivo);
