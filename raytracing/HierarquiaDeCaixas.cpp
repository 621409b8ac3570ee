#include "raytracing/HierarquiaDeCaixas.h"

#include <omp.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "raytracing/LimitesDeErro.h"

namespace {

// A node with this many faces or fewer is a leaf.
constexpr std::uint32_t facesPorFolha = 4;
constexpr std::uint32_t facesPorBloco = 4;

std::uint32_t blocosDaFolha(std::uint32_t faces) {
    return (faces + facesPorBloco - 1) / facesPorBloco;
}

float centroNoEixo(const Caixa& caixa, int eixo) {
    return 0.5f * caixa.minimo[eixo] + 0.5f * caixa.maximo[eixo];
}

// The box of the centre alone. A centre that is not a number (a box from -inf to +inf) leaves
// the box of the centres it is united with as it was.
Caixa caixaDoCentro(const Caixa& caixa) {
    const std::array<float, 3> c{centroNoEixo(caixa, 0), centroNoEixo(caixa, 1),
                                 centroNoEixo(caixa, 2)};
    return {c, c};
}

int threadsPedidas(int threads) {
    return threads > 0 ? threads : omp_get_max_threads();
}

}  // namespace

void HierarquiaDeCaixas::limpa() {
    nos.clear();
    blocos.clear();
    ordem.clear();
    topo.clear();
    numeroDeSubarvores = 0;
}

// --- Building ------------------------------------------------------------------------------

// The bucket of a centre: below the first bucket (or not a number) the first, beyond the last
// the last.
int HierarquiaDeCaixas::Baldes::de(const Primitiva& primitiva) const {
    const float f = (centroNoEixo(primitiva.caixa, eixo) - base) * escala;
    if (!(f >= 0.0f)) {
        return 0;
    }
    return f >= static_cast<float>(numeroDeBaldes - 1) ? numeroDeBaldes - 1 : static_cast<int>(f);
}

HierarquiaDeCaixas::Contagem::Contagem() : quantidade{} {
    caixas.fill(Caixa::vazia());
    centros.fill(Caixa::vazia());
}

void HierarquiaDeCaixas::Contagem::poe(const Primitiva& primitiva, const Baldes& baldes) {
    const int b = baldes.de(primitiva);
    ++quantidade[b];
    caixas[b].une(primitiva.caixa);
    centros[b].une(caixaDoCentro(primitiva.caixa));
}

void HierarquiaDeCaixas::Contagem::une(const Contagem& outra) {
    for (int b = 0; b < numeroDeBaldes; ++b) {
        quantidade[b] += outra.quantidade[b];
        caixas[b].une(outra.caixas[b]);
        centros[b].une(outra.centros[b]);
    }
}

std::uint32_t HierarquiaDeCaixas::Contagem::antes(int corte) const {
    return std::accumulate(quantidade.begin(), quantidade.begin() + corte, std::uint32_t{0});
}

void HierarquiaDeCaixas::Contagem::limites(int de, int ate, Faixa& faixa) const {
    faixa.caixa = Caixa::vazia();
    faixa.centros = Caixa::vazia();
    for (int b = de; b < ate; ++b) {
        faixa.caixa.une(caixas[b]);
        faixa.centros.une(centros[b]);
    }
}

std::span<HierarquiaDeCaixas::Primitiva> HierarquiaDeCaixas::faixaDe(const Faixa& faixa) {
    std::vector<Primitiva>& onde = faixa.noOutro ? outras : primitivas;
    return std::span(onde).subspan(faixa.inicio, faixa.quantidade());
}

