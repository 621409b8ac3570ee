#include "tracer/TesteDeSombra.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include <emmintrin.h>
#include <immintrin.h>
#include <xmmintrin.h>

#include "base/Paralelo.h"
#include "tracer/CalculoVetorial.h"
#include "tracer/LadoDaLuz.h"
#include "tracer/LimitesDeErro.h"

namespace {

double norma(double x, double y, double z) {
    return std::sqrt(x * x + y * y + z * z);
}

bool finita(const TesteDeSombra::Face& face) {
    return std::all_of(face.vertices.begin(), face.vertices.end(),
                       [](float c) { return std::isfinite(c); });
}

// Whether this processor runs the 256-bit instructions (and the system keeps their registers).
const bool comAvx = __builtin_cpu_supports("avx");

double maiorComponente(const PontoSimples& d) {
    return std::max({std::fabs(static_cast<double>(d.getX())),
                     std::fabs(static_cast<double>(d.getY())),
                     std::fabs(static_cast<double>(d.getZ()))});
}

}  // namespace

// --- Preparation ---------------------------------------------------------------------------

TesteDeSombra::TesteDeSombra(std::vector<Face> faces, const std::array<float, 3>& limite,
                             float distancia)
    : todas(std::move(faces)) {
    prepara(limite, distancia);
}

void TesteDeSombra::limpa(const std::array<float, 3>& limite) {
    limitePontos = limite;
    sempreTestadas.clear();
    normaDasSempreTestadas.clear();
    facesNaHierarquia = 0;
    maiorNormalNaHierarquia = 0.0;
    facesComMargem = 0;
}

void TesteDeSombra::prepara(const std::array<float, 3>& limite, float distancia, int threads) {
    limpa(limite);
    distanciaMinima = distancia;
    const int numeroDeThreads = paralelo::fios(threads);
    const double normaLimite = norma(limitePontos[0], limitePontos[1], limitePontos[2]);
    double maiorCoordenada =
        std::max({1.0, static_cast<double>(limitePontos[0]), static_cast<double>(limitePontos[1]),
                  static_cast<double>(limitePontos[2])});
    const double maiorCaixa = separaFaces(normaLimite, maiorCoordenada, numeroDeThreads);
    maiorComponenteDeD = limitesDeErro::maiorComponenteDeD(maiorCoordenada);
    if (facesComMargem == 0 || !(maiorComponenteDeD > 0.0)) {
        // Nothing can be bounded: every facet is tested.
        hierarquia.limpa();
        maiorNormalNaHierarquia = 0.0;
        for (std::size_t i = 0; i < todas.size(); ++i) {
            if (semMargem[i] == 0) {
                sempreTestadas.push_back(todas[i]);
            }
        }
    } else {
        montaHierarquia(maiorCaixa, normaLimite, numeroDeThreads);
    }
    ordenaSempreTestadas();
}

// The facets' margins and boxes, each on its own (and so on every core, in slices): a facet
// with a margin gets its box widened by it, one without an empty box (and goes to the faces
// tested against every ray, in the order of the facets). Returns the largest |coordinate| of
// a box.
double TesteDeSombra::separaFaces(double normaLimite, double& maiorCoordenada, int threads) {
    const std::size_t n = todas.size();
    caixasDoReajuste.resize(n);
    semMargem.resize(n);
    const std::size_t partes = paralelo::partesPara(threads);
    // Per part: the faces with a margin, and the largest |coordinate|, |box bound| and |n|1
    // (maxima, so the same whatever the parts).
    std::vector<MaioresDaParte> maiores(partes);
    paralelo::porPartes(threads, partes, [&](std::size_t parte) {
        maiores[parte] = separaParte(parte, partes, normaLimite, maiorCoordenada);
    });
    double maiorCaixa = 0.0;
    maiorNormalNaHierarquia = 0.0;
    facesComMargem = 0;
    for (const MaioresDaParte& m : maiores) {
        maiorCoordenada = std::max(maiorCoordenada, m.coordenada);
        maiorCaixa = std::max(maiorCaixa, m.caixa);
        maiorNormalNaHierarquia = std::max(maiorNormalNaHierarquia, m.normal);
        facesComMargem += m.comMargem;
    }
    juntaSempreTestadas(maiorCoordenada, threads);
    return maiorCaixa;
}

TesteDeSombra::MaioresDaParte TesteDeSombra::separaParte(std::size_t parte, std::size_t partes,
                                                         double normaLimite,
                                                         double maiorCoordenada) {
    // Gathered here and written once: the parts' entries share cache lines.
    MaioresDaParte m{maiorCoordenada, 0.0, 0.0, 0};
    // The margins four by four (a facet that is not finite has none: a null facet stands in for
    // it), and so their boxes (a lane without a margin is worked out with a margin of 0, and left
    // unread).
    static constexpr std::array<float, 9> nula{};
    std::array<std::optional<double>, 4> quatro;
    limitesDeErro::CaixasDeQuatro caixas{};
    const std::size_t n = todas.size();
    const std::size_t inicio = n * parte / partes;
    const std::size_t fim = n * (parte + 1) / partes;
    for (std::size_t i = inicio; i < fim; ++i) {
        const Face& face = todas[i];
        const std::size_t lane = (i - inicio) % 4;
        if (lane == 0) {
            std::array<const std::array<float, 9>*, 4> vertices{&nula, &nula, &nula, &nula};
            for (std::size_t k = 0; k < 4 && i + k < fim; ++k) {
                if (finita(todas[i + k])) {
                    vertices[k] = &todas[i + k].vertices;
                }
            }
            limitesDeErro::margensDeQuatro(vertices, normaLimite, quatro);
            std::array<double, 4> margens{};
            for (std::size_t k = 0; k < 4; ++k) {
                if (vertices[k] != &nula && quatro[k]) {
                    margens[k] = *quatro[k];
                } else {
                    vertices[k] = &nula;
                }
            }
            limitesDeErro::caixasDeQuatro(vertices, margens, caixas);
        }
        const std::optional<double> margem = finita(face) ? quatro[lane] : std::nullopt;
        semMargem[i] = margem ? 0 : 1;
        Caixa& caixa = caixasDoReajuste[i];
        if (!margem) {
            caixa = Caixa::vazia();
            continue;
        }
        ++m.comMargem;
        m.normal = std::max(m.normal, normaDaNormal(face));
        for (std::size_t eixo = 0; eixo < 3; ++eixo) {
            caixa.minimo[eixo] = caixas.minimo[eixo][lane];
            caixa.maximo[eixo] = caixas.maximo[eixo][lane];
        }
        m.coordenada = std::max(m.coordenada, double{caixas.maiorDosVertices[lane]});
        m.caixa = std::max(m.caixa, double{caixas.maiorDaCaixa[lane]});
    }
    return m;
}

