// The ray tracer of Lumivar and the drawing of triangulated objects.
//
// A pass scan-converts every facet of every triangulated object into the depth buffer, then
// shades every covered pixel with an ambient, a diffuse and a specular term per light and a
// shadow ray towards each light. All of it runs in tracing space, where a point stands for
// (xViewport, yViewport, zNormalizado) at 439 and every other size scales the depth as the
// viewport's mapping scales columns and rows, so that the light, the eye and the facets keep
// their angles. Arithmetic is in float, every step rounded to float,
// except where a step is said to be in double.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <mutex>
#include <numeric>
#include <utility>
#include <vector>

#include "base/Paralelo.h"
#include "base/Truncamento.h"
#include "core/AvancoDoPasso.h"
#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"
#include "tracer/CalculoVetorial.h"
#include "tracer/EtapasDoTracado.h"
#include "tracer/LadoDaLuz.h"
#include "tracer/NormaisDosVertices.h"
#include "tracer/TesteDeSombra.h"

namespace {

// Below this many facets an object is drawn on one core: a second surface costs more.
constexpr std::size_t triangulosParaDividirODesenho = 65536;

// The colour byte of a channel sum: the low 8 bits of trunc(s * 255); a negative sum (a
// negative specular factor, from an odd whole shine) or an undefined one gives 0.
std::uint8_t byteDoCanal(float s) {
    if (!(s >= 0.0f)) {
        return 0;
    }
    return static_cast<std::uint8_t>(truncaParaInteiro(s * 255.0f) & 0xFF);
}

// One edge of the scan conversion: its position and depth on the current row, and how much
// each changes from one row to the next.
struct Aresta {
    float x;
    float z;
    float passoX;
    float passoZ;

    void avanca() {
        x = x + passoX;
        z = z + passoZ;
    }
    void avanca(int linhas) {
        const auto k = static_cast<float>(linhas);
        x = x + passoX * k;
        z = z + passoZ * k;
    }
};

// One row of a band's buffers, which hold columns of `altura` rows each.
struct LinhaDaFaixa {
    float* profundidade;
    FacetaNoPixel* objeto;
    std::size_t altura;
    std::size_t linha;
};

// The pixels xa to xb of the row, the depth going from za to zb across them: a pixel takes the
// facet where nothing is drawn yet, or where it is nearer than what is there and beyond depth 1.
void preencheVao(const LinhaDaFaixa& destino, long long xa, long long xb, float za, float zb,
                 FacetaNoPixel quem) {
    const float dz = zb - za;
    const float dt = xb == xa ? 0.0f : 1.0f / static_cast<float>(xb - xa);
    float t = 0.0f;
    for (long long x = xa; x <= xb; ++x) {
        const float z = za + t * dz;
        const std::size_t lugar = static_cast<std::size_t>(x) * destino.altura + destino.linha;
        float& guardada = destino.profundidade[lugar];
        if (guardada == -1.0f || (z < guardada && z > 1.0f)) {
            guardada = z;
            destino.objeto[lugar] = quem;
        }
        t = t + dt;
    }
}

// (numerador / denominador) in float, or 0 when the denominator is 0.
float inclinacao(float numerador, long long denominador) {
    return denominador == 0 ? 0.0f : numerador / static_cast<float>(denominador);
}

// b - a of two viewport coordinates, as a float (taken in 64 bits: far-off points saturate the
// viewport coordinates, whose differences would not fit in an int).
float diferenca(int b, int a) {
    return static_cast<float>(static_cast<long long>(b) - a);
}

long long linhas(int b, int a) {
    return static_cast<long long>(b) - a;
}

using Vertice = FacetaNaTela::Vertice;

// Columns per slice of a stage over the pixels: enough slices for every thread to take several
// (one that the machine runs late leaves its share to the others), and up to maximo wide, so
// that slices side by side, which write into the same rows, seldom share a cache line.
std::size_t colunasPorFatia(std::size_t lado, int threads, std::size_t maximo) {
    return std::clamp<std::size_t>(lado / (8 * static_cast<std::size_t>(std::max(threads, 1))), 2,
                                   maximo);
}

// The wall time from one lap to the next, and the process's processor time.
class Cronometro {
  public:
    TemposDoTracado::Duracao volta(TemposDoTracado::Duracao& processador) {
        const auto agora = std::chrono::steady_clock::now();
        const TemposDoTracado::Duracao d = agora - marca;
        marca = agora;
        const TemposDoTracado::Duracao cpu = processo();
        processador = cpu - marcaDoProcessador;
        marcaDoProcessador = cpu;
        return d;
    }

  private:
    static TemposDoTracado::Duracao processo() {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return TemposDoTracado::Duracao(static_cast<double>(t.tv_sec) +
                                        static_cast<double>(t.tv_nsec) * 1e-9);
    }

    std::chrono::steady_clock::time_point marca = std::chrono::steady_clock::now();
    TemposDoTracado::Duracao marcaDoProcessador = processo();
};

}  // namespace

// --- Triangulated objects in the vector picture ---------------------------------------------

void Lumivar::adicionaObjetoTriangularizado(std::unique_ptr<ObjetoTriangularizado> objeto) {
    const ObjetoTriangularizado& adicionado = *objeto;
    objetos.push_back(std::move(objeto));
    desenhaObjetoTriangularizado(adicionado);
}

void Lumivar::desenhaObjetoTriangularizado(const ObjetoTriangularizado& objeto) {
    const MalhaDeFacetas& malha = objeto.getMalha();
    if (coleta != nullptr || clipping) {
        // A facet's edges: first to second point, second to third, third to first.
        for (std::size_t f = 0; f < malha.tamanho(); ++f) {
            const auto faceta = malha.faceta(f);
            for (std::size_t k = 0; k < 3; ++k) {
                const auto& a = malha.normalizados[faceta[k]];
                const auto& b = malha.normalizados[faceta[(k + 1) % 3]];
                desenhaReta(a[0], a[1], a[2], b[0], b[1], b[2]);
            }
        }
        return;
    }
    desenhaMalha(malha);
}

