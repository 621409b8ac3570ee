#include "core/Window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/EsferaAlemDaJanela.h"

// The corners must be added before cop is built, since centro() works from them. The base keeps
// ownership of the points, and p1 to p4 are plain pointers to them.
Window::Window(float xmin, float xmax, float ymin, float ymax)
    : WireFrame("Window"),
      p1(adicionaPonto(std::make_unique<Ponto>("p1", xmin, ymax, -1000.0f, 1.0f))),
      p2(adicionaPonto(std::make_unique<Ponto>("p2", xmin, ymin, -1000.0f, 1.0f))),
      p3(adicionaPonto(std::make_unique<Ponto>("p3", xmax, ymin, -1000.0f, 1.0f))),
      p4(adicionaPonto(std::make_unique<Ponto>("p4", xmax, ymax, -1000.0f, 1.0f))),
      cop(centro()) {
    cop->setNome("COP");
    // This has to wait for the body: distanciaCOP is declared after cop, so it has no value yet
    // while cop is being initialised. The result is z = -1000 - 800 = -1800.
    cop->setZ(cop->getZ() - distanciaCOP);
}

// cop is not one of the wireframe's points, so the base call alone would leave it behind.
void Window::transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                        const TriplaOpcional& rotacao, bool normalizado) {
    WireFrame::transforma(translacao, escala, rotacao, normalizado);
    cop->transforma(translacao, escala, rotacao, normalizado);
}

void Window::aplicaMatriz(const Matriz& m, bool normalizado) {
    WireFrame::aplicaMatriz(m, normalizado);
    cop->aplicaMatriz(m, normalizado);
}

// Both ends of an edge are written together because the getters read a single corner: getXMin
// looks at p1 only, and getYMin at p2.
void Window::setXMin(float v) {
    p1->setXNormalizado(v);
    p2->setXNormalizado(v);
}

void Window::setXMax(float v) {
    p3->setXNormalizado(v);
    p4->setXNormalizado(v);
}

void Window::setYMin(float v) {
    p2->setYNormalizado(v);
    p3->setYNormalizado(v);
}

void Window::setYMax(float v) {
    p1->setYNormalizado(v);
    p4->setYNormalizado(v);
}

void Window::escalaEmTornoDoCentro(float s) {
    const auto c = centro();
    const Tripla pc{c->getX(), c->getY(), c->getZ()};
    // The factors apply from left to right: centre to the origin, scale, then back. With s = 0.8
    // and the centre at x = 500, a corner at 0 goes to -500, -400 and finally 100.
    const Matriz m = Matriz::translacao({-pc[0], -pc[1], -pc[2]}) * Matriz::escala({s, s, s}) *
                     Matriz::translacao(pc);
    aplicaMatriz(m, false);
}

bool Window::zoomIn(float passo) {
    if (getXMax() - getXMin() < 1e-7f || getYMax() - getYMin() < 1e-7f) {
        return false;
    }
    const float f = passo * 0.01f;
    // dx and dy are taken before any edge moves, so opposite edges shift equally. With passo 10 a
    // width of 1000 loses 100 per side and becomes 800, matching the world factor 1 - 2 * 0.1 =
    // 0.8.
    const float dx = (getXMax() - getXMin()) * f;
    const float dy = (getYMax() - getYMin()) * f;
    setXMax(getXMax() - dx);
    setYMax(getYMax() - dy);
    setXMin(getXMin() + dx);
    setYMin(getYMin() + dy);
    escalaEmTornoDoCentro(1.0f - 2.0f * f);
    return true;
}

bool Window::zoomOut(float passo) {
    if (getXMax() - getXMin() > tamanhoMaximo || getYMax() - getYMin() > tamanhoMaximo) {
        return false;
    }
    const float f = passo * 0.01f;
    float dx = (getXMax() - getXMin()) * f;
    float dy = (getYMax() - getYMin()) * f;
    // A percentage of a zero extent is zero, so a fixed step of 1 per side lets the normalised
    // extents grow.
    if (dx == 0.0f) {
        dx = 1.0f;
    }
    if (dy == 0.0f) {
        dy = 1.0f;
    }
    setXMax(getXMax() + dx);
    setYMax(getYMax() + dy);
    setXMin(getXMin() - dx);
    setYMin(getYMin() - dy);
    escalaEmTornoDoCentro(1.0f + 2.0f * f);
    return true;
}

void Window::move(float passo, Direcao direcao) {
    const float dx = (getXMax() - getXMin()) * passo * 0.01f;
    const float dy = (getYMax() - getYMin()) * passo * 0.01f;
    Tripla d{0.0f, 0.0f, 0.0f};
    switch (direcao) {
        case Direcao::direita:
            d[0] = dx;
            break;
        case Direcao::esquerda:
            d[0] = -dx;
            break;
        case Direcao::cima:
            d[1] = dy;
            break;
        case Direcao::baixo:
            d[1] = -dy;
            break;
        case Direcao::frente:
            d[2] = dx;
            break;
        case Direcao::traz:
            d[2] = -dx;
            break;
    }
    const Matriz rx = Matriz::rotacaoX(anguloX - 90.0f);
    const Matriz ry = Matriz::rotacaoY(anguloY - 90.0f);
    const Matriz rz = Matriz::rotacaoZ(anguloZ);
    const bool lateral = direcao == Direcao::direita || direcao == Direcao::esquerda;
    const Matriz m = lateral ? ry * rx * rz : rx * ry * rz;
    const auto mundo = m.transformaLinha(d[0], d[1], d[2]);
    aplicaMatriz(Matriz::translacao({mundo[0], mundo[1], mundo[2]}), false);
}