void TesteDeSombra::juntaSempreTestadas(double maiorCoordenada, int threads) {
    // Of the faces without a margin, only those that can give 1 at all (as ordenaSempreTestadas
    // keeps them): the many facets of a big mesh that have no margin and cannot give 1 either
    // would be copied only to be passed over.
    // Counted by parts on all threads, then copied by parts into places the counts give, each
    // part's in order (nothing allocated on the workers, whose first allocation would take an
    // arena of the allocator's of their own).
    const std::size_t n = todas.size();
    const std::size_t partes = paralelo::partesPara(threads);
    const double maiorD = limitesDeErro::maiorComponenteDeD(maiorCoordenada);
    const auto podeDar1 = [&](std::size_t i) {
        return semMargem[i] != 0 && !limitesDeErro::semResposta1(normaDaNormal(todas[i]), maiorD);
    };
    // The count marks the faces it finds (2 in semMargem), so the copy reads only the mark.
    constexpr char sempreTestada = 2;
    std::vector<std::size_t> antesDaParte(partes + 1, 0);
    paralelo::porPartes(threads, partes, [&](std::size_t parte) {
        std::size_t quantas = 0;
        for (std::size_t i = n * parte / partes; i < n * (parte + 1) / partes; ++i) {
            if (podeDar1(i)) {
                semMargem[i] = sempreTestada;
                ++quantas;
            }
        }
        antesDaParte[parte + 1] = quantas;
    });
    for (std::size_t parte = 0; parte < partes; ++parte) {
        antesDaParte[parte + 1] += antesDaParte[parte];
    }
    sempreTestadas.resize(antesDaParte[partes]);
    paralelo::porPartes(threads, partes, [&](std::size_t parte) {
        std::size_t lugar = antesDaParte[parte];
        for (std::size_t i = n * parte / partes; i < n * (parte + 1) / partes; ++i) {
            if (semMargem[i] == sempreTestada) {
                sempreTestadas[lugar++] = todas[i];
            }
        }
    });
}

// The hierarchy holds every face, so that it can be kept while the faces that have a margin
// change (a facet smaller than a pixel has one or not as the view rounds its vertices): a face
// with a margin under its box, one without under an empty box (no ray reaches it) and out of
// its leaf's block, tested against every ray instead. It is built with a face's box of its
// vertices where it has no margin, so that a later margin finds it in a fitting place.
// Where fewer than half the faces have a margin (a big mesh, most of whose facets fall within
// a pixel and have none), it is built over those alone, a fraction of the memory and the time;
// it is kept while no other face gains one.
void TesteDeSombra::montaHierarquia(double maiorCaixa, double normaLimite, int threads) {
    if (!reajustaHierarquia(threads)) {
        if (2 * facesComMargem < todas.size()) {
            constroiSobreAsComMargem(threads);
        } else {
            constroiSobreTodas(threads);
        }
        facesDaConstrucao = todas.size();
        ++construcoes;
    }
    // The blocks take each face's vertices from its place in todas, by the order of the leaves.
    const double folga =
        limitesDeErro::folgaDaTravessia(maiorCaixa, normaLimite, maiorNormalNaHierarquia);
    if (faceDaCaixa.empty()) {
        hierarquia.compacta(folga, todas, semMargem);
        facesNaHierarquia = todas.size();
    } else {
        hierarquia.compacta(folga, todas, ausentesDaHierarquia, faceDaCaixa);
        facesNaHierarquia = faceDaCaixa.size();
        // The boxes by face are made again by the next preparation; until then they would
        // cost a box a facet.
        std::vector<Caixa>().swap(caixasDoReajuste);
    }
}

// Whether the hierarchy last built still serves, its boxes refitted to the faces now.
bool TesteDeSombra::reajustaHierarquia(int threads) {
    if (!hierarquia.temConstrucao() || todas.size() != facesDaConstrucao) {
        return false;
    }
    if (faceDaCaixa.empty()) {
        return hierarquia.reajusta(caixasDoReajuste, threads) <= limiteDoReajuste;
    }
    // Over the faces that had a margin at the build: kept while every face that has one now is
    // among them.
    std::size_t aindaComMargem = 0;
    for (const std::uint32_t face : faceDaCaixa) {
        aindaComMargem += semMargem[face] == 0 ? 1 : 0;
    }
    if (aindaComMargem != facesComMargem) {
        return false;
    }
    juntaCaixasDaHierarquia(threads);
    return hierarquia.reajusta(caixasDaHierarquia, threads) <= limiteDoReajuste;
}

// The boxes (and absences) of the faces the hierarchy is built over, in its order of boxes.
void TesteDeSombra::juntaCaixasDaHierarquia(int threads) {
    caixasDaHierarquia.resize(faceDaCaixa.size());
    ausentesDaHierarquia.resize(faceDaCaixa.size());
    paralelo::paraCada(threads, faceDaCaixa.size(), 1U << 14, [&](std::size_t de, std::size_t ate) {
        for (std::size_t k = de; k < ate; ++k) {
            caixasDaHierarquia[k] = caixasDoReajuste[faceDaCaixa[k]];
            ausentesDaHierarquia[k] = semMargem[faceDaCaixa[k]];
        }
    });
}