namespace {

// The most surfaces a big mesh is drawn on, and the most memory the extra ones may take beyond
// the first extra one (a picture of 8192 x 8192 takes 256 MiB a surface).
constexpr std::size_t superficiesMaximas = 8;
constexpr std::size_t bytesDasSuperficiesAMais = std::size_t{32} << 20;

// How many surfaces a mesh of that many facets is drawn on, with up to threads cores: one for a
// small mesh, else at least two.
std::size_t superficiesPara(std::size_t facetas, int threads, const Bitmap& aqui) {
    if (facetas < triangulosParaDividirODesenho) {
        return 1;
    }
    const std::size_t bytes = static_cast<std::size_t>(aqui.getLargura()) *
                              static_cast<std::size_t>(aqui.getAltura()) * sizeof(TColor);
    const std::size_t cabem = 2 + bytesDasSuperficiesAMais / std::max<std::size_t>(bytes, 1);
    return std::max<std::size_t>(
        2, std::min({static_cast<std::size_t>(paralelo::fios(threads)), superficiesMaximas, cabem,
                     facetas / triangulosParaDividirODesenho}));
}

// desenha(i, superficie) for every i below n, in as many runs of consecutive i as there are
// surfaces, side by side: the first onto aqui, each other one onto a surface of its own whose
// pen strokes are then taken over. With one pen colour for them all, the picture is the one of
// drawing them all in order onto aqui.
template <typename Desenha>
void emSuperficies(Bitmap& aqui, std::size_t n, std::size_t superficies, Desenha&& desenha) {
    const TColor caneta = aqui.getCaneta();
    std::vector<Bitmap> outras;
    outras.reserve(superficies - 1);
    for (std::size_t s = 1; s < superficies; ++s) {
        Bitmap& outra = outras.emplace_back(aqui.getLargura(), aqui.getAltura());
        outra.preencheRetangulo(0, 0, outra.getLargura(), outra.getAltura(), caneta ^ 1u);
        outra.setCaneta(caneta);
    }
    paralelo::porPartes(static_cast<int>(superficies), superficies, [&](std::size_t s) {
        Bitmap& superficie = s == 0 ? aqui : outras[s - 1];
        for (std::size_t i = n * s / superficies; i < n * (s + 1) / superficies; ++i) {
            desenha(i, superficie);
        }
    });
    for (const Bitmap& outra : outras) {
        aqui.recebeTracosDaCaneta(outra);
    }
}

}  // namespace

void Lumivar::desenhaMalha(const MalhaDeFacetas& malha) {
    const auto& vertices = malha.normalizados;
    const std::size_t facetas = malha.tamanho();
    const std::size_t superficies = superficiesPara(facetas, threads, tela.bitmap);
    std::vector<PontaNaTela> pontas(vertices.size());
    const MapaDaTela mapa = mapaDaTela();
    paralelo::paraCada(static_cast<int>(superficies), vertices.size(), 1U << 14,
                       [&](std::size_t de, std::size_t ate) {
                           for (std::size_t i = de; i < ate; ++i) {
                               pontas[i] = pontaNaTela(mapa, vertices[i][0], vertices[i][1],
                                                       vertices[i][2]);
                           }
                       });
    // A facet's edges go from its first point to the second, the second to the third and the
    // third to the first, as a facet's ring does.
    const auto desenha = [&](std::size_t k, Bitmap& superficie) {
        const auto [a, b, c] = malha.faceta(k);
        tracaEntre(pontas[a], pontas[b], superficie);
        tracaEntre(pontas[b], pontas[c], superficie);
        tracaEntre(pontas[c], pontas[a], superficie);
    };
    if (superficies > 1) {
        emSuperficies(tela.bitmap, facetas, superficies, desenha);
        return;
    }
    for (std::size_t k = 0; k < facetas; ++k) {
        desenha(k, tela.bitmap);
    }
}

Lumivar::PontaNaTela Lumivar::pontaNaTela(const MapaDaTela& mapa, float x, float y, float z) const {
    PontaNaTela ponta{std::isfinite(z), z > 0.0f, false, 0, 0};
    if (!paralela) {
        if (!ponta.naFrente) {
            z = 0.1f;
        }
        const float q = z / window->getDistanciaCOP();
        x = x / q;
        y = y / q;
    }
    ponta.finita = std::isfinite(x) && std::isfinite(y);
    if (ponta.finita) {
        ponta.coluna = mapa.coluna(x);
        ponta.linha = mapa.linha(y);
    }
    return ponta;
}

void Lumivar::tracaEntre(const PontaNaTela& a, const PontaNaTela& b, Bitmap& superficie) const {
    if (!paralela &&
        (!a.profundidadeFinita || !b.profundidadeFinita || (!a.naFrente && !b.naFrente))) {
        return;
    }
    if (!a.finita || !b.finita) {
        return;
    }
    superficie.movePara(a.coluna, a.linha);
    superficie.linhaPara(b.coluna, b.linha);
}

// The facets' vectors turn with the window in two halves: the first before the window turns,
// the second right after each object's normalisation.
namespace {

// The two halves of the turn of the facets' vectors, around the turn by the opposite angle.
Matriz metadeAntes(const Lumivar::Orientacao& o, float gx, float gy) {
    return gx != 0.0f   ? o.ryOposta * o.rzOposta
           : gy != 0.0f ? o.rxOposta * o.rzOposta
                        : o.rxOposta * o.ryOposta;
}

Matriz metadeDepois(const Lumivar::Orientacao& o, float gx, float gy) {
    return gx != 0.0f ? o.rz * o.ry : gy != 0.0f ? o.rx * o.rz : o.rx * o.ry;
}

}  // namespace

void Lumivar::giraVetoresAntes(const Orientacao& o, float gx, float gy, float gz) {
    // The vectors themselves turn in giraVetoresDepois, by the three matrices in one walk:
    // nothing reads them between the two.
    giroDosVetores = giroDosVetores * metadeAntes(o, gx, gy) *
                     (Matriz::rotacaoX(-gx) * Matriz::rotacaoY(-gy) * Matriz::rotacaoZ(-gz)) *
                     metadeDepois(o, gx, gy);
}

void Lumivar::giraVetoresDepois(ObjetoGrafico& objeto, const Orientacao& o, float gx, float gy,
                                float gz) {
    auto* t = dynamic_cast<ObjetoTriangularizado*>(&objeto);
    if (t == nullptr) {
        return;
    }
    // The first half, the turn by the opposite angles (as rotacionaVetores takes it) and the
    // second half, each vector through the three in turn.
    const std::array<Matriz, 3> giro{
        metadeAntes(o, gx, gy),
        Matriz::rotacaoX(-gx) * Matriz::rotacaoY(-gy) * Matriz::rotacaoZ(-gz),
        metadeDepois(o, gx, gy)};
    t->transformaVetores(giro);
}

