#include "raytracing/HierarquiaDeCaixas.h"

#include <algorithm>
#include <limits>

#include "raytracing/LimitesDeErro.h"

namespace {

// A node with this many faces or fewer is a leaf.
constexpr std::uint32_t facesPorFolha = 4;
// The buckets along the split axis among which the surface-area rule chooses a cut.
constexpr int numeroDeBaldes = 16;

}  // namespace

void HierarquiaDeCaixas::limpa() {
    nos.clear();
    blocos.clear();
    ordem.clear();
}

// --- Building ------------------------------------------------------------------------------

int HierarquiaDeCaixas::Baldes::de(const Primitiva& primitiva) const {
    const int b = static_cast<int>((primitiva.centro[eixo] - base) * escala);
    return std::clamp(b, 0, numeroDeBaldes - 1);
}

void HierarquiaDeCaixas::preparaPrimitivas(const std::vector<Caixa>& caixas) {
    primitivas.resize(caixas.size());
    for (std::size_t k = 0; k < caixas.size(); ++k) {
        const Caixa& cx = caixas[k];
        primitivas[k] = {
            cx,
            {0.5f * cx.minimo[0] + 0.5f * cx.maximo[0], 0.5f * cx.minimo[1] + 0.5f * cx.maximo[1],
             0.5f * cx.minimo[2] + 0.5f * cx.maximo[2]},
            static_cast<std::uint32_t>(k)};
    }
}

void HierarquiaDeCaixas::constroi(const std::vector<Caixa>& caixas) {
    preparaPrimitivas(caixas);
    construidos.clear();
    construidos.push_back({});
    faixasPendentes.assign(1, {0, 0, static_cast<std::uint32_t>(primitivas.size()), 0});
    while (!faixasPendentes.empty()) {
        const Faixa faixa = faixasPendentes.back();
        faixasPendentes.pop_back();
        divide(faixa);
    }
    ordem.resize(primitivas.size());
    std::transform(primitivas.begin(), primitivas.end(), ordem.begin(),
                   [](const Primitiva& p) { return p.indice; });
}

// Sets the node of the range, and splits the range in two children when it holds more than a
// leaf's faces and its centres are not all in one place.
void HierarquiaDeCaixas::divide(const Faixa& faixa) {
    const auto primeiro = primitivas.begin() + faixa.inicio;
    const auto ultimo = primitivas.begin() + faixa.fim;
    Caixa caixa = Caixa::vazia();
    Caixa centros = Caixa::vazia();
    for (auto it = primeiro; it != ultimo; ++it) {
        caixa.une(it->caixa);
        centros.une({it->centro, it->centro});
    }
    const std::uint32_t quantidade = faixa.fim - faixa.inicio;
    construidos[faixa.no] = {caixa, faixa.inicio, quantidade};
    if (quantidade <= facesPorFolha || faixa.profundidade >= profundidadeMaxima) {
        return;
    }
    int eixo = 0;
    for (int e = 1; e < 3; ++e) {
        if (centros.maximo[e] - centros.minimo[e] > centros.maximo[eixo] - centros.minimo[eixo]) {
            eixo = e;
        }
    }
    const float base = centros.minimo[eixo];
    const float extensao = centros.maximo[eixo] - base;
    if (!(extensao > 0.0f)) {
        return;  // every centre in one place: one leaf
    }
    const Baldes baldes{eixo, base, static_cast<float>(numeroDeBaldes) / extensao};
    const int corte = melhorCorte(primeiro, ultimo, baldes, quantidade);
    auto meio = primeiro + quantidade / 2;
    if (corte > 0) {
        meio = std::partition(primeiro, ultimo,
                              [&](const Primitiva& pr) { return baldes.de(pr) < corte; });
    } else {
        std::nth_element(primeiro, meio, ultimo, [&](const Primitiva& a, const Primitiva& b) {
            return a.centro[eixo] < b.centro[eixo];
        });
    }
    const auto divisa = static_cast<std::uint32_t>(meio - primitivas.begin());
    const auto filhos = static_cast<std::uint32_t>(construidos.size());
    construidos.push_back({});
    construidos.push_back({});
    construidos[faixa.no].primeiro = filhos;
    construidos[faixa.no].quantidade = 0;
    faixasPendentes.push_back({filhos, faixa.inicio, divisa, faixa.profundidade + 1});
    faixasPendentes.push_back({filhos + 1, divisa, faixa.fim, faixa.profundidade + 1});
}

