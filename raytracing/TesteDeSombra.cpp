#include "raytracing/TesteDeSombra.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "raytracing/CalculoVetorial.h"

namespace {

constexpr double epsilon = 1.0 / 16777216.0;  // half an ulp of 1 in float: 2^-24
constexpr double infinito = std::numeric_limits<double>::infinity();
constexpr std::uint32_t facesPorFolha = 4;
constexpr int profundidadeMaxima = 96;
constexpr int pilhaMaxima = profundidadeMaxima + 4;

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
    : todas(std::move(faces)), limitePontos(limite) {
    const double normaLimite = norma({limitePontos[0], limitePontos[1], limitePontos[2]});
    double maiorCoordenada =
        std::max({1.0, static_cast<double>(limitePontos[0]), static_cast<double>(limitePontos[1]),
                  static_cast<double>(limitePontos[2])});
    std::vector<Caixa> caixas;
    std::vector<Face> aceleradas;
    for (const Face& face : todas) {
        const auto margem =
            finita(face) ? margemDaFace(face, normaLimite) : std::optional<double>{};
        if (!margem) {
            sempreTestadas.push_back(face);
            continue;
        }
        Caixa caixa;
        for (int eixo = 0; eixo < 3; ++eixo) {
            const double a = face.vertices[eixo];
            const double b = face.vertices[3 + eixo];
            const double c = face.vertices[6 + eixo];
            caixa.minimo[eixo] = paraBaixo(std::min({a, b, c}) - *margem);
            caixa.maximo[eixo] = paraCima(std::max({a, b, c}) + *margem);
            maiorCoordenada = std::max({maiorCoordenada, std::fabs(a), std::fabs(b), std::fabs(c)});
        }
        caixas.push_back(caixa);
        aceleradas.push_back(face);
    }
    // The test's products stay finite while 145 G^3 (2G + 4.82e5 G^3 |D|) <= 1e38, G the
    // largest coordinate of a vertex or a point and |D| the largest component of the direction.
    const double g3 = maiorCoordenada * maiorCoordenada * maiorCoordenada;
    maiorComponenteDeD = (1e38 / (145.0 * g3) - 2.0 * maiorCoordenada) / (4.82e5 * g3);
    std::vector<std::uint32_t> indices(aceleradas.size());
    for (std::uint32_t i = 0; i < indices.size(); ++i) {
        indices[i] = i;
    }
    if (!aceleradas.empty() && maiorComponenteDeD > 0.0) {
        constroi(caixas, indices);
        facesNaHierarquia.reserve(indices.size());
        for (const std::uint32_t i : indices) {
            facesNaHierarquia.push_back(aceleradas[i]);
        }
    } else {
        // Nothing can be bounded: every facet is tested.
        sempreTestadas.insert(sempreTestadas.end(), aceleradas.begin(), aceleradas.end());
    }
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
    return sombreadoSemAceleracao(sempreTestadas, d, p, propria) ||
           sombreadoPelaHierarquia(d, p, propria);
}

bool TesteDeSombra::sombreadoPelaHierarquia(const PontoSimples& d, const PontoSimples& p,
                                            const Triangulo* propria) const {
    if (nos.empty()) {
        return false;
    }
    // A null component is replaced by a tiny one: the ray then leaves its start plane by less
    // than 1e-250 within any reach of the scene, far below the boxes' margins, and the box test
    // never meets 0 times infinity.
    const double origem[3] = {p.getX(), p.getY(), p.getZ()};
    double inverso[3];
    const float ds[3] = {d.getX(), d.getY(), d.getZ()};
    for (int eixo = 0; eixo < 3; ++eixo) {
        const double componente = ds[eixo] == 0.0f ? 1e-300 : static_cast<double>(ds[eixo]);
        inverso[eixo] = 1.0 / componente;
    }
    const auto alcanca = [&](const Caixa& caixa) {
        double entrada = 0.0;
        double saida = infinito;
        for (int eixo = 0; eixo < 3; ++eixo) {
            double t0 = (static_cast<double>(caixa.minimo[eixo]) - origem[eixo]) * inverso[eixo];
            double t1 = (static_cast<double>(caixa.maximo[eixo]) - origem[eixo]) * inverso[eixo];
            if (inverso[eixo] < 0.0) {
                std::swap(t0, t1);
            }
            entrada = t0 > entrada ? t0 : entrada;
            saida = t1 < saida ? t1 : saida;
        }
        return entrada <= saida;
    };
    std::uint32_t pilha[pilhaMaxima];
    int topo = 0;
    if (!alcanca(nos[0].caixa)) {
        return false;
    }
    pilha[topo++] = 0;
    while (topo > 0) {
        const No& no = nos[pilha[--topo]];
        if (no.quantidade > 0) {
            for (std::uint32_t i = no.primeiro; i < no.primeiro + no.quantidade; ++i) {
                if (testaFace(facesNaHierarquia[i], d, p, propria)) {
                    return true;
                }
            }
            continue;
        }
        for (std::uint32_t filho = no.primeiro; filho < no.primeiro + 2; ++filho) {
            if (alcanca(nos[filho].caixa)) {
                pilha[topo++] = filho;
            }
        }
    }
    return false;
}

namespace {

struct Faixa {
    std::uint32_t no;
    std::uint32_t inicio;
    std::uint32_t fim;
    int profundidade;
};

float area(const std::array<float, 3>& minimo, const std::array<float, 3>& maximo) {
    const float dx = maximo[0] - minimo[0];
    const float dy = maximo[1] - minimo[1];
    const float dz = maximo[2] - minimo[2];
    return dx * dy + dy * dz + dz * dx;
}

}  // namespace

void TesteDeSombra::constroi(std::vector<Caixa>& caixas, std::vector<std::uint32_t>& indices) {
    constexpr int baldes = 16;
    const auto uniao = [](Caixa& a, const Caixa& b) {
        for (int eixo = 0; eixo < 3; ++eixo) {
            a.minimo[eixo] = std::min(a.minimo[eixo], b.minimo[eixo]);
            a.maximo[eixo] = std::max(a.maximo[eixo], b.maximo[eixo]);
        }
    };
    const auto vazia = [] {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return Caixa{{inf, inf, inf}, {-inf, -inf, -inf}};
    };
    const auto centro = [&](std::uint32_t i, int eixo) {
        return 0.5f * caixas[i].minimo[eixo] + 0.5f * caixas[i].maximo[eixo];
    };

    nos.clear();
    nos.reserve(2 * indices.size());
    nos.push_back({});
    std::vector<Faixa> pendentes{{0, 0, static_cast<std::uint32_t>(indices.size()), 0}};
    while (!pendentes.empty()) {
        const Faixa faixa = pendentes.back();
        pendentes.pop_back();
        Caixa caixa = vazia();
        Caixa centros = vazia();
        for (std::uint32_t k = faixa.inicio; k < faixa.fim; ++k) {
            uniao(caixa, caixas[indices[k]]);
            const Caixa c{{centro(indices[k], 0), centro(indices[k], 1), centro(indices[k], 2)},
                          {centro(indices[k], 0), centro(indices[k], 1), centro(indices[k], 2)}};
            uniao(centros, c);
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
        const auto balde = [&](std::uint32_t i) {
            const int b = static_cast<int>((centro(i, eixo) - base) / extensao * baldes);
            return std::clamp(b, 0, baldes - 1);
        };
        std::array<Caixa, baldes> caixaDoBalde;
        caixaDoBalde.fill(vazia());
        std::array<std::uint32_t, baldes> contagem{};
        for (std::uint32_t k = faixa.inicio; k < faixa.fim; ++k) {
            const int b = balde(indices[k]);
            ++contagem[b];
            uniao(caixaDoBalde[b], caixas[indices[k]]);
        }
        // Surface-area cost of every cut between buckets.
        std::array<float, baldes> custoEsquerda{};
        Caixa acumulada = vazia();
        std::uint32_t n = 0;
        for (int b = 0; b < baldes - 1; ++b) {
            uniao(acumulada, caixaDoBalde[b]);
            n += contagem[b];
            custoEsquerda[b] = n == 0 ? 0.0f : area(acumulada.minimo, acumulada.maximo) * n;
        }
        acumulada = vazia();
        n = 0;
        int melhorCorte = -1;
        float melhorCusto = std::numeric_limits<float>::infinity();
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
        auto meio = indices.begin() + faixa.inicio + quantidade / 2;
        if (melhorCorte > 0) {
            meio = std::partition(indices.begin() + faixa.inicio, indices.begin() + faixa.fim,
                                  [&](std::uint32_t i) { return balde(i) < melhorCorte; });
        } else {
            std::nth_element(indices.begin() + faixa.inicio, meio, indices.begin() + faixa.fim,
                             [&](std::uint32_t a, std::uint32_t b) {
                                 return centro(a, eixo) < centro(b, eixo);
                             });
        }
        const auto corte = static_cast<std::uint32_t>(meio - indices.begin());
        const auto filhos = static_cast<std::uint32_t>(nos.size());
        nos.push_back({});
        nos.push_back({});
        nos[faixa.no].primeiro = filhos;
        nos[faixa.no].quantidade = 0;
        pendentes.push_back({filhos, faixa.inicio, corte, faixa.profundidade + 1});
        pendentes.push_back({filhos + 1, corte, faixa.fim, faixa.profundidade + 1});
    }
}