// --- Vector operations -------------------------------------------------------------------------

PontoSimples Lumivar::pontoNoTracado(const Ponto& p) const {
    const auto [coluna, linha] = posicaoNoViewport(p);
    return {static_cast<float>(coluna), static_cast<float>(linha),
            p.getZNormalizado() * tela.geometria.escalaDoTracado()};
}

PontoSimples Lumivar::pontoNoTracado(const MalhaDeFacetas::Coordenadas& normalizadas) const {
    const auto [coluna, linha] =
        posicaoNoViewport(normalizadas[0], normalizadas[1], normalizadas[2]);
    return {static_cast<float>(coluna), static_cast<float>(linha),
            normalizadas[2] * tela.geometria.escalaDoTracado()};
}

PontoSimples Lumivar::produtoVetorial(const PontoSimples& a, const PontoSimples& b) {
    return calculoVetorial::produtoVetorial(a, b);
}

float Lumivar::produtoEscalar(const PontoSimples& a, const PontoSimples& b) {
    return calculoVetorial::produtoEscalar(a, b);
}

float Lumivar::cossenoEntre(const PontoSimples& a, const PontoSimples& b) {
    return calculoVetorial::cossenoEntre(a, b);
}

float Lumivar::anguloEntre(const PontoSimples& a, const PontoSimples& b) const {
    return calculoVetorial::anguloEntre(a, b, radianosParaGraus);
}

// --- The pass ----------------------------------------------------------------------------------

void Lumivar::rayTracing() {
    Cronometro cronometro;
    temposDoTracado = {};
    etapaDoTracado(0);
    // The vertices' positions depend on nothing the depth pass writes: every object is
    // projected first, then every facet is scan-converted, in the order of the objects.
    const int numeroDeThreads = paralelo::fios(threads);
    if (!testeDeSombra) {
        testeDeSombra = std::make_unique<TesteDeSombra>();
    }
    numeraFacetas();
    projetaFacetas(sombra && !pontosDeLuz.empty(), numeroDeThreads);
    temposDoTracado.projecao = cronometro.volta(temposDoTracado.processador.projecao);
    etapaDoTracado(1);
    passoDeProfundidade(numeroDeThreads);
    preparaNormaisSuaves();
    temposDoTracado.profundidade = cronometro.volta(temposDoTracado.processador.profundidade);
    iluminaPixels();
}

void Lumivar::numeraFacetas() {
    tracados.clear();
    primeiraFacetaNoPasso.assign(objetos.size(), 0);
    std::uint32_t facetas = 0;
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        if (const auto* t = dynamic_cast<const ObjetoTriangularizado*>(objetos[i].get())) {
            tracados.emplace_back(static_cast<std::uint32_t>(i), t);
            primeiraFacetaNoPasso[i] = facetas;
            facetas += static_cast<std::uint32_t>(t->getMalha().tamanho());
        }
    }
}

namespace {

// A facet as the shadow test takes it: its vertices in tracing space (the depth scaled) and in
// the scene.
FaceDeSombra faceDeSombra(const Lumivar& lumivar, const ObjetoTriangularizado& o, std::size_t f,
                          std::uint32_t numero) {
    const MalhaDeFacetas& malha = o.getMalha();
    FaceDeSombra face{{}, numero, LadoDaLuz::naCena(o, f)};
    for (std::size_t k = 0; k < 3; ++k) {
        const PontoSimples v = lumivar.pontoNoTracado(malha.normalizados[malha.faceta(f)[k]]);
        face.vertices[3 * k] = v.getX();
        face.vertices[3 * k + 1] = v.getY();
        face.vertices[3 * k + 2] = v.getZ();
    }
    return face;
}

// The same, from the viewport positions of the facet's vertices already found (pontoNoTracado
// takes its x and y from them).
FaceDeSombra faceDeSombra(const ObjetoTriangularizado& o, std::size_t f, std::uint32_t numero,
                          const std::array<std::array<int, 2>, 3>& posicoes, float escalaZ) {
    const MalhaDeFacetas& malha = o.getMalha();
    FaceDeSombra face{{}, numero, LadoDaLuz::naCena(o, f)};
    for (std::size_t k = 0; k < 3; ++k) {
        face.vertices[3 * k] = static_cast<float>(posicoes[k][0]);
        face.vertices[3 * k + 1] = static_cast<float>(posicoes[k][1]);
        face.vertices[3 * k + 2] = malha.normalizados[malha.faceta(f)[k]][2] * escalaZ;
    }
    return face;
}

}  // namespace

// Each facet is projected on its own into its own place of the lists, on every core; each
// vertex of a facet once, for the depth pass and the shadow test alike.
void Lumivar::projetaFacetas(bool comFaces, int numeroDeThreads) {
    const std::size_t total = tracados.empty() ? 0
                                               : primeiraFacetaNoPasso[tracados.back().first] +
                                                     tracados.back().second->getMalha().tamanho();
    facetasNaTela.resize(total);
    std::vector<FaceDeSombra>& faces = testeDeSombra->getFaces();
    faces.resize(comFaces ? total : 0);
    facesDoPasso = comFaces;
    const float escalaZ = tela.geometria.escalaDoTracado();
    // Over the facets of all objects at once: a slice finds the object of its first facet.
    const auto objetoDe = [this](std::size_t lugar) {
        return std::upper_bound(tracados.begin(), tracados.end(), lugar,
                                [this](std::size_t l, const auto& t) {
                                    return l < primeiraFacetaNoPasso[t.first];
                                }) -
               tracados.begin() - 1;
    };
    const MapaDaTela mapa = mapaDaTela();
    paralelo::paraCada(numeroDeThreads, total, 4096, [&](std::size_t de, std::size_t ate) {
        auto o = static_cast<std::size_t>(objetoDe(de));
        for (std::size_t lugar = de; lugar < ate; ++lugar) {
            while (lugar >= primeiraFacetaNoPasso[tracados[o].first] +
                                tracados[o].second->getMalha().tamanho()) {
                ++o;
            }
            const std::uint32_t indice = tracados[o].first;
            const ObjetoTriangularizado& objeto = *tracados[o].second;
            const MalhaDeFacetas& malha = objeto.getMalha();
            const std::size_t f = lugar - primeiraFacetaNoPasso[indice];
            std::array<Vertice, 3> v{};
            std::array<std::array<int, 2>, 3> posicoes{};
            for (std::size_t i = 0; i < 3; ++i) {
                const auto& p = malha.normalizados[malha.faceta(f)[i]];
                posicoes[i] = posicaoNoViewport(mapa, p[0], p[1], p[2]);
                v[i] = {posicoes[i][0], posicoes[i][1], p[2]};
            }
            const auto [cima, meio, baixo] = Triangulo::ordemNaTela(posicoes);
            facetasNaTela[lugar] = {v[static_cast<std::size_t>(cima)],
                                    v[static_cast<std::size_t>(meio)],
                                    v[static_cast<std::size_t>(baixo)],
                                    {indice, static_cast<std::uint32_t>(f)}};
            if (comFaces) {
                faces[lugar] =
                    faceDeSombra(objeto, f, static_cast<std::uint32_t>(lugar), posicoes, escalaZ);
            }
        }
    });
}

