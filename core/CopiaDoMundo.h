#pragma once
// A deep copy of the world's objects, kind by kind, as far as the world file keeps them: names,
// identities, colours, points, edges, control points, meshes and facet arrays. The copy writes
// to the very bytes the original writes to, so a world can be handed to another thread and
// formatted there while the original goes on changing. Drawing state (normalized and viewport
// coordinates, computed coefficients) comes along only where a constructor makes it anew.
#include <memory>
#include <span>
#include <vector>

#include "objects/Objetografico.h"

namespace copiaDoMundo {

// The copy of one object; null for an object of no known kind (see tipoDoObjeto).
std::unique_ptr<ObjetoGrafico> copia(const ObjetoGrafico& objeto);

// Every object copied, in order; an object of no known kind leaves a null in its place.
std::vector<std::unique_ptr<ObjetoGrafico>> copia(
    std::span<const std::unique_ptr<ObjetoGrafico>> objetos);

}  // namespace copiaDoMundo
