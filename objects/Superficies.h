#pragma once
// Superficie: a bicubic surface made of 4 x 4-point patches taken from a rectangular grid of
// control points (`malha`, owned): point [a][b] is point b of list a. Type 0 is Bezier (patches
// three points apart, sharing their borders), 2 Spline; every other code moves one point between
// patches, with the basis that Curva::matrizBasePara gives for it (Hermite for 1, Spline for any
// unknown code). Patch order: by first list a, then by first point b.
// The surface keeps, per patch and per coordinate, the 4 x 4 matrix M * G * Mt computed from the
// normalised coordinates; transforma and aplicaMatriz renew all three lists, so they always
// describe the current points. Q(u, v) = [u^3, u^2, u, 1] * C * [v^3, v^2, v, 1]^T, u along a
// list and v across the lists.
// The grid is taken as given and never grows. A grid with no lists or with empty lists has no
// patch and its centre at the origin; with lists of different lengths only the first
// `pontosPorLista` points of each (the length of the shortest list) form the surface: they are
// the points drawn, averaged and written to the world file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/Objetografico.h"
#include "objects/Ponto.h"

class Superficie : public ObjetoGrafico {
  public:
    using Malha = std::vector<std::vector<std::unique_ptr<Ponto>>>;

    Superficie(std::string nome, Malha malha, std::uint8_t tipo);

    // How many grid points apart consecutive patches start: 3 for Bezier, 1 otherwise.
    static int avancoPorRetalho(std::uint8_t tipo);

    // A new list of per-patch coefficient matrices of coordinate 0 (x), 1 (y) or 2 (z); an empty
    // list for any other value.
    std::vector<Matriz> calculaCoeficientes(int coordenada) const;
    // The kept list of coordinate 0, 1 or 2; none (nullptr) for any other value.
    const std::vector<Matriz>* getCoeficientes(int coordenada) const;

    // Mean of the grid points' world coordinates; the origin for a grid without points.
    std::unique_ptr<Ponto> centro() const override;
    void transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                    const TriplaOpcional& rotacao, bool normalizado) override;
    void aplicaMatriz(const Matriz& m, bool normalizado) override;
    // Name field, type code, the two counts, then the grid points list by list.
    void grava(std::ostream& saida) const override;

    // Reads a surface record: name, type code (0 to 255), M lists, K points per list, then the
    // M x K points list by list. M or K = 0 is an error. Null when entrada fails.
    static std::unique_ptr<Superficie> leSuperficie(LeitorMundo& entrada, int versao);

    std::uint8_t getTipo() const { return tipo; }
    int getNumeroDeListas() const { return numeroDeListas; }
    int getPontosPorLista() const { return pontosPorLista; }
    const Malha& getMalha() const { return malha; }
    const Ponto& getPonto(int lista, int ponto) const { return *malha[lista][ponto]; }

  private:
    void renovaCoeficientes();

    Malha malha;
    int numeroDeListas;
    int pontosPorLista;
    std::uint8_t tipo;
    std::vector<Matriz> coeficientesX;
    std::vector<Matriz> coeficientesY;
    std::vector<Matriz> coeficientesZ;
};
