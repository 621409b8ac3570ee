/*
 * Answers, for facet f and point k, which identity, name and light mark belong to it, storing as
 * little per facet as it can. An identity is computed from the first number of the run while
 * emSequenciaAte holds, and is looked up in proprias otherwise. Names go through indiceDosNomes,
 * which numbers each different set once. conjuntoDaFaceta and luzes stay empty until a facet needs
 * a value other than zero, and acrescenta then fills in the earlier facets.
 */
#include "objects/IdentidadesDasFacetas.h"

namespace {

// Identities a facet of a run takes: its vector, three vertices, itself and three edges.
constexpr std::uint32_t identidadesPorFaceta = 8;
// Where each point's identity lies in its facet's run: the vector first, then the third,
// second and first vertex.
constexpr std::array<std::uint32_t, 4> lugarNaSequencia{3, 2, 1, 0};

}  // namespace

const IdentidadesDasFacetas::Nomes& IdentidadesDasFacetas::nomesDaImportacao() {
    static const Nomes nomes{"Triangulo", "ponto triangulo", "ponto triangulo", "ponto triangulo",
                             "normal"};
    return nomes;
}

IdentidadesDasFacetas IdentidadesDasFacetas::emSequencia(std::uint32_t primeira,
                                                         std::size_t facetas) {
    IdentidadesDasFacetas feitas;
    feitas.quantas = facetas;
    feitas.primeira = primeira;
    feitas.indiceDosNomes(nomesDaImportacao());
    return feitas;
}

IdentidadesDasFacetas IdentidadesDasFacetas::copia() const {
    IdentidadesDasFacetas c;
    c.quantas = quantas;
    c.primeira = primeira;
    c.emSequenciaAte = emSequenciaAte;
    c.proprias = proprias;
    c.procuraDeNomes = procuraDeNomes;
    // The number of a set in the map is also its position in conjuntos, so the pointers are
    // rebuilt from the copy's own keys; copying conjuntos itself would leave them pointing into
    // the source's map.
    c.conjuntos.resize(conjuntos.size());
    for (const auto& [nomes, indice] : c.procuraDeNomes) {
        c.conjuntos[indice] = &nomes;
    }
    c.conjuntoDaFaceta = conjuntoDaFaceta;
    c.luzes = luzes;
    return c;
}

void IdentidadesDasFacetas::reserva(std::size_t facetas) {
    proprias.reserve(facetas);
}

void IdentidadesDasFacetas::ajustaAoTamanho() {
    proprias.shrink_to_fit();
    conjuntoDaFaceta.shrink_to_fit();
    luzes.shrink_to_fit();
}

std::uint32_t IdentidadesDasFacetas::indiceDosNomes(const Nomes& nomes) {
    // Facets that repeat the set added last are answered here, without a map search.
    if (!conjuntos.empty() && *conjuntos.back() == nomes) {
        return static_cast<std::uint32_t>(conjuntos.size() - 1);
    }
    const auto [onde, novo] =
        procuraDeNomes.try_emplace(nomes, static_cast<std::uint32_t>(conjuntos.size()));
    if (novo) {
        // The address of the key can be kept because std::map does not move its nodes when others
        // are inserted.
        conjuntos.push_back(&onde->first);
    }
    return onde->second;
}

void IdentidadesDasFacetas::separaDaSequencia() {
    if (!emSequenciaAte) {
        return;
    }
    emSequenciaAte = false;
    proprias.reserve(quantas + 1);
    for (std::size_t f = 0; f < quantas; ++f) {
        proprias.push_back(
            {identidade(f, 0), identidade(f, 1), identidade(f, 2), identidade(f, 3)});
    }
}

void IdentidadesDasFacetas::acrescenta(const Identidades& identidades, const Nomes& nomes,
                                       std::uint8_t marcas) {
    separaDaSequencia();
    proprias.push_back(identidades);
    const std::uint32_t conjunto = indiceDosNomes(nomes);
    // An empty vector means set 0 for all. The first other set writes zeros for the facets before
    // this one, so quantas must not have grown yet: after three facets of set 0, a fourth with new
    // names gives {0, 0, 0, 1}.
    if (conjunto != 0 && conjuntoDaFaceta.empty()) {
        conjuntoDaFaceta.assign(quantas, 0);
    }
    if (!conjuntoDaFaceta.empty()) {
        conjuntoDaFaceta.push_back(conjunto);
    }
    if (marcas != 0 && luzes.empty()) {
        luzes.assign(quantas, 0);
    }
    if (!luzes.empty()) {
        luzes.push_back(marcas);
    }
    ++quantas;
}

std::uint32_t IdentidadesDasFacetas::identidade(std::size_t f, std::size_t k) const {
    if (!emSequenciaAte) {
        return proprias[f][k];
    }
    // With primeira 100, the first vertex of facet 2 is 100 + 16 + 3 = 119 and its vector 116.
    return primeira + identidadesPorFaceta * static_cast<std::uint32_t>(f) + lugarNaSequencia[k];
}

std::uint32_t IdentidadesDasFacetas::identidadeDaFaceta(std::size_t f) const {
    return emSequenciaAte ? primeira + identidadesPorFaceta * static_cast<std::uint32_t>(f) + 4 : 0;
}

const std::string& IdentidadesDasFacetas::nome(std::size_t f, std::size_t k) const {
    return (*conjuntos[conjuntoDaFaceta.empty() ? 0 : conjuntoDaFaceta[f]])[k];
}

bool IdentidadesDasFacetas::luz(std::size_t f, std::size_t k) const {
    return !luzes.empty() && (luzes[f] >> k & 1U) != 0;
}
