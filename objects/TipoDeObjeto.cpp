/*
 * Settles an object's kind by testing its address against six classes in turn with dynamic_cast,
 * where a mismatch gives null and the next class is tried.
 */
#include "objects/TipoDeObjeto.h"

#include "objects/Curva.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Superficies.h"
#include "objects/Wireframe.h"

std::optional<TipoDeObjeto> tipoDoObjeto(const ObjetoGrafico& objeto) {
    if (dynamic_cast<const Ponto*>(&objeto)) {
        return TipoDeObjeto::ponto;
    }
    if (dynamic_cast<const Reta*>(&objeto)) {
        return TipoDeObjeto::reta;
    }
    // A Triangulo also passes here, since it derives from WireFrame, and so counts as wireFrame.
    if (dynamic_cast<const WireFrame*>(&objeto)) {
        return TipoDeObjeto::wireFrame;
    }
    if (dynamic_cast<const Curva*>(&objeto)) {
        return TipoDeObjeto::curva;
    }
    if (dynamic_cast<const Superficie*>(&objeto)) {
        return TipoDeObjeto::superficie;
    }
    if (dynamic_cast<const ObjetoTriangularizado*>(&objeto)) {
        return TipoDeObjeto::objetoTriangularizado;
    }
    return std::nullopt;
}
