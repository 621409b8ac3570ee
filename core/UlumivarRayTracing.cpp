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
#include <vector>

#include "core/AvancoDoPasso.h"
#include "core/EtapasDoTracado.h"
#include "core/Truncamento.h"
#include "core/Ulumivar.h"
#include "objects/AlocadorGrande.h"
#include "raytracing/CalculoVetorial.h"
#include "raytracing/LadoDaLuz.h"
#include "raytracing/NormaisDosVertices.h"
#include "raytracing/Objetotriangularizado.h"
#include "raytracing/Paralelo.h"
#include "raytracing/TesteDeSombra.h"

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

Vertice vertice(const Ponto& p) {
    return {p.getXViewport(), p.getYViewport(), p.getZNormalizado()};
}

// The wall time from one lap to the next.
class Cronometro {
  public:
    TemposDoTracado::Duracao volta() {
        const auto agora = std::chrono::steady_clock::now();
        const TemposDoTracado::Duracao d = agora - marca;
        marca = agora;
        return d;
    }

  private:
    std::chrono::steady_clock::time_point marca = std::chrono::steady_clock::now();
};

// A facet as the shadow test takes it, from its vertices' tracing-space positions.
FaceDeSombra faceDeSombra(const Triangulo& t, float escalaZ) {
    const PontoSimples v[3] = {Lumivar::pontoDeTracado(*t.getPonto1(), escalaZ),
                               Lumivar::pontoDeTracado(*t.getPonto2(), escalaZ),
                               Lumivar::pontoDeTracado(*t.getPonto3(), escalaZ)};
    return {{v[0].getX(), v[0].getY(), v[0].getZ(), v[1].getX(), v[1].getY(), v[1].getZ(),
             v[2].getX(), v[2].getY(), v[2].getZ()},
            &t,
            LadoDaLuz::naCena(t)};
}

}  // namespace

// --- Triangulated objects in the vector picture ---------------------------------------------

void Lumivar::adicionaObjetoTriangularizado(std::unique_ptr<ObjetoTriangularizado> objeto) {
    const ObjetoTriangularizado& adicionado = *objeto;
    objetos.push_back(std::move(objeto));
    desenhaObjetoTriangularizado(adicionado);
}

void Lumivar::desenhaObjetoTriangularizado(const ObjetoTriangularizado& objeto) {
    if (coleta != nullptr || clipping) {
        for (const auto& t : objeto.getTriangulos()) {
            desenhaWireFrame(*t);
        }
        return;
    }
    for (const MalhaPlana& plana : malhasPlanas) {
        if (plana.objeto == &objeto) {
            desenhaMalhaPlana(plana);
            return;
        }
    }
    if (objeto.getTriangulos().size() >= triangulosParaDividirODesenho) {
        desenhaFacetasEmDuasPartes(objeto);
        return;
    }
    for (const auto& t : objeto.getTriangulos()) {
        desenhaFaceta(*t, tela.bitmap);
    }
}

namespace {

// desenha(i, superficie) for every i below n: the first half onto aqui, the second on another
// core onto a surface of its own whose pen strokes are then taken over. With one pen colour for
// them all, the picture is the one of drawing them all in order onto aqui.
template <typename Desenha>
void emDuasSuperficies(Bitmap& aqui, std::size_t n, Desenha&& desenha) {
    Bitmap outra(aqui.getLargura(), aqui.getAltura());
    const TColor caneta = aqui.getCaneta();
    outra.preencheRetangulo(0, 0, outra.getLargura(), outra.getAltura(), caneta ^ 1u);
    outra.setCaneta(caneta);
    const std::size_t meio = n / 2;
    paralelo::emDois(
        2,
        [&] {
            for (std::size_t i = 0; i < meio; ++i) {
                desenha(i, aqui);
            }
        },
        [&] {
            for (std::size_t i = meio; i < n; ++i) {
                desenha(i, outra);
            }
        });
    aqui.recebeTracosDaCaneta(outra);
}

}  // namespace

void Lumivar::desenhaFacetasEmDuasPartes(const ObjetoTriangularizado& objeto) {
    const auto& triangulos = objeto.getTriangulos();
    emDuasSuperficies(tela.bitmap, triangulos.size(), [&](std::size_t i, Bitmap& superficie) {
        desenhaFaceta(*triangulos[i], superficie);
    });
}

