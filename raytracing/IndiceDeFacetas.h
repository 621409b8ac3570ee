#pragma once
// IndiceDeFacetas: finds, by the facet's address alone, where a facet sits among the faces of a
// shadow test, so that what the test holds of it flat (its vertices in the scene) is read
// without a walk through the facet's points.
//
// Facets are carved one after the other out of large regions (ReservaDeBlocos), so the faces,
// in the order of their objects, mostly come in runs whose addresses grow by one fixed step (or
// fall by it, for facets made again from the blocks that others gave back, last freed first):
// the index keeps those runs, sorted by their lowest address, and a search is a binary search
// over them and a division. A facet that no run gives (facets freed and made again out of
// order, runs that cross) is simply not found; so is any facet when the faces come in more runs
// than a quarter of their number (and 16), where the index is not worth its memory. Either way the
// caller reads the facet itself. The index refers to the faces; it stays valid while they are
// neither moved nor changed.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "raytracing/FaceDeSombra.h"

class IndiceDeFacetas {
  public:
    void monta(std::span<const FaceDeSombra> faces);
    // The face of facet t, or null when it is not found.
    const FaceDeSombra* procura(const Triangulo* t) const {
        const FaceDeSombra* face = candidata(t);
        return face != nullptr && face->triangulo == t ? face : nullptr;
    }
    // The face where facet t would be, found from the runs alone, without reading a face (so
    // that a caller can bring it into the cache ahead of use): null when the runs give none, and
    // t's face only when its triangulo is t.
    const FaceDeSombra* candidata(const Triangulo* t) const {
        std::size_t trecho = trechos.size();
        return candidata(t, trecho);
    }
    // The same, trying first the run of an earlier search (dica, which is then set to the run
    // searched): facets met one after the other mostly lie in one run, and the answer is the
    // same with any dica.
    const FaceDeSombra* candidata(const Triangulo* t, std::size_t& dica) const;
    // The same, with the face's bytes brought into the cache, for a use soon after.
    const FaceDeSombra* antecipa(const Triangulo* t) const {
        std::size_t trecho = trechos.size();
        return antecipa(t, trecho);
    }
    const FaceDeSombra* antecipa(const Triangulo* t, std::size_t& dica) const {
        const FaceDeSombra* face = candidata(t, dica);
        if (face != nullptr) {
            // A face lies on two cache lines at most: those of its first and last bytes.
            __builtin_prefetch(face);
            __builtin_prefetch(&face->naCena.back());
        }
        return face;
    }

    std::size_t getTrechos() const { return trechos.size(); }

  private:
    // quantidade faces whose facets lie at inicio, inicio + passo, ...: faces[primeira] and
    // the ones after it, or before it when decrescente. passo is 2^zeros times an odd number
    // whose inverse modulo 2^64 is inverso, so that a place is found by a product, not a
    // division (see candidata).
    struct Trecho {
        std::uintptr_t inicio;
        std::uintptr_t passo;
        std::uint64_t inverso;
        std::uint32_t primeira;
        std::uint32_t quantidade;
        unsigned zeros;
        bool decrescente;
    };
    static Trecho trecho(std::uintptr_t inicio, std::uintptr_t passo, std::uint32_t primeira,
                         std::uint32_t quantidade, bool decrescente);

    std::span<const FaceDeSombra> faces;
    std::vector<Trecho> trechos;  // by inicio
};