HierarquiaDeCaixas::Faixa HierarquiaDeCaixas::preparaPrimitivas(std::span<const Caixa> caixas,
                                                                int threads) {
    const auto n = static_cast<std::int64_t>(caixas.size());
    primitivas.resize(caixas.size());
    if (caixas.size() > limiteDaSubarvore) {
        outras.resize(caixas.size());
    }
    // Unions of boxes are exact, so the bounds do not depend on how the boxes are shared out.
    Caixa caixa = Caixa::vazia();
    Caixa centros = Caixa::vazia();
#pragma omp parallel num_threads(threads)
    {
        Caixa minhaCaixa = Caixa::vazia();
        Caixa meusCentros = Caixa::vazia();
#pragma omp for schedule(static) nowait
        for (std::int64_t i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            primitivas[k] = {caixas[k], static_cast<std::uint32_t>(k)};
            minhaCaixa.une(caixas[k]);
            meusCentros.une(caixaDoCentro(caixas[k]));
        }
#pragma omp critical
        {
            caixa.une(minhaCaixa);
            centros.une(meusCentros);
        }
    }
    return {caixa, centros, 0, 0, static_cast<std::uint32_t>(caixas.size()), 0, false};
}

void HierarquiaDeCaixas::constroi(std::span<const Caixa> caixas, int threads) {
    threadsDaConstrucao = threadsPedidas(threads);
    ordem.resize(caixas.size());
    topo.assign(1, {});
    numeroDeSubarvores = 0;
    std::vector<Faixa> pendentes{preparaPrimitivas(caixas, threadsDaConstrucao)};
    // The top of the tree, split by all threads; its small ranges wait as subtrees.
    while (!pendentes.empty()) {
        const Faixa faixa = pendentes.back();
        pendentes.pop_back();
        if (faixa.quantidade() <= limiteDaSubarvore) {
            if (numeroDeSubarvores == subarvores.size()) {
                subarvores.emplace_back();
            }
            subarvores[numeroDeSubarvores].faixa = faixa;
            topo[faixa.no] = {faixa.caixa, static_cast<std::uint32_t>(numeroDeSubarvores),
                              emSubarvore};
            ++numeroDeSubarvores;
            continue;
        }
        std::array<Faixa, 2> filhas;
        if (!divideNoTopo(faixa, threadsDaConstrucao, filhas)) {
            topo[faixa.no] = {faixa.caixa, faixa.inicio, faixa.quantidade()};
            copiaOrdem(faixa);
            continue;
        }
        const auto filhos = static_cast<std::uint32_t>(topo.size());
        topo.resize(filhos + 2);
        topo[faixa.no] = {faixa.caixa, filhos, 0};
        for (std::uint32_t lado = 0; lado < 2; ++lado) {
            filhas[lado].no = filhos + lado;
            pendentes.push_back(filhas[lado]);
        }
    }
    // The subtrees, the biggest first, each on one thread.
    std::vector<std::uint32_t> porTamanho(numeroDeSubarvores);
    std::iota(porTamanho.begin(), porTamanho.end(), 0U);
    std::stable_sort(porTamanho.begin(), porTamanho.end(),
                     [this](std::uint32_t a, std::uint32_t b) {
                         return subarvores[a].faixa.quantidade() > subarvores[b].faixa.quantidade();
                     });
    const auto quantas = static_cast<std::int64_t>(numeroDeSubarvores);
#pragma omp parallel for schedule(dynamic, 1) num_threads(threadsDaConstrucao)
    for (std::int64_t k = 0; k < quantas; ++k) {
        constroiSubarvore(subarvores[porTamanho[static_cast<std::size_t>(k)]]);
    }
}

bool HierarquiaDeCaixas::escolheEixo(const Faixa& faixa, Baldes& baldes) {
    if (faixa.quantidade() <= facesPorFolha || faixa.profundidade >= profundidadeMaxima) {
        return false;
    }
    const Caixa& centros = faixa.centros;
    int eixo = 0;
    for (int e = 1; e < 3; ++e) {
        if (centros.maximo[e] - centros.minimo[e] > centros.maximo[eixo] - centros.minimo[eixo]) {
            eixo = e;
        }
    }
    const float base = centros.minimo[eixo];
    const float extensao = centros.maximo[eixo] - base;
    if (!(extensao > 0.0f)) {
        return false;  // every centre in one place: one leaf
    }
    baldes = {eixo, base, static_cast<float>(numeroDeBaldes) / extensao};
    return true;
}

