#include "raytracing/IndiceDeFacetas.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace {

// Addresses are compared as integers because subtracting pointers to unrelated blocks is
// undefined.
std::uintptr_t endereco(const FaceDeSombra& face) {
    return reinterpret_cast<std::uintptr_t>(face.triangulo);
}

}  // namespace

void IndiceDeFacetas::monta(std::span<const FaceDeSombra> novas) {
    faces = novas;
    trechos.clear();
    const std::size_t maximo = faces.size() / 4 + 16;
    constexpr std::size_t maiorTrecho = std::numeric_limits<std::uint32_t>::max();
    std::size_t i = 0;
    while (i < faces.size()) {
        if (trechos.size() == maximo) {
            trechos.clear();
            return;
        }
        // The run from face i: the step to the next face (up or down) while it stays the same;
        // a face whose step to the next is not the next one's (a block handed out again among
        // others) stands alone.
        const std::uintptr_t inicio = endereco(faces[i]);
        std::size_t fim = i + 1;
        std::uintptr_t passo = 0;
        bool decrescente = false;
        if (i + 2 < faces.size() && endereco(faces[i + 1]) != inicio &&
            endereco(faces[i + 1]) - inicio == endereco(faces[i + 2]) - endereco(faces[i + 1])) {
            decrescente = endereco(faces[fim]) < inicio;
            passo = decrescente ? inicio - endereco(faces[fim]) : endereco(faces[fim]) - inicio;
            const auto aqui = [&](std::size_t k) {
                const std::uintptr_t desvio = passo * (k - i);
                return decrescente ? inicio - desvio : inicio + desvio;
            };
            while (fim < faces.size() && fim - i < maiorTrecho &&
                   endereco(faces[fim]) == aqui(fim)) {
                ++fim;
            }
        }
        const auto quantidade = static_cast<std::uint32_t>(fim - i);
        if (decrescente) {
            trechos.push_back(trecho(endereco(faces[fim - 1]), passo,
                                     static_cast<std::uint32_t>(fim - 1), quantidade, true));
        } else {
            trechos.push_back(
                trecho(inicio, passo, static_cast<std::uint32_t>(i), quantidade, false));
        }
        i = fim;
    }
    std::sort(trechos.begin(), trechos.end(),
              [](const Trecho& a, const Trecho& b) { return a.inicio < b.inicio; });
}

IndiceDeFacetas::Trecho IndiceDeFacetas::trecho(std::uintptr_t inicio, std::uintptr_t passo,
                                                std::uint32_t primeira, std::uint32_t quantidade,
                                                bool decrescente) {
    Trecho t{inicio, passo, 0, primeira, quantidade, 0, decrescente};
    if (passo != 0) {
        t.zeros = static_cast<unsigned>(std::countr_zero(passo));
        const std::uint64_t impar = passo >> t.zeros;
        // Newton's iteration doubles the bits of the inverse that are right each time; an odd
        // number is its own inverse modulo 8 (3 bits), so five steps give all 64.
        std::uint64_t inverso = impar;
        for (int passoDeNewton = 0; passoDeNewton < 5; ++passoDeNewton) {
            inverso *= 2 - impar * inverso;
        }
        t.inverso = inverso;
    }
    return t;
}

const FaceDeSombra* IndiceDeFacetas::candidata(const Triangulo* t, std::size_t& dica) const {
    const auto p = reinterpret_cast<std::uintptr_t>(t);
    // The last run that starts at or below p: dica when it starts there and the next does not.
    const bool naDica = dica < trechos.size() && trechos[dica].inicio <= p &&
                        (dica + 1 == trechos.size() || p < trechos[dica + 1].inicio);
    if (!naDica) {
        const auto depois =
            std::upper_bound(trechos.begin(), trechos.end(), p,
                             [](std::uintptr_t a, const Trecho& b) { return a < b.inicio; });
        if (depois == trechos.begin()) {
            return nullptr;
        }
        dica = static_cast<std::size_t>(depois - trechos.begin()) - 1;
    }
    const Trecho& trecho = trechos[dica];
    const std::uintptr_t desvio = p - trecho.inicio;
    std::uintptr_t k = 0;
    if (desvio != 0) {
        // desvio / passo without a division: with passo = 2^zeros * impar, the low zeros bits
        // must be 0, and then multiplying by the inverse of impar modulo 2^64 gives the exact
        // quotient of the multiples of impar (it maps them, in order, onto 0, 1, ...), and maps
        // every other number past the last of those quotients, which is not below quantidade
        // (the run's last facet lies at inicio + (quantidade - 1) passo, below 2^64).
        if (trecho.passo == 0 || (desvio & ((std::uintptr_t{1} << trecho.zeros) - 1)) != 0) {
            return nullptr;
        }
        k = (desvio >> trecho.zeros) * trecho.inverso;
    }
    if (k >= trecho.quantidade) {
        return nullptr;
    }
    return &faces[trecho.decrescente ? trecho.primeira - k : trecho.primeira + k];
}