// The bands of rows of the depth pass: band b holds the rows [linhas b / faixas, linhas (b + 1)
// / faixas).
struct Lumivar::Faixas {
    int linhas;
    int faixas;

    int primeira(int b) const {
        return static_cast<int>(static_cast<long long>(linhas) * b / faixas);
    }
    // The band of a row of the buffer.
    int de(int linha) const {
        int b = static_cast<int>(static_cast<long long>(linha) * faixas / linhas);
        while (b + 1 < faixas && primeira(b + 1) <= linha) {
            ++b;
        }
        while (b > 0 && primeira(b) > linha) {
            --b;
        }
        return b;
    }
    // The bands a facet fills, [de, ate): those of the rows from its top vertex's to its bottom
    // vertex's, both taken into the buffer (one wholly below the last row still fills that row).
    std::pair<int, int> daFaceta(const FacetaNaTela& faceta) const {
        const int ultimo = linhas - 1;
        const int baixo = std::min(faceta.baixo.y, ultimo);
        if (baixo < 0) {
            return {0, 0};
        }
        return {de(std::clamp(faceta.cima.y, 0, ultimo)), de(baixo) + 1};
    }
};

// The buffers of a band being drawn, one set per thread at most: a band takes a free one and
// gives it back when it ends.
class Lumivar::RascunhosDasFaixas {
  public:
    // quantos sets of pixels each, made here (on the thread of the pass: see
    // listaFacetasPorFaixa).
    RascunhosDasFaixas(std::size_t quantos, std::size_t pixels,
                       std::vector<RascunhoDaFaixa>& guardados)
        : rascunhos(guardados) {
        rascunhos.resize(std::max(rascunhos.size(), quantos));
        livres.reserve(quantos);
        for (std::size_t k = 0; k < quantos; ++k) {
            rascunhos[k].profundidades.resize(std::max(rascunhos[k].profundidades.size(), pixels));
            rascunhos[k].objetos.resize(std::max(rascunhos[k].objetos.size(), pixels));
            livres.push_back(&rascunhos[k]);
        }
    }
    // A free set (none when none is free), given back when the pointer ends.
    auto pega() {
        const auto devolve = [this](RascunhoDaFaixa* r) {
            const std::lock_guard trava(guarda);
            livres.push_back(r);
        };
        const std::lock_guard trava(guarda);
        RascunhoDaFaixa* r = nullptr;
        if (!livres.empty()) {
            r = livres.back();
            livres.pop_back();
        }
        return std::unique_ptr<RascunhoDaFaixa, decltype(devolve)>(r, devolve);
    }

  private:
    std::vector<RascunhoDaFaixa>& rascunhos;
    std::mutex guarda;
    std::vector<RascunhoDaFaixa*> livres;
};

// The rows [primeira, fim) of a viewport of that side (within the set's size), every depth -1.
Lumivar::DestinoDaFaixa Lumivar::RascunhoDaFaixa::paraFaixa(int primeira, int fim, int lado) {
    const auto n = static_cast<std::size_t>(fim - primeira) * static_cast<std::size_t>(lado);
    std::fill_n(profundidades.begin(), n, -1.0f);
    return {profundidades.data(), objetos.data(), primeira, fim, primeira, fim};
}

// The buffers are cleared in slices of columns, then the rows are split into bands, several per
// thread, each filled by one thread at a time: every facet is first listed under each band it
// fills (in slices of the facets, each slice with a list per band), and then each band
// scan-converts the facets of its lists, slice after slice, into its own rows. Each pixel so sees
// its facets in the order of the plain pass, and the buffers are the same whatever the number of
// threads. Each band is drawn into buffers of its own (the buffers hold columns, so bands side by
// side would share cache lines in every column), then copied into the pass's buffers; the bands
// with most facets are started first.
void Lumivar::passoDeProfundidade(int numeroDeThreads) {
    limpaBuffers();
    const int linhas = tela.geometria.tamanhoBitmap;
    const Faixas faixas{
        linhas, std::clamp(static_cast<int>(paralelo::partesPara(numeroDeThreads)), 1, linhas)};
    const auto numeroDeFaixas = static_cast<std::size_t>(faixas.faixas);
    // One band (one thread) walks every facet without a list.
    const bool semLista = numeroDeFaixas == 1;
    if (!semLista) {
        listaFacetasPorFaixa(faixas, numeroDeThreads);
    }
    // Each band's facets: the bands with most are started first, so that the threads end
    // together.
    std::vector<std::size_t> porFaixa(numeroDeFaixas, facetasNaTela.size());
    for (std::size_t b = 0; !semLista && b < numeroDeFaixas; ++b) {
        porFaixa[b] = inicioDasFaixas[b + 1] - inicioDasFaixas[b];
    }
    const std::size_t listadas = std::reduce(porFaixa.begin(), porFaixa.end());
    // The share of the listed facets scan-converted is reported, and a cancelled pass stops,
    // every so many facets.
    constexpr std::size_t facetasPorAviso = 4096;
    AvancoDoPasso avanco(progressoDoTracado, listadas);
    // The bands' own buffers, for the tallest band's rows; bands of fewer than 4 rows (many more
    // threads than rows) are drawn straight into the pass's buffers.
    const auto maisLinhas = static_cast<std::size_t>(faixas.primeira(1));
    const bool proprios = !semLista && maisLinhas >= 4;
    RascunhosDasFaixas rascunhos(proprios ? static_cast<std::size_t>(numeroDeThreads) : 0,
                                 (maisLinhas + 1) * static_cast<std::size_t>(linhas),
                                 rascunhosDasFaixas);
    const auto preenche = [&](std::size_t parte) {
        const int faixa = static_cast<int>(parte);
        const int primeira = faixas.primeira(faixa);
        const int fim = faixas.primeira(faixa + 1);
        // Buffers of the band's own, cleared here (or the pass's buffers).
        const auto rascunho = rascunhos.pega();
        const DestinoDaFaixa destino =
            rascunho ? rascunho->paraFaixa(primeira, fim, linhas)
                     : DestinoDaFaixa{tela.buffers->profundidade.todos().data(),
                                      tela.buffers->objetoNoPixel.todos().data(),
                                      0,
                                      linhas,
                                      primeira,
                                      fim};
        std::size_t vistas = 0;
        const auto rasteriza = [&](const FacetaNaTela& faceta) {
            if (++vistas == facetasPorAviso) {
                avanco.feitas(vistas);
                vistas = 0;
            }
            rasterizaFaceta(faceta, destino);
        };
        if (semLista) {
            for (const FacetaNaTela& faceta : facetasNaTela) {
                const auto [de, ate] = faixas.daFaceta(faceta);
                if (de < ate) {
                    rasteriza(faceta);
                }
            }
        }
        for (std::size_t k = semLista ? 0 : inicioDasFaixas[parte];
             !semLista && k < inicioDasFaixas[parte + 1]; ++k) {
            rasteriza(facetasNaTela[facetasDasFaixas[k]]);
        }
        if (rascunho) {
            copiaFaixa(destino);
        }
        avanco.feitas(vistas);
    };
    std::vector<std::size_t> ordem(numeroDeFaixas);
    std::iota(ordem.begin(), ordem.end(), std::size_t{0});
    std::stable_sort(ordem.begin(), ordem.end(),
                     [&](std::size_t a, std::size_t b) { return porFaixa[a] > porFaixa[b]; });
    paralelo::porPartes(numeroDeThreads, ordem.size(), [&](std::size_t k) { preenche(ordem[k]); });
}

