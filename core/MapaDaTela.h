#pragma once
// MapaDaTela: the viewport's mapping of projected normalised coordinates onto columns and rows
// (Lumivar::colunaViewport and linhaViewport), with the window's extents read once, for the
// loops that map a whole mesh. A column is trunc(u * ladoJanela) + margem with u = (x - xMin) /
// (xMax - xMin) rounded to float (0 for an empty extent), a row the same of 1 - v, each
// saturated to the int range.
#include <algorithm>
#include <climits>

#include "base/Truncamento.h"

struct MapaDaTela {
    float xMin;
    float xMax;
    float yMin;
    float yMax;
    int ladoJanela;
    int margem;

    int coluna(float x) const {
        return pixel(static_cast<double>(fracao(x, xMin, xMax)) * ladoJanela);
    }
    int linha(float y) const {
        return pixel((1.0 - static_cast<double>(fracao(y, yMin, yMax))) * ladoJanela);
    }

  private:
    static float fracao(float v, float minimo, float maximo) {
        const double extensao = static_cast<double>(maximo) - minimo;
        if (extensao == 0.0) {
            return 0.0f;
        }
        return static_cast<float>((static_cast<double>(v) - minimo) / extensao);
    }
    int pixel(double valor) const {
        const auto t = truncaParaInteiro<long long>(valor);
        const long long maior = static_cast<long long>(INT_MAX) - margem;
        return static_cast<int>(std::clamp(t, static_cast<long long>(INT_MIN), maior) + margem);
    }
};
