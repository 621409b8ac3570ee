#pragma once
// A small world that holds every kind of object the world file knows, with the awkward cases
// of names (spaces, trailing digits, digits only, empty, any bytes) and numbers (1e+06, 0.5, 2,
// more than six significant digits, negative), a light point, shared wireframe points and an
// object whose record ends in a one-character token.
#include <memory>
#include <vector>

#include "objects/Objetografico.h"

std::vector<std::unique_ptr<ObjetoGrafico>> mundoCompleto();
