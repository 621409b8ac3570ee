/*
 * Reads a facet's name, identity and vector from the object's mesh by its index, and writes its
 * record by handing each point to its VistaDoPonto.
 */
#include "objects/VistaDoTriangulo.h"

#include "objects/FormatoMundo.h"
#include "objects/Objetotriangularizado.h"

PontoSimples VistaDoTriangulo::getNormal() const {
    const auto& v = objeto->getMalha().vetores[indice];
    return {v[0], v[1], v[2]};
}

const std::string& VistaDoTriangulo::getNome() const {
    return objeto->getMalha().identidades.nome(indice, 0);
}

std::uint32_t VistaDoTriangulo::getIdentificador() const {
    return objeto->getMalha().identidades.identidadeDaFaceta(indice);
}

void VistaDoTriangulo::grava(std::ostream& saida) const {
    // The facet's own identity is not written, while each point's record carries its own.
    formatoMundo::escreveNome(saida, getNome());
    getPonto1().grava(saida);
    getPonto2().grava(saida);
    getPonto3().grava(saida);
    getVetor().grava(saida);
}
