#include "raytracing/TesteDeSombra.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include <xmmintrin.h>

#include "raytracing/CalculoVetorial.h"

namespace {

constexpr double epsilon = 1.0 / 16777216.0;  // half an ulp of 1 in float: 2^-24
constexpr double infinito = std::numeric_limits<double>::infinity();
constexpr std::uint32_t facesPorFolha = 4;
constexpr int profundidadeMaxima = 96;
constexpr int pilhaMaxima = profundidadeMaxima + 4;
// The largest float below 0.0001: for a float b, |b| < 0.0001 (compared in double) exactly when
// |b| <= limiarDeB.
const float limiarDeB = [] {
    float f = static_cast<float>(0.0001);
    if (static_cast<double>(f) >= 0.0001) {
        f = std::nextafter(f, 0.0f);
    }
    return f;
}();

using Vetor = std::array<double, 3>;

double norma(const Vetor& v) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

bool finita(const TesteDeSombra::Face& face) {
    return std::all_of(face.vertices.begin(), face.vertices.end(),
                       [](float c) { return std::isfinite(c); });
}

}  // namespace

// How far (in every coordinate) from the facet's exact triangle the float test can place a
// point of the ray that it accepts, for any ray whose point P has |P| <= normaLimite; none when
// no such bound can be given for this facet. The bound follows the test step by step: the
// parameter r = a / b and the hit point I = P + D r (which lie on the ray, and within
// 4e|P - V0| + 5e|r D| of the plane whatever the rounding of a and b), and the barycentric
// coordinates s and t (whose error grows with |I - V0| over the shorter edge and with 1 over
// the squared sine of the angle at V0).
std::optional<double> TesteDeSombra::margemDaFace(const Face& face, double normaLimite) {
    const auto& c = face.vertices;
    // u and v exactly as the test computes them: float differences.
    const Vetor u{static_cast<double>(c[3] - c[0]), static_cast<double>(c[4] - c[1]),
                  static_cast<double>(c[5] - c[2])};
    const Vetor v{static_cast<double>(c[6] - c[0]), static_cast<double>(c[7] - c[1]),
                  static_cast<double>(c[8] - c[2])};
    const double lu = norma(u);
    const double lv = norma(v);
    if (!(lu >= 1e-3 && lv >= 1e-3) || !std::isfinite(lu * lv)) {
        return std::nullopt;
    }
    const Vetor n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double ln = norma(n);
    const double seno2 = (ln / (lu * lv)) * (ln / (lu * lv)) * (1.0 - 1e-12);
    const double seno2Menor = seno2 - 20.0 * epsilon;
    if (!(seno2Menor > 0.0)) {
        return std::nullopt;
    }
    const double e = epsilon;
    const double soma = lu + lv;
    const double w0 = normaLimite + norma({c[0], c[1], c[2]});
    const double raizSeno = std::sqrt(seno2);
    // |I - V0| <= alfa + beta |I - V0|.
    const double beta =
        54.0 * e * (2.0 + lu / lv + lv / lu) / seno2Menor + 12.0 * e / raizSeno + 7.01 * e;
    if (!(beta <= 0.5)) {
        return std::nullopt;
    }
    const double alfa =
        soma * (1.0 + 100.0 * e / seno2Menor + 10.0 * e) + 11.01 * e * w0 + 1.01 * e * normaLimite;
    const double distancia = alfa / (1.0 - beta);
    const double folgaBaricentrica =
        27.0 * e * distancia * (1.0 / lu + 1.0 / lv) / seno2Menor + 50.0 * e / seno2Menor + 5.0 * e;
    if (!(folgaBaricentrica <= 0.1)) {
        return std::nullopt;
    }
    const double percurso = (distancia + w0 + e * normaLimite) * (1.0 + 3.0 * e);
    const double foraDoPlano =
        12.0 * e * distancia / raizSeno + 4.0001 * e * w0 + 7.002 * e * percurso + e * normaLimite;
    const double erroDoPonto = e * normaLimite + 2.001 * e * percurso;
    const double margem = 2.0 * folgaBaricentrica * soma + e * soma + foraDoPlano + erroDoPonto;
    if (!std::isfinite(margem)) {
        return std::nullopt;
    }
    // Four times the bound, and a little more for the rounding of the box test itself.
    return 4.0 * margem + 1e-6 + 1e-9 * (w0 + normaLimite);
}

