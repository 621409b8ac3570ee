#include "tracer/HierarquiaDeCaixas.h"

#include <emmintrin.h>
#include <xmmintrin.h>
#include <algorithm>
#include <bit>
#include <cmath>
#include <iterator>
#include <limits>
#include <mutex>
#include <numeric>
#include <optional>

#include "base/Paralelo.h"
#include "tracer/CalculoVetorial.h"
#include "tracer/LimitesDeErro.h"

namespace {

// A node with this many faces or fewer is a leaf.
constexpr std::uint32_t facesPorFolha = 4;
constexpr std::uint32_t facesPorBloco = 4;

std::uint32_t blocosDaFolha(std::uint32_t faces) {
    return (faces + facesPorBloco - 1) / facesPorBloco;
}

// An empty box (minimum above maximum): a node of nothing but such boxes, which no ray reaches.
bool vazia(const Caixa& c) {
    return !(c.minimo[0] <= c.maximo[0]);
}

// The area of a box for the cost of a tree, in double; an empty box (which no ray reaches,
// a minimum above the maximum) costs nothing.
double areaDe(const Caixa& c) {
    for (int eixo = 0; eixo < 3; ++eixo) {
        if (!(c.minimo[eixo] <= c.maximo[eixo])) {
            return 0.0;
        }
    }
    const double dx = double{c.maximo[0]} - c.minimo[0];
    const double dy = double{c.maximo[1]} - c.minimo[1];
    const double dz = double{c.maximo[2]} - c.minimo[2];
    return dx * dy + dy * dz + dz * dx;
}

// Guards what the ranges of a build, on their threads, note for the top of the tree.
std::mutex notasDaConstrucao;

// Four-lane boxes: x, y, z and a lane that is not looked at.
struct CaixaSimd {
    __m128 minimo;
    __m128 maximo;

    static CaixaSimd vazia() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return {_mm_set1_ps(inf), _mm_set1_ps(-inf)};
    }
    // A minimum or maximum that is not a number in outra leaves this box as it was.
    void une(__m128 outroMinimo, __m128 outroMaximo) {
        minimo = _mm_min_ps(outroMinimo, minimo);
        maximo = _mm_max_ps(outroMaximo, maximo);
    }
    void une(const CaixaSimd& outra) { une(outra.minimo, outra.maximo); }
    Caixa caixa() const {
        alignas(16) float mn[4];
        alignas(16) float mx[4];
        _mm_store_ps(mn, minimo);
        _mm_store_ps(mx, maximo);
        return {{mn[0], mn[1], mn[2]}, {mx[0], mx[1], mx[2]}};
    }
};

__m128 carrega(const std::array<float, 4>& v) {
    return _mm_load_ps(v.data());
}

// The centre of a box, 0.5 minimum + 0.5 maximum on each axis (the last lane 0).
__m128 centroDe(__m128 minimo, __m128 maximo) {
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 meio = _mm_set1_ps(0.5f);
    return _mm_add_ps(_mm_mul_ps(_mm_and_ps(minimo, xyz), meio),
                      _mm_mul_ps(_mm_and_ps(maximo, xyz), meio));
}

float lane(__m128 v, int eixo) {
    alignas(16) float f[4];
    _mm_store_ps(f, v);
    return f[eixo];
}

}  // namespace

std::uint32_t HierarquiaDeCaixas::Primitiva::indice() const {
    return std::bit_cast<std::uint32_t>(maximo[3]);
}

Caixa HierarquiaDeCaixas::Primitiva::caixa() const {
    return {{minimo[0], minimo[1], minimo[2]}, {maximo[0], maximo[1], maximo[2]}};
}

// The buckets of a split and what the boxes of a range leave in them: per bucket, how many,
// the box of their boxes and the box of their centres.
struct HierarquiaDeCaixas::Contagem {
    Baldes baldes;
    std::array<CaixaSimd, numeroDeBaldes> caixas;
    std::array<CaixaSimd, numeroDeBaldes> centros;
    std::array<std::uint32_t, numeroDeBaldes> quantidade{};

    explicit Contagem(const Baldes& b) : baldes(b) {
        caixas.fill(CaixaSimd::vazia());
        centros.fill(CaixaSimd::vazia());
    }

    // The bucket of a centre: below the first bucket (or not a number) the first, beyond the
    // last the last.
    int de(__m128 centro) const {
        const float f = (lane(centro, baldes.eixo) - baldes.base) * baldes.escala;
        const __m128 dentro = _mm_min_ss(_mm_max_ss(_mm_set_ss(f), _mm_setzero_ps()),
                                         _mm_set_ss(static_cast<float>(numeroDeBaldes - 1)));
        return _mm_cvttss_si32(dentro);
    }
    int de(const Primitiva& p) const { return de(centroDe(carrega(p.minimo), carrega(p.maximo))); }

    // Returns the bucket.
    int poe(const Primitiva& p) {
        const __m128 minimo = carrega(p.minimo);
        const __m128 maximo = carrega(p.maximo);
        const __m128 centro = centroDe(minimo, maximo);
        const int b = de(centro);
        ++quantidade[static_cast<std::size_t>(b)];
        caixas[static_cast<std::size_t>(b)].une(minimo, maximo);
        centros[static_cast<std::size_t>(b)].une(centro, centro);
        return b;
    }

    void une(const Contagem& outra) {
        for (std::size_t b = 0; b < numeroDeBaldes; ++b) {
            quantidade[b] += outra.quantidade[b];
            caixas[b].une(outra.caixas[b]);
            centros[b].une(outra.centros[b]);
        }
    }

    // How many lie in the buckets before corte.
    std::uint32_t antes(int corte) const {
        return std::accumulate(quantidade.begin(), quantidade.begin() + corte, std::uint32_t{0});
    }