// A band's depths into the buffers, and its facets where a facet was drawn (elsewhere the
// buffer keeps what it held).
void Lumivar::copiaFaixa(const DestinoDaFaixa& faixa) {
    auto& profundidade = tela.buffers->profundidade;
    auto& objetoNoPixel = tela.buffers->objetoNoPixel;
    const auto primeira = static_cast<std::size_t>(faixa.primeira);
    const auto altura = static_cast<std::size_t>(faixa.fim - faixa.primeira);
    for (std::size_t x = 0; x < profundidade.size(); ++x) {
        const std::size_t lugar = x * altura;
        std::copy_n(faixa.profundidade + lugar, altura, profundidade[x].data() + primeira);
        for (std::size_t y = 0; y < altura; ++y) {
            if (faixa.profundidade[lugar + y] != -1.0f) {
                objetoNoPixel[x][primeira + y] = faixa.objeto[lugar + y];
            }
        }
    }
}

// facetasDasFaixas: per band, the facets that fill it by their place in facetasNaTela, in order,
// band after band (band b's from inicioDasFaixas[b]). Counted in slices of the facets on all
// threads, then written slice by slice into places that the counts alone give. Nothing is
// allocated on the workers (a thread's first allocation takes an arena of the allocator's, and
// so address space, of its own).
void Lumivar::listaFacetasPorFaixa(const Faixas& faixas, int numeroDeThreads) {
    const auto bandas = static_cast<std::size_t>(faixas.faixas);
    const std::size_t n = facetasNaTela.size();
    // Four slices per thread, of at least 4096 facets.
    const std::size_t fatias =
        std::clamp<std::size_t>(n / 4096, 1, paralelo::partesPara(numeroDeThreads));
    const auto fatia = [&](std::size_t f) {
        return std::pair{n * f / fatias, n * (f + 1) / fatias};
    };
    // lugarDasFatias[f * bandas + b]: how many of slice f's facets fill band b; then where the
    // first of them goes.
    lugarDasFatias.assign(fatias * bandas, 0);
    paralelo::porPartes(numeroDeThreads, fatias, [&](std::size_t f) {
        std::size_t* conta = lugarDasFatias.data() + f * bandas;
        for (auto [k, fim] = fatia(f); k < fim; ++k) {
            const auto [de, ate] = faixas.daFaceta(facetasNaTela[k]);
            for (int b = de; b < ate; ++b) {
                ++conta[b];
            }
        }
    });
    inicioDasFaixas.assign(bandas + 1, 0);
    std::size_t soma = 0;
    for (std::size_t b = 0; b < bandas; ++b) {
        inicioDasFaixas[b] = soma;
        for (std::size_t f = 0; f < fatias; ++f) {
            soma += std::exchange(lugarDasFatias[f * bandas + b], soma);
        }
    }
    inicioDasFaixas[bandas] = soma;
    facetasDasFaixas.resize(soma);
    paralelo::porPartes(numeroDeThreads, fatias, [&](std::size_t f) {
        std::size_t* proximo = lugarDasFatias.data() + f * bandas;
        for (auto [k, fim] = fatia(f); k < fim; ++k) {
            const auto [de, ate] = faixas.daFaceta(facetasNaTela[k]);
            for (int b = de; b < ate; ++b) {
                facetasDasFaixas[proximo[b]++] = static_cast<std::uint32_t>(k);
            }
        }
    });
}

// In slices of columns of the depths and rows of the picture (as many of each), on the pass's
// threads in one loop.
void Lumivar::limpaBuffers() {
    auto& profundidade = tela.buffers->profundidade;
    auto& imagem = tela.buffers->imagem;
    const std::size_t n = std::max(profundidade.size(), imagem.size());
    paralelo::paraCada(threads, n, 64, [&](std::size_t de, std::size_t ate) {
        for (std::size_t x = de; x < std::min(ate, profundidade.size()); ++x) {
            std::ranges::fill(profundidade[x], -1.0f);
        }
        for (std::size_t y = de; y < std::min(ate, imagem.size()); ++y) {
            std::ranges::fill(imagem[y], std::uint8_t{255});
        }
    });
}

void Lumivar::rasterizaFaceta(const FacetaNaTela& faceta, int primeiraLinha, int fimDasLinhas) {
    rasterizaFaceta(faceta, {tela.buffers->profundidade.todos().data(),
                             tela.buffers->objetoNoPixel.todos().data(), 0,
                             tela.geometria.tamanhoBitmap, primeiraLinha, fimDasLinhas});
}