namespace {

float paraBaixo(double x) {
    float f = static_cast<float>(x);
    if (static_cast<double>(f) > x) {
        f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    }
    return f;
}

float paraCima(double x) {
    float f = static_cast<float>(x);
    if (static_cast<double>(f) < x) {
        f = std::nextafter(f, std::numeric_limits<float>::infinity());
    }
    return f;
}

}  // namespace

TesteDeSombra::TesteDeSombra(std::vector<Face> faces, const std::array<float, 3>& limite)
    : todas(std::move(faces)) {
    prepara(limite);
}

void TesteDeSombra::prepara(const std::array<float, 3>& limite) {
    limitePontos = limite;
    sempreTestadas.clear();
    normaDasSempreTestadas.clear();
    facesNaHierarquia.clear();
    blocos.clear();
    nos.clear();
    maiorNormalNaHierarquia = 0.0;
    const double normaLimite = norma({limitePontos[0], limitePontos[1], limitePontos[2]});
    // The facets' margins, each on its own (and so on every core).
    const auto n = static_cast<std::int64_t>(todas.size());
    margens.resize(todas.size());
#pragma omp parallel for schedule(static)
    for (std::int64_t i = 0; i < n; ++i) {
        const Face& face = todas[static_cast<std::size_t>(i)];
        const auto margem =
            finita(face) ? margemDaFace(face, normaLimite) : std::optional<double>{};
        margens[static_cast<std::size_t>(i)] = margem.value_or(-1.0);
    }
    double maiorCoordenada =
        std::max({1.0, static_cast<double>(limitePontos[0]), static_cast<double>(limitePontos[1]),
                  static_cast<double>(limitePontos[2])});
    double maiorCaixa = 0.0;
    caixas.clear();
    aceleradas.clear();
    for (std::uint32_t i = 0; i < todas.size(); ++i) {
        const Face& face = todas[i];
        const double margem = margens[i];
        if (margem < 0.0) {
            sempreTestadas.push_back(face);
            continue;
        }
        Caixa caixa;
        for (int eixo = 0; eixo < 3; ++eixo) {
            const double a = face.vertices[eixo];
            const double b = face.vertices[3 + eixo];
            const double c = face.vertices[6 + eixo];
            caixa.minimo[eixo] = paraBaixo(std::min({a, b, c}) - margem);
            caixa.maximo[eixo] = paraCima(std::max({a, b, c}) + margem);
            maiorCoordenada = std::max({maiorCoordenada, std::fabs(a), std::fabs(b), std::fabs(c)});
            maiorCaixa = std::max({maiorCaixa, std::fabs(double{caixa.minimo[eixo]}),
                                   std::fabs(double{caixa.maximo[eixo]})});
        }
        caixas.push_back(caixa);
        aceleradas.push_back(i);
    }
    // The test's products stay finite while 145 G^3 (2G + 4.82e5 G^3 |D|) <= 1e38, G the
    // largest coordinate of a vertex or a point and |D| the largest component of the direction.
    const double g3 = maiorCoordenada * maiorCoordenada * maiorCoordenada;
    maiorComponenteDeD = (1e38 / (145.0 * g3) - 2.0 * maiorCoordenada) / (4.82e5 * g3);
    if (aceleradas.empty() || !(maiorComponenteDeD > 0.0)) {
        // Nothing can be bounded: every facet is tested.
        for (const std::uint32_t i : aceleradas) {
            sempreTestadas.push_back(todas[i]);
        }
        ordenaSempreTestadas();
        return;
    }
    constroi();
    for (const Primitiva& primitiva : primitivas) {
        const Face& face = todas[aceleradas[primitiva.indice]];
        facesNaHierarquia.push_back(face);
        maiorNormalNaHierarquia = std::max(maiorNormalNaHierarquia, normaDaNormal(face));
    }
    // Widening for the box test in float: its rounding moves an entry or exit point by at most
    // 3e (|box| + |P|) per axis, and a direction component below 1e-30 taken as 1e-30 moves the
    // ray by 2e-30 t, t at most the reach of the scene over the shortest direction that can
    // still give 1 (|n . D| >= 0.0001).
    const double menorD = 1e-4 / (maiorNormalNaHierarquia * (1.0 + 1e-5) + 1e-300);
    const double alcance = 2.0 * (maiorCaixa + normaLimite) * (1.0 + 1e-5);
    const double folga =
        4.0 * epsilon * (2.0 * maiorCaixa + normaLimite) + 1e-30 + 2e-30 * alcance / menorD;
    compacta(folga);
    ordenaSempreTestadas();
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
    return std::isfinite(norma1) ? norma1 : infinito;
}