void TesteDeSombra::constroiSobreAsComMargem(int threads) {
    faceDaCaixa.clear();
    faceDaCaixa.reserve(facesComMargem);
    for (std::size_t i = 0; i < todas.size(); ++i) {
        if (semMargem[i] == 0) {
            faceDaCaixa.push_back(static_cast<std::uint32_t>(i));
        }
    }
    juntaCaixasDaHierarquia(threads);
    // The faces' boxes were gathered: given back before the build needs its own memory.
    std::vector<Caixa>().swap(caixasDoReajuste);
    hierarquia.constroi(caixasDaHierarquia, threads);
}

void TesteDeSombra::constroiSobreTodas(int threads) {
    std::vector<std::uint32_t>().swap(faceDaCaixa);
    std::vector<Caixa>().swap(caixasDaHierarquia);
    std::vector<char>().swap(ausentesDaHierarquia);
    const std::size_t n = todas.size();
    const auto semMargemParaCaixa = [&](bool dosVertices) {
        paralelo::paraCada(threads, n, 1U << 14, [&](std::size_t de, std::size_t ate) {
            for (std::size_t i = de; i < ate; ++i) {
                if (semMargem[i] != 0) {
                    caixasDoReajuste[i] = dosVertices ? caixaDosVertices(todas[i]) : Caixa::vazia();
                }
            }
        });
    };
    semMargemParaCaixa(true);
    hierarquia.constroi(caixasDoReajuste, threads);
    semMargemParaCaixa(false);
    hierarquia.reajusta(caixasDoReajuste, threads, true);
}

// The box of a face's vertices, for its place in a build (not a bound of its hits).
Caixa TesteDeSombra::caixaDosVertices(const Face& face) {
    const auto& v = face.vertices;
    Caixa c = Caixa::vazia();
    for (int k = 0; k < 3; ++k) {
        c.une({{v[3 * k], v[3 * k + 1], v[3 * k + 2]}, {v[3 * k], v[3 * k + 1], v[3 * k + 2]}});
    }
    return c;
}

// |n|1 of the normal that the test computes for the facet (infinite when it is not finite).
double TesteDeSombra::normaDaNormal(const Face& face) {
    const auto& c = face.vertices;
    const PontoSimples v0(c[0], c[1], c[2]);
    const PontoSimples u = PontoSimples(c[3], c[4], c[5]) - v0;
    const PontoSimples v = PontoSimples(c[6], c[7], c[8]) - v0;
    const PontoSimples n = calculoVetorial::produtoVetorial(u, v);
    const double norma1 = std::fabs(static_cast<double>(n.getX())) +
                          std::fabs(static_cast<double>(n.getY())) +
                          std::fabs(static_cast<double>(n.getZ()));
    return std::isfinite(norma1) ? norma1 : std::numeric_limits<double>::infinity();
}

void TesteDeSombra::ordenaSempreTestadas() {
    // A facet whose normal is too short to answer 1 for the longest direction that sombreado
    // takes through here (longer ones take the plain way, against every facet) is left out.
    std::vector<std::pair<double, std::size_t>> chaves;
    for (std::size_t i = 0; i < sempreTestadas.size(); ++i) {
        const double normaDaFace = normaDaNormal(sempreTestadas[i]);
        if (!limitesDeErro::semResposta1(normaDaFace, maiorComponenteDeD)) {
            chaves.emplace_back(normaDaFace, i);
        }
    }
    std::sort(chaves.begin(), chaves.end());
    std::vector<Face> ordenadas;
    for (const auto& [normaDaFace, i] : chaves) {
        ordenadas.push_back(sempreTestadas[i]);
        normaDasSempreTestadas.push_back(normaDaFace);
    }
    sempreTestadas = std::move(ordenadas);
    montaBlocosSempre();
}

// --- The query -----------------------------------------------------------------------------

bool TesteDeSombra::sombreado(const PontoSimples& d, const PontoSimples& p, std::uint32_t propria,
                              const LadoDaLuz* lado) const {
    if (!raioDentroDosLimites(d, p)) {
        return sombreadoSemAceleracao(todas, d, p, propria, distanciaMinima, lado);
    }
    const Raio raio{d, p, propria, calculoVetorial::parametroMinimo(d, distanciaMinima), lado};
    // The hierarchy first: most shadowed rays meet a facet there and then skip the facets
    // tested against every ray (the answer is the same either way).
    return sombreadoPelaHierarquia(raio) || sombreadoPelasSempreTestadas(raio);
}

bool TesteDeSombra::sombreadoSemAceleracao(const std::vector<Face>& faces, const PontoSimples& d,
                                           const PontoSimples& p, std::uint32_t propria,
                                           float distancia, const LadoDaLuz* lado) {
    const Raio raio{d, p, propria, calculoVetorial::parametroMinimo(d, distancia), lado};
    return std::any_of(faces.begin(), faces.end(),
                       [&](const Face& face) { return testaFace(face, raio); });
}

bool TesteDeSombra::testaFace(const Face& face, const Raio& raio) {
    if (face.faceta == raio.propria) {
        return false;
    }
    if (raio.lado != nullptr) {
        // The rule reads the facet's scene vertices when the test says 1, as it mostly does here.
        __builtin_prefetch(&face.naCena.back());
    }
    const auto& c = face.vertices;
    return calculoVetorial::interceptaTriangulo(raio.d, {c[0], c[1], c[2]}, {c[3], c[4], c[5]},
                                                {c[6], c[7], c[8]}, raio.p, raio.parametroMinimo) ==
               calculoVetorial::intercepta &&
           (raio.lado == nullptr || raio.lado->podeSombrear(face.naCena));
}

bool TesteDeSombra::raioDentroDosLimites(const PontoSimples& d, const PontoSimples& p) const {
    const float ps[3] = {p.getX(), p.getY(), p.getZ()};
    const float ds[3] = {d.getX(), d.getY(), d.getZ()};
    for (int eixo = 0; eixo < 3; ++eixo) {
        // Written so that NaN fails.
        if (!(std::fabs(ps[eixo]) <= limitePontos[eixo]) ||
            !(std::fabs(static_cast<double>(ds[eixo])) <= maiorComponenteDeD)) {
            return false;
        }
    }
    return true;
}

// --- The hierarchy, four lanes at a time ---------------------------------------------------