// The two halves of a big range. Every thread fills the buckets of its slice and then moves
// its slice's boxes to their side in the other buffer, in their order: the halves come out the
// same however the range was sliced.
bool HierarquiaDeCaixas::divideNoTopo(const Faixa& faixa, int threads,
                                      std::array<Faixa, 2>& filhas) {
    Baldes baldes{};
    if (!escolheEixo(faixa, baldes)) {
        return false;
    }
    const std::span<Primitiva> origem = faixaDe(faixa);
    const auto partes = static_cast<std::size_t>(threads);
    const auto fatia = [&](std::size_t parte) {
        return origem.subspan(origem.size() * parte / partes, origem.size() * (parte + 1) / partes -
                                                                  origem.size() * parte / partes);
    };
    std::vector<Contagem> contagens(partes);
    const auto numeroDePartes = static_cast<std::int64_t>(partes);
#pragma omp parallel for schedule(static, 1) num_threads(threads)
    for (std::int64_t p = 0; p < numeroDePartes; ++p) {
        const auto parte = static_cast<std::size_t>(p);
        for (const Primitiva& primitiva : fatia(parte)) {
            contagens[parte].poe(primitiva, baldes);
        }
    }
    Contagem total;
    for (const Contagem& c : contagens) {
        total.une(c);
    }
    const int corte = melhorCorte(total, faixa.quantidade());
    for (Faixa& filha : filhas) {
        filha = faixa;
        filha.profundidade = faixa.profundidade + 1;
    }
    if (corte < 0) {
        divideAoMeio(origem, faixa, baldes.eixo, filhas);
        return true;
    }
    const std::uint32_t meio = total.antes(corte);
    std::vector<std::size_t> esquerdaAntes(partes + 1, 0);
    std::vector<std::size_t> direitaAntes(partes + 1, 0);
    for (std::size_t parte = 0; parte < partes; ++parte) {
        const std::uint32_t aEsquerda = contagens[parte].antes(corte);
        esquerdaAntes[parte + 1] = esquerdaAntes[parte] + aEsquerda;
        direitaAntes[parte + 1] = direitaAntes[parte] + fatia(parte).size() - aEsquerda;
    }
    std::vector<Primitiva>& destino = faixa.noOutro ? primitivas : outras;
#pragma omp parallel for schedule(static, 1) num_threads(threads)
    for (std::int64_t p = 0; p < numeroDePartes; ++p) {
        const auto parte = static_cast<std::size_t>(p);
        std::size_t esquerda = faixa.inicio + esquerdaAntes[parte];
        std::size_t direita = faixa.inicio + meio + direitaAntes[parte];
        for (const Primitiva& primitiva : fatia(parte)) {
            destino[baldes.de(primitiva) < corte ? esquerda++ : direita++] = primitiva;
        }
    }
    total.limites(0, corte, filhas[0]);
    total.limites(corte, numeroDeBaldes, filhas[1]);
    filhas[0].fim = faixa.inicio + meio;
    filhas[1].inicio = faixa.inicio + meio;
    for (Faixa& filha : filhas) {
        filha.noOutro = !faixa.noOutro;
    }
    return true;
}

