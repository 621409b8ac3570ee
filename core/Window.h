#pragma once
// Window: the viewing window, a rectangle in world space (a WireFrame whose only points are the
// corners p1 top-left, p2 bottom-left, p3 bottom-right, p4 top-right, z = -1000) with a centre of
// projection `cop` 800 behind its centre and three orientation angles (X 90, Y 90, Z 0 degrees).
// Its extents are the normalised x and y of the corners.
#include <memory>
#include <span>

#include "base/Direcao.h"
#include "base/Tripla.h"
#include "objects/Wireframe.h"

class Window : public WireFrame {
  public:
    Window(float xmin, float xmax, float ymin, float ymax);

    void transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                    const TriplaOpcional& rotacao, bool normalizado) override;
    void aplicaMatriz(const Matriz& m, bool normalizado) override;

    // false (and nothing changes) when the normalised width or height is below 1e-7.
    bool zoomIn(float passo);
    // false (and nothing changes) when the normalised width or height exceeds tamanhoMaximo.
    bool zoomOut(float passo);
    // passo in percent of the width (forward, back, right, left) or the height (up, down).
    void move(float passo, Direcao direcao);
    // Translates the window (corners and centre of projection, world coordinates) by d given
    // along the window's own axes: every normalised coordinate then drops by d.
    void desloca(const Tripla& d);

    // Moves and scales the window, keeping its orientation, so that every one of `pontos` (in
    // the window's normalised coordinates, which must be current) is in view with a margin of
    // a tenth of the window on each side. In parallel projection (paralela) the window is
    // centred on the points across the line of sight and scaled to hold them; in perspective
    // it keeps its size and moves across the line of sight and back or forward along it until
    // every point is in front of the centre of projection and inside the window's view. Either
    // way the points' bounding sphere (about the centre of their box) ends up wholly beyond the
    // window, its centre no nearer than esferaAlemDaJanela::profundidadeDoCentro, so that turns
    // of up to 60 degrees keep every point in front (in parallel projection, exactly there).
    // The window's world coordinates change; a normalisation brings the extents in line. false
    // (and nothing changes) when no point is finite.
    bool enquadra(std::span<const Tripla> pontos, bool paralela);

    float getXMin() const { return p1->getXNormalizado(); }
    float getXMax() const { return p3->getXNormalizado(); }
    float getYMin() const { return p2->getYNormalizado(); }
    float getYMax() const { return p4->getYNormalizado(); }
    void setXMin(float v);
    void setXMax(float v);
    void setYMin(float v);
    void setYMax(float v);

    float getAnguloX() const { return anguloX; }
    float getAnguloY() const { return anguloY; }
    float getAnguloZ() const { return anguloZ; }
    void setAnguloX(float v) { anguloX = v; }
    void setAnguloY(float v) { anguloY = v; }
    void setAnguloZ(float v) { anguloZ = v; }
    float getDistanciaCOP() const { return distanciaCOP; }
    float getTamanhoMaximo() const { return tamanhoMaximo; }
    Ponto* getCop() const { return cop.get(); }

  private:
    void escalaEmTornoDoCentro(float s);
    // A displacement along the window's own axes, in world terms.
    Tripla paraOMundo(const Tripla& d) const;

    Ponto* p1;
    Ponto* p2;
    Ponto* p3;
    Ponto* p4;
    std::unique_ptr<Ponto> cop;
    float anguloZ = 0.0f;
    float anguloY = 90.0f;
    float anguloX = 90.0f;
    float tamanhoMaximo = 3.23268224236e+38f;
    float distanciaCOP = 800.0f;
};
