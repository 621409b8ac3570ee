/*
 * Answers each question about a point by looking it up in the object's mesh at the moment of the
 * call, so a view holds no copy that could grow stale. World and normalised coordinates go through
 * two helpers that tell a vertex (0 to 2), found through the facet's vertex indices, from the
 * vector (3), stored per facet. Names, identities and the light flag come from the mesh's
 * identidades instead.
 */
#include "objects/VistaDoPonto.h"

#include "objects/FormatoMundo.h"
#include "objects/Objetotriangularizado.h"

namespace {

// The world coordinates of point k of facet f: a vertex's own, or the vector with w 1.
MalhaDeFacetas::Coordenadas noMundo(const MalhaDeFacetas& m, std::size_t f, std::size_t k) {
    if (k < 3) {
        return m.verticeNoMundo(m.faceta(f)[k]);
    }
    const auto& v = m.vetores[f];
    return {v[0], v[1], v[2], 1.0f};
}

// The vector falls back to its world coordinates, so its normalised w is 1.
MalhaDeFacetas::Coordenadas normalizadas(const MalhaDeFacetas& m, std::size_t f, std::size_t k) {
    return k < 3 ? m.normalizados[m.faceta(f)[k]] : noMundo(m, f, k);
}

}  // namespace

float VistaDoPonto::getX() const {
    return noMundo(objeto->getMalha(), faceta, qual)[0];
}
float VistaDoPonto::getY() const {
    return noMundo(objeto->getMalha(), faceta, qual)[1];
}
float VistaDoPonto::getZ() const {
    return noMundo(objeto->getMalha(), faceta, qual)[2];
}
float VistaDoPonto::getW() const {
    return noMundo(objeto->getMalha(), faceta, qual)[3];
}
float VistaDoPonto::getXNormalizado() const {
    return normalizadas(objeto->getMalha(), faceta, qual)[0];
}
float VistaDoPonto::getYNormalizado() const {
    return normalizadas(objeto->getMalha(), faceta, qual)[1];
}
float VistaDoPonto::getZNormalizado() const {
    return normalizadas(objeto->getMalha(), faceta, qual)[2];
}
float VistaDoPonto::getWNormalizado() const {
    return normalizadas(objeto->getMalha(), faceta, qual)[3];
}

float VistaDoPonto::getCoordenadaNormalizada(int coordenada) const {
    return coordenada == 0   ? getXNormalizado()
           : coordenada == 1 ? getYNormalizado()
                             : getZNormalizado();
}

// Slot 0 of a facet's names is the facet's own, so its points are shifted by one: the first vertex
// is slot 1 and the vector slot 4. Identities and light flags take `qual` unshifted.
const std::string& VistaDoPonto::getNome() const {
    return objeto->getMalha().identidades.nome(faceta, qual + 1);
}

std::uint32_t VistaDoPonto::getIdentificador() const {
    return objeto->getMalha().identidades.identidade(faceta, qual);
}

bool VistaDoPonto::ehLuz() const {
    return objeto->getMalha().identidades.luz(faceta, qual);
}

// This is the index by which verticeNoMundo and normalizados are read; `qual` must be below 3.
std::size_t VistaDoPonto::getIndiceDoVertice() const {
    return objeto->getMalha().faceta(faceta)[qual];
}

// Writes the world coordinates, not the normalised ones, and leaves w out. The light flag goes
// last, as the real 1 or 0.
void VistaDoPonto::grava(std::ostream& saida) const {
    const auto c = noMundo(objeto->getMalha(), faceta, qual);
    formatoMundo::escreveNome(saida, getNome());
    formatoMundo::escreveInteiro(saida, getIdentificador());
    formatoMundo::escreveReal(saida, c[0]);
    formatoMundo::escreveReal(saida, c[1]);
    formatoMundo::escreveReal(saida, c[2]);
    formatoMundo::escreveReal(saida, getLuz());
}