// The first bucket of the right side of the cheapest cut between buckets by the surface-area
// cost (area times faces, on each side); -1 when no cut leaves faces on both sides.
int HierarquiaDeCaixas::melhorCorte(const Contagem& contagem, std::uint32_t quantidade) {
    std::array<float, numeroDeBaldes> custoEsquerda{};
    Caixa acumulada = Caixa::vazia();
    std::uint32_t n = 0;
    for (int b = 0; b < numeroDeBaldes - 1; ++b) {
        acumulada.une(contagem.caixas[b]);
        n += contagem.quantidade[b];
        custoEsquerda[b] = n == 0 ? 0.0f : acumulada.area() * n;
    }
    acumulada = Caixa::vazia();
    n = 0;
    int melhor = -1;
    float melhorCusto = std::numeric_limits<float>::infinity();
    for (int b = numeroDeBaldes - 1; b > 0; --b) {
        acumulada.une(contagem.caixas[b]);
        n += contagem.quantidade[b];
        const float custo = custoEsquerda[b - 1] + (n == 0 ? 0.0f : acumulada.area() * n);
        if (n > 0 && n < quantidade && custo < melhorCusto) {
            melhorCusto = custo;
            melhor = b;
        }
    }
    return melhor;
}

// In place: the places of faixa split at the middle one by the centres along eixo (a centre
// that is not a number counts as +inf).
void HierarquiaDeCaixas::divideAoMeio(std::span<Primitiva> faixa, const Faixa& limites, int eixo,
                                      std::array<Faixa, 2>& filhas) {
    const auto chave = [eixo](const Primitiva& p) {
        const float c = centroNoEixo(p.caixa, eixo);
        return std::isnan(c) ? std::numeric_limits<float>::infinity() : c;
    };
    const std::size_t meio = faixa.size() / 2;
    std::nth_element(faixa.begin(), faixa.begin() + static_cast<std::ptrdiff_t>(meio), faixa.end(),
                     [&](const Primitiva& a, const Primitiva& b) { return chave(a) < chave(b); });
    filhas[0].fim = limites.inicio + static_cast<std::uint32_t>(meio);
    filhas[1].inicio = filhas[0].fim;
    limitesPorPassagem(faixa.first(meio), filhas[0]);
    limitesPorPassagem(faixa.subspan(meio), filhas[1]);
}

void HierarquiaDeCaixas::limitesPorPassagem(std::span<const Primitiva> faixa, Faixa& limites) {
    limites.caixa = Caixa::vazia();
    limites.centros = Caixa::vazia();
    for (const Primitiva& p : faixa) {
        limites.caixa.une(p.caixa);
        limites.centros.une(caixaDoCentro(p.caixa));
    }
}

void HierarquiaDeCaixas::copiaOrdem(const Faixa& faixa) {
    const std::span<Primitiva> origem = faixaDe(faixa);
    std::transform(origem.begin(), origem.end(), ordem.begin() + faixa.inicio,
                   [](const Primitiva& p) { return p.indice; });
}

// One range on one thread, split in place in the buffer where it lies.
void HierarquiaDeCaixas::constroiSubarvore(Subarvore& subarvore) {
    subarvore.nos.assign(1, {});
    subarvore.internos = 0;
    subarvore.numeroDeBlocos = 0;
    Faixa raiz = subarvore.faixa;
    raiz.no = 0;
    std::vector<Faixa> pendentes{raiz};
    while (!pendentes.empty()) {
        const Faixa faixa = pendentes.back();
        pendentes.pop_back();
        std::array<Faixa, 2> filhas;
        if (!divideNaSubarvore(faixa, filhas)) {
            subarvore.nos[faixa.no] = {faixa.caixa, faixa.inicio, faixa.quantidade()};
            subarvore.numeroDeBlocos += blocosDaFolha(faixa.quantidade());
            continue;
        }
        const auto filhos = static_cast<std::uint32_t>(subarvore.nos.size());
        subarvore.nos.resize(filhos + 2);
        subarvore.nos[faixa.no] = {faixa.caixa, filhos, 0};
        ++subarvore.internos;
        for (std::uint32_t lado = 0; lado < 2; ++lado) {
            filhas[lado].no = filhos + lado;
            pendentes.push_back(filhas[lado]);
        }
    }
    copiaOrdem(subarvore.faixa);
}