void Lumivar::rasterizaFaceta(const FacetaNaTela& faceta, const DestinoDaFaixa& destino) {
    const int primeiraLinha = destino.primeira;
    const int fimDasLinhas = destino.fim;
    Vertice a = faceta.cima;
    Vertice b = faceta.meio;
    const Vertice c = faceta.baixo;
    const FacetaNoPixel quem = faceta.faceta;
    // The buffers' last row and column (439 for the 439 viewport).
    const int ultimo = tela.geometria.ultimo();
    const int tamanho = tela.geometria.tamanhoBitmap;
    int yInicio = a.y;
    const int yMeio = b.y >= tamanho ? ultimo : b.y;
    if (a.y == yMeio && c.x >= b.x) {
        std::swap(a, b);
    }
    const float sACx = inclinacao(diferenca(c.x, a.x), linhas(c.y, a.y));
    const float sACz = inclinacao(c.z - a.z, linhas(c.y, a.y));
    const float sABx = inclinacao(diferenca(b.x, a.x), linhas(b.y, a.y));
    const float sABz = inclinacao(b.z - a.z, linhas(b.y, a.y));
    const bool abEsquerda = (b.x <= c.x && c.x <= a.x) || (b.x <= a.x && a.x <= c.x) ||
                            (c.x <= b.x && b.x <= a.x && sACx > sABx) ||
                            (a.x <= b.x && b.x <= c.x && sACx > sABx);

    // The span of row y between the two edges.
    const auto altura = static_cast<std::size_t>(destino.fimDaGuardada - destino.inicioDaGuardada);
    const auto largura = static_cast<float>(tamanho);
    const auto preencheLinha = [&](int y, const Aresta& esquerda, const Aresta& direita) {
        if (y < primeiraLinha || y >= fimDasLinhas) {
            return;
        }
        const long long xa = esquerda.x < 0.0f ? 0 : truncaParaInteiro(esquerda.x);
        const long long xb = direita.x >= largura ? ultimo : truncaParaInteiro(direita.x);
        const auto linha = static_cast<std::size_t>(y - destino.inicioDaGuardada);
        preencheVao({destino.profundidade, destino.objeto, altura, linha}, xa, xb, esquerda.z,
                    direita.z, quem);
    };

    // Upper part, top down: from A's row to the middle row.
    Aresta ab{static_cast<float>(a.x), a.z, sABx, sABz};
    Aresta ac{static_cast<float>(a.x), a.z, sACx, sACz};
    Aresta& esquerdaDeCima = abEsquerda ? ab : ac;
    Aresta& direitaDeCima = abEsquerda ? ac : ab;
    if (yInicio < 0) {
        ab.avanca(-yInicio);
        ac.avanca(-yInicio);
        yInicio = 0;
    }
    for (int y = yInicio; y <= yMeio; ++y) {
        preencheLinha(y, esquerdaDeCima, direitaDeCima);
        ab.avanca();
        ac.avanca();
    }

    // Lower part, bottom up: from C's row to the middle row.
    Aresta cb{static_cast<float>(c.x), c.z, -inclinacao(diferenca(c.x, b.x), linhas(c.y, b.y)),
              -inclinacao(c.z - b.z, linhas(c.y, b.y))};
    Aresta ca{static_cast<float>(c.x), c.z, -inclinacao(diferenca(c.x, a.x), linhas(c.y, a.y)),
              -inclinacao(c.z - a.z, linhas(c.y, a.y))};
    Aresta& esquerdaDeBaixo = abEsquerda ? cb : ca;
    Aresta& direitaDeBaixo = abEsquerda ? ca : cb;
    int y = c.y;
    const int yFim = yMeio < 0 ? 0 : yMeio;
    if (c.y >= tamanho) {
        cb.avanca(c.y - ultimo);
        ca.avanca(c.y - ultimo);
        y = ultimo;
    }
    for (; y >= yFim; --y) {
        preencheLinha(y, esquerdaDeBaixo, direitaDeBaixo);
        cb.avanca();
        ca.avanca();
    }
}

void Lumivar::iluminaPixels() {
    Cronometro cronometro;
    etapaDoTracado(2);
    const int tamanho = tela.geometria.tamanhoBitmap;
    const auto lado = static_cast<std::size_t>(tamanho);
    if (!testeDeSombra) {
        testeDeSombra = std::make_unique<TesteDeSombra>();
    }
    const bool comSombras = sombra && !pontosDeLuz.empty();
    const int numeroDeThreads = paralelo::fios(threads);
    numeraFacetas();
    if (!comSombras) {
        testeDeSombra->getFaces().clear();
    } else if (!facesDoPasso) {
        juntaFacesDeSombra(numeroDeThreads);
    }
    facesDoPasso = false;
    const std::array<float, 3> limite = contaCobertos(numeroDeThreads);
    // The rule against acne is LadoDaLuz alone: the test ignores nothing for its distance (a
    // distance rule also freed rays on the far side of closed surfaces, which must stay dark).
    testeDeSombra->prepara(limite, 0.0f, numeroDeThreads);
    temposDoTracado.hierarquia = cronometro.volta(temposDoTracado.processador.hierarquia);
    etapaDoTracado(3);

    const std::size_t cobertos = cobertosAntesDaColuna[lado];
    sombrasDoPasso.assign(comSombras ? (cobertos * pontosDeLuz.size() + 63) / 64 : 0, 0);
    if (comSombras) {
        marcaSombras(numeroDeThreads);
    }
    temposDoTracado.sombras = cronometro.volta(temposDoTracado.processador.sombras);
    etapaDoTracado(4);
    sombreiaPixels(numeroDeThreads);
    temposDoTracado.sombreamento = cronometro.volta(temposDoTracado.processador.sombreamento);
    etapaDoTracado(etapasDoTracado::nomes.size());
}

// The covered pixels are numbered column by column (the shadow ray of pixel k towards light l
// answers in bit l * cobertos + k): each column's count, on all threads, with the largest depth
// of the column, of which limiteDosPontos takes the largest (a maximum, the same however the
// columns are shared out).
std::array<float, 3> Lumivar::contaCobertos(int numeroDeThreads) {
    const auto& profundidade = tela.buffers->profundidade;
    const std::size_t lado = profundidade.size();
    const float escalaZ = tela.geometria.escalaDoTracado();
    cobertosAntesDaColuna.assign(lado + 1, 0);
    std::vector<float> maiores(lado, 0.0f);
    paralelo::paraCada(numeroDeThreads, lado, 64, [&](std::size_t de, std::size_t ate) {
        for (std::size_t x = de; x < ate; ++x) {
            std::size_t cobertos = 0;
            float maior = 0.0f;
            for (const float z : profundidade[x]) {
                if (z != -1.0f) {
                    ++cobertos;
                    if (std::isfinite(z)) {
                        maior = std::max(maior, std::fabs(z * escalaZ));
                    }
                }
            }
            cobertosAntesDaColuna[x + 1] = cobertos;
            maiores[x] = maior;
        }
    });
    const auto ultimo = static_cast<float>(tela.geometria.ultimo());
    std::array<float, 3> limite{ultimo, ultimo, 0.0f};
    for (std::size_t x = 0; x < lado; ++x) {
        cobertosAntesDaColuna[x + 1] += cobertosAntesDaColuna[x];
        limite[2] = std::max(limite[2], maiores[x]);
    }
    return limite;
}

