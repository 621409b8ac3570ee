#pragma once
// A translation, a scale or a set of rotation angles: three floats (x, y, z).
// An absent triple (std::nullopt) means that part of a transformation is not given.
#include <array>
#include <optional>

using Tripla = std::array<float, 3>;
using TriplaOpcional = std::optional<Tripla>;
