#pragma once
// confereAcessores: a check of the data layout that a glTF document (its top-level object, as
// leJson keeps its "buffers", "bufferViews", "accessors" and "meshes") declares, before the
// reader trusts it. The reader leaves memory behind when the index accessor of a primitive is
// not a list of whole numbers and reaches past its buffer view, so:
// - every buffer view names an existing buffer and lies inside its "byteLength";
// - every accessor has a known "componentType" and "type" and a positive "count", and when it
//   names a buffer view (or its sparse part names views), what it reads lies inside that view;
// - the "indices" of every primitive name an accessor of type SCALAR with unsigned components.
// Sizes and indices must be whole numbers below 2^32. Collections may be lists (glTF 2, named
// by position) or objects (glTF 1, named by key, where the stride lives on the accessor).
// Gives the reason, in Portuguese, or nothing when the layout may be read.
#include <optional>
#include <string>

#include "raytracing/ValorJson.h"

std::optional<std::string> confereAcessores(const ValorJson& raiz);
