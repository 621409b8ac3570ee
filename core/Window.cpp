#include "core/Window.h"

Window::Window(float xmin, float xmax, float ymin, float ymax)
    : WireFrame("Window"),
      p1(adicionaPonto(std::make_unique<Ponto>("p1", xmin, ymax, -1000.0f, 1.0f))),
      p2(adicionaPonto(std::make_unique<Ponto>("p2", xmin, ymin, -1000.0f, 1.0f))),
      p3(adicionaPonto(std::make_unique<Ponto>("p3", xmax, ymin, -1000.0f, 1.0f))),
      p4(adicionaPonto(std::make_unique<Ponto>("p4", xmax, ymax, -1000.0f, 1.0f))),
      cop(centro()) {
    cop->setNome("COP");
    cop->setZ(cop->getZ() - distanciaCOP);
}

void Window::transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                        const TriplaOpcional& rotacao, bool normalizado) {
    WireFrame::transforma(translacao, escala, rotacao, normalizado);
    cop->transforma(translacao, escala, rotacao, normalizado);
}

void Window::aplicaMatriz(const Matriz& m, bool normalizado) {
    WireFrame::aplicaMatriz(m, normalizado);
    cop->aplicaMatriz(m, normalizado);
}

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
    const Matriz m = Matriz::translacao({-pc[0], -pc[1], -pc[2]}) * Matriz::escala({s, s, s}) *
                     Matriz::translacao(pc);
    aplicaMatriz(m, false);
}

bool Window::zoomIn(float passo) {
    if (getXMax() - getXMin() < 1e-7f || getYMax() - getYMin() < 1e-7f) {
        return false;
    }
    const float f = passo * 0.01f;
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