    // The boxes of the buckets [de, ate) into faixa.
    void limites(int de, int ate, Faixa& faixa) const {
        CaixaSimd caixa = CaixaSimd::vazia();
        CaixaSimd centro = CaixaSimd::vazia();
        for (auto b = static_cast<std::size_t>(de); b < static_cast<std::size_t>(ate); ++b) {
            caixa.une(caixas[b]);
            centro.une(centros[b]);
        }
        faixa.caixa = caixa.caixa();
        faixa.centros = centro.caixa();
    }

    // The first bucket of the right side of the cheapest cut, or -1.
    int corte(std::uint32_t total) const {
        std::array<Caixa, numeroDeBaldes> caixasDosBaldes;
        for (std::size_t b = 0; b < numeroDeBaldes; ++b) {
            caixasDosBaldes[b] = caixas[b].caixa();
        }
        return melhorCorte(caixasDosBaldes, quantidade, total);
    }
};

void HierarquiaDeCaixas::limpa() {
    nos.clear();
    blocos.clear();
    ordem.clear();
    topo.clear();
    divisoes.clear();
    ordemDasSubarvores.clear();
    numeroDeSubarvores = 0;
}

// --- Building ------------------------------------------------------------------------------

std::span<HierarquiaDeCaixas::Primitiva> HierarquiaDeCaixas::faixaDe(const Faixa& faixa) {
    std::vector<Primitiva>& onde = faixa.noOutro ? outras : primitivas;
    return std::span(onde).subspan(faixa.inicio, faixa.quantidade());
}

HierarquiaDeCaixas::Faixa HierarquiaDeCaixas::preparaPrimitivas(std::span<const Caixa> caixas,
                                                                int threads) {
    const std::size_t n = caixas.size();
    primitivas.resize(caixas.size());
    if (caixas.size() > limiteDaSubarvore) {
        outras.resize(caixas.size());
    }
    // Unions of boxes are exact, so the bounds do not depend on how the boxes are shared out.
    const std::size_t partes = paralelo::partesPara(threads);
    std::vector<CaixaSimd> caixasDasPartes(partes, CaixaSimd::vazia());
    std::vector<CaixaSimd> centrosDasPartes(partes, CaixaSimd::vazia());
    // Each part's bounds stay on its thread until its end (see separaFaces of the shadow test:
    // neighbouring parts share a cache line).
    paralelo::porPartes(threads, partes, [&](std::size_t parte) {
        CaixaSimd minhaCaixa = CaixaSimd::vazia();
        CaixaSimd meusCentros = CaixaSimd::vazia();
        for (std::size_t k = n * parte / partes; k < n * (parte + 1) / partes; ++k) {
            const Caixa& c = caixas[k];
            Primitiva& p = primitivas[k];
            p.minimo = {c.minimo[0], c.minimo[1], c.minimo[2], 0.0f};
            p.maximo = {c.maximo[0], c.maximo[1], c.maximo[2],
                        std::bit_cast<float>(static_cast<std::uint32_t>(k))};
            const __m128 minimo = carrega(p.minimo);
            const __m128 maximo = carrega(p.maximo);
            const __m128 centro = centroDe(minimo, maximo);
            minhaCaixa.une(minimo, maximo);
            meusCentros.une(centro, centro);
        }
        caixasDasPartes[parte] = minhaCaixa;
        centrosDasPartes[parte] = meusCentros;
    });
    CaixaSimd caixa = CaixaSimd::vazia();
    CaixaSimd centros = CaixaSimd::vazia();
    for (std::size_t parte = 0; parte < partes; ++parte) {
        caixa.une(caixasDasPartes[parte]);
        centros.une(centrosDasPartes[parte]);
    }
    return {caixa.caixa(), centros.caixa(), 0, 0, static_cast<std::uint32_t>(caixas.size()), 0,
            false};
}

void HierarquiaDeCaixas::constroi(std::span<const Caixa> caixas, int threads) {
    threadsDaConstrucao = paralelo::fios(threads);
    const auto numeroDeThreads = static_cast<std::size_t>(threadsDaConstrucao);
    ordem.resize(caixas.size());
    divisoes.clear();
    numeroDeSubarvores = 0;
    // While there are fewer ranges than four per thread, every thread works on each split; then
    // each range is built on one thread, whichever takes it, down to its subtrees. Either way a
    // range is split the same.
    std::vector<Faixa> faixas{preparaPrimitivas(caixas, threadsDaConstrucao)};
    for (bool dividiu = true; dividiu && faixas.size() < 4 * numeroDeThreads;) {
        dividiu = false;
        // The ranges of the level above a subtree's size, split together.
        std::vector<Faixa> grandes;
        std::copy_if(faixas.begin(), faixas.end(), std::back_inserter(grandes),
                     [](const Faixa& f) { return f.quantidade() > limiteDaSubarvore; });
        std::vector<std::optional<std::array<Faixa, 2>>> metades;
        divideNivel(grandes, threadsDaConstrucao, metades);
        std::vector<Faixa> proximas;
        std::size_t k = 0;
        for (const Faixa& faixa : faixas) {
            std::optional<std::array<Faixa, 2>> filhas;
            if (faixa.quantidade() > limiteDaSubarvore) {
                filhas = metades[k++];
            }
            if (filhas) {
                divisoes.push_back(
                    {faixa.caixa, faixa.inicio, faixa.fim, (*filhas)[1].inicio, nenhuma});
                proximas.insert(proximas.end(), filhas->begin(), filhas->end());
                dividiu = true;
            } else {
                proximas.push_back(faixa);
            }
        }
        faixas = std::move(proximas);
    }
    paralelo::porPartes(threadsDaConstrucao, faixas.size(),
                        [&](std::size_t k) { constroiFaixa(faixas[k]); });
    montaTopo();
    custoDaConstrucao = custo();
    // The two buffers of the splits are big and needed again only by the next build: they go
    // back to the system (a refit and the flattening read the nodes and the order alone).
    std::vector<Primitiva>().swap(primitivas);
    std::vector<Primitiva>().swap(outras);
}