void TesteDeSombra::ordenaSempreTestadas() {
    std::vector<std::pair<double, std::size_t>> chaves;
    for (std::size_t i = 0; i < sempreTestadas.size(); ++i) {
        chaves.emplace_back(normaDaNormal(sempreTestadas[i]), i);
    }
    std::sort(chaves.begin(), chaves.end());
    std::vector<Face> ordenadas;
    for (const auto& [norma, i] : chaves) {
        ordenadas.push_back(sempreTestadas[i]);
        normaDasSempreTestadas.push_back(norma);
    }
    sempreTestadas = std::move(ordenadas);
}

bool TesteDeSombra::sombreadoPelasSempreTestadas(const PontoSimples& d, const PontoSimples& p,
                                                 const Triangulo* propria) const {
    // |fl(n . D)| <= (1 + 3e) sum |n_i| |D_i| <= (1 + 3e) |n|1 max |D_i|: below 0.0001 the test
    // answers 0 or 2. The facets are sorted by |n|1, so those that can answer 1 are a suffix.
    const double maior = std::max({std::fabs(static_cast<double>(d.getX())),
                                   std::fabs(static_cast<double>(d.getY())),
                                   std::fabs(static_cast<double>(d.getZ()))});
    const auto primeira = std::partition_point(
        normaDasSempreTestadas.begin(), normaDasSempreTestadas.end(),
        [maior](double norma) { return norma * maior * (1.0 + 1e-5) + 1e-30 < 0.0001; });
    const auto inicio = sempreTestadas.begin() + (primeira - normaDasSempreTestadas.begin());
    return std::any_of(inicio, sempreTestadas.end(),
                       [&](const Face& face) { return testaFace(face, d, p, propria); });
}

bool TesteDeSombra::testaFace(const Face& face, const PontoSimples& d, const PontoSimples& p,
                              const Triangulo* propria) {
    if (face.triangulo == propria) {
        return false;
    }
    const auto& c = face.vertices;
    return calculoVetorial::interceptaTriangulo(d, {c[0], c[1], c[2]}, {c[3], c[4], c[5]},
                                                {c[6], c[7], c[8]},
                                                p) == calculoVetorial::intercepta;
}

