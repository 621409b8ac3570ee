#pragma once
// confereFaces: a check of the meshes as the reader built them, before they are triangulated.
// The triangulation trusts every face: one with no index stops the whole program (an assertion
// of the library) and an index past the mesh's vertices is read outside them. So every mesh
// must have its vertex and face arrays, and every face at least one index, each below the
// mesh's vertex count.
// Gives the reason, in Portuguese, or nothing when the scene may be triangulated.
#include <assimp/scene.h>

#include <optional>
#include <string>

std::optional<std::string> confereFaces(const aiScene& cena);