namespace {

using NoLargo = HierarquiaDeCaixas::NoLargo;

__m128 escalar(__m128 ax, __m128 ay, __m128 az, __m128 bx, __m128 by, __m128 bz) {
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, bx), _mm_mul_ps(ay, by)), _mm_mul_ps(az, bz));
}

// Four facets' edges u = v1 - v0, v = v2 - v0, normal n = u x v and the products uu, uv, vv
// and den = uv uv - uu vv of the test, lane by lane: all that the test computes from the
// vertices alone.
struct ArestasDoBloco {
    __m128 v0x, v0y, v0z, ux, uy, uz, vx, vy, vz, nx, ny, nz, uu, uv, vv, den;
};

ArestasDoBloco arestasDoBloco(const HierarquiaDeCaixas::Bloco& bloco) {
    const auto carrega = [&](int c) { return _mm_load_ps(bloco.v[c]); };
    ArestasDoBloco a;
    a.v0x = carrega(0), a.v0y = carrega(1), a.v0z = carrega(2);
    a.nx = carrega(3), a.ny = carrega(4), a.nz = carrega(5);
    a.ux = carrega(6), a.uy = carrega(7), a.uz = carrega(8);
    a.vx = carrega(9), a.vy = carrega(10), a.vz = carrega(11);
    return a;
}

// uu, uv, vv and den of the edges.
void completaProdutos(ArestasDoBloco& a) {
    a.uu = escalar(a.ux, a.uy, a.uz, a.ux, a.uy, a.uz);
    a.uv = escalar(a.ux, a.uy, a.uz, a.vx, a.vy, a.vz);
    a.vv = escalar(a.vx, a.vy, a.vz, a.vx, a.vy, a.vz);
    a.den = _mm_sub_ps(_mm_mul_ps(a.uv, a.uv), _mm_mul_ps(a.uu, a.vv));
}

// What arestasDoBloco computes, kept in a block of the always-tested faces, and back.
void guardaArestas(const ArestasDoBloco& a, float (&valores)[16][4]) {
    const __m128 todas[16] = {a.v0x, a.v0y, a.v0z, a.ux, a.uy, a.uz, a.vx, a.vy,
                              a.vz,  a.nx,  a.ny,  a.nz, a.uu, a.uv, a.vv, a.den};
    for (int k = 0; k < 16; ++k) {
        _mm_storeu_ps(valores[k], todas[k]);
    }
}

ArestasDoBloco arestasGuardadas(const TesteDeSombra::BlocoPronto& bloco) {
    const auto carrega = [&](int c) { return _mm_load_ps(bloco.valores[c]); };
    return {carrega(0),  carrega(1),  carrega(2),  carrega(3), carrega(4),  carrega(5),
            carrega(6),  carrega(7),  carrega(8),  carrega(9), carrega(10), carrega(11),
            carrega(12), carrega(13), carrega(14), carrega(15)};
}

// The lanes among vivas whose s and t pass the test's checks, for the hit point p + d r
// (w = I - v0); the others may come out either way.
__m128 baricentricasPassam(const ArestasDoBloco& a, __m128 vivas, __m128 wx, __m128 wy, __m128 wz) {
    const __m128 uu = a.uu;
    const __m128 uv = a.uv;
    const __m128 vv = a.vv;
    const __m128 den = a.den;
    const __m128 wu = escalar(wx, wy, wz, a.ux, a.uy, a.uz);
    const __m128 wv = escalar(wx, wy, wz, a.vx, a.vy, a.vz);
    const __m128 numeradorS = _mm_sub_ps(_mm_mul_ps(uv, wv), _mm_mul_ps(vv, wu));
    const __m128 numeradorT = _mm_sub_ps(_mm_mul_ps(uv, wu), _mm_mul_ps(uu, wv));
    const __m128 zero = _mm_setzero_ps();
    // Before the quotients: with den finite and not 0, |numerator| >= 2 |den| makes the
    // rounded quotient at least 2 or at most -2, which fails its check (a NaN numerator fails
    // the comparison and goes on).
    const __m128 sinal = _mm_set1_ps(-0.0f);
    const __m128 modulo = _mm_andnot_ps(sinal, den);
    const __m128 denUtil =
        _mm_and_ps(_mm_cmpgt_ps(modulo, zero),
                   _mm_cmplt_ps(modulo, _mm_set1_ps(std::numeric_limits<float>::infinity())));
    const __m128 dobro = _mm_add_ps(modulo, modulo);
    const __m128 longe =
        _mm_and_ps(denUtil, _mm_or_ps(_mm_cmpge_ps(_mm_andnot_ps(sinal, numeradorS), dobro),
                                      _mm_cmpge_ps(_mm_andnot_ps(sinal, numeradorT), dobro)));
    if (_mm_movemask_ps(_mm_andnot_ps(longe, vivas)) == 0) {
        return zero;
    }
    const __m128 s = _mm_div_ps(numeradorS, den);
    const __m128 t = _mm_div_ps(numeradorT, den);
    const __m128 um = _mm_set1_ps(1.0f);
    const __m128 sPassa = _mm_and_ps(_mm_cmpnlt_ps(s, zero), _mm_cmpngt_ps(s, um));
    const __m128 tPassa = _mm_and_ps(_mm_cmpnlt_ps(t, zero), _mm_cmpngt_ps(_mm_add_ps(s, t), um));
    return _mm_and_ps(sPassa, tPassa);
}

// A ray as the box test takes it, per axis: the origin, 1 / D, and which of a node's planes
// the ray reaches first along the axis (the minima, 0, where D is positive, the maxima, 1,
// where it is negative). A component below limitesDeErro::menorComponente is taken as that
// (the boxes allow for it).
struct RaioNasCaixas {
    __m128 origem[3];
    __m128 inverso[3];
    std::size_t perto[3];
};