// --- Refitting -----------------------------------------------------------------------------

template <typename CaixaDoLugar>
double HierarquiaDeCaixas::reajustaNo(No& no, std::span<const No> nosDaArvore,
                                      const CaixaDoLugar& caixaDoLugar) {
    if (no.quantidade == emSubarvore) {
        no.caixa = subarvoreNumero(no.primeiro).nos.front().caixa;
        return 0.0;  // counted with the subtree
    }
    Caixa caixa = Caixa::vazia();
    if (no.quantidade == 0) {
        caixa = nosDaArvore[no.primeiro].caixa;
        caixa.une(nosDaArvore[no.primeiro + 1].caixa);
    } else {
        for (std::uint32_t lugar = no.primeiro; lugar < no.primeiro + no.quantidade; ++lugar) {
            caixa.une(caixaDoLugar(lugar));
        }
    }
    no.caixa = caixa;
    return areaDe(caixa) * (no.quantidade == 0 ? 1.0 : static_cast<double>(no.quantidade));
}

double HierarquiaDeCaixas::reajusta(std::span<const Caixa> caixas, int threads,
                                    bool comoReferencia) {
    // The flattening that follows takes the threads of the refit, as it takes a build's.
    threadsDaConstrucao = paralelo::fios(threads);
    // A node's children come after it in its list, so each list is refitted from its end;
    // the subtrees first (each on one thread), then the top.
    // A subtree's boxes lie anywhere in caixas: they are first gathered in the order of its
    // places, each asked of memory some places ahead.
    std::vector<double> custos(ordemDasSubarvores.size(), 0.0);
    paralelo::porPartes(threads, ordemDasSubarvores.size(), [&](std::size_t k) {
        Subarvore& s = subarvores[ordemDasSubarvores[k]];
        const std::uint32_t inicio = s.faixa.inicio;
        const std::uint32_t fim = s.faixa.fim;
        constexpr std::uint32_t adiante = 16;
        s.caixasDosLugares.resize(fim - inicio);
        for (std::uint32_t lugar = inicio; lugar < fim; ++lugar) {
            if (lugar + adiante < fim) {
                __builtin_prefetch(&caixas[ordem[lugar + adiante]]);
            }
            s.caixasDosLugares[lugar - inicio] = caixas[ordem[lugar]];
        }
        const auto doLugar = [&](std::uint32_t lugar) -> const Caixa& {
            return s.caixasDosLugares[lugar - inicio];
        };
        double custo = 0.0;  // written once: the entries of custos share cache lines
        for (std::size_t i = s.nos.size(); i-- > 0;) {
            custo += reajustaNo(s.nos[i], s.nos, doLugar);
        }
        custos[k] = custo;
        // Gathered anew by every refit: kept, they would cost a box a facet in between.
        std::vector<Caixa>().swap(s.caixasDosLugares);
    });
    double soma = 0.0;
    const auto naOrdem = [&](std::uint32_t lugar) -> const Caixa& { return caixas[ordem[lugar]]; };
    for (std::size_t i = topo.size(); i-- > 0;) {
        soma += reajustaNo(topo[i], topo, naOrdem);
    }
    for (const double c : custos) {
        soma += c;
    }
    const double area = areaDe(raizConstruida().caixa);
    const double agora = area > 0.0 ? soma / area : 0.0;
    if (comoReferencia) {
        custoDaConstrucao = agora;
        return 1.0;
    }
    return custoDaConstrucao > 0.0 ? agora / custoDaConstrucao : 1.0;
}

// The surface-area cost of the built tree: every node's area over the root's, a leaf's times
// its boxes.
double HierarquiaDeCaixas::custo() const {
    double soma = 0.0;
    const auto somaDe = [&soma](const No& no) {
        if (no.quantidade != emSubarvore) {
            soma += double{no.caixa.area()} *
                    (no.quantidade == 0 ? 1.0 : static_cast<double>(no.quantidade));
        }
    };
    std::for_each(topo.begin(), topo.end(), somaDe);
    for (const std::uint32_t k : ordemDasSubarvores) {
        std::for_each(subarvores[k].nos.begin(), subarvores[k].nos.end(), somaDe);
    }
    const double area = areaDe(raizConstruida().caixa);
    return area > 0.0 ? soma / area : 0.0;
}

void HierarquiaDeCaixas::constroiFaixa(const Faixa& faixa) {
    if (faixa.quantidade() <= limiteDaSubarvore) {
        Subarvore* subarvore = nullptr;
        {
            const std::lock_guard trava(notasDaConstrucao);
            if (numeroDeSubarvores == subarvores.size()) {
                subarvores.emplace_back();
            }
            subarvore = &subarvores[numeroDeSubarvores];
            divisoes.push_back({faixa.caixa, faixa.inicio, faixa.fim, faixa.fim,
                                static_cast<std::uint32_t>(numeroDeSubarvores)});
            ++numeroDeSubarvores;
        }
        subarvore->faixa = faixa;
        constroiSubarvore(*subarvore);
        return;
    }
    std::array<Faixa, 2> filhas;
    if (!divideNoTopo(faixa, 1, filhas)) {
        {
            const std::lock_guard trava(notasDaConstrucao);
            divisoes.push_back({faixa.caixa, faixa.inicio, faixa.fim, faixa.fim, nenhuma});
        }
        copiaOrdem(faixa);
        return;
    }
    for (const Faixa& filha : filhas) {
        constroiFaixa(filha);
    }
}