bool HierarquiaDeCaixas::divideNaSubarvore(const Faixa& faixa, std::array<Faixa, 2>& filhas) {
    Baldes baldes{};
    if (!escolheEixo(faixa, baldes)) {
        return false;
    }
    const std::span<Primitiva> lugares = faixaDe(faixa);
    Contagem contagem;
    for (const Primitiva& primitiva : lugares) {
        contagem.poe(primitiva, baldes);
    }
    const int corte = melhorCorte(contagem, faixa.quantidade());
    for (Faixa& filha : filhas) {
        filha = faixa;
        filha.profundidade = faixa.profundidade + 1;
    }
    if (corte < 0) {
        divideAoMeio(lugares, faixa, baldes.eixo, filhas);
        return true;
    }
    std::partition(lugares.begin(), lugares.end(),
                   [&](const Primitiva& p) { return baldes.de(p) < corte; });
    const std::uint32_t meio = contagem.antes(corte);
    contagem.limites(0, corte, filhas[0]);
    contagem.limites(corte, numeroDeBaldes, filhas[1]);
    filhas[0].fim = faixa.inicio + meio;
    filhas[1].inicio = faixa.inicio + meio;
    return true;
}

// --- Flattening ----------------------------------------------------------------------------

// The faces of a leaf into blocks of four, from block primeiroBloco on.
void HierarquiaDeCaixas::poeFolha(const No& folha, std::uint32_t primeiroBloco,
                                  std::span<const FaceDeSombra> faces) {
    for (std::uint32_t k = 0; k < folha.quantidade; k += facesPorBloco) {
        Bloco bloco{};
        for (std::uint32_t lane = 0; lane < facesPorBloco; ++lane) {
            // Empty lanes repeat the leaf's first face and are masked out.
            const bool cheia = k + lane < folha.quantidade;
            const std::uint32_t face = folha.primeiro + (cheia ? k + lane : 0);
            for (int c = 0; c < 9; ++c) {
                bloco.v[c][lane] = faces[face].vertices[static_cast<std::size_t>(c)];
            }
            bloco.face[lane] = face;
            bloco.lanes |= cheia ? 1 << lane : 0;
        }
        blocos[primeiroBloco + k / facesPorBloco] = bloco;
    }
}

// Child filho of a traversed node: the box, widened by folga.
void HierarquiaDeCaixas::poeCaixa(NoDuplo& destino, int filho, const Caixa& caixa, double folga) {
    for (int eixo = 0; eixo < 3; ++eixo) {
        destino.eixos[eixo][filho] = limitesDeErro::paraBaixo(double{caixa.minimo[eixo]} - folga);
        destino.eixos[eixo][2 + filho] =
            limitesDeErro::paraCima(double{caixa.maximo[eixo]} + folga);
    }
}

// The traversed form of a tree of built nodes (the top or a subtree): what is laid out for
// each child of an inner node. Inner children take the next traversed node; leaves lay out
// their blocks from the next block; subtrees say where theirs went.
class HierarquiaDeCaixas::Achatamento {
  public:
    Achatamento(HierarquiaDeCaixas& h, std::span<const No> arvore, double folga,
                std::span<const FaceDeSombra> faces, std::uint32_t proximoNo,
                std::uint32_t proximoBloco)
        : h(h),
          arvore(arvore),
          folga(folga),
          faces(faces),
          proximoNo(proximoNo),
          proximoBloco(proximoBloco) {}