[[gnu::always_inline]] inline RaioNasCaixas raioNasCaixas(const float (&ds)[3],
                                                          const PontoSimples& p) {
    const float ps[3] = {p.getX(), p.getY(), p.getZ()};
    RaioNasCaixas raio;
    for (int eixo = 0; eixo < 3; ++eixo) {
        const float menor = limitesDeErro::menorComponente;
        const float componente = std::fabs(ds[eixo]) < menor ? menor : ds[eixo];
        const float inv = 1.0f / componente;
        raio.perto[eixo] = inv < 0.0f ? 1 : 0;
        raio.origem[eixo] = _mm_set1_ps(ps[eixo]);
        raio.inverso[eixo] = _mm_set1_ps(inv);
    }
    return raio;
}

// The children of a node, four at a time.
constexpr int quartetos = HierarquiaDeCaixas::filhosPorNo / 4;

// The children of a node whose boxes the ray P + r D (r >= 0) reaches (bit k: child k), and
// the distances at which it enters them (four children a quartet). A distance that is not a
// number (which the ranges of the test rule out) leaves its child unreached.
[[gnu::always_inline]] inline int alcancados(const NoLargo& no, const RaioNasCaixas& raio,
                                             float (&entradas)[HierarquiaDeCaixas::filhosPorNo]) {
    int alcance = 0;
    for (int q = 0; q < quartetos; ++q) {
        __m128 entrada = _mm_setzero_ps();
        __m128 saida = _mm_set1_ps(std::numeric_limits<float>::infinity());
        for (std::size_t eixo = 0; eixo < 3; ++eixo) {
            const std::size_t perto = raio.perto[eixo];
            const __m128 tPerto = _mm_mul_ps(
                _mm_sub_ps(_mm_load_ps(&no.limites[perto][eixo][4 * q]), raio.origem[eixo]),
                raio.inverso[eixo]);
            const __m128 tLonge = _mm_mul_ps(
                _mm_sub_ps(_mm_load_ps(&no.limites[1 - perto][eixo][4 * q]), raio.origem[eixo]),
                raio.inverso[eixo]);
            entrada = _mm_max_ps(entrada, tPerto);
            saida = _mm_min_ps(saida, tLonge);
        }
        _mm_storeu_ps(&entradas[4 * q], entrada);
        alcance |= _mm_movemask_ps(_mm_cmple_ps(entrada, saida)) << (4 * q);
    }
    return alcance;
}

// alcancados with the 256-bit instructions, eight children at a time (the same float
// operations, rounded alike).
[[gnu::target("avx")]] [[gnu::noinline]] int alcancadosAvx(
    const NoLargo& no, const RaioNasCaixas& raio,
    float (&entradas)[HierarquiaDeCaixas::filhosPorNo]) {
    static_assert(HierarquiaDeCaixas::filhosPorNo % 8 == 0);
    int alcance = 0;
    for (int o = 0; o < HierarquiaDeCaixas::filhosPorNo / 8; ++o) {
        __m256 entrada = _mm256_setzero_ps();
        __m256 saida = _mm256_set1_ps(std::numeric_limits<float>::infinity());
        for (std::size_t eixo = 0; eixo < 3; ++eixo) {
            const std::size_t perto = raio.perto[eixo];
            const __m256 origem = _mm256_broadcast_ps(&raio.origem[eixo]);
            const __m256 inverso = _mm256_broadcast_ps(&raio.inverso[eixo]);
            const __m256 tPerto = _mm256_mul_ps(
                _mm256_sub_ps(_mm256_load_ps(&no.limites[perto][eixo][8 * o]), origem), inverso);
            const __m256 tLonge = _mm256_mul_ps(
                _mm256_sub_ps(_mm256_load_ps(&no.limites[1 - perto][eixo][8 * o]), origem),
                inverso);
            entrada = _mm256_max_ps(entrada, tPerto);
            saida = _mm256_min_ps(saida, tLonge);
        }
        _mm256_storeu_ps(&entradas[8 * o], entrada);
        alcance |= _mm256_movemask_ps(_mm256_cmp_ps(entrada, saida, _CMP_LE_OQ)) << (8 * o);
    }
    return alcance;
}

// The inner children of a node (bit k: child k).
[[gnu::always_inline]] inline int internosDe(const NoLargo& no) {
    int internos = 0;
    for (int q = 0; q < quartetos; ++q) {
        const __m128i quantidade =
            _mm_load_si128(reinterpret_cast<const __m128i*>(&no.quantidade[4 * q]));
        internos |=
            _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(quantidade, _mm_setzero_si128())))
            << (4 * q);
    }
    return internos;
}

// The steps of interceptaTriangulo on four faces at once (the lanes of lanesDoBloco), in
// float with the very operations and order of the plain test (so the very bits): a lane that
// fails a check here fails it there too. Comparisons are written so that NaN goes on, as
// there. The lanes left are confirmed by confirma(lane), the plain test itself; true at the
// first that it confirms. The products of f are computed here unless produtosProntos.
template <typename Confirma>
bool passaNoBloco(ArestasDoBloco f, bool produtosProntos, int lanesDoBloco, const PontoSimples& d,
                  const PontoSimples& p, float parametroMinimo, const Confirma& confirma) {
    const __m128 px = _mm_set1_ps(p.getX()), py = _mm_set1_ps(p.getY()), pz = _mm_set1_ps(p.getZ());
    const __m128 dx = _mm_set1_ps(d.getX()), dy = _mm_set1_ps(d.getY()), dz = _mm_set1_ps(d.getZ());
    const __m128 sinal = _mm_set1_ps(-0.0f);
    const __m128 a = _mm_xor_ps(sinal, escalar(f.nx, f.ny, f.nz, _mm_sub_ps(px, f.v0x),
                                               _mm_sub_ps(py, f.v0y), _mm_sub_ps(pz, f.v0z)));
    const __m128 b = escalar(f.nx, f.ny, f.nz, dx, dy, dz);
    // |b| < 0.0001 (in double) is |b| <= the largest float below 0.0001.
    __m128 segue = _mm_cmpnle_ps(_mm_andnot_ps(sinal, b), _mm_set1_ps(limitesDeErro::limiarDeB));
    const __m128 r = _mm_div_ps(a, b);
    segue = _mm_and_ps(segue, _mm_cmpnle_ps(r, _mm_set1_ps(parametroMinimo)));
    if ((_mm_movemask_ps(segue) & lanesDoBloco) == 0) {
        return false;
    }
    const __m128 wx = _mm_sub_ps(_mm_add_ps(px, _mm_mul_ps(dx, r)), f.v0x);
    const __m128 wy = _mm_sub_ps(_mm_add_ps(py, _mm_mul_ps(dy, r)), f.v0y);
    const __m128 wz = _mm_sub_ps(_mm_add_ps(pz, _mm_mul_ps(dz, r)), f.v0z);
    if (!produtosProntos) {
        completaProdutos(f);
    }
    const __m128 lanesVivas = _mm_and_ps(
        segue,
        _mm_castsi128_ps(_mm_setr_epi32(-(lanesDoBloco & 1), -(lanesDoBloco >> 1 & 1),
                                        -(lanesDoBloco >> 2 & 1), -(lanesDoBloco >> 3 & 1))));
    segue = _mm_and_ps(segue, baricentricasPassam(f, lanesVivas, wx, wy, wz));
    int lanes = _mm_movemask_ps(segue) & lanesDoBloco;
    while (lanes != 0) {
        const int lane = __builtin_ctz(static_cast<unsigned>(lanes));
        lanes &= lanes - 1;
        if (confirma(lane)) {
            return true;
        }
    }
    return false;
}

