#pragma once
// Grade: a rectangle of values in one block, `linhas` lines of `colunas` values each. g[i] is
// line i as a span, so g[i][j] reads like a two-dimensional array; a range-for visits the lines
// in order. Sized at construction; copyable and comparable as a whole.
#include <cstddef>
#include <span>
#include <vector>

template <typename T>
class Grade {
  public:
    Grade(std::size_t linhas, std::size_t colunas, const T& valor = T{})
        : colunas(colunas), valores(linhas * colunas, valor) {}

    std::size_t size() const { return colunas == 0 ? 0 : valores.size() / colunas; }
    std::size_t getColunas() const { return colunas; }

    std::span<T> operator[](std::size_t i) { return {valores.data() + i * colunas, colunas}; }
    std::span<const T> operator[](std::size_t i) const {
        return {valores.data() + i * colunas, colunas};
    }

    // Every value, line after line.
    std::span<T> todos() { return valores; }
    std::span<const T> todos() const { return valores; }

    bool operator==(const Grade&) const = default;

    template <typename U>
    class Linhas {
      public:
        Linhas(U* inicio, std::size_t colunas) : p(inicio), colunas(colunas) {}
        std::span<U> operator*() const { return {p, colunas}; }
        Linhas& operator++() {
            p += colunas;
            return *this;
        }
        bool operator==(const Linhas& outra) const { return p == outra.p; }

      private:
        U* p;
        std::size_t colunas;
    };

    Linhas<T> begin() { return {valores.data(), colunas}; }
    Linhas<T> end() { return {valores.data() + valores.size(), colunas}; }
    Linhas<const T> begin() const { return {valores.data(), colunas}; }
    Linhas<const T> end() const { return {valores.data() + valores.size(), colunas}; }

  private:
    std::size_t colunas;
    std::vector<T> valores;
};
