#pragma once
// FacetasMantidas: which facets of a mesh a pass keeps, slice by slice of emFatias (so that the
// slices can be gone through on any number of threads and the facets kept still come out in
// order): for each slice how many it keeps and, once it drops one, which. mantem(f) says whether
// facet f stays; it runs once for each facet, on any thread, and must only write places of its
// own facet. compacta then gives the kept facets' triples in order: the array itself, moved,
// when nothing was dropped.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/EmFatias.h"
#include "base/Progresso.h"

class FacetasMantidas {
  public:
    using Tripla = std::array<std::uint32_t, 3>;

    // mantem over facets [0, n), reporting on [de, ate) of progresso's step.
    template <typename Mantem>
    FacetasMantidas(std::size_t n, Progresso* progresso, double de, double ate, Mantem&& mantem)
        : facetas(n), porFatia(fatiasPara(n)) {
        emFatias(n, progresso, de, ate, [&](std::size_t primeira, std::size_t fim) {
            Fatia& fatia = porFatia[fatiaDe(primeira)];
            for (std::size_t f = primeira; f < fim; ++f) {
                if (!mantem(f)) {
                    fatia.lista(primeira, f, fim);
                } else {
                    fatia.mantem(f);
                }
            }
        });
        for (const Fatia& f : porFatia) {
            total += f.quantas;
        }
    }

    std::size_t mantidas() const { return total; }
    std::size_t descartadas() const { return facetas - total; }

    // The kept facets' triples, in order, from the triples of every facet.
    std::vector<Tripla> compacta(std::vector<Tripla> todas) const {
        if (total == todas.size()) {
            return todas;
        }
        std::vector<std::size_t> lugar(porFatia.size() + 1, 0);
        for (std::size_t s = 0; s < porFatia.size(); ++s) {
            lugar[s + 1] = lugar[s] + porFatia[s].quantas;
        }
        std::vector<Tripla> feitas(total);
        paralelo::porPartes(0, porFatia.size(), [&](std::size_t s) {
            const Fatia& fatia = porFatia[s];
            const auto destino = feitas.begin() + static_cast<std::ptrdiff_t>(lugar[s]);
            if (!fatia.listada) {
                const auto de = todas.begin() + static_cast<std::ptrdiff_t>(s * elementosPorFatia);
                std::copy(de, de + static_cast<std::ptrdiff_t>(fatia.quantas), destino);
                return;
            }
            for (std::size_t k = 0; k < fatia.quais.size(); ++k) {
                destino[static_cast<std::ptrdiff_t>(k)] = todas[fatia.quais[k]];
            }
        });
        return feitas;
    }

  private:
    struct Fatia {
        std::size_t quantas = 0;
        bool listada = false;  // quais lists the facets kept, once one was dropped
        std::vector<std::uint32_t> quais;

        void mantem(std::size_t f) {
            if (listada) {
                quais.push_back(static_cast<std::uint32_t>(f));
            }
            ++quantas;
        }
        // Facet f is dropped: from the first one on, the kept ones are listed.
        void lista(std::size_t primeira, std::size_t f, std::size_t fim) {
            if (listada) {
                return;
            }
            listada = true;
            quais.reserve(fim - primeira);
            for (std::size_t antes = primeira; antes < f; ++antes) {
                quais.push_back(static_cast<std::uint32_t>(antes));
            }
        }
    };

    std::size_t facetas;
    std::vector<Fatia> porFatia;
    std::size_t total = 0;
};
