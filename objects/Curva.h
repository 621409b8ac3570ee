#pragma once
// Curva: a parametric cubic curve given by an ordered list of control points (owned) and a basis:
// 0 Bezier, 1 Hermite, 2 Spline (uniform cubic B-spline). It is a chain of cubic segments, each
// built from four consecutive control values; the basis decides how far the window of four moves
// from one segment to the next (3, 2 and 1 control points). For Hermite the list alternates curve
// points and tangent tips: P(2s) is an end point and P(2s+1) - P(2s) its tangent.
// Nothing drawn is cached: coeficientes() reads the control points' normalised coordinates at
// the moment it is called. Control points that do not complete a further segment are ignored;
// fewer than four give no segment.
// Any other type code (a world file may hold one) is kept as given, so it is written back
// unchanged, and is drawn as a Spline: the Spline basis and a window that moves by one point.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/Objetografico.h"
#include "objects/Ponto.h"

class Curva : public ObjetoGrafico {
  public:
    static constexpr std::uint8_t bezier = 0;
    static constexpr std::uint8_t hermite = 1;
    static constexpr std::uint8_t spline = 2;
    static constexpr int passosMinimo = 10;
    static constexpr int passosMaximo = 100;

    // The cubic coefficients [t^3, t^2, t, 1] of x(t), then of y(t), then of z(t), t in [0, 1].
    using Segmento = std::array<float, 12>;

    Curva(std::string nome, std::uint8_t tipo);

    // The 4 x 4 basis matrix M of the type: Q(t) = [t^3, t^2, t, 1] * M * G.
    static Matriz matrizBasePara(std::uint8_t tipo);
    // How many control points the window of four moves between segments: 3, 2 or 1.
    static int avancoPorSegmento(std::uint8_t tipo);
    // Whether n control points make a whole curve of the type, with none left over: 4 + 3k
    // for Bezier, an even count of 4 or more for Hermite (points and tangent tips in pairs), 4
    // or more for Spline and any other code.
    static bool contagemCompleta(std::uint8_t tipo, std::size_t n);

    // Appends p to the control points, taking ownership; returns the point as stored.
    Ponto* adicionaPonto(std::unique_ptr<Ponto> p);
    // Replaces the control points (the old ones are destroyed) by the given ones.
    void setPontosDeControle(std::vector<std::unique_ptr<Ponto>> lista);

    // One coefficient array per segment, in order, from the normalised coordinates.
    std::vector<Segmento> coeficientes() const;
    // Steps per segment for a window of normalised width `largura` drawn `pixels` wide: about
    // one per five pixels of the control polygon's longer screen extent, kept within 10..100.
    // A zero, negative or non-finite scale never yields a count outside that range.
    int numeroDePassos(float largura, int pixels) const;

    // Mean of the control points' world coordinates; the origin for a curve without points.
    std::unique_ptr<Ponto> centro() const override;
    void transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                    const TriplaOpcional& rotacao, bool normalizado) override;
    void aplicaMatriz(const Matriz& m, bool normalizado) override;
    // Name field, type code, number of control points, then every control point's record.
    void grava(std::ostream& saida) const override;

    // Reads a curve record: name, type code (0 to 255), number of control points, the points.
    // Null when entrada fails.
    static std::unique_ptr<Curva> leCurva(LeitorMundo& entrada, int versao);

    std::uint8_t getTipo() const { return tipo; }
    const Matriz& getMatrizBase() const { return matrizBase; }
    const std::vector<std::unique_ptr<Ponto>>& getPontosDeControle() const {
        return pontosDeControle;
    }

  private:
    Segmento coeficientesDoSegmento(int primeiro) const;

    Matriz matrizBase;
    std::vector<std::unique_ptr<Ponto>> pontosDeControle;
    std::uint8_t tipo;
};
