/*
 * Rebuilds each object through the public constructors, getters and setters of its class, so that
 * the copy owns its own points. The single-object copia finds the kind and hands over to one
 * helper per kind; these copy the geometry, mostly through copiaDoPonto, and finish with
 * comOsDadosDe for the identity, colour and animation that all objects share. The originals are
 * only read, and must not change while a copy is being made.
 */
#include "core/CopiaDoMundo.h"

#include <unordered_map>

#include "objects/Curva.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Superficies.h"
#include "objects/TipoDeObjeto.h"
#include "objects/Triangulo.h"
#include "objects/Wireframe.h"

namespace copiaDoMundo {
namespace {

// What every object has: the name is given to the constructor, the rest is set here.
template <typename T>
std::unique_ptr<ObjetoGrafico> comOsDadosDe(std::unique_ptr<T> copia,
                                            const ObjetoGrafico& original) {
    // Set here because several constructors used below, such as those of Curva and Superficie, are
    // given no identity.
    copia->setIdentificador(original.getIdentificador());
    copia->setCor(original.getCor());
    // The animation state is changed by a toggle, so it is flipped only when the two differ; an
    // unconditional call would invert a state that already matches.
    if (copia->estaAnimado() != original.estaAnimado()) {
        copia->alternaAnimacao();
    }
    return copia;
}

// Ponto's own copy takes a new identity; the file keeps the original's.
std::unique_ptr<Ponto> copiaDoPonto(const Ponto& p) {
    // Returns a Ponto rather than an ObjetoGrafico, because lines, triangles, wireframes and
    // meshes take the result as a part of their own. The colour and animation are therefore set
    // here too, as those inner points never go through comOsDadosDe.
    auto copia = std::make_unique<Ponto>(p.getNome(), p.getX(), p.getY(), p.getZ(), p.getW(),
                                         p.getIdentificador());
    copia->setLuz(p.ehLuz());
    copia->setCor(p.getCor());
    copia->setXNormalizado(p.getXNormalizado());
    copia->setYNormalizado(p.getYNormalizado());
    copia->setZNormalizado(p.getZNormalizado());
    copia->setWNormalizado(p.getWNormalizado());
    copia->setViewport(p.getXViewport(), p.getYViewport());
    if (copia->estaAnimado() != p.estaAnimado()) {
        copia->alternaAnimacao();
    }
    return copia;
}

// Keeps the order and the count, on which the shape of a curve or patch depends. Every entry must
// be non-null.
std::vector<std::unique_ptr<Ponto>> copiaDosPontos(const std::vector<std::unique_ptr<Ponto>>& ps) {
    std::vector<std::unique_ptr<Ponto>> copias;
    copias.reserve(ps.size());
    for (const auto& p : ps) {
        copias.push_back(copiaDoPonto(*p));
    }
    return copias;
}

// Both ends must be set, as they are dereferenced; the new line gets a separate copy of each.
std::unique_ptr<ObjetoGrafico> copiaDaReta(const Reta& r) {
    return comOsDadosDe(std::make_unique<Reta>(r.getNome(), copiaDoPonto(*r.getPontoInicial()),
                                               copiaDoPonto(*r.getPontoFinal())),
                        r);
}

// The vector is copied as a point like the three corners, so it too must be present.
std::unique_ptr<ObjetoGrafico> copiaDoTriangulo(const Triangulo& t) {
    return comOsDadosDe(
        std::make_unique<Triangulo>(t.getNome(), copiaDoPonto(*t.getPonto1()),
                                    copiaDoPonto(*t.getPonto2()), copiaDoPonto(*t.getPonto3()),
                                    copiaDoPonto(*t.getVetor()), t.getIdentificador()),
        t);
}

// The edges join the copied points that stand where the original's do; an edge whose end is
// no point of the wireframe keeps a copy of that end of its own.
std::unique_ptr<ObjetoGrafico> copiaDoWireFrame(const WireFrame& w) {
    const auto& arestas = w.getArestas();
    auto copia = std::make_unique<WireFrame>(w.getNome(), w.getIdentificador(),
                                             w.getPontos().size(), arestas.size());
    // From each original point's address to its copy, which copia owns. Matching by address and
    // not by coordinates keeps two points at the same place distinct. All points must be in the
    // map before the first edge is looked up.
    std::unordered_map<const Ponto*, Ponto*> correspondente;
    correspondente.reserve(w.getPontos().size());
    for (const auto& p : w.getPontos()) {
        correspondente.emplace(p.get(), copia->adicionaPonto(copiaDoPonto(*p)));
    }
    for (const auto& r : arestas) {
        auto aresta = std::make_unique<Reta>(r->getNome(), r->getIdentificador());
        Ponto* extremos[2] = {nullptr, nullptr};
        const Ponto* originais[2] = {r->getPontoInicial(), r->getPontoFinal()};
        for (int i = 0; i < 2; ++i) {
            const auto achado = correspondente.find(originais[i]);
            if (achado != correspondente.end()) {
                extremos[i] = achado->second;
            }
        }
        // One end missing from the map is enough to take this branch, and the edge is then built
        // anew with copies of both ends.
        if (extremos[0] == nullptr || extremos[1] == nullptr) {
            aresta = std::make_unique<Reta>(r->getNome(), copiaDoPonto(*originais[0]),
                                            copiaDoPonto(*originais[1]));
            // The constructor that takes two points is given no identity, unlike the one used
            // above.
            aresta->setIdentificador(r->getIdentificador());
        } else {
            // Plain pointers to points held by copia: edges that met at one original point meet at
            // one copied point, so moving it moves them all.
            aresta->setPontoInicial(extremos[0]);
            aresta->setPontoFinal(extremos[1]);
        }
        copia->adicionaAresta(std::move(aresta));
    }
    return comOsDadosDe(std::move(copia), w);
}

// The control points are handed over after construction; the curve's type goes in with its name.
std::unique_ptr<ObjetoGrafico> copiaDaCurva(const Curva& c) {
    auto copia = std::make_unique<Curva>(c.getNome(), c.getTipo());
    copia->setPontosDeControle(copiaDosPontos(c.getPontosDeControle()));
    return comOsDadosDe(std::move(copia), c);
}

std::unique_ptr<ObjetoGrafico> copiaDaSuperficie(const Superficie& s) {
    // One inner list per list of the original mesh, in the same order, moved into the new surface
    // once complete.
    Superficie::Malha malha;
    malha.reserve(s.getMalha().size());
    for (const auto& lista : s.getMalha()) {
        malha.push_back(copiaDosPontos(lista));
    }
    return comOsDadosDe(std::make_unique<Superficie>(s.getNome(), std::move(malha), s.getTipo()),
                        s);
}

// Copied member by member: identidades is duplicated through its own copia(), the rest by
// assignment. A member added to MalhaDeFacetas needs a line here, or copies will hold its default
// value.
MalhaDeFacetas copiaDaMalha(const MalhaDeFacetas& m) {
    MalhaDeFacetas copia;
    copia.noMundo = m.noMundo;
    copia.pesosNoMundo = m.pesosNoMundo;
    copia.normalizados = m.normalizados;
    copia.triplas = m.triplas;
    copia.vetores = m.vetores;
    copia.normaisDosVertices = m.normaisDosVertices;
    copia.identidades = m.identidades.copia();
    copia.compartilhada = m.compartilhada;
    return copia;
}

std::unique_ptr<ObjetoGrafico> copiaDoTriangularizado(const ObjetoTriangularizado& o) {
    // The facet arrays are plain values: copying them is a few block copies.
    auto copia = std::make_unique<ObjetoTriangularizado>(o.getNome(), 0, 0, 0, o.getBrilho(),
                                                         copiaDaMalha(o.getMalha()));
    // The brightness went in through the constructor; the three reflection values are carried over
    // by setters.
    copia->setReflexaoAmbiente(o.getReflexaoAmbiente());
    copia->setReflexaoDifusa(o.getReflexaoDifusa());
    copia->setReflexaoEspecular(o.getReflexaoEspecular());
    return comOsDadosDe(std::move(copia), o);
}

}  // namespace

std::unique_ptr<ObjetoGrafico> copia(const ObjetoGrafico& objeto) {
    const auto tipo = tipoDoObjeto(objeto);
    if (!tipo) {
        return nullptr;
    }
    switch (*tipo) {
        case TipoDeObjeto::ponto:
            // copiaDoPonto has already set all that comOsDadosDe sets; the second pass repeats the
            // same values, and its toggle is not triggered because the states already match.
            return comOsDadosDe(copiaDoPonto(dynamic_cast<const Ponto&>(objeto)), objeto);
        case TipoDeObjeto::reta:
            return copiaDaReta(dynamic_cast<const Reta&>(objeto));
        case TipoDeObjeto::wireFrame:
            // A Triangulo shares the wireframe kind, so it is tested for first; below, it would
            // come out as a plain WireFrame without its vector. Another class derived from
            // WireFrame does become a plain WireFrame, with its points and edges.
            if (const auto* t = dynamic_cast<const Triangulo*>(&objeto)) {
                return copiaDoTriangulo(*t);
            }
            return copiaDoWireFrame(dynamic_cast<const WireFrame&>(objeto));
        case TipoDeObjeto::curva:
            return copiaDaCurva(dynamic_cast<const Curva&>(objeto));
        case TipoDeObjeto::superficie:
            return copiaDaSuperficie(dynamic_cast<const Superficie&>(objeto));
        case TipoDeObjeto::objetoTriangularizado:
            return copiaDoTriangularizado(dynamic_cast<const ObjetoTriangularizado&>(objeto));
    }
    // Reached only by a kind that has no case above, and answered like an unknown one.
    return nullptr;
}

// Position i of the result answers to position i of objetos, so a caller can pair them by index.
// The entries given must be non-null, though those returned may be null.
std::vector<std::unique_ptr<ObjetoGrafico>> copia(
    std::span<const std::unique_ptr<ObjetoGrafico>> objetos) {
    std::vector<std::unique_ptr<ObjetoGrafico>> copias;
    copias.reserve(objetos.size());
    for (const auto& objeto : objetos) {
        copias.push_back(copia(*objeto));
    }
    return copias;
}

}  // namespace copiaDoMundo