// Row c of two blocks side by side (v0, u, v and n by coordinate: rows 0 to 11 as in a block of
// the always-tested faces).
[[gnu::target("avx")]] inline __m256 carrega8(const TesteDeSombra::BlocoPronto& primeiro,
                                              const TesteDeSombra::BlocoPronto& segundo, int c) {
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(primeiro.valores[c])),
                                _mm_load_ps(segundo.valores[c]), 1);
}

[[gnu::target("avx")]] inline __m256 carrega8(const HierarquiaDeCaixas::Bloco& primeiro,
                                              const HierarquiaDeCaixas::Bloco& segundo, int c) {
    // A leaf's block holds v0, n, u, v.
    const int linha = c < 3 ? c : c < 9 ? c + 3 : c - 6;
    return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(primeiro.v[linha])),
                                _mm_load_ps(segundo.v[linha]), 1);
}

[[gnu::target("avx")]] inline __m256 escalar8(__m256 ax, __m256 ay, __m256 az, __m256 bx, __m256 by,
                                              __m256 bz) {
    return _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(ax, bx), _mm256_mul_ps(ay, by)),
                         _mm256_mul_ps(az, bz));
}

// The edges of eight faces, and their products uu, uv, vv and den.
struct Arestas8 {
    __m256 ux, uy, uz, vx, vy, vz;
};
struct Produtos8 {
    __m256 uu, uv, vv, den;
};

// uu, uv, vv and den of two blocks: kept in the always-tested faces' blocks, computed for a
// leaf's as completaProdutos computes them.
[[gnu::target("avx")]] inline Produtos8 produtos8(const TesteDeSombra::BlocoPronto& primeiro,
                                                  const TesteDeSombra::BlocoPronto& segundo,
                                                  const Arestas8&) {
    return {carrega8(primeiro, segundo, 12), carrega8(primeiro, segundo, 13),
            carrega8(primeiro, segundo, 14), carrega8(primeiro, segundo, 15)};
}

[[gnu::target("avx")]] inline Produtos8 produtos8(const HierarquiaDeCaixas::Bloco&,
                                                  const HierarquiaDeCaixas::Bloco&,
                                                  const Arestas8& a) {
    Produtos8 p;
    p.uu = escalar8(a.ux, a.uy, a.uz, a.ux, a.uy, a.uz);
    p.uv = escalar8(a.ux, a.uy, a.uz, a.vx, a.vy, a.vz);
    p.vv = escalar8(a.vx, a.vy, a.vz, a.vx, a.vy, a.vz);
    p.den = _mm256_sub_ps(_mm256_mul_ps(p.uv, p.uv), _mm256_mul_ps(p.uu, p.vv));
    return p;
}

