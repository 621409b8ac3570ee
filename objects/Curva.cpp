/*
 * Turns a list of control points into cubic segments by sliding a window of four along it and
 * multiplying each window by the basis matrix of the curve's type. The type also sets how far the
 * window moves, so the basis, the advance and the geometry vector built for a segment have to
 * agree. Transformations change the control points themselves, and the coefficients are computed
 * again on request. Writing and reading a record follow the same field order.
 */
#include "objects/Curva.h"

#include <cmath>

#include "objects/FormatoMundo.h"
#include "objects/LeitorMundo.h"

namespace {

Matriz matrizDeLinhas(const std::array<std::array<float, 4>, 4>& linhas) {
    Matriz m(4, 4);
    for (int l = 0; l < 4; ++l) {
        for (int c = 0; c < 4; ++c) {
            m.set(l, c, linhas[l][c]);
        }
    }
    return m;
}

constexpr float umSexto = 1.0f / 6.0f;
constexpr float doisTercos = 2.0f / 3.0f;

}  // namespace

// matrizBase is initialised before the member tipo, following the declaration order; this works
// because matrizBasePara receives the parameter, not the member.
Curva::Curva(std::string nome, std::uint8_t tipo)
    : ObjetoGrafico(std::move(nome)), matrizBase(matrizBasePara(tipo)), tipo(tipo) {}

Matriz Curva::matrizBasePara(std::uint8_t tipo) {
    switch (tipo) {
        case bezier:
            // At t = 0 only the last row counts and gives P0; at t = 1 the rows add up to 0, 0, 0,
            // 1 and give P3. With an advance of 3 the next window starts on that same P3, so the
            // segments join.
            return matrizDeLinhas({{{-1, 3, -3, 1}, {3, -6, 3, 0}, {-3, 3, 0, 0}, {1, 0, 0, 0}}});
        case hermite:
            return matrizDeLinhas({{{2, -2, 1, 1}, {-3, 3, -2, -1}, {0, 0, 1, 0}, {1, 0, 0, 0}}});
        default:
            // The last row weighs the first three points 1/6, 2/3 and 1/6 at t = 0, so a segment
            // generally starts near its second point, not on it.
            return matrizDeLinhas({{{-umSexto, 0.5f, -0.5f, umSexto},
                                    {0.5f, -1, 0.5f, 0},
                                    {-0.5f, 0, 0.5f, 0},
                                    {umSexto, doisTercos, umSexto, 0}}});
    }
}

bool Curva::contagemCompleta(std::uint8_t tipo, std::size_t n) {
    // The first segment takes four points; each further one takes a whole window's advance.
    const auto avanco = static_cast<std::size_t>(avancoPorSegmento(tipo));
    // The test n >= 4 has to come first, since n - 4 is unsigned and would wrap. For Bezier, 7
    // points leave 3 % 3 = 0 and are complete; 8 leave 4 % 3 = 1 and are not.
    return n >= 4 && (n - 4) % avanco == 0;
}

int Curva::avancoPorSegmento(std::uint8_t tipo) {
    switch (tipo) {
        case bezier:
            return 3;
        case hermite:
            return 2;
        default:
            return 1;
    }
}

Ponto* Curva::adicionaPonto(std::unique_ptr<Ponto> p) {
    pontosDeControle.push_back(std::move(p));
    // The points live on the heap, so this pointer survives growth of the vector, but not a call
    // to setPontosDeControle.
    return pontosDeControle.back().get();
}

void Curva::setPontosDeControle(std::vector<std::unique_ptr<Ponto>> lista) {
    pontosDeControle = std::move(lista);
}

std::vector<Curva::Segmento> Curva::coeficientes() const {
    std::vector<Segmento> segmentos;
    // Signed on purpose: with fewer than four points n - 3 is zero or negative and the loop does
    // not run. Seven Bezier points give windows at 0 and 3; five Hermite points give only the one
    // at 0, and the fifth is left out.
    const int n = static_cast<int>(pontosDeControle.size());
    const int avanco = avancoPorSegmento(tipo);
    for (int i = 0; i < n - 3; i += avanco) {
        segmentos.push_back(coeficientesDoSegmento(i));
    }
    return segmentos;
}

