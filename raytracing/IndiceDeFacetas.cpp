#include "raytracing/IndiceDeFacetas.h"

#include <algorithm>

namespace {

std::uintptr_t endereco(const Triangulo* t) {
    return reinterpret_cast<std::uintptr_t>(t);
}

}  // namespace

void IndiceDeFacetas::monta(std::span<const FaceDeSombra> novas) {
    faces = novas;
    trechos.clear();
    const std::size_t maximo = faces.size() / 4 + 1;
    std::size_t i = 0;
    while (i < faces.size()) {
        if (trechos.size() == maximo) {
            trechos.clear();
            return;
        }
        const std::uintptr_t inicio = endereco(faces[i].triangulo);
        std::size_t fim = i + 1;
        std::uintptr_t passo = 0;
        if (fim < faces.size() && endereco(faces[fim].triangulo) > inicio) {
            passo = endereco(faces[fim].triangulo) - inicio;
            while (fim < faces.size() && fim - i < UINT32_MAX &&
                   endereco(faces[fim].triangulo) == inicio + passo * (fim - i)) {
                ++fim;
            }
        }
        trechos.push_back(
            {inicio, passo, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(fim - i)});
        i = fim;
    }
    std::sort(trechos.begin(), trechos.end(),
              [](const Trecho& a, const Trecho& b) { return a.inicio < b.inicio; });
}

const FaceDeSombra* IndiceDeFacetas::procura(const Triangulo* t) const {
    const std::uintptr_t p = endereco(t);
    // The last run that starts at or before p.
    const auto depois =
        std::upper_bound(trechos.begin(), trechos.end(), p,
                         [](std::uintptr_t a, const Trecho& b) { return a < b.inicio; });
    if (depois == trechos.begin()) {
        return nullptr;
    }
    const Trecho& trecho = *(depois - 1);
    const std::uintptr_t desvio = p - trecho.inicio;
    std::uintptr_t k = 0;
    if (desvio != 0) {
        if (trecho.passo == 0 || desvio % trecho.passo != 0) {
            return nullptr;
        }
        k = desvio / trecho.passo;
    }
    if (k >= trecho.quantidade) {
        return nullptr;
    }
    const FaceDeSombra& face = faces[trecho.primeira + k];
    return face.triangulo == t ? &face : nullptr;
}