void Window::desloca(const Tripla& d) {
    aplicaMatriz(Matriz::translacao(paraOMundo(d)), false);
}

Tripla Window::paraOMundo(const Tripla& d) const {
    // Normalised coordinates are world ones turned by RX' RY' RZ' (the opposite turns), so a
    // displacement along the window's axes turns back by RZ RY RX.
    const Matriz m = Matriz::rotacaoZ(anguloZ) * Matriz::rotacaoY(anguloY - 90.0f) *
                     Matriz::rotacaoX(anguloX - 90.0f);
    const auto mundo = m.transformaLinha(d[0], d[1], d[2]);
    return {mundo[0], mundo[1], mundo[2]};
}

namespace {

// Share of the window left free on each side of a framed world.
constexpr double margemDoEnquadramento = 0.1;

struct Extensao {
    double minimo[3]{};
    double maximo[3]{};
    bool vazia = true;

    void inclui(const Tripla& p) {
        for (int i = 0; i < 3; ++i) {
            const double v = p[static_cast<std::size_t>(i)];
            minimo[i] = vazia ? v : std::min(minimo[i], v);
            maximo[i] = vazia ? v : std::max(maximo[i], v);
        }
        vazia = false;
    }
    double centro(int i) const { return (minimo[i] + maximo[i]) / 2.0; }
    double meiaLargura(int i) const { return (maximo[i] - minimo[i]) / 2.0; }
    // The radius of the sphere about the box's centre through its corners.
    double raio() const {
        return std::sqrt(meiaLargura(0) * meiaLargura(0) + meiaLargura(1) * meiaLargura(1) +
                         meiaLargura(2) * meiaLargura(2));
    }
};

bool finito(const Tripla& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

}  // namespace

bool Window::enquadra(std::span<const Tripla> pontos, bool paralela) {
    Extensao e;
    for (const Tripla& p : pontos) {
        if (finito(p)) {
            e.inclui(p);
        }
    }
    if (e.vazia) {
        return false;
    }
    const double meioX = (static_cast<double>(getXMax()) - getXMin()) / 2.0;
    const double meioY = (static_cast<double>(getYMax()) - getYMin()) / 2.0;
    const double centroX = (static_cast<double>(getXMax()) + getXMin()) / 2.0;
    const double centroY = (static_cast<double>(getYMax()) + getYMin()) / 2.0;
    if (!(meioX > 0.0) || !(meioY > 0.0) || !std::isfinite(meioX) || !std::isfinite(meioY)) {
        return false;
    }
    const double folga = 1.0 / (1.0 - 2.0 * margemDoEnquadramento);
    // How many half-widths of the window the points reach from their centre, margin included.
    const double alcance = std::max(e.meiaLargura(0) / meioX, e.meiaLargura(1) / meioY) * folga;
    const double dx = e.centro(0) - centroX;
    const double dy = e.centro(1) - centroY;
    Matriz m = Matriz::identidade();
    // The bounding sphere's centre goes to the depth that keeps it in front through the turns.
    double dz = e.centro(2) - esferaAlemDaJanela::profundidadeDoCentro(e.raio());
    if (paralela) {
        if (alcance > 0.0 && std::isfinite(alcance)) {
            const auto c = centro();
            const Tripla pc{c->getX(), c->getY(), c->getZ()};
            const auto s = static_cast<float>(alcance);
            m = Matriz::translacao({-pc[0], -pc[1], -pc[2]}) * Matriz::escala({s, s, s}) *
                Matriz::translacao(pc);
        }
    } else {
        // Seen from the centre of projection (the normalised origin), a point at depth z and
        // offset a from the axis shows at a * distanciaCOP / z: it is inside the window when its
        // depth is at least its offset in half-widths times distanciaCOP. Points on the axis
        // keep a depth of half the world's reach (or the window's own depth, for a world
        // without width), so that nothing ends up at the centre of projection itself.
        const double profundidadeDaWindow =
            (static_cast<double>(p1->getZNormalizado()) + p3->getZNormalizado()) / 2.0;
        const double piso =
            alcance > 0.0 ? alcance * distanciaCOP / 2.0 : std::max(profundidadeDaWindow, 1.0);
        double frente = std::numeric_limits<double>::infinity();
        for (const Tripla& p : pontos) {
            if (!finito(p)) {
                continue;
            }
            const double fora = std::max(std::abs(p[0] - e.centro(0)) / meioX,
                                         std::abs(p[1] - e.centro(1)) / meioY) *
                                folga * distanciaCOP;
            frente = std::min(frente, p[2] - std::max(fora, piso));
        }
        // No nearer than the turns and the window's own depth allow.
        dz = std::min(frente,
                      e.centro(2) - std::max(esferaAlemDaJanela::profundidadeDoCentro(e.raio()),
                                             e.raio() + profundidadeDaWindow +
                                                 esferaAlemDaJanela::profundidadeMinima));
    }
    const Tripla d =
        paraOMundo({static_cast<float>(dx), static_cast<float>(dy), static_cast<float>(dz)});
    aplicaMatriz(m * Matriz::translacao(d), false);
    return true;
}