    // The inner node raiz of the tree, laid out at traversed node destino, and all below it.
    void achata(std::uint32_t raiz, std::uint32_t destino) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pendentes{{raiz, destino}};
        while (!pendentes.empty()) {
            const auto [origem, onde] = pendentes.back();
            pendentes.pop_back();
            for (int filho = 0; filho < 2; ++filho) {
                const std::uint32_t indice =
                    arvore[origem].primeiro + static_cast<std::uint32_t>(filho);
                if (poeFilho(h.nos[onde], filho, arvore[indice])) {
                    pendentes.emplace_back(indice, h.nos[onde].indice[filho]);
                }
            }
        }
    }

    // Whether the child is an inner node of this tree, whose own children are still to lay out.
    bool poeFilho(NoDuplo& destino, int filho, const No& no) {
        const auto lado = static_cast<std::size_t>(filho);
        if (no.quantidade == emSubarvore) {
            const Subarvore& s = h.subarvores[no.primeiro];
            const No& raiz = s.nos.front();
            poeCaixa(destino, filho, raiz.caixa, folga);
            destino.indice[lado] = raiz.quantidade == 0 ? s.primeiroNo : s.primeiroBloco;
            destino.quantidade[lado] = raiz.quantidade;
            return false;
        }
        poeCaixa(destino, filho, no.caixa, folga);
        destino.quantidade[lado] = no.quantidade;
        if (no.quantidade > 0) {
            h.poeFolha(no, proximoBloco, faces);
            destino.indice[lado] = proximoBloco;
            proximoBloco += blocosDaFolha(no.quantidade);
            return false;
        }
        destino.indice[lado] = proximoNo++;
        return true;
    }

  private:
    HierarquiaDeCaixas& h;
    std::span<const No> arvore;
    double folga;
    std::span<const FaceDeSombra> faces;
    std::uint32_t proximoNo;
    std::uint32_t proximoBloco;
};

// The built node at the root, looked for through a subtree.
const HierarquiaDeCaixas::No& HierarquiaDeCaixas::raizConstruida() const {
    const No& raiz = topo.front();
    return raiz.quantidade == emSubarvore ? subarvores[raiz.primeiro].nos.front() : raiz;
}

void HierarquiaDeCaixas::compacta(double folga, std::span<const FaceDeSombra> faces) {
    const No& raiz = raizConstruida();
    if (raiz.quantidade > 0) {
        // One leaf: the root pairs it with an empty box, which no ray reaches.
        nos.resize(1);
        blocos.resize(blocosDaFolha(raiz.quantidade));
        Achatamento(*this, std::span(&raiz, 1), folga, faces, 1, 0).poeFilho(nos[0], 0, raiz);
        constexpr float inf = std::numeric_limits<float>::infinity();
        for (auto& eixo : nos[0].eixos) {
            eixo[1] = inf;
            eixo[3] = -inf;
        }
        nos[0].indice[1] = 0;
        nos[0].quantidade[1] = 1;
        return;
    }
    // The top's traversed nodes and blocks first, then each subtree's, in the subtrees' order.
    std::uint32_t proximoNo = 0;
    std::uint32_t proximoBloco = 0;
    for (const No& no : topo) {
        proximoNo += no.quantidade == 0 ? 1 : 0;
        proximoBloco += no.quantidade == emSubarvore ? 0 : blocosDaFolha(no.quantidade);
    }
    for (std::size_t k = 0; k < numeroDeSubarvores; ++k) {
        Subarvore& s = subarvores[k];
        s.primeiroNo = proximoNo;
        s.primeiroBloco = proximoBloco;
        proximoNo += s.internos;
        proximoBloco += s.numeroDeBlocos;
    }
    nos.resize(proximoNo);
    blocos.resize(proximoBloco);
    if (topo.front().quantidade == 0) {
        Achatamento(*this, topo, folga, faces, 1, 0).achata(0, 0);
    }
    const auto quantas = static_cast<std::int64_t>(numeroDeSubarvores);
#pragma omp parallel for schedule(dynamic, 1) num_threads(threadsDaConstrucao)
    for (std::int64_t k = 0; k < quantas; ++k) {
        const Subarvore& s = subarvores[static_cast<std::size_t>(k)];
        const No& raizDaSubarvore = s.nos.front();
        Achatamento achatamento(*this, s.nos, folga, faces, s.primeiroNo + 1, s.primeiroBloco);
        if (raizDaSubarvore.quantidade > 0) {
            poeFolha(raizDaSubarvore, s.primeiroBloco, faces);
        } else {
            achatamento.achata(0, s.primeiroNo);
        }
    }
}