bool TesteDeSombra::testaBloco(const Bloco& bloco, const PontoSimples& d, const PontoSimples& p,
                               const Triangulo* propria) const {
    // The steps of interceptaTriangulo on four faces at once, in float with the very
    // operations and order of the plain test (so the very bits): a lane that fails a check
    // here fails it there too. Comparisons are written so that NaN goes on, as there. The
    // lanes left are confirmed by the plain test itself.
    const auto carrega = [&](int c) { return _mm_load_ps(bloco.v[c]); };
    const auto escalar = [](__m128 ax, __m128 ay, __m128 az, __m128 bx, __m128 by, __m128 bz) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(ax, bx), _mm_mul_ps(ay, by)), _mm_mul_ps(az, bz));
    };
    const __m128 v0x = carrega(0), v0y = carrega(1), v0z = carrega(2);
    const __m128 ux = _mm_sub_ps(carrega(3), v0x), uy = _mm_sub_ps(carrega(4), v0y),
                 uz = _mm_sub_ps(carrega(5), v0z);
    const __m128 vx = _mm_sub_ps(carrega(6), v0x), vy = _mm_sub_ps(carrega(7), v0y),
                 vz = _mm_sub_ps(carrega(8), v0z);
    const __m128 nx = _mm_sub_ps(_mm_mul_ps(uy, vz), _mm_mul_ps(uz, vy));
    const __m128 ny = _mm_sub_ps(_mm_mul_ps(uz, vx), _mm_mul_ps(ux, vz));
    const __m128 nz = _mm_sub_ps(_mm_mul_ps(ux, vy), _mm_mul_ps(uy, vx));
    const __m128 px = _mm_set1_ps(p.getX()), py = _mm_set1_ps(p.getY()), pz = _mm_set1_ps(p.getZ());
    const __m128 dx = _mm_set1_ps(d.getX()), dy = _mm_set1_ps(d.getY()), dz = _mm_set1_ps(d.getZ());
    const __m128 sinal = _mm_set1_ps(-0.0f);
    const __m128 a = _mm_xor_ps(
        sinal, escalar(nx, ny, nz, _mm_sub_ps(px, v0x), _mm_sub_ps(py, v0y), _mm_sub_ps(pz, v0z)));
    const __m128 b = escalar(nx, ny, nz, dx, dy, dz);
    // |b| < 0.0001 (in double) is |b| <= the largest float below 0.0001.
    __m128 segue = _mm_cmpnle_ps(_mm_andnot_ps(sinal, b), _mm_set1_ps(limiarDeB));
    const __m128 r = _mm_div_ps(a, b);
    segue = _mm_and_ps(segue, _mm_cmpnle_ps(r, _mm_setzero_ps()));
    if ((_mm_movemask_ps(segue) & bloco.lanes) == 0) {
        return false;
    }
    const __m128 wx = _mm_sub_ps(_mm_add_ps(px, _mm_mul_ps(dx, r)), v0x);
    const __m128 wy = _mm_sub_ps(_mm_add_ps(py, _mm_mul_ps(dy, r)), v0y);
    const __m128 wz = _mm_sub_ps(_mm_add_ps(pz, _mm_mul_ps(dz, r)), v0z);
    const __m128 uu = escalar(ux, uy, uz, ux, uy, uz);
    const __m128 uv = escalar(ux, uy, uz, vx, vy, vz);
    const __m128 vv = escalar(vx, vy, vz, vx, vy, vz);
    const __m128 wu = escalar(wx, wy, wz, ux, uy, uz);
    const __m128 wv = escalar(wx, wy, wz, vx, vy, vz);
    const __m128 den = _mm_sub_ps(_mm_mul_ps(uv, uv), _mm_mul_ps(uu, vv));
    const __m128 s = _mm_div_ps(_mm_sub_ps(_mm_mul_ps(uv, wv), _mm_mul_ps(vv, wu)), den);
    const __m128 t = _mm_div_ps(_mm_sub_ps(_mm_mul_ps(uv, wu), _mm_mul_ps(uu, wv)), den);
    const __m128 zero = _mm_setzero_ps();
    const __m128 um = _mm_set1_ps(1.0f);
    segue = _mm_and_ps(segue, _mm_and_ps(_mm_cmpnlt_ps(s, zero), _mm_cmpngt_ps(s, um)));
    segue =
        _mm_and_ps(segue, _mm_and_ps(_mm_cmpnlt_ps(t, zero), _mm_cmpngt_ps(_mm_add_ps(s, t), um)));
    int lanes = _mm_movemask_ps(segue) & bloco.lanes;
    while (lanes != 0) {
        const int lane = __builtin_ctz(static_cast<unsigned>(lanes));
        lanes &= lanes - 1;
        if (testaFace(facesNaHierarquia[bloco.face[lane]], d, p, propria)) {
            return true;
        }
    }
    return false;
}