void Lumivar::desenhaMalhaPlana(const MalhaPlana& plana) {
    const auto& vertices = plana.normalizados;
    const auto& facetas = plana.facetas;
    const bool dividir = facetas.size() >= triangulosParaDividirODesenho;
    VetorGrande<PontaNaTela> pontas(vertices.size());
    paralelo::paraCada(
        dividir ? 2 : 1, vertices.size(), 1U << 14, [&](std::size_t de, std::size_t ate) {
            for (std::size_t i = de; i < ate; ++i) {
                pontas[i] = pontaNaTela(vertices[i][0], vertices[i][1], vertices[i][2]);
            }
        });
    // A facet's edges go from its first point to the second, the second to the third and the
    // third to the first, as a facet's ring does.
    const auto desenha = [&](std::size_t k, Bitmap& superficie) {
        const auto& [a, b, c] = facetas[k];
        tracaEntre(pontas[a], pontas[b], superficie);
        tracaEntre(pontas[b], pontas[c], superficie);
        tracaEntre(pontas[c], pontas[a], superficie);
    };
    if (dividir) {
        emDuasSuperficies(tela.bitmap, facetas.size(), desenha);
        return;
    }
    for (std::size_t k = 0; k < facetas.size(); ++k) {
        desenha(k, tela.bitmap);
    }
}

Lumivar::PontaNaTela Lumivar::pontaNaTela(const Ponto& p) const {
    return pontaNaTela(p.getXNormalizado(), p.getYNormalizado(), p.getZNormalizado());
}

Lumivar::PontaNaTela Lumivar::pontaNaTela(float x, float y, float z) const {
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
        ponta.coluna = colunaViewport(x);
        ponta.linha = linhaViewport(y);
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

void Lumivar::desenhaFaceta(const Triangulo& triangulo, Bitmap& superficie) const {
    const std::array<const Ponto*, 3> vertices{triangulo.getPonto1(), triangulo.getPonto2(),
                                               triangulo.getPonto3()};
    const std::array<PontaNaTela, 3> pontas{pontaNaTela(*vertices[0]), pontaNaTela(*vertices[1]),
                                            pontaNaTela(*vertices[2])};
    const auto ponta = [&](const Ponto& p) {
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            if (vertices[i] == &p) {
                return pontas[i];
            }
        }
        return pontaNaTela(p);  // an edge added to the facet by hand
    };
    triangulo.paraCadaAresta(
        [&](const Ponto& a, const Ponto& b) { tracaEntre(ponta(a), ponta(b), superficie); });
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
    const Matriz s1 = metadeAntes(o, gx, gy);
    for (const auto& objeto : objetos) {
        if (auto* t = dynamic_cast<ObjetoTriangularizado*>(objeto.get())) {
            t->transformaVetores(s1, false);
            t->rotacionaVetores(-gx, -gy, -gz);
        }
    }
    giroDosVetores = giroDosVetores * s1 *
                     (Matriz::rotacaoX(-gx) * Matriz::rotacaoY(-gy) * Matriz::rotacaoZ(-gz)) *
                     metadeDepois(o, gx, gy);
}

void Lumivar::giraVetoresDepois(ObjetoGrafico& objeto, const Orientacao& o, float gx, float gy,
                                float /*gz*/) {
    auto* t = dynamic_cast<ObjetoTriangularizado*>(&objeto);
    if (t == nullptr) {
        return;
    }
    t->transformaVetores(metadeDepois(o, gx, gy), false);
}

// --- Vector operations -------------------------------------------------------------------------

