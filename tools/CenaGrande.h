#pragma once
// CenaGrande: writes big scene descriptions for measuring the scene reader and the tracer: a
// tessellated sphere over a ground plane, with exactly `facetas` facets (a fifth of them on the
// ground, rows of square cells; the rest on the sphere, bands from the top down, so the last
// band may stay open at the bottom, hidden by the ground) and `luzes` white lights on a circle
// above. Every facet's vector is its outward normal. The same numbers always give the same
// bytes.
#include <cstdint>
#include <string>

// Writes the scene to the file; false when it cannot be written.
bool escreveCenaGrande(const std::string& arquivo, std::uint64_t facetas, int luzes);