// The first bucket of the right side of the cheapest cut between buckets by the surface-area
// cost (area times faces, on each side); -1 when no cut leaves faces on both sides.
int HierarquiaDeCaixas::melhorCorte(Iterador primeiro, Iterador ultimo, const Baldes& baldes,
                                    std::uint32_t quantidade) {
    std::array<Caixa, numeroDeBaldes> caixaDoBalde;
    caixaDoBalde.fill(Caixa::vazia());
    std::array<std::uint32_t, numeroDeBaldes> contagem{};
    for (auto it = primeiro; it != ultimo; ++it) {
        const int b = baldes.de(*it);
        ++contagem[b];
        caixaDoBalde[b].une(it->caixa);
    }
    std::array<float, numeroDeBaldes> custoEsquerda{};
    Caixa acumulada = Caixa::vazia();
    std::uint32_t n = 0;
    for (int b = 0; b < numeroDeBaldes - 1; ++b) {
        acumulada.une(caixaDoBalde[b]);
        n += contagem[b];
        custoEsquerda[b] = n == 0 ? 0.0f : acumulada.area() * n;
    }
    acumulada = Caixa::vazia();
    n = 0;
    int melhor = -1;
    float melhorCusto = std::numeric_limits<float>::infinity();
    for (int b = numeroDeBaldes - 1; b > 0; --b) {
        acumulada.une(caixaDoBalde[b]);
        n += contagem[b];
        const float custo = custoEsquerda[b - 1] + (n == 0 ? 0.0f : acumulada.area() * n);
        if (n > 0 && n < quantidade && custo < melhorCusto) {
            melhorCusto = custo;
            melhor = b;
        }
    }
    return melhor;
}

// --- Flattening ----------------------------------------------------------------------------

// The faces of a leaf into blocks of four; returns the first block.
std::uint32_t HierarquiaDeCaixas::poeFolha(const No& folha, std::span<const FaceDeSombra> faces) {
    const auto primeiro = static_cast<std::uint32_t>(blocos.size());
    for (std::uint32_t k = 0; k < folha.quantidade; k += 4) {
        Bloco bloco{};
        for (std::uint32_t lane = 0; lane < 4; ++lane) {
            // Empty lanes repeat the leaf's first face and are masked out.
            const bool cheia = k + lane < folha.quantidade;
            const std::uint32_t face = folha.primeiro + (cheia ? k + lane : 0);
            for (int c = 0; c < 9; ++c) {
                bloco.v[c][lane] = faces[face].vertices[static_cast<std::size_t>(c)];
            }
            bloco.face[lane] = face;
            bloco.lanes |= cheia ? 1 << lane : 0;
        }
        blocos.push_back(bloco);
    }
    return primeiro;
}

// Child filho of the traversed node destino: the widened box of no, and where its contents
// are (indice, the traversed node of an inner child; a leaf's blocks are laid out here).
void HierarquiaDeCaixas::poeFilho(std::uint32_t destino, int filho, const No& no,
                                  std::uint32_t indice, double folga,
                                  std::span<const FaceDeSombra> faces) {
    for (int eixo = 0; eixo < 3; ++eixo) {
        const float minimo = limitesDeErro::paraBaixo(double{no.caixa.minimo[eixo]} - folga);
        const float maximo = limitesDeErro::paraCima(double{no.caixa.maximo[eixo]} + folga);
        nos[destino].eixos[eixo][filho] = minimo;
        nos[destino].eixos[eixo][2 + filho] = maximo;
    }
    const std::uint32_t onde = no.quantidade > 0 ? poeFolha(no, faces) : indice;
    nos[destino].indice[filho] = onde;
    nos[destino].quantidade[filho] = no.quantidade;
}

void HierarquiaDeCaixas::compacta(double folga, std::span<const FaceDeSombra> faces) {
    nos.clear();
    blocos.clear();
    nos.push_back({});
    const No& raiz = construidos[0];
    if (raiz.quantidade > 0) {
        // One leaf: the root pairs it with an empty box, which no ray reaches.
        poeFilho(0, 0, raiz, 0, folga, faces);
        constexpr float inf = std::numeric_limits<float>::infinity();
        for (auto& eixo : nos[0].eixos) {
            eixo[1] = inf;
            eixo[3] = -inf;
        }
        nos[0].indice[1] = 0;
        nos[0].quantidade[1] = 1;
        return;
    }
    // (node built, its place here) of the inner nodes still to copy.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pendentes{{0, 0}};
    while (!pendentes.empty()) {
        const auto [origem, destino] = pendentes.back();
        pendentes.pop_back();
        for (int filho = 0; filho < 2; ++filho) {
            const std::uint32_t indiceConstruido = construidos[origem].primeiro + filho;
            const No& no = construidos[indiceConstruido];
            std::uint32_t indice = 0;
            if (no.quantidade == 0) {
                indice = static_cast<std::uint32_t>(nos.size());
                nos.push_back({});
                pendentes.emplace_back(indiceConstruido, indice);
            }
            poeFilho(destino, filho, no, indice, folga, faces);
        }
    }
}