PontoSimples Lumivar::pontoDeTracado(const Ponto& p, float escalaZ) {
    return {static_cast<float>(p.getXViewport()), static_cast<float>(p.getYViewport()),
            p.getZNormalizado() * escalaZ};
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

int Lumivar::interceptaTriangulo(const PontoSimples& d, const Triangulo& f,
                                 const PontoSimples& p) const {
    return calculoVetorial::interceptaTriangulo(d, pontoNoTracado(*f.getPonto1()),
                                                pontoNoTracado(*f.getPonto2()),
                                                pontoNoTracado(*f.getPonto3()), p);
}

// --- The pass ----------------------------------------------------------------------------------

void Lumivar::rayTracing() {
    Cronometro cronometro;
    temposDoTracado = {};
    etapaDoTracado(0);
    // The eye's and the lights' viewport positions depend on the view alone, not on the
    // objects: once per pass, when there is something to trace (a world without triangulated
    // objects leaves them as they were).
    std::vector<ObjetoTriangularizado*> triangularizados;
    for (const auto& objeto : objetos) {
        if (auto* t = dynamic_cast<ObjetoTriangularizado*>(objeto.get())) {
            triangularizados.push_back(t);
        }
    }
    if (!triangularizados.empty()) {
        window->getCop()->calculaViewport(*this);
        for (Ponto* luz : pontosDeLuz) {
            luz->calculaViewport(*this);
        }
    }
    // The vertices' positions depend on nothing the depth pass writes: every object is
    // projected first, then every facet is scan-converted, in the order of the objects.
    const int numeroDeThreads = paralelo::fios(threads);
    if (!testeDeSombra) {
        testeDeSombra = std::make_unique<TesteDeSombra>();
    }
    projetaFacetas(triangularizados, sombra && !pontosDeLuz.empty(), numeroDeThreads);
    temposDoTracado.projecao = cronometro.volta();
    etapaDoTracado(1);
    passoDeProfundidade(numeroDeThreads);
    preparaNormaisSuaves();
    temposDoTracado.profundidade = cronometro.volta();
    iluminaPixels();
}

// Each facet owns its vertices, so the facets are projected on every core, each into its own
// place of the lists.
void Lumivar::projetaFacetas(const std::vector<ObjetoTriangularizado*>& triangularizados,
                             bool comFaces, int numeroDeThreads) {
    std::vector<std::size_t> inicioDoObjeto{0};
    for (const ObjetoTriangularizado* t : triangularizados) {
        inicioDoObjeto.push_back(inicioDoObjeto.back() + t->getTriangulos().size());
    }
    facetasNaTela.resize(inicioDoObjeto.back());
    std::vector<FaceDeSombra>& faces = testeDeSombra->getFaces();
    faces.resize(comFaces ? inicioDoObjeto.back() : 0);
    facesDoPasso = comFaces;
    const float escalaZ = tela.geometria.escalaDoTracado();
    // Over the facets of all objects at once: a slice finds the object of its first facet.
    paralelo::paraCada(
        numeroDeThreads, inicioDoObjeto.back(), 4096, [&](std::size_t de, std::size_t ate) {
            auto o = static_cast<std::size_t>(
                std::upper_bound(inicioDoObjeto.begin(), inicioDoObjeto.end(), de) -
                inicioDoObjeto.begin() - 1);
            for (std::size_t lugar = de; lugar < ate; ++lugar) {
                while (lugar >= inicioDoObjeto[o + 1]) {
                    ++o;
                }
                Triangulo& t = *triangularizados[o]->getTriangulos()[lugar - inicioDoObjeto[o]];
                t.projetaViewport(*this);
                facetasNaTela[lugar] = {vertice(*t.pontoDeCima()), vertice(*t.pontoDoMeio()),
                                        vertice(*t.pontoDeBaixo()), &t};
                if (comFaces) {
                    faces[lugar] = faceDeSombra(t, escalaZ);
                }
            }
        });
}

// Every thread takes a band of rows and goes through every facet in order, filling only its
// own rows: each pixel sees the facets in the order of the plain pass, so the buffers are the
// same whatever the number of threads.
void Lumivar::passoDeProfundidade(int numeroDeThreads) {
    limpaBuffers();
    const int linhas = tela.geometria.tamanhoBitmap;
    const int ultimo = tela.geometria.ultimo();
    const int faixas = std::clamp(numeroDeThreads, 1, linhas);
    // Every band walks every facet: the share walked is reported, and a cancelled pass stops,
    // every so many facets.
    constexpr std::size_t facetasPorAviso = 4096;
    AvancoDoPasso avanco(progressoDoTracado,
                         facetasNaTela.size() * static_cast<std::size_t>(faixas));
    paralelo::porPartes(faixas, static_cast<std::size_t>(faixas), [&](std::size_t parte) {
        const int faixa = static_cast<int>(parte);
        const int primeira = linhas * faixa / faixas;
        const int fim = linhas * (faixa + 1) / faixas;
        std::size_t vistas = 0;
        for (const FacetaNaTela& faceta : facetasNaTela) {
            if (++vistas == facetasPorAviso) {
                avanco.feitas(vistas);
                vistas = 0;
            }
            // A facet fills rows from its top vertex's to its bottom vertex's, both taken
            // into the buffer (one wholly below the last row still fills that row).
            if (std::clamp(faceta.cima.y, 0, ultimo) < fim &&
                std::min(faceta.baixo.y, ultimo) >= primeira) {
                rasterizaFaceta(faceta, primeira, fim);
            }
        }
    });
}

void Lumivar::limpaBuffers() {
    std::ranges::fill(tela.buffers->profundidade.todos(), -1.0f);
    std::ranges::fill(tela.buffers->imagem.todos(), std::uint8_t{255});
}

void Lumivar::rasterizaTriangulo(Triangulo& triangulo) {
    const FacetaNaTela faceta{vertice(*triangulo.pontoDeCima()), vertice(*triangulo.pontoDoMeio()),
                              vertice(*triangulo.pontoDeBaixo()), &triangulo};
    rasterizaFaceta(faceta, 0, tela.geometria.tamanhoBitmap);
}

void Lumivar::rasterizaFaceta(const FacetaNaTela& faceta, int primeiraLinha, int fimDasLinhas) {
    Vertice a = faceta.cima;
    Vertice b = faceta.meio;
    const Vertice c = faceta.baixo;
    Triangulo* triangulo = faceta.triangulo;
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
    auto& profundidade = tela.buffers->profundidade;
    auto& objetoNoPixel = tela.buffers->objetoNoPixel;
    const auto largura = static_cast<float>(tamanho);
    const auto preencheLinha = [&](int y, const Aresta& esquerda, const Aresta& direita) {
        if (y < primeiraLinha || y >= fimDasLinhas) {
            return;
        }
        const long long xa = esquerda.x < 0.0f ? 0 : truncaParaInteiro(esquerda.x);
        const long long xb = direita.x >= largura ? ultimo : truncaParaInteiro(direita.x);
        const float dz = direita.z - esquerda.z;
        const float dt = xb == xa ? 0.0f : 1.0f / static_cast<float>(xb - xa);
        float t = 0.0f;
        for (long long x = xa; x <= xb; ++x) {
            const float z = esquerda.z + t * dz;
            float& guardada =
                profundidade[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
            if (guardada == -1.0f || (z < guardada && z > 1.0f)) {
                guardada = z;
                objetoNoPixel[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = triangulo;
            }
            t = t + dt;
        }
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
    const PontoSimples olho = pontoNoTracado(*window->getCop());
    const float escalaZ = tela.geometria.escalaDoTracado();
    const auto& profundidade = tela.buffers->profundidade;
    const auto& objetoNoPixel = tela.buffers->objetoNoPixel;
    const int tamanho = tela.geometria.tamanhoBitmap;
    const auto lado = static_cast<std::size_t>(tamanho);
    if (!testeDeSombra) {
        testeDeSombra = std::make_unique<TesteDeSombra>();
    }
    const bool comSombras = sombra && !pontosDeLuz.empty();
    const int numeroDeThreads = paralelo::fios(threads);
    if (!comSombras) {
        testeDeSombra->getFaces().clear();
    } else if (!facesDoPasso) {
        juntaFacesDeSombra(numeroDeThreads);
    }
    facesDoPasso = false;
    const std::array<float, 3> limite = limiteDosPontos();
    // The rule against acne is LadoDaLuz alone: the test ignores nothing for its distance (a
    // distance rule also freed rays on the far side of closed surfaces, which must stay dark).
    testeDeSombra->prepara(limite, 0.0f, numeroDeThreads);
    const TesteDeSombra& teste = *testeDeSombra;
    temposDoTracado.hierarquia = cronometro.volta();
    etapaDoTracado(3);

    // The covered pixels are numbered column by column; the shadow ray of pixel k towards light
    // l answers in bit l * cobertos + k.
    cobertosAntesDaColuna.assign(lado + 1, 0);
    for (std::size_t x = 0; x < lado; ++x) {
        cobertosAntesDaColuna[x + 1] =
            cobertosAntesDaColuna[x] +
            static_cast<std::size_t>(std::count_if(profundidade[x].begin(), profundidade[x].end(),
                                                   [](float z) { return z != -1.0f; }));
    }
    const std::size_t cobertos = cobertosAntesDaColuna[lado];
    const std::size_t luzes = pontosDeLuz.size();
    const std::array<double, 4> olhoDaCena = olhoNaCena();
    std::vector<PontoSimples> posicoesDasLuzes;
    for (const Ponto* luz : pontosDeLuz) {
        posicoesDasLuzes.push_back(pontoNoTracado(*luz));
    }
    sombrasDoPasso.assign(comSombras ? (cobertos * luzes + 63) / 64 : 0, 0);
    // Every pixel is shaded on its own and writes only its own three bytes (and its own bits),
    // so the picture is the same whatever the number of threads.
    if (comSombras) {
        const IndiceDeFacetas& indice = teste.getIndice();
        AvancoDoPasso avanco(progressoDoTracado, lado);
        paralelo::paraCada(numeroDeThreads, lado, 2, [&](std::size_t de, std::size_t ate) {
            avanco.confere();
            // The rule of each light, one set per slice of columns, moved to a pixel's facet
            // when the facet changes; the face of the next pixel's facet is sought (and brought
            // into the cache) one pixel ahead, once for every light.
            std::vector<LadoDaLuz> lados;
            std::size_t trecho = 0;  // the index's run of the last facet sought
            for (int x = static_cast<int>(de); x < static_cast<int>(ate); ++x) {
                const auto coluna = static_cast<std::size_t>(x);
                std::size_t k = cobertosAntesDaColuna[coluna];
                const Triangulo* atual = nullptr;
                const Triangulo* seguinte = nullptr;
                const FaceDeSombra* faceSeguinte = nullptr;
                for (std::size_t y = 0; y < lado; ++y) {
                    const float z = profundidade[coluna][y];
                    if (z == -1.0f) {
                        continue;
                    }
                    const PontoSimples p(static_cast<float>(x), static_cast<float>(y), z * escalaZ);
                    const Triangulo* propria = objetoNoPixel[coluna][y];
                    if (propria != atual) {
                        atual = propria;
                        if (propria != seguinte) {
                            seguinte = propria;
                            faceSeguinte = indice.candidata(propria, trecho);
                        }
                        if (lados.empty()) {
                            for (const Ponto* luz : pontosDeLuz) {
                                lados.emplace_back(*propria, *luz, olhoDaCena, &indice);
                            }
                        }
                        for (LadoDaLuz& regra : lados) {
                            regra.setSombreada(*propria, faceSeguinte);
                        }
                    }
                    if (y + 1 < lado && profundidade[coluna][y + 1] != -1.0f &&
                        objetoNoPixel[coluna][y + 1] != propria) {
                        seguinte = objetoNoPixel[coluna][y + 1];
                        faceSeguinte = indice.antecipa(seguinte, trecho);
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
    temposDoTracado.sombras = cronometro.volta();
    etapaDoTracado(4);

    AvancoDoPasso avanco(progressoDoTracado, lado);
    paralelo::paraCada(numeroDeThreads, lado, 2, [&](std::size_t de, std::size_t ate) {
        avanco.confere();
        for (int x = static_cast<int>(de); x < static_cast<int>(ate); ++x) {
            const auto coluna = static_cast<std::size_t>(x);
            std::size_t k = cobertosAntesDaColuna[coluna];
            for (std::size_t y = 0; y < lado; ++y) {
                const float z = profundidade[coluna][y];
                if (z == -1.0f) {
                    continue;
                }
                const auto sombreado = [this, k, cobertos](std::size_t luz, const PontoSimples&,
                                                           const PontoSimples&, const Triangulo&) {
                    const std::size_t bit = luz * cobertos + k;
                    return (sombrasDoPasso[bit / 64] >> (bit % 64) & 1U) != 0;
                };
                corDoPixel(*objetoNoPixel[coluna][y],
                           {static_cast<float>(x), static_cast<float>(y), z * escalaZ}, olho,
                           sombreado);
                ++k;
            }
        }
        avanco.feitas(ate - de);
    });
    temposDoTracado.sombreamento = cronometro.volta();
    etapaDoTracado(etapasDoTracado::nomes.size());
}

void Lumivar::preparaNormaisSuaves() {
    normaisSuaves.reset();
    if (!sombreamentoSuave) {
        return;
    }
    std::vector<const Triangulo*> vistas;
    const auto& profundidade = tela.buffers->profundidade;
    const auto& objetoNoPixel = tela.buffers->objetoNoPixel;
    const auto lado = static_cast<std::size_t>(tela.geometria.tamanhoBitmap);
    for (std::size_t x = 0; x < lado; ++x) {
        const Triangulo* anterior = nullptr;
        for (std::size_t y = 0; y < lado; ++y) {
            if (profundidade[x][y] != -1.0f && objetoNoPixel[x][y] != anterior) {
                anterior = objetoNoPixel[x][y];
                vistas.push_back(anterior);
            }
        }
    }
    normaisSuaves =
        std::make_shared<NormaisDosVertices>(std::move(vistas), paralelo::fios(threads));
}

void Lumivar::juntaFacesDeSombra(int numeroDeThreads) {
    std::vector<TesteDeSombra::Face>& faces = testeDeSombra->getFaces();
    faces.clear();
    const float escalaZ = tela.geometria.escalaDoTracado();
    for (const auto& objeto : objetos) {
        const auto* o = dynamic_cast<const ObjetoTriangularizado*>(objeto.get());
        if (o == nullptr) {
            continue;
        }
        // Each facet into its own place, on every core.
        const auto& triangulos = o->getTriangulos();
        const std::size_t inicio = faces.size();
        faces.resize(inicio + triangulos.size());
        paralelo::paraCada(numeroDeThreads, triangulos.size(), 4096,
                           [&](std::size_t de, std::size_t ate) {
                               for (std::size_t k = de; k < ate; ++k) {
                                   faces[inicio + k] = faceDeSombra(*triangulos[k], escalaZ);
                               }
                           });
    }
}

std::array<float, 3> Lumivar::limiteDosPontos() const {
    // The shading points are (x, y, depth) with x and y from 0 to the last column and row (439
    // for the 439 viewport) and the depth scaled into tracing space.
    const auto ultimo = static_cast<float>(tela.geometria.ultimo());
    const float escalaZ = tela.geometria.escalaDoTracado();
    std::array<float, 3> limite{ultimo, ultimo, 0.0f};
    for (const auto& coluna : tela.buffers->profundidade) {
        for (const float z : coluna) {
            if (z != -1.0f && std::isfinite(z)) {
                limite[2] = std::max(limite[2], std::fabs(z * escalaZ));
            }
        }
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

void Lumivar::corDoPixel(const Triangulo& t, const PontoSimples& p, const PontoSimples& olho) {
    const std::array<double, 4> olhoDaCena = olhoNaCena();
    const auto sombreado = [this, &olhoDaCena](std::size_t luz, const PontoSimples& d,
                                               const PontoSimples& ponto,
                                               const Triangulo& propria) {
        const LadoDaLuz lado(propria, *pontosDeLuz[luz], olhoDaCena);
        for (const auto& objeto : objetos) {
            const auto* o = dynamic_cast<const ObjetoTriangularizado*>(objeto.get());
            if (o == nullptr) {
                continue;
            }
            for (const auto& f : o->getTriangulos()) {
                if (f.get() != &propria &&
                    calculoVetorial::interceptaTriangulo(
                        d, pontoNoTracado(*f->getPonto1()), pontoNoTracado(*f->getPonto2()),
                        pontoNoTracado(*f->getPonto3()), ponto) == calculoVetorial::intercepta &&
                    lado.podeSombrear(*f)) {
                    return true;
                }
            }
        }
        return false;
    };
    corDoPixel(t, p, olho, sombreado);
}

template <typename TesteSombra>
void Lumivar::corDoPixel(const Triangulo& t, const PontoSimples& p, const PontoSimples& olho,
                         const TesteSombra& sombreado) {
    const ObjetoTriangularizado& o = *t.getObjeto();
    const Cor& ka = o.getReflexaoAmbiente();
    const Cor& kd = o.getReflexaoDifusa();
    const Cor& ks = o.getReflexaoEspecular();
    const float n = o.getBrilho();
    // A copy: its cached length is this pixel's own.
    const PontoSimples normal =
        normaisSuaves ? normaisSuaves->noPixel(t, p.getX(), p.getY()) : t.getNormal();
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
        const bool sombreadoAqui = sombra && sombreado(indice, v2, p, t);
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