bool TesteDeSombra::sombreadoSemAceleracao(const std::vector<Face>& faces, const PontoSimples& d,
                                           const PontoSimples& p, const Triangulo* propria) {
    return std::any_of(faces.begin(), faces.end(),
                       [&](const Face& face) { return testaFace(face, d, p, propria); });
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

bool TesteDeSombra::sombreado(const PontoSimples& d, const PontoSimples& p,
                              const Triangulo* propria) const {
    if (!raioDentroDosLimites(d, p)) {
        return sombreadoSemAceleracao(todas, d, p, propria);
    }
    return sombreadoPelasSempreTestadas(d, p, propria) || sombreadoPelaHierarquia(d, p, propria);
}

bool TesteDeSombra::sombreadoPelaHierarquia(const PontoSimples& d, const PontoSimples& p,
                                            const Triangulo* propria) const {
    const float ds[3] = {d.getX(), d.getY(), d.getZ()};
    const float maior = std::max({std::fabs(ds[0]), std::fabs(ds[1]), std::fabs(ds[2])});
    // |fl(n . D)| stays below 0.0001 for every facet here: none can answer 1.
    if (nos.empty() ||
        static_cast<double>(maior) * maiorNormalNaHierarquia * (1.0 + 1e-5) + 1e-30 < 0.0001) {
        return false;
    }
    // Per axis: the origin, and 1 / D signed so that the entry distances land in lanes 0, 1
    // and the exit distances, negated, in lanes 2, 3 (after a swap of the halves where D is
    // negative); one maximum then gathers the latest entry and the earliest exit of both
    // children. A component below 1e-30 is taken as 1e-30 (the boxes allow for it).
    const float ps[3] = {p.getX(), p.getY(), p.getZ()};
    __m128 origem[3];
    __m128 inverso[3];
    bool negativo[3];
    for (int eixo = 0; eixo < 3; ++eixo) {
        const float componente = std::fabs(ds[eixo]) < 1e-30f ? 1e-30f : ds[eixo];
        const float inv = 1.0f / componente;
        negativo[eixo] = inv < 0.0f;
        origem[eixo] = _mm_set1_ps(ps[eixo]);
        inverso[eixo] =
            negativo[eixo] ? _mm_setr_ps(-inv, -inv, inv, inv) : _mm_setr_ps(inv, inv, -inv, -inv);
    }
    const __m128 inicio = _mm_setr_ps(0.0f, 0.0f, -std::numeric_limits<float>::infinity(),
                                      -std::numeric_limits<float>::infinity());
    std::uint32_t pilha[pilhaMaxima];
    int topo = 0;
    std::uint32_t atual = 0;
    for (;;) {
        const NoDuplo& no = nos[atual];
        __m128 limites = inicio;
        for (int eixo = 0; eixo < 3; ++eixo) {
            __m128 t =
                _mm_mul_ps(_mm_sub_ps(_mm_load_ps(no.eixos[eixo]), origem[eixo]), inverso[eixo]);
            if (negativo[eixo]) {
                t = _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 0, 3, 2));
            }
            limites = _mm_max_ps(limites, t);
        }
        // Entry <= exit, i.e. lanes 0, 1 <= -(lanes 2, 3).
        const __m128 saidas =
            _mm_sub_ps(_mm_setzero_ps(), _mm_shuffle_ps(limites, limites, _MM_SHUFFLE(1, 0, 3, 2)));
        const int alcancados = _mm_movemask_ps(_mm_cmple_ps(limites, saidas)) & 3;
        alignas(16) float entradas[4];
        _mm_store_ps(entradas, limites);
        // The children reached, nearer first.
        int ordem[2] = {0, 1};
        if (entradas[1] < entradas[0]) {
            std::swap(ordem[0], ordem[1]);
        }
        int proximos[2];
        int quantos = 0;
        for (const int filho : ordem) {
            if ((alcancados & (1 << filho)) == 0) {
                continue;
            }
            if (no.quantidade[filho] > 0) {
                const std::uint32_t primeiro = no.indice[filho];
                const std::uint32_t fim = primeiro + (no.quantidade[filho] + 3) / 4;
                for (std::uint32_t b = primeiro; b < fim; ++b) {
                    if (testaBloco(blocos[b], d, p, propria)) {
                        return true;
                    }
                }
            } else {
                proximos[quantos++] = static_cast<int>(no.indice[filho]);
            }
        }
        if (quantos == 2) {
            pilha[topo++] = static_cast<std::uint32_t>(proximos[1]);
        }
        if (quantos > 0) {
            atual = static_cast<std::uint32_t>(proximos[0]);
        } else if (topo > 0) {
            atual = pilha[--topo];
        } else {
            return false;
        }
    }
}