// Every pixel's shadow rays are cast on their own and set only their own bits, so the answers
// are the same whatever the number of threads.
void Lumivar::marcaSombras(int numeroDeThreads) {
    const auto& profundidade = tela.buffers->profundidade;
    const auto& objetoNoPixel = tela.buffers->objetoNoPixel;
    const TesteDeSombra& teste = *testeDeSombra;
    const std::vector<FaceDeSombra>& faces = testeDeSombra->getFaces();
    const auto lado = static_cast<std::size_t>(tela.geometria.tamanhoBitmap);
    const std::size_t cobertos = cobertosAntesDaColuna[lado];
    const std::size_t luzes = pontosDeLuz.size();
    const std::array<double, 4> olhoDaCena = olhoNaCena();
    std::vector<PontoSimples> posicoesDasLuzes;
    for (const Ponto* luz : pontosDeLuz) {
        posicoesDasLuzes.push_back(pontoNoTracado(*luz));
    }
    const auto numero = [this](const FacetaNoPixel& q) {
        return primeiraFacetaNoPasso[q.objeto] + q.faceta;
    };
    const float escalaZ = tela.geometria.escalaDoTracado();
    AvancoDoPasso avanco(progressoDoTracado, lado);
    paralelo::paraCada(
        numeroDeThreads, lado, colunasPorFatia(lado, numeroDeThreads, 8),
        [&](std::size_t de, std::size_t ate) {
            avanco.confere();
            // The rule of each light, one set per slice of columns, moved to a pixel's facet when
            // the facet changes; the face of the next pixel's facet is brought into the cache a
            // pixel ahead.
            std::vector<LadoDaLuz> lados;
            for (std::size_t coluna = de; coluna < ate; ++coluna) {
                std::size_t k = cobertosAntesDaColuna[coluna];
                for (std::size_t y = 0; y < lado; ++y) {
                    const float z = profundidade[coluna][y];
                    if (z == -1.0f) {
                        continue;
                    }
                    const PontoSimples p(static_cast<float>(coluna), static_cast<float>(y),
                                         z * escalaZ);
                    const std::uint32_t propria = numero(objetoNoPixel[coluna][y]);
                    if (lados.empty()) {
                        for (const Ponto* luz : pontosDeLuz) {
                            lados.emplace_back(propria, faces[propria].naCena, *luz, olhoDaCena);
                        }
                    }
                    for (LadoDaLuz& regra : lados) {
                        regra.setSombreada(propria, faces[propria].naCena);
                    }
                    if (y + 1 < lado && profundidade[coluna][y + 1] != -1.0f) {
                        __builtin_prefetch(&faces[numero(objetoNoPixel[coluna][y + 1])]);
                    }
                    for (std::size_t l = 0; l < luzes; ++l) {
                        if (teste.sombreado(posicoesDasLuzes[l] - p, p, propria, &lados[l])) {
                            const std::size_t bit = l * cobertos + k;
                            std::atomic_ref<std::uint64_t>(sombrasDoPasso[bit / 64])
                                .fetch_or(std::uint64_t{1} << (bit % 64),
                                          std::memory_order_relaxed);
                        }
                    }
                    ++k;
                }
            }
            avanco.feitas(ate - de);
        });
}

// Every pixel is shaded on its own and writes only its own three bytes, so the picture is the
// same whatever the number of threads.
void Lumivar::sombreiaPixels(int numeroDeThreads) {
    const PontoSimples olho = pontoNoTracado(*window->getCop());
    const auto& profundidade = tela.buffers->profundidade;
    const auto& objetoNoPixel = tela.buffers->objetoNoPixel;
    const auto lado = static_cast<std::size_t>(tela.geometria.tamanhoBitmap);
    const std::size_t cobertos = cobertosAntesDaColuna[lado];
    const float escalaZ = tela.geometria.escalaDoTracado();
    AvancoDoPasso avanco(progressoDoTracado, lado);
    paralelo::paraCada(
        numeroDeThreads, lado, colunasPorFatia(lado, numeroDeThreads, 32),
        [&](std::size_t de, std::size_t ate) {
            avanco.confere();
            for (std::size_t coluna = de; coluna < ate; ++coluna) {
                std::size_t k = cobertosAntesDaColuna[coluna];
                for (std::size_t y = 0; y < lado; ++y) {
                    const float z = profundidade[coluna][y];
                    if (z == -1.0f) {
                        continue;
                    }
                    const auto sombreado = [this, k, cobertos](std::size_t luz) {
                        const std::size_t bit = luz * cobertos + k;
                        return (sombrasDoPasso[bit / 64] >> (bit % 64) & 1U) != 0;
                    };
                    const FacetaNoPixel q = objetoNoPixel[coluna][y];
                    corDoPixel(static_cast<const ObjetoTriangularizado&>(*objetos[q.objeto]),
                               q.faceta, primeiraFacetaNoPasso[q.objeto] + q.faceta,
                               {static_cast<float>(coluna), static_cast<float>(y), z * escalaZ},
                               olho, sombreado);
                    ++k;
                }
            }
            avanco.feitas(ate - de);
        });
}

