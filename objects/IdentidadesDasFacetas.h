#pragma once
// IdentidadesDasFacetas: what a world file writes of each facet of a triangulated object besides
// its coordinates: the names of the facet, of its three vertices and of its vector, the
// identities of those four points and their light marks. Facets made together by the mesh
// import share one set of names and take their identities in a run (eight per facet: the
// vector, the third, second and first vertex, the facet and its three edges), so they cost no
// memory per facet; facets read from a file or handed over one by one keep their own four
// identities, and names that differ from one facet to another are kept once per different set
// (a facet then holds the number of its set). Only the light marks that are set take memory.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class IdentidadesDasFacetas {
  public:
    // The names of the facet, its first, second and third vertex and its vector, in that order.
    using Nomes = std::array<std::string, 5>;
    // The identities of the first, second and third vertex and of the vector.
    using Identidades = std::array<std::uint32_t, 4>;
    // The names the mesh import gives.
    static const Nomes& nomesDaImportacao();

    IdentidadesDasFacetas() = default;
    IdentidadesDasFacetas(IdentidadesDasFacetas&&) noexcept = default;
    IdentidadesDasFacetas& operator=(IdentidadesDasFacetas&&) noexcept = default;
    IdentidadesDasFacetas(const IdentidadesDasFacetas&) = delete;
    IdentidadesDasFacetas& operator=(const IdentidadesDasFacetas&) = delete;

    // Facets made in a run: `facetas` of them, all with nomesDaImportacao, the k-th with the
    // identities from primeira + 8k. Replaces whatever was held.
    // An equal set of its own (the copy is deleted because the name sets point into the map).
    IdentidadesDasFacetas copia() const;

    static IdentidadesDasFacetas emSequencia(std::uint32_t primeira, std::size_t facetas);

    // One more facet at the end. luzes: bit k set when point k (first, second, third vertex,
    // vector) carries the light mark.
    void acrescenta(const Identidades& identidades, const Nomes& nomes, std::uint8_t luzes);
    void reserva(std::size_t facetas);
    // Gives back the room beyond the facets held.
    void ajustaAoTamanho();

    std::size_t tamanho() const { return quantas; }
    // Point k (0 to 3, as in Identidades) of facet f.
    std::uint32_t identidade(std::size_t f, std::size_t k) const;
    // Name k (0 to 4, as in Nomes) of facet f.
    const std::string& nome(std::size_t f, std::size_t k) const;
    bool luz(std::size_t f, std::size_t k) const;
    // The identity of facet f itself, when it took one in a run (0 otherwise).
    std::uint32_t identidadeDaFaceta(std::size_t f) const;

  private:
    std::uint32_t indiceDosNomes(const Nomes& nomes);
    // Every facet gets its own identities, from the run held until now.
    void separaDaSequencia();

    std::size_t quantas = 0;
    // In a run (proprias empty): the first identity.
    std::uint32_t primeira = 0;
    bool emSequenciaAte = true;
    std::vector<Identidades> proprias;
    // The different sets of names, in the order met, and the set of each facet (empty: all
    // take the first).
    std::map<Nomes, std::uint32_t> procuraDeNomes;
    std::vector<const Nomes*> conjuntos;
    std::vector<std::uint32_t> conjuntoDaFaceta;
    std::vector<std::uint8_t> luzes;  // empty while no mark is set
};
