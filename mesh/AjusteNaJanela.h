#pragma once
// AjusteNaJanela: the uniform scale and the translation that fit a box of world points into
// what a viewing window shows. Measured along the window's own axes (its width, its height and
// the direction from the centre of projection through its centre), the box is scaled so that
// it spans 80% of the window's width or height, whichever binds, centred on the window's
// centre, and moved along the viewing direction so that its bounding sphere (about the box's
// centre, through its corners) lies beyond the window at the depth that keeps every point of
// it in front after turns of the window of up to 60 degrees (esferaAlemDaJanela). So it is
// seen whole in both projections, and stays in front when the window turns.
// A point p goes to escala * (p - origem) + destino: measured from the box's own centre, so
// that a point near it lands where it should however far the box lies from the origin or
// however deep it is (a translation of that size would cancel away the margin).
#include <array>

class Window;

class AjusteNaJanela {
  public:
    using Vetor = std::array<double, 3>;

    explicit AjusteNaJanela(const Window& janela);

    // Widens the box by one point.
    void inclui(const Vetor& p);
    // Widens the box by another one gathered on the same window (one part of the points, say).
    void inclui(const AjusteNaJanela& outro);
    bool vazio() const { return !temPontos; }

    // The fit of the box gathered so far (an empty box or one of no width and no height keeps
    // the scale 1 and centres its first point).
    double getEscala() const;
    Vetor getOrigem() const;
    Vetor getDestino() const;

    static constexpr double fracaoDaJanela = 0.8;

  private:
    static double produto(const Vetor& a, const Vetor& b);
    // The point of those coordinates along the window's axes.
    Vetor noMundo(double nu, double nv, double nw) const;

    Vetor u{};  // along the width, unit
    Vetor v{};  // along the height, unit
    Vetor w{};  // viewing direction, unit
    double largura = 0.0;
    double altura = 0.0;
    Vetor centroDaJanela{};
    bool temPontos = false;
    std::array<double, 3> minimo{};
    std::array<double, 3> maximo{};
};
