#pragma once
// PontoSimples: the ray tracer's three-component float vector, a value. No operation changes a
// vector after construction (each returns a new one), so the length cached by getModulo never
// goes stale. Every component operation rounds to float.
#include <cmath>

class PontoSimples {
  public:
    PontoSimples(float x, float y, float z) : x(x), y(y), z(z) {}

    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }

    // sqrt(x*x + y*y + z*z): the sum in float, the root in double, stored as float on first use.
    float getModulo() const {
        if (!moduloCalculado) {
            const float soma = x * x + y * y + z * z;
            modulo = static_cast<float>(std::sqrt(static_cast<double>(soma)));
            moduloCalculado = true;
        }
        return modulo;
    }
    bool getModuloCalculado() const { return moduloCalculado; }

    friend PontoSimples operator-(const PontoSimples& a, const PontoSimples& b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend PontoSimples operator+(const PontoSimples& a, const PontoSimples& b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend PontoSimples operator*(const PontoSimples& v, float k) {
        return {v.x * k, v.y * k, v.z * k};
    }

  private:
    float x;
    float y;
    float z;
    mutable float modulo = 0.0f;
    mutable bool moduloCalculado = false;
};