void TesteDeSombra::compacta(double folga) {
    // The faces of a leaf into blocks of four; returns the first block.
    const auto poeFolha = [this](const No& folha) {
        const auto primeiro = static_cast<std::uint32_t>(blocos.size());
        for (std::uint32_t k = 0; k < folha.quantidade; k += 4) {
            Bloco bloco{};
            for (std::uint32_t lane = 0; lane < 4; ++lane) {
                // Empty lanes repeat the leaf's first face and are masked out.
                const bool cheia = k + lane < folha.quantidade;
                const std::uint32_t face = folha.primeiro + (cheia ? k + lane : 0);
                for (int c = 0; c < 9; ++c) {
                    bloco.v[c][lane] =
                        facesNaHierarquia[face].vertices[static_cast<std::size_t>(c)];
                }
                bloco.face[lane] = face;
                bloco.lanes |= cheia ? 1 << lane : 0;
            }
            blocos.push_back(bloco);
        }
        return primeiro;
    };
    const auto poe = [&](NoDuplo& duplo, int filho, const No& no, std::uint32_t indice) {
        for (int eixo = 0; eixo < 3; ++eixo) {
            duplo.eixos[eixo][filho] = paraBaixo(double{no.caixa.minimo[eixo]} - folga);
            duplo.eixos[eixo][2 + filho] = paraCima(double{no.caixa.maximo[eixo]} + folga);
        }
        duplo.indice[filho] = no.quantidade > 0 ? poeFolha(no) : indice;
        duplo.quantidade[filho] = no.quantidade;
    };
    nos.clear();
    blocos.clear();
    nos.push_back({});
    const No& raiz = construidos[0];
    if (raiz.quantidade > 0) {
        // One leaf: the root pairs it with an empty box, which no ray reaches.
        poe(nos[0], 0, raiz, 0);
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
            poe(nos[destino], filho, no, indice);
        }
    }
}

namespace {

float area(const std::array<float, 3>& minimo, const std::array<float, 3>& maximo) {
    const float dx = maximo[0] - minimo[0];
    const float dy = maximo[1] - minimo[1];
    const float dz = maximo[2] - minimo[2];
    return dx * dy + dy * dz + dz * dx;
}

}  // namespace