// The top of the tree from its splits, which the ranges noted in any order: sorted by their
// places (a range before the ranges within it), then laid out from the root down, so that the
// top and the order of the subtrees depend on the boxes alone.
void HierarquiaDeCaixas::montaTopo() {
    const auto antes = [](const Divisao& a, const Divisao& b) {
        return a.inicio != b.inicio ? a.inicio < b.inicio : a.fim > b.fim;
    };
    std::sort(divisoes.begin(), divisoes.end(), antes);
    const auto acha = [&](std::uint32_t inicio, std::uint32_t fim) {
        const Divisao chave{Caixa::vazia(), inicio, fim, fim, nenhuma};
        return static_cast<std::uint32_t>(
            std::lower_bound(divisoes.begin(), divisoes.end(), chave, antes) - divisoes.begin());
    };
    topo.assign(1, {});
    ordemDasSubarvores.clear();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pendentes{{0, 0}};
    while (!pendentes.empty()) {
        const auto [indice, no] = pendentes.back();
        pendentes.pop_back();
        const Divisao& d = divisoes[indice];
        if (d.subarvore != nenhuma) {
            topo[no] = {d.caixa, static_cast<std::uint32_t>(ordemDasSubarvores.size()),
                        emSubarvore};
            ordemDasSubarvores.push_back(d.subarvore);
        } else if (d.meio == d.fim) {
            topo[no] = {d.caixa, d.inicio, d.fim - d.inicio};
        } else {
            const auto filhos = static_cast<std::uint32_t>(topo.size());
            topo.resize(filhos + 2);
            topo[no] = {d.caixa, filhos, 0};
            pendentes.emplace_back(acha(d.inicio, d.meio), filhos);
            pendentes.emplace_back(acha(d.meio, d.fim), filhos + 1);
        }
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
    if (!divideNoTopoSemNota(faixa, threads, filhas)) {
        return false;
    }
    const std::lock_guard trava(notasDaConstrucao);
    divisoes.push_back({faixa.caixa, faixa.inicio, faixa.fim, filhas[1].inicio, nenhuma});
    return true;
}

bool HierarquiaDeCaixas::divideNoTopoSemNota(const Faixa& faixa, int threads,
                                             std::array<Faixa, 2>& filhas) {
    std::vector<std::optional<std::array<Faixa, 2>>> metades;
    divideNivel(std::span(&faixa, 1), threads, metades);
    if (!metades.front()) {
        return false;
    }
    filhas = *metades.front();
    return true;
}

// A range of a level of the top being split: what each slice of it (and all of it) leaves in
// the buckets, the cut, and from where each slice's boxes go on either side.
struct HierarquiaDeCaixas::Corte {
    Corte(std::size_t k, const Baldes& b, std::size_t partes)
        : faixa(k),
          contagens(partes, Contagem(b)),
          total(b),
          esquerdaAntes(partes + 1, 0),
          direitaAntes(partes + 1, 0) {}

    std::size_t faixa;
    std::vector<Contagem> contagens;
    Contagem total;
    int corte = -1;
    std::uint32_t meio = 0;
    std::vector<std::size_t> esquerdaAntes;
    std::vector<std::size_t> direitaAntes;
};

// Every range of faixas split at once, in slices of each range on all threads (two loops for the
// whole level): every slice fills its buckets, then moves its boxes to their side in the other
// buffer, in their order, so the halves come out the same however the ranges were sliced.
// metades[k]: the halves of faixas[k], or none where it stays a leaf.
void HierarquiaDeCaixas::divideNivel(std::span<const Faixa> faixas, int threads,
                                     std::vector<std::optional<std::array<Faixa, 2>>>& metades) {
    const std::size_t partes = paralelo::partesPara(threads);
    metades.assign(faixas.size(), std::nullopt);
    std::vector<Corte> cortes;
    for (std::size_t k = 0; k < faixas.size(); ++k) {
        Baldes baldes{};
        if (escolheEixo(faixas[k], baldes)) {
            cortes.emplace_back(k, baldes, partes);
        }
    }
    const auto fatia = [&](const Corte& c, std::size_t parte) {
        const std::span<Primitiva> origem = faixaDe(faixas[c.faixa]);
        const std::size_t de = origem.size() * parte / partes;
        return origem.subspan(de, origem.size() * (parte + 1) / partes - de);
    };
    paralelo::porPartes(threads, cortes.size() * partes, [&](std::size_t t) {
        Corte& c = cortes[t / partes];
        Contagem contagem(c.total.baldes);
        for (const Primitiva& primitiva : fatia(c, t % partes)) {
            contagem.poe(primitiva);
        }
        c.contagens[t % partes] = contagem;
    });
    for (Corte& c : cortes) {
        metades[c.faixa] = escolheCorte(faixas[c.faixa], c);
    }
    paralelo::porPartes(threads, cortes.size() * partes, [&](std::size_t t) {
        const Corte& c = cortes[t / partes];
        if (c.corte < 0) {
            return;
        }
        const Faixa& faixa = faixas[c.faixa];
        const std::size_t parte = t % partes;
        Primitiva* destino = (faixa.noOutro ? primitivas : outras).data();
        std::size_t esquerda = faixa.inicio + c.esquerdaAntes[parte];
        std::size_t direita = faixa.inicio + c.meio + c.direitaAntes[parte];
        for (const Primitiva& primitiva : fatia(c, parte)) {
            const bool aEsquerda = c.total.de(primitiva) < c.corte;
            destino[aEsquerda ? esquerda : direita] = primitiva;
            esquerda += aEsquerda ? 1 : 0;
            direita += aEsquerda ? 0 : 1;
        }
    });
}

// The cut of a range from its slices' buckets, and its halves: by the buckets (whose boxes then
// go to the other buffer), or at the middle place when no cut of the buckets leaves boxes on
// both sides (in place, on this thread).
std::array<HierarquiaDeCaixas::Faixa, 2> HierarquiaDeCaixas::escolheCorte(const Faixa& faixa,
                                                                          Corte& c) {
    for (const Contagem& contagem : c.contagens) {
        c.total.une(contagem);
    }
    c.corte = c.total.corte(faixa.quantidade());
    std::array<Faixa, 2> filhas;
    for (Faixa& filha : filhas) {
        filha = faixa;
        filha.profundidade = faixa.profundidade + 1;
    }
    if (c.corte < 0) {
        divideAoMeio(faixaDe(faixa), faixa, c.total.baldes.eixo, filhas);
        return filhas;
    }
    c.meio = c.total.antes(c.corte);
    const std::size_t partes = c.contagens.size();
    const std::size_t n = faixa.quantidade();
    for (std::size_t parte = 0; parte < partes; ++parte) {
        const std::size_t tamanho = n * (parte + 1) / partes - n * parte / partes;
        const std::uint32_t aEsquerda = c.contagens[parte].antes(c.corte);
        c.esquerdaAntes[parte + 1] = c.esquerdaAntes[parte] + aEsquerda;
        c.direitaAntes[parte + 1] = c.direitaAntes[parte] + tamanho - aEsquerda;
    }
    c.total.limites(0, c.corte, filhas[0]);
    c.total.limites(c.corte, numeroDeBaldes, filhas[1]);
    filhas[0].fim = faixa.inicio + c.meio;
    filhas[1].inicio = faixa.inicio + c.meio;
    for (Faixa& filha : filhas) {
        filha.noOutro = !faixa.noOutro;
    }
    return filhas;
}

// The first bucket of the right side of the cheapest cut between buckets by the surface-area
// cost (area times faces, on each side); -1 when no cut leaves faces on both sides.
int HierarquiaDeCaixas::melhorCorte(const std::array<Caixa, numeroDeBaldes>& caixas,
                                    const std::array<std::uint32_t, numeroDeBaldes>& quantidade,
                                    std::uint32_t total) {
    std::array<float, numeroDeBaldes> custoEsquerda{};
    Caixa acumulada = Caixa::vazia();
    std::uint32_t n = 0;
    for (int b = 0; b < numeroDeBaldes - 1; ++b) {
        acumulada.une(caixas[static_cast<std::size_t>(b)]);
        n += quantidade[static_cast<std::size_t>(b)];
        custoEsquerda[static_cast<std::size_t>(b)] = n == 0 ? 0.0f : acumulada.area() * n;
    }
    acumulada = Caixa::vazia();
    n = 0;
    int melhor = -1;
    float melhorCusto = std::numeric_limits<float>::infinity();
    for (int b = numeroDeBaldes - 1; b > 0; --b) {
        acumulada.une(caixas[static_cast<std::size_t>(b)]);
        n += quantidade[static_cast<std::size_t>(b)];
        const float custo = custoEsquerda[static_cast<std::size_t>(b) - 1] +
                            (n == 0 ? 0.0f : acumulada.area() * static_cast<float>(n));
        if (n > 0 && n < total && custo < melhorCusto) {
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
        const float c = lane(centroDe(carrega(p.minimo), carrega(p.maximo)), eixo);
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
    CaixaSimd caixa = CaixaSimd::vazia();
    CaixaSimd centros = CaixaSimd::vazia();
    for (const Primitiva& p : faixa) {
        const __m128 minimo = carrega(p.minimo);
        const __m128 maximo = carrega(p.maximo);
        const __m128 centro = centroDe(minimo, maximo);
        caixa.une(minimo, maximo);
        centros.une(centro, centro);
    }
    limites.caixa = caixa.caixa();
    limites.centros = centros.caixa();
}

void HierarquiaDeCaixas::copiaOrdem(const Faixa& faixa) {
    const std::span<Primitiva> origem = faixaDe(faixa);
    std::transform(origem.begin(), origem.end(), ordem.begin() + faixa.inicio,
                   [](const Primitiva& p) { return p.indice(); });
}

// One range on one thread, split in place in the buffer where it lies.
void HierarquiaDeCaixas::constroiSubarvore(Subarvore& subarvore) {
    subarvore.nos.assign(1, {});
    Faixa raiz = subarvore.faixa;
    raiz.no = 0;
    std::vector<Faixa> pendentes{raiz};
    while (!pendentes.empty()) {
        const Faixa faixa = pendentes.back();
        pendentes.pop_back();
        std::array<Faixa, 2> filhas;
        if (!divideNaSubarvore(faixa, subarvore.baldes, filhas)) {
            subarvore.nos[faixa.no] = {faixa.caixa, faixa.inicio, faixa.quantidade()};
            continue;
        }
        const auto filhos = static_cast<std::uint32_t>(subarvore.nos.size());
        subarvore.nos.resize(filhos + 2);
        subarvore.nos[faixa.no] = {faixa.caixa, filhos, 0};
        for (std::uint32_t lado = 0; lado < 2; ++lado) {
            filhas[lado].no = filhos + lado;
            pendentes.push_back(filhas[lado]);
        }
    }
    copiaOrdem(subarvore.faixa);
    std::vector<std::uint8_t>().swap(subarvore.baldes);
}

bool HierarquiaDeCaixas::divideNaSubarvore(const Faixa& faixa, std::vector<std::uint8_t>& baldeDe,
                                           std::array<Faixa, 2>& filhas) {
    Baldes baldes{};
    if (!escolheEixo(faixa, baldes)) {
        return false;
    }
    const std::span<Primitiva> lugares = faixaDe(faixa);
    Contagem contagem(baldes);
    baldeDe.resize(std::max(baldeDe.size(), lugares.size()));
    for (std::size_t k = 0; k < lugares.size(); ++k) {
        baldeDe[k] = static_cast<std::uint8_t>(contagem.poe(lugares[k]));
    }
    const int corte = contagem.corte(faixa.quantidade());
    for (Faixa& filha : filhas) {
        filha = faixa;
        filha.profundidade = faixa.profundidade + 1;
    }
    if (corte < 0) {
        divideAoMeio(lugares, faixa, baldes.eixo, filhas);
        return true;
    }
    // In place and without branches: the boxes before j go left. The box at k is still the
    // one that was there when the buckets were filled.
    std::size_t j = 0;
    for (std::size_t k = 0; k < lugares.size(); ++k) {
        const Primitiva esta = lugares[k];
        const bool aEsquerda = baldeDe[k] < corte;
        lugares[k] = lugares[j];
        lugares[j] = esta;
        j += aEsquerda ? 1 : 0;
    }
    const std::uint32_t meio = contagem.antes(corte);
    contagem.limites(0, corte, filhas[0]);
    contagem.limites(corte, numeroDeBaldes, filhas[1]);
    filhas[0].fim = faixa.inicio + meio;
    filhas[1].inicio = faixa.inicio + meio;
    return true;
}

// --- Flattening ----------------------------------------------------------------------------

void HierarquiaDeCaixas::poeFace(Bloco& bloco, int lane, const std::array<float, 9>& c) {
    const PontoSimples v0(c[0], c[1], c[2]);
    const PontoSimples u = PontoSimples(c[3], c[4], c[5]) - v0;
    const PontoSimples v = PontoSimples(c[6], c[7], c[8]) - v0;
    const PontoSimples n = calculoVetorial::produtoVetorial(u, v);
    const PontoSimples valores[4] = {v0, n, u, v};
    const auto l = static_cast<std::size_t>(lane);
    for (std::size_t k = 0; k < 4; ++k) {
        bloco.v[3 * k][l] = valores[k].getX();
        bloco.v[3 * k + 1][l] = valores[k].getY();
        bloco.v[3 * k + 2][l] = valores[k].getZ();
    }
}

// The faces of a leaf that are not absent, packed four by four into blocks from block
// primeiroBloco on (as many as blocosDaFolha(presentesNaFolha(folha))).
void HierarquiaDeCaixas::poeFolha(const No& folha, std::uint32_t primeiroBloco,
                                  std::span<const FaceDeSombra> faces) {
    // The faces lie anywhere in faces: those of the blocks ahead are asked of memory early.
    constexpr std::uint32_t adiante = 4 * facesPorBloco;
    const std::uint32_t fim = folha.primeiro + folha.quantidade;
    for (std::uint32_t lugar = folha.primeiro; lugar < std::min(fim, folha.primeiro + adiante);
         ++lugar) {
        __builtin_prefetch(&faces[faceDaCaixa(ordem[lugar])]);
    }
    if (presentesNaFolha(folha) == 0) {
        return;
    }
    std::array<std::uint32_t, facesPorBloco> presentes{};
    std::uint32_t quantos = 0;
    std::uint32_t bloco = primeiroBloco;
    for (std::uint32_t lugar = folha.primeiro; lugar < fim; ++lugar) {
        if (const std::uint32_t depois = lugar + adiante; depois < fim) {
            __builtin_prefetch(&faces[faceDaCaixa(ordem[depois])]);
        }
        const std::uint32_t caixa = ordem[lugar];
        if (!ausentesDaCompactacao.empty() && ausentesDaCompactacao[caixa] != 0) {
            continue;
        }
        presentes[quantos++] = faceDaCaixa(caixa);
        if (quantos == facesPorBloco) {
            poeBloco(blocos[bloco++], presentes, quantos, faces);
            quantos = 0;
        }
    }
    if (quantos > 0) {
        poeBloco(blocos[bloco], presentes, quantos, faces);
    }
}

// The first quantos of presentes into a block; empty lanes repeat its first face, masked out.
void HierarquiaDeCaixas::poeBloco(Bloco& bloco, const std::array<std::uint32_t, 4>& presentes,
                                  std::uint32_t quantos, std::span<const FaceDeSombra> faces) {
    bloco.lanes = 0;
    std::array<const float*, facesPorBloco> vertices{};
    for (std::uint32_t lane = 0; lane < facesPorBloco; ++lane) {
        const bool cheia = lane < quantos;
        const std::uint32_t face = presentes[cheia ? lane : 0];
        vertices[lane] = faces[face].vertices.data();
        bloco.face[lane] = face;
        bloco.lanes |= cheia ? 1 << lane : 0;
    }
    poeQuatroFaces(bloco, vertices);
}

// How many of a leaf's faces its blocks hold: those not absent, none in a leaf of empty boxes.
std::uint32_t HierarquiaDeCaixas::presentesNaFolha(const No& folha) const {
    if (vazia(folha.caixa)) {
        return 0;  // a leaf no ray reaches is not laid out
    }
    if (ausentesDaCompactacao.empty()) {
        return folha.quantidade;
    }
    std::uint32_t presentes = 0;
    for (std::uint32_t lugar = folha.primeiro; lugar < folha.primeiro + folha.quantidade; ++lugar) {
        presentes += ausentesDaCompactacao[ordem[lugar]] == 0 ? 1 : 0;
    }
    return presentes;
}

// What poeFace puts in each lane, for the four lanes at once (the same float operations).
void HierarquiaDeCaixas::poeQuatroFaces(Bloco& bloco, const std::array<const float*, 4>& v) {
    const auto carrega = [&](int c) { return _mm_setr_ps(v[0][c], v[1][c], v[2][c], v[3][c]); };
    const __m128 x0 = carrega(0), y0 = carrega(1), z0 = carrega(2);
    const __m128 ux = _mm_sub_ps(carrega(3), x0), uy = _mm_sub_ps(carrega(4), y0),
                 uz = _mm_sub_ps(carrega(5), z0);
    const __m128 vx = _mm_sub_ps(carrega(6), x0), vy = _mm_sub_ps(carrega(7), y0),
                 vz = _mm_sub_ps(carrega(8), z0);
    const __m128 linhas[12] = {x0,
                               y0,
                               z0,
                               _mm_sub_ps(_mm_mul_ps(uy, vz), _mm_mul_ps(uz, vy)),
                               _mm_sub_ps(_mm_mul_ps(uz, vx), _mm_mul_ps(ux, vz)),
                               _mm_sub_ps(_mm_mul_ps(ux, vy), _mm_mul_ps(uy, vx)),
                               ux,
                               uy,
                               uz,
                               vx,
                               vy,
                               vz};
    for (std::size_t c = 0; c < 12; ++c) {
        _mm_store_ps(bloco.v[c], linhas[c]);
    }
}

// Child filho of a traversed node: the box, widened by folga.
void HierarquiaDeCaixas::poeCaixa(NoLargo& destino, int filho, const Caixa& caixa, double folga) {
    const auto lado = static_cast<std::size_t>(filho);
    for (std::size_t eixo = 0; eixo < 3; ++eixo) {
        destino.limites[0][eixo][lado] =
            limitesDeErro::paraBaixo(double{caixa.minimo[eixo]} - folga);
        destino.limites[1][eixo][lado] =
            limitesDeErro::paraCima(double{caixa.maximo[eixo]} + folga);
    }
}

// The traversed form of a tree of built nodes (the top or a subtree): what is laid out for
// each child of a traversed node. The children of a traversed node are those of an inner node
// of the tree, the inner one of the largest box replaced by its own two children while there
// is room (so the layout depends on the boxes alone); inner children take the next traversed
// node; leaves lay out their blocks from the next block; subtrees say where theirs
// went.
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

    // The children of the inner node no of the tree, as a traversed node takes them (up to
    // filhosPorNo indices into the tree, in the tree's order); returns how many.
    static int filhosDe(std::span<const No> arvore, std::uint32_t no,
                        std::array<std::uint32_t, filhosPorNo>& filhos) {
        filhos[0] = arvore[no].primeiro;
        filhos[1] = arvore[no].primeiro + 1;
        int quantos = 2;
        // The inner child of the largest box gives way to its two children, while there is room.
        while (quantos < filhosPorNo) {
            int aberto = -1;
            float maior = -1.0f;
            for (int k = 0; k < quantos; ++k) {
                const No& filho = arvore[filhos[static_cast<std::size_t>(k)]];
                if (interno(filho) && filho.caixa.area() > maior) {
                    aberto = k;
                    maior = filho.caixa.area();
                }
            }
            if (aberto < 0) {
                break;
            }
            const auto lugar = static_cast<std::size_t>(aberto);
            const std::uint32_t primeiro = arvore[filhos[lugar]].primeiro;
            for (auto k = static_cast<std::size_t>(quantos); k > lugar + 1; --k) {
                filhos[k] = filhos[k - 1];
            }
            filhos[lugar] = primeiro;
            filhos[lugar + 1] = primeiro + 1;
            ++quantos;
        }
        return quantos;
    }

    // How many traversed nodes the inner node raiz of the tree and all below it lay out.
    static std::uint32_t nosAchatados(std::span<const No> arvore, std::uint32_t raiz) {
        std::uint32_t nos = 0;
        std::vector<std::uint32_t> pendentes{raiz};
        while (!pendentes.empty()) {
            const std::uint32_t no = pendentes.back();
            pendentes.pop_back();
            ++nos;
            std::array<std::uint32_t, filhosPorNo> filhos{};
            const int quantos = filhosDe(arvore, no, filhos);
            for (int k = 0; k < quantos; ++k) {
                if (interno(arvore[filhos[static_cast<std::size_t>(k)]])) {
                    pendentes.push_back(filhos[static_cast<std::size_t>(k)]);
                }
            }
        }
        return nos;
    }

    // The inner node raiz of the tree, laid out at traversed node destino, and all below it.
    void achata(std::uint32_t raiz, std::uint32_t destino) {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> pendentes{{raiz, destino}};
        while (!pendentes.empty()) {
            const auto [origem, onde] = pendentes.back();
            pendentes.pop_back();
            std::array<std::uint32_t, filhosPorNo> filhos{};
            const int quantos = filhosDe(arvore, origem, filhos);
            for (int filho = 0; filho < filhosPorNo; ++filho) {
                if (filho >= quantos) {
                    esvazia(h.nos[onde], filho);
                    continue;
                }
                const std::uint32_t indice = filhos[static_cast<std::size_t>(filho)];
                if (poeFilho(h.nos[onde], filho, arvore[indice])) {
                    pendentes.emplace_back(indice,
                                           h.nos[onde].indice[static_cast<std::size_t>(filho)]);
                }
            }
        }
    }

    // Whether the child is an inner node of this tree, whose own children are still to lay out.
    bool poeFilho(NoLargo& destino, int filho, const No& no) {
        const auto lado = static_cast<std::size_t>(filho);
        if (no.quantidade == emSubarvore) {
            const Subarvore& s = h.subarvoreNumero(no.primeiro);
            const No& raiz = s.nos.front();
            if (raiz.quantidade == 0 && !interno(raiz)) {
                esvazia(destino, filho);
            } else if (raiz.quantidade == 0) {
                poeCaixa(destino, filho, raiz.caixa, folga);
                destino.indice[lado] = s.primeiroNo;
                destino.quantidade[lado] = 0;
            } else {
                poeFolhaAchatada(destino, filho, raiz, s.primeiroBloco, false);
            }
            return false;
        }
        if (no.quantidade > 0) {
            proximoBloco += poeFolhaAchatada(destino, filho, no, proximoBloco, true);
            return false;
        }
        if (!interno(no)) {
            esvazia(destino, filho);
            return false;
        }
        poeCaixa(destino, filho, no.caixa, folga);
        destino.quantidade[lado] = 0;
        destino.indice[lado] = proximoNo++;
        return true;
    }

    // Whether an inner node is laid out: one of empty boxes alone is a child that is not there.
    static bool interno(const No& no) { return no.quantidade == 0 && !vazia(no.caixa); }

    // A leaf child, its present faces in blocks from primeiroBloco on (laid out here when
    // poeBlocos; a subtree's root lays out its own); a leaf of absent faces alone is a child
    // that is not there. Returns how many blocks it takes.
    std::uint32_t poeFolhaAchatada(NoLargo& destino, int filho, const No& folha,
                                   std::uint32_t primeiroBloco, bool poeBlocos) {
        const std::uint32_t presentes = h.presentesNaFolha(folha);
        if (presentes == 0) {
            esvazia(destino, filho);
            return 0;
        }
        const auto lado = static_cast<std::size_t>(filho);
        poeCaixa(destino, filho, folha.caixa, folga);
        destino.quantidade[lado] = presentes;
        destino.indice[lado] = primeiroBloco;
        if (poeBlocos) {
            h.poeFolha(folha, primeiroBloco, faces);
        }
        return blocosDaFolha(presentes);
    }

    // A child that is not there: an empty box, which no ray reaches.
    static void esvazia(NoLargo& destino, int filho) {
        constexpr float inf = std::numeric_limits<float>::infinity();
        const auto lado = static_cast<std::size_t>(filho);
        for (std::size_t eixo = 0; eixo < 3; ++eixo) {
            destino.limites[0][eixo][lado] = inf;
            destino.limites[1][eixo][lado] = -inf;
        }
        destino.indice[lado] = 0;
        destino.quantidade[lado] = 1;
    }

  private:
    HierarquiaDeCaixas& h;
    std::span<const No> arvore;
    double folga;
    std::span<const FaceDeSombra> faces;
    std::uint32_t proximoNo;
    std::uint32_t proximoBloco;
};

const HierarquiaDeCaixas::Subarvore& HierarquiaDeCaixas::subarvoreNumero(std::uint32_t k) const {
    return subarvores[ordemDasSubarvores[k]];
}

// The built node at the root, looked for through a subtree.
const HierarquiaDeCaixas::No& HierarquiaDeCaixas::raizConstruida() const {
    const No& raiz = topo.front();
    return raiz.quantidade == emSubarvore ? subarvoreNumero(raiz.primeiro).nos.front() : raiz;
}

void HierarquiaDeCaixas::compacta(double folga, std::span<const FaceDeSombra> faces,
                                  std::span<const char> ausentes,
                                  std::span<const std::uint32_t> faceDeCadaCaixa) {
    ausentesDaCompactacao = ausentes;
    facesDasCaixas = faceDeCadaCaixa;
    const No& raiz = raizConstruida();
    if (raiz.quantidade > 0) {
        // One leaf: the root's other children are empty boxes, which no ray reaches.
        nos.resize(1);
        blocos.resize(blocosDaFolha(presentesNaFolha(raiz)));
        Achatamento(*this, std::span(&raiz, 1), folga, faces, 1, 0).poeFilho(nos[0], 0, raiz);
        for (int filho = 1; filho < filhosPorNo; ++filho) {
            Achatamento::esvazia(nos[0], filho);
        }
        return;
    }
    // The top's traversed nodes and blocks first, then each subtree's, in the subtrees' order.
    std::uint32_t proximoNo =
        Achatamento::interno(topo.front()) ? Achatamento::nosAchatados(topo, 0) : 0;
    std::uint32_t proximoBloco = 0;
    for (const No& no : topo) {
        proximoBloco += no.quantidade == emSubarvore ? 0 : blocosDaFolha(presentesNaFolha(no));
    }
    paralelo::porPartes(threadsDaConstrucao, ordemDasSubarvores.size(), [&](std::size_t k) {
        Subarvore& s = subarvores[ordemDasSubarvores[k]];
        s.nosAchatados =
            Achatamento::interno(s.nos.front()) ? Achatamento::nosAchatados(s.nos, 0) : 0;
        s.numeroDeBlocos = 0;
        for (const No& no : s.nos) {
            s.numeroDeBlocos += blocosDaFolha(presentesNaFolha(no));
        }
    });
    for (const std::uint32_t k : ordemDasSubarvores) {
        Subarvore& s = subarvores[k];
        s.primeiroNo = proximoNo;
        s.primeiroBloco = proximoBloco;
        proximoNo += s.nosAchatados;
        proximoBloco += s.numeroDeBlocos;
    }
    nos.resize(proximoNo);
    blocos.resize(proximoBloco);
    if (Achatamento::interno(topo.front())) {
        Achatamento(*this, topo, folga, faces, 1, 0).achata(0, 0);
    }
    paralelo::porPartes(threadsDaConstrucao, ordemDasSubarvores.size(), [&](std::size_t k) {
        const Subarvore& s = subarvoreNumero(static_cast<std::uint32_t>(k));
        const No& raizDaSubarvore = s.nos.front();
        Achatamento achatamento(*this, s.nos, folga, faces, s.primeiroNo + 1, s.primeiroBloco);
        if (raizDaSubarvore.quantidade > 0) {
            poeFolha(raizDaSubarvore, s.primeiroBloco, faces);
        } else if (Achatamento::interno(raizDaSubarvore)) {
            achatamento.achata(0, s.primeiroNo);
        }
    });
}