// The same first steps on eight faces at once (two blocks, the lanes of the second as bits 4 to
// 7), with the 256-bit instructions, whose float operations round exactly as the 128-bit ones:
// the lanes that pass every check here.
template <typename Bloco>
[[gnu::target("avx")]] int lanesDoPar(const Bloco& primeiro, const Bloco& segundo,
                                      const PontoSimples& d, const PontoSimples& p,
                                      float parametroMinimo) {
    const int lanesDoPar = primeiro.lanes | segundo.lanes << 4;
    const __m256 v0x = carrega8(primeiro, segundo, 0), v0y = carrega8(primeiro, segundo, 1),
                 v0z = carrega8(primeiro, segundo, 2);
    const __m256 nx = carrega8(primeiro, segundo, 9), ny = carrega8(primeiro, segundo, 10),
                 nz = carrega8(primeiro, segundo, 11);
    const __m256 px = _mm256_set1_ps(p.getX()), py = _mm256_set1_ps(p.getY()),
                 pz = _mm256_set1_ps(p.getZ());
    const __m256 dx = _mm256_set1_ps(d.getX()), dy = _mm256_set1_ps(d.getY()),
                 dz = _mm256_set1_ps(d.getZ());
    const __m256 sinal = _mm256_set1_ps(-0.0f);
    const __m256 a = _mm256_xor_ps(sinal, escalar8(nx, ny, nz, _mm256_sub_ps(px, v0x),
                                                   _mm256_sub_ps(py, v0y), _mm256_sub_ps(pz, v0z)));
    const __m256 b = escalar8(nx, ny, nz, dx, dy, dz);
    __m256 segue = _mm256_cmp_ps(_mm256_andnot_ps(sinal, b),
                                 _mm256_set1_ps(limitesDeErro::limiarDeB), _CMP_NLE_UQ);
    const __m256 r = _mm256_div_ps(a, b);
    segue = _mm256_and_ps(segue, _mm256_cmp_ps(r, _mm256_set1_ps(parametroMinimo), _CMP_NLE_UQ));
    if ((_mm256_movemask_ps(segue) & lanesDoPar) == 0) {
        return 0;
    }
    const Arestas8 arestas = {carrega8(primeiro, segundo, 3), carrega8(primeiro, segundo, 4),
                              carrega8(primeiro, segundo, 5), carrega8(primeiro, segundo, 6),
                              carrega8(primeiro, segundo, 7), carrega8(primeiro, segundo, 8)};
    const auto& [ux, uy, uz, vx, vy, vz] = arestas;
    const auto [uu, uv, vv, den] = produtos8(primeiro, segundo, arestas);
    const __m256 wx = _mm256_sub_ps(_mm256_add_ps(px, _mm256_mul_ps(dx, r)), v0x);
    const __m256 wy = _mm256_sub_ps(_mm256_add_ps(py, _mm256_mul_ps(dy, r)), v0y);
    const __m256 wz = _mm256_sub_ps(_mm256_add_ps(pz, _mm256_mul_ps(dz, r)), v0z);
    const __m256 wu = escalar8(wx, wy, wz, ux, uy, uz);
    const __m256 wv = escalar8(wx, wy, wz, vx, vy, vz);
    const __m256 numeradorS = _mm256_sub_ps(_mm256_mul_ps(uv, wv), _mm256_mul_ps(vv, wu));
    const __m256 numeradorT = _mm256_sub_ps(_mm256_mul_ps(uv, wu), _mm256_mul_ps(uu, wv));
    const __m256 zero = _mm256_setzero_ps();
    // As in baricentricasPassam: |numerator| >= 2 |den| (den finite, not 0) fails for sure.
    const __m256 modulo = _mm256_andnot_ps(sinal, den);
    const __m256 denUtil = _mm256_and_ps(
        _mm256_cmp_ps(modulo, zero, _CMP_GT_OQ),
        _mm256_cmp_ps(modulo, _mm256_set1_ps(std::numeric_limits<float>::infinity()), _CMP_LT_OQ));
    const __m256 dobro = _mm256_add_ps(modulo, modulo);
    const __m256 longe = _mm256_and_ps(
        denUtil,
        _mm256_or_ps(_mm256_cmp_ps(_mm256_andnot_ps(sinal, numeradorS), dobro, _CMP_GE_OQ),
                     _mm256_cmp_ps(_mm256_andnot_ps(sinal, numeradorT), dobro, _CMP_GE_OQ)));
    segue = _mm256_andnot_ps(longe, segue);
    if ((_mm256_movemask_ps(segue) & lanesDoPar) == 0) {
        return 0;
    }
    const __m256 s = _mm256_div_ps(numeradorS, den);
    const __m256 t = _mm256_div_ps(numeradorT, den);
    const __m256 um = _mm256_set1_ps(1.0f);
    const __m256 sPassa =
        _mm256_and_ps(_mm256_cmp_ps(s, zero, _CMP_NLT_UQ), _mm256_cmp_ps(s, um, _CMP_NGT_UQ));
    const __m256 tPassa = _mm256_and_ps(_mm256_cmp_ps(t, zero, _CMP_NLT_UQ),
                                        _mm256_cmp_ps(_mm256_add_ps(s, t), um, _CMP_NGT_UQ));
    segue = _mm256_and_ps(segue, _mm256_and_ps(sPassa, tPassa));
    return _mm256_movemask_ps(segue) & lanesDoPar;
}