Curva::Segmento Curva::coeficientesDoSegmento(int primeiro) const {
    Segmento segmento{};
    for (int coordenada = 0; coordenada < 3; ++coordenada) {
        const auto v = [&](int k) {
            return pontosDeControle[primeiro + k]->getCoordenadaNormalizada(coordenada);
        };
        Matriz g(4, 1);
        // The Hermite basis expects both end points first and then both tangents, while the list
        // alternates them. The next window starts at v(2), so it reuses this segment's end point
        // and end tangent and the join stays smooth.
        if (tipo == hermite) {
            g.set(0, 0, v(0));
            g.set(1, 0, v(2));
            g.set(2, 0, v(1) - v(0));
            g.set(3, 0, v(3) - v(2));
        } else {
            for (int k = 0; k < 4; ++k) {
                g.set(k, 0, v(k));
            }
        }
        const Matriz c = matrizBase * g;
        for (int k = 0; k < 4; ++k) {
            segmento[coordenada * 4 + k] = c.get(k, 0);
        }
    }
    return segmento;
}

// The extent is the sum of the absolute moves on each axis, so a polygon that doubles back counts
// both ways. A window 2 wide on 512 pixels gives u = 5 * 2/512 = 0.01953125; a sum of 1 then gives
// 51.2, cut to 51 steps, and a sum of 0.1 gives about 5, raised to 10.
int Curva::numeroDePassos(float largura, int pixels) const {
    float u = largura / static_cast<float>(pixels);
    u = 5.0f * u;
    float sx = 0.0f;
    float sy = 0.0f;
    for (std::size_t i = 1; i < pontosDeControle.size(); ++i) {
        const Ponto& a = *pontosDeControle[i - 1];
        const Ponto& b = *pontosDeControle[i];
        sx = static_cast<float>(
            sx + std::fabs(static_cast<double>(b.getXNormalizado()) - a.getXNormalizado()));
        sy = static_cast<float>(
            sy + std::fabs(static_cast<double>(b.getYNormalizado()) - a.getYNormalizado()));
    }
    const float l = sx >= sy ? sx : sy;
    const float passos = l / u;
    // Compared as floats first: a zero-width window or a NaN coordinate gives an infinite or
    // NaN quotient, which has no integer value. NaN takes the minimum, +infinity the maximum.
    if (passos >= static_cast<float>(passosMaximo + 1)) {
        return passosMaximo;
    }
    // Negated rather than written as <, because every comparison with NaN is false and NaN has to
    // enter this branch.
    if (!(passos >= static_cast<float>(passosMinimo))) {
        return passosMinimo;
    }
    return static_cast<int>(passos);
}

std::unique_ptr<Ponto> Curva::centro() const {
    float sx = 0.0f;
    float sy = 0.0f;
    float sz = 0.0f;
    for (const auto& p : pontosDeControle) {
        sx += p->getX();
        sy += p->getY();
        sz += p->getZ();
    }
    // Leaves before the division below, which would be 0/0 without points.
    if (pontosDeControle.empty()) {
        return std::make_unique<Ponto>("Centro", 0.0f, 0.0f, 0.0f, 1.0f);
    }
    const auto n = static_cast<float>(pontosDeControle.size());
    return std::make_unique<Ponto>("Centro", sx / n, sy / n, sz / n, 1.0f);
}

void Curva::transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                       const TriplaOpcional& rotacao, bool normalizado) {
    if (const auto m = matrizDeTransformacao(translacao, escala, rotacao)) {
        // The qualified name bypasses virtual dispatch: an override of aplicaMatriz in a derived
        // class is not run from here.
        Curva::aplicaMatriz(*m, normalizado);
    }
}

void Curva::aplicaMatriz(const Matriz& m, bool normalizado) {
    for (const auto& p : pontosDeControle) {
        transformaPonto(*p, m, normalizado);
    }
}

void Curva::grava(std::ostream& saida) const {
    ObjetoGrafico::grava(saida);
    formatoMundo::escreveInteiro(saida, tipo);
    formatoMundo::escreveInteiro(saida, static_cast<std::int64_t>(pontosDeControle.size()));
    for (const auto& p : pontosDeControle) {
        p->grava(saida);
    }
}

// The three header fields are read before a single check, because a failed reader stays failed.
// The number of points is not tested against contagemCompleta, so an incomplete curve still loads.
std::unique_ptr<Curva> Curva::leCurva(LeitorMundo& entrada, int versao) {
    auto nome = leNome(entrada);
    const std::uint8_t tipo = entrada.leByte("o tipo de uma curva");
    const std::uint32_t n = entrada.leContagem("o número de pontos de controle de uma curva",
                                               Ponto::tokensNoArquivo(versao));
    if (entrada.falhou()) {
        return nullptr;
    }
    auto c = std::make_unique<Curva>(std::move(nome), tipo);
    // Reserving n is bounded by the file's size: leContagem has already refused a count whose
    // points could not fit in the remaining bytes.
    c->pontosDeControle.reserve(n);
    for (std::uint32_t i = 0; i < n; ++i) {
        auto p = Ponto::lePonto(entrada, versao);
        if (!p) {
            return nullptr;
        }
        c->adicionaPonto(std::move(p));
    }
    return c;
}
