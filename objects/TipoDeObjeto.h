#pragma once
// The kind of a graphic object: which of the six classes of the world it is. Drawing, the world
// file (whose kind codes are these values, in this order) and the window's object list all
// decide by this one test. A class derived from one of the six counts as that one.
#include <optional>

#include "objects/Objetografico.h"

enum class TipoDeObjeto {
    ponto = 0,
    reta = 1,
    wireFrame = 2,
    curva = 3,
    superficie = 4,
    objetoTriangularizado = 5,
};

// None for an object of no kind (a class outside the six).
std::optional<TipoDeObjeto> tipoDoObjeto(const ObjetoGrafico& objeto);