void TesteDeSombra::constroi() {
    constexpr int baldes = 16;
    constexpr float inf = std::numeric_limits<float>::infinity();
    const Caixa vazia{{inf, inf, inf}, {-inf, -inf, -inf}};
    const auto uniao = [](Caixa& a, const Caixa& b) {
        for (int eixo = 0; eixo < 3; ++eixo) {
            a.minimo[eixo] = std::min(a.minimo[eixo], b.minimo[eixo]);
            a.maximo[eixo] = std::max(a.maximo[eixo], b.maximo[eixo]);
        }
    };
    auto& prims = primitivas;
    prims.resize(caixas.size());
    for (std::size_t k = 0; k < caixas.size(); ++k) {
        const Caixa& cx = caixas[k];
        prims[k] = {
            cx,
            {0.5f * cx.minimo[0] + 0.5f * cx.maximo[0], 0.5f * cx.minimo[1] + 0.5f * cx.maximo[1],
             0.5f * cx.minimo[2] + 0.5f * cx.maximo[2]},
            static_cast<std::uint32_t>(k)};
    }

    auto& nos = construidos;
    nos.clear();
    nos.push_back({});
    auto& pendentes = faixasPendentes;
    pendentes.assign(1, {0, 0, static_cast<std::uint32_t>(prims.size()), 0});
    while (!pendentes.empty()) {
        const Faixa faixa = pendentes.back();
        pendentes.pop_back();
        const auto primeiro = prims.begin() + faixa.inicio;
        const auto ultimo = prims.begin() + faixa.fim;
        Caixa caixa = vazia;
        Caixa centros = vazia;
        for (auto it = primeiro; it != ultimo; ++it) {
            uniao(caixa, it->caixa);
            uniao(centros, {it->centro, it->centro});
        }
        const std::uint32_t quantidade = faixa.fim - faixa.inicio;
        nos[faixa.no] = {caixa, faixa.inicio, quantidade};
        if (quantidade <= facesPorFolha || faixa.profundidade >= profundidadeMaxima) {
            continue;
        }
        int eixo = 0;
        for (int e = 1; e < 3; ++e) {
            if (centros.maximo[e] - centros.minimo[e] >
                centros.maximo[eixo] - centros.minimo[eixo]) {
                eixo = e;
            }
        }
        const float base = centros.minimo[eixo];
        const float extensao = centros.maximo[eixo] - base;
        if (!(extensao > 0.0f)) {
            continue;  // every centre in one place: one leaf
        }
        const float escala = static_cast<float>(baldes) / extensao;
        const auto balde = [&](const Primitiva& pr) {
            const int b = static_cast<int>((pr.centro[eixo] - base) * escala);
            return std::clamp(b, 0, baldes - 1);
        };
        std::array<Caixa, baldes> caixaDoBalde;
        caixaDoBalde.fill(vazia);
        std::array<std::uint32_t, baldes> contagem{};
        for (auto it = primeiro; it != ultimo; ++it) {
            const int b = balde(*it);
            ++contagem[b];
            uniao(caixaDoBalde[b], it->caixa);
        }
        // Surface-area cost of every cut between buckets.
        std::array<float, baldes> custoEsquerda{};
        Caixa acumulada = vazia;
        std::uint32_t n = 0;
        for (int b = 0; b < baldes - 1; ++b) {
            uniao(acumulada, caixaDoBalde[b]);
            n += contagem[b];
            custoEsquerda[b] = n == 0 ? 0.0f : area(acumulada.minimo, acumulada.maximo) * n;
        }
        acumulada = vazia;
        n = 0;
        int melhorCorte = -1;
        float melhorCusto = inf;
        for (int b = baldes - 1; b > 0; --b) {
            uniao(acumulada, caixaDoBalde[b]);
            n += contagem[b];
            const float custo = custoEsquerda[b - 1] +
                                (n == 0 ? 0.0f : area(acumulada.minimo, acumulada.maximo) * n);
            if (n > 0 && n < quantidade && custo < melhorCusto) {
                melhorCusto = custo;
                melhorCorte = b;
            }
        }
        auto meio = primeiro + quantidade / 2;
        if (melhorCorte > 0) {
            meio = std::partition(primeiro, ultimo,
                                  [&](const Primitiva& pr) { return balde(pr) < melhorCorte; });
        } else {
            std::nth_element(primeiro, meio, ultimo, [&](const Primitiva& a, const Primitiva& b) {
                return a.centro[eixo] < b.centro[eixo];
            });
        }
        const auto corte = static_cast<std::uint32_t>(meio - prims.begin());
        const auto filhos = static_cast<std::uint32_t>(nos.size());
        nos.push_back({});
        nos.push_back({});
        nos[faixa.no].primeiro = filhos;
        nos[faixa.no].quantidade = 0;
        pendentes.push_back({filhos, faixa.inicio, corte, faixa.profundidade + 1});
        pendentes.push_back({filhos + 1, corte, faixa.fim, faixa.profundidade + 1});
    }
}