void Lumivar::preparaNormaisSuaves() {
    normaisSuaves.reset();
    if (!sombreamentoSuave) {
        return;
    }
    std::vector<NormaisDosVertices::Vista> vistas;
    const auto& profundidade = tela.buffers->profundidade;
    const auto& objetoNoPixel = tela.buffers->objetoNoPixel;
    const auto lado = static_cast<std::size_t>(tela.geometria.tamanhoBitmap);
    for (std::size_t x = 0; x < lado; ++x) {
        std::optional<FacetaNoPixel> anterior;
        for (std::size_t y = 0; y < lado; ++y) {
            const FacetaNoPixel q = objetoNoPixel[x][y];
            if (profundidade[x][y] != -1.0f && q != anterior) {
                anterior = q;
                vistas.push_back(
                    {static_cast<const ObjetoTriangularizado*>(objetos[q.objeto].get()), q.faceta,
                     primeiraFacetaNoPasso[q.objeto] + q.faceta});
            }
        }
    }
    normaisSuaves = std::make_shared<NormaisDosVertices>(
        std::move(vistas),
        [this](const MalhaDeFacetas::Coordenadas& p) {
            return posicaoNoViewport(p[0], p[1], p[2]);
        },
        paralelo::fios(threads));
}

void Lumivar::juntaFacesDeSombra(int numeroDeThreads) {
    std::vector<TesteDeSombra::Face>& faces = testeDeSombra->getFaces();
    faces.clear();
    for (const auto& tracado : tracados) {
        const ObjetoTriangularizado& objeto = *tracado.second;
        // Each facet into its own place, on every core.
        const std::size_t inicio = faces.size();
        const std::size_t n = objeto.getMalha().tamanho();
        faces.resize(inicio + n);
        paralelo::paraCada(numeroDeThreads, n, 4096, [&](std::size_t de, std::size_t ate) {
            for (std::size_t f = de; f < ate; ++f) {
                faces[inicio + f] =
                    faceDeSombra(*this, objeto, f, static_cast<std::uint32_t>(inicio + f));
            }
        });
    }
}

std::array<float, 3> Lumivar::limiteDosPontos() const {
    // The shading points are (x, y, depth) with x and y from 0 to the last column and row (439
    // for the 439 viewport) and the depth scaled into tracing space. The largest depth is taken
    // per part of the columns (a maximum, the same however they are shared out).
    const auto ultimo = static_cast<float>(tela.geometria.ultimo());
    const float escalaZ = tela.geometria.escalaDoTracado();
    const auto& profundidade = tela.buffers->profundidade;
    const std::size_t lado = profundidade.size();
    const std::size_t partes = std::min(lado, paralelo::partesPara(paralelo::fios(threads)));
    std::vector<float> maiores(partes, 0.0f);
    paralelo::porPartes(threads, partes, [&](std::size_t parte) {
        float maior = 0.0f;
        for (std::size_t x = lado * parte / partes; x < lado * (parte + 1) / partes; ++x) {
            for (const float z : profundidade[x]) {
                if (z != -1.0f && std::isfinite(z)) {
                    maior = std::max(maior, std::fabs(z * escalaZ));
                }
            }
        }
        maiores[parte] = maior;
    });
    std::array<float, 3> limite{ultimo, ultimo, 0.0f};
    for (const float maior : maiores) {
        limite[2] = std::max(limite[2], maior);
    }
    return limite;
}

std::array<double, 4> Lumivar::olhoNaCena() const {
    // A perspective projection looks from the origin of the normalised coordinates (a point
    // maps to its x and y over z / distanciaCOP); a parallel one from far off towards -z (a
    // smaller depth is nearer).
    return paralela ? std::array<double, 4>{0.0, 0.0, -1.0, 0.0}
                    : std::array<double, 4>{0.0, 0.0, 0.0, 1.0};
}

template <typename TesteSombra>
void Lumivar::corDoPixel(const ObjetoTriangularizado& o, std::size_t f, std::uint32_t numero,
                         const PontoSimples& p, const PontoSimples& olho,
                         const TesteSombra& sombreado) {
    const Cor& ka = o.getReflexaoAmbiente();
    const Cor& kd = o.getReflexaoDifusa();
    const Cor& ks = o.getReflexaoEspecular();
    const float n = o.getBrilho();
    const auto& vetor = o.getMalha().vetores[f];
    // A copy: its cached length is this pixel's own.
    const PontoSimples normal = normaisSuaves
                                    ? normaisSuaves->noPixel(numero, vetor, p.getX(), p.getY())
                                    : PontoSimples(vetor[0], vetor[1], vetor[2]);
    PontoSimples ambiente(0.0f, 0.0f, 0.0f);
    if (luzAmbiente) {
        ambiente = {ka.getVermelho() * corLuzAmbiente.getVermelho(),
                    ka.getVerde() * corLuzAmbiente.getVerde(),
                    ka.getAzul() * corLuzAmbiente.getAzul()};
    }
    PontoSimples soma(0.0f, 0.0f, 0.0f);
    for (std::size_t indice = 0; indice < pontosDeLuz.size(); ++indice) {
        const Ponto* luz = pontosDeLuz[indice];
        const PontoSimples l = pontoNoTracado(*luz);
        const Cor lc = luz->getCor();
        const PontoSimples v1 = p - l;
        const PontoSimples v2 = l - p;
        const bool sombreadoAqui = sombra && sombreado(indice);
        PontoSimples especular(0.0f, 0.0f, 0.0f);
        if (luzEspecular && !sombreadoAqui) {
            const PontoSimples e = olho - p;
            const float alfa = anguloEntre(v1, normal);
            const float beta = anguloEntre(e, normal);
            const float f = calculoVetorial::fatorEspecular(alfa - beta, n, grausParaRadianos);
            especular = {ks.getVermelho() * f, ks.getVerde() * f, ks.getAzul() * f};
        }
        PontoSimples difusa(0.0f, 0.0f, 0.0f);
        if (luzDifusa && !sombreadoAqui) {
            const float c1 = cossenoEntre(normal, v1);
            const float c2 = cossenoEntre(normal, v2);
            const float c = c1 > c2 ? c1 : c2;
            if (c > 0.0f) {
                difusa = {kd.getVermelho() * lc.getVermelho() * c,
                          kd.getVerde() * lc.getVerde() * c, kd.getAzul() * lc.getAzul() * c};
            }
        }
        soma = soma + (difusa + especular) + ambiente;
    }
    const float r = std::min(soma.getX(), 1.0f);
    const float g = std::min(soma.getY(), 1.0f);
    const float b = std::min(soma.getZ(), 1.0f);
    const auto linha =
        static_cast<std::size_t>(tela.geometria.ultimo() - truncaParaInteiro(p.getY()));
    const auto coluna = static_cast<std::size_t>(3 * truncaParaInteiro(p.getX()));
    const auto bytes = tela.buffers->imagem[linha];
    bytes[coluna] = byteDoCanal(b);
    bytes[coluna + 1] = byteDoCanal(g);
    bytes[coluna + 2] = byteDoCanal(r);
}
