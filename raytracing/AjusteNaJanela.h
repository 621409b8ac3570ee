#pragma once
// AjusteNaJanela: the uniform scale and the translation that fit a box of world points into
// what a viewing window shows. Measured along the window's own axes (its width, its height and
// the direction from the centre of projection through its centre), the box is scaled so that
// it spans 80% of the window's width or height, whichever binds, centred on the window's
// centre, and moved along the viewing direction so that its near face lies beyond the window:
// at least 2 units past its plane (in parallel projection only depths above 1 let a nearer
// facet replace a farther one) and no nearer to the centre of projection than the distance at
// which perspective shows a length at its own size. So it is seen whole in both projections.
// A point p goes to escala * (p - origem) + destino: measured from the box's own reference
// point, so that a point near it lands where it should however far the box lies from the
// origin or however deep it is (a translation of that size would cancel away the margin).
#include <array>

class Window;

class AjusteNaJanela {
  public:
    using Vetor = std::array<double, 3>;

    explicit AjusteNaJanela(const Window& janela);

    // Widens the box by one point.
    void inclui(const Vetor& p);
    bool vazio() const { return !temPontos; }

    // The fit of the box gathered so far (an empty box or one of no width and no height keeps
    // the scale 1 and centres its first point).
    double getEscala() const;
    Vetor getOrigem() const;
    Vetor getDestino() const;

    static constexpr double fracaoDaJanela = 0.8;
    static constexpr double folgaAlemDaJanela = 2.0;

  private:
    static double produto(const Vetor& a, const Vetor& b);
    // The point of those coordinates along the window's axes.
    Vetor noMundo(double nu, double nv, double nw) const;

    Vetor u{};  // along the width, unit
    Vetor v{};  // along the height, unit
    Vetor w{};  // viewing direction, unit
    Vetor cop{};
    double largura = 0.0;
    double altura = 0.0;
    double distanciaAlvo = 0.0;  // from the centre of projection to the box's near face
    bool temPontos = false;
    std::array<double, 3> minimo{};
    std::array<double, 3> maximo{};
};