// The blocks from b on two at a time while two are left, on one call (so the ray's values are
// set out once): true at the first lane that passes and that confirma(block, lane) confirms;
// b is left at the first block not tested.
template <typename Confirma>
[[gnu::target("avx")]] bool algumPar(std::span<const TesteDeSombra::BlocoPronto> blocos,
                                     std::size_t& b, const PontoSimples& d, const PontoSimples& p,
                                     float parametroMinimo, const Confirma& confirma) {
    for (; b + 1 < blocos.size(); b += 2) {
        for (int lanes = lanesDoPar(blocos[b], blocos[b + 1], d, p, parametroMinimo); lanes != 0;
             lanes &= lanes - 1) {
            const int lane = __builtin_ctz(static_cast<unsigned>(lanes));
            if (confirma(blocos[b + static_cast<std::size_t>(lane / 4)], lane % 4)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

bool TesteDeSombra::testaBloco(const Bloco& bloco, const Raio& raio) const {
    return passaNoBloco(arestasDoBloco(bloco), false, bloco.lanes, raio.d, raio.p,
                        raio.parametroMinimo,
                        [&](int lane) { return testaFace(todas[bloco.face[lane]], raio); });
}

bool TesteDeSombra::testaBlocoPronto(const BlocoPronto& bloco, const Raio& raio) const {
    return passaNoBloco(
        arestasGuardadas(bloco), true, bloco.lanes, raio.d, raio.p, raio.parametroMinimo,
        [&](int lane) { return testaFace(sempreTestadas[bloco.face[lane]], raio); });
}

bool TesteDeSombra::sombreadoNaFolha(const NoLargo& no, int filho, const Raio& raio) const {
    const auto& blocos = hierarquia.getBlocos();
    const auto lado = static_cast<std::size_t>(filho);
    const std::uint32_t primeiro = no.indice[lado];
    const std::uint32_t fim = primeiro + (no.quantidade[lado] + 3) / 4;
    for (std::uint32_t b = primeiro; b < fim; ++b) {
        if (testaBloco(blocos[b], raio)) {
            return true;
        }
    }
    return false;
}

// The leaves of one block are tested two at a time where the processor has the 256-bit
// instructions, the others block by block.
bool TesteDeSombra::sombreadoNasFolhas(const NoLargo& no, int folhas, const Raio& raio) const {
    const auto& blocos = hierarquia.getBlocos();
    const Bloco* pendente = nullptr;
    for (; folhas != 0; folhas &= folhas - 1) {
        const int filho = __builtin_ctz(static_cast<unsigned>(folhas));
        const auto lado = static_cast<std::size_t>(filho);
        if (!comAvx || no.quantidade[lado] > 4) {
            if (sombreadoNaFolha(no, filho, raio)) {
                return true;
            }
            continue;
        }
        const Bloco& bloco = blocos[no.indice[lado]];
        if (pendente == nullptr) {
            pendente = &bloco;
            continue;
        }
        for (int lanes = lanesDoPar(*pendente, bloco, raio.d, raio.p, raio.parametroMinimo);
             lanes != 0; lanes &= lanes - 1) {
            const int lane = __builtin_ctz(static_cast<unsigned>(lanes));
            const Bloco& dela = lane < 4 ? *pendente : bloco;
            if (testaFace(todas[dela.face[lane % 4]], raio)) {
                return true;
            }
        }
        pendente = nullptr;
    }
    return pendente != nullptr && testaBloco(*pendente, raio);
}

// |fl(n . D)| stays below 0.0001 for every facet in the hierarchy: none can answer 1.
bool TesteDeSombra::hierarquiaSemResposta1(const float (&ds)[3]) const {
    const float maior = std::max({std::fabs(ds[0]), std::fabs(ds[1]), std::fabs(ds[2])});
    return limitesDeErro::semResposta1(maiorNormalNaHierarquia, static_cast<double>(maior));
}

namespace {

// The inner children of a node (bit k: child k) onto the stack, nearest first, so that the
// farthest comes off it next; each brought into the cache. Shadow rays start on a surface, and
// what shadows them mostly lies away from it.
void empilhaDoMaisPerto(std::span<const NoLargo> nos, const NoLargo& no, int filhos,
                        const float (&distancia)[HierarquiaDeCaixas::filhosPorNo],
                        std::uint32_t* pilha, int& topo) {
    int ordem[HierarquiaDeCaixas::filhosPorNo];
    int quantos = 0;
    for (; filhos != 0; filhos &= filhos - 1) {
        const int filho = __builtin_ctz(static_cast<unsigned>(filhos));
        int k = quantos++;
        for (; k > 0 && distancia[ordem[k - 1]] > distancia[filho]; --k) {
            ordem[k] = ordem[k - 1];
        }
        ordem[k] = filho;
    }
    for (int k = 0; k < quantos; ++k) {
        const std::uint32_t indice = no.indice[ordem[k]];
        __builtin_prefetch(&nos[indice]);
        __builtin_prefetch(reinterpret_cast<const char*>(&nos[indice]) + 64);
        pilha[topo++] = indice;
    }
}

}  // namespace

// Depth first: the leaves among the children a node's box test reaches are tested at once, the
// inner ones taken farthest first (their order does not change the answer).
bool TesteDeSombra::sombreadoPelaHierarquia(const Raio& raio) const {
    const auto& nos = hierarquia.getNos();
    const float ds[3] = {raio.d.getX(), raio.d.getY(), raio.d.getZ()};
    if (nos.empty() || hierarquiaSemResposta1(ds)) {
        return false;
    }
    const RaioNasCaixas caixas = raioNasCaixas(ds, raio.p);
    std::uint32_t pilha[HierarquiaDeCaixas::pilhaMaxima];
    int topo = 0;
    std::uint32_t atual = 0;
    for (;;) {
        const NoLargo& no = nos[atual];
        float entradas[HierarquiaDeCaixas::filhosPorNo];
        const int alcance =
            comAvx ? alcancadosAvx(no, caixas, entradas) : alcancados(no, caixas, entradas);
        const int internos = internosDe(no);
        if ((alcance & ~internos) != 0 && sombreadoNasFolhas(no, alcance & ~internos, raio)) {
            return true;
        }
        const int filhos = alcance & internos;
        if (filhos != 0 && (filhos & (filhos - 1)) == 0) {
            atual = no.indice[__builtin_ctz(static_cast<unsigned>(filhos))];
            continue;
        }
        if (filhos != 0) {
            empilhaDoMaisPerto(nos, no, filhos, entradas, pilha, topo);
        }
        if (topo == 0) {
            return false;
        }
        atual = pilha[--topo];
    }
}

void TesteDeSombra::montaBlocosSempre() {
    blocosSempre.clear();
    for (std::size_t k = 0; k < sempreTestadas.size(); k += 4) {
        Bloco bloco{};
        for (std::uint32_t lane = 0; lane < 4; ++lane) {
            // Empty lanes repeat the block's first face and are masked out.
            const bool cheia = k + lane < sempreTestadas.size();
            const auto face = static_cast<std::uint32_t>(k + (cheia ? lane : 0));
            HierarquiaDeCaixas::poeFace(bloco, static_cast<int>(lane),
                                        sempreTestadas[face].vertices);
            bloco.face[lane] = face;
            bloco.lanes |= cheia ? 1 << lane : 0;
        }
        BlocoPronto pronto{};
        ArestasDoBloco arestas = arestasDoBloco(bloco);
        completaProdutos(arestas);
        guardaArestas(arestas, pronto.valores);
        std::copy(std::begin(bloco.face), std::end(bloco.face), pronto.face);
        pronto.lanes = bloco.lanes;
        blocosSempre.push_back(pronto);
    }
}

bool TesteDeSombra::sombreadoPelasSempreTestadas(const Raio& raio) const {
    // The facets are sorted by |n|1, so those that can answer 1 are a suffix.
    const double maior = maiorComponente(raio.d);
    const auto primeira =
        std::partition_point(normaDasSempreTestadas.begin(), normaDasSempreTestadas.end(),
                             [maior](double n) { return limitesDeErro::semResposta1(n, maior); });
    // Four by four from the block of the first of them (the faces before it in that block
    // are tested too: their answer is the plain test's all the same).
    const auto primeiroBloco =
        static_cast<std::size_t>(primeira - normaDasSempreTestadas.begin()) / 4;
    std::size_t b = primeiroBloco;
    if (comAvx && algumPar(blocosSempre, b, raio.d, raio.p, raio.parametroMinimo,
                           [&](const BlocoPronto& bloco, int lane) {
                               return testaFace(sempreTestadas[bloco.face[lane]], raio);
                           })) {
        return true;
    }
    for (; b < blocosSempre.size(); ++b) {
        if (testaBlocoPronto(blocosSempre[b], raio)) {
            return true;
        }
    }
    return false;
}
