#pragma once
// VistaDoPonto: one point of a facet of a triangulated object, read where the object keeps it
// (its first, second or third vertex, or its vector), made on demand and as light as two
// indices: what a Ponto tells of itself, without being one. The vector's normalised
// coordinates are its world ones (the viewing pipeline never moves a vector). Valid while the
// object lives and keeps that facet.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

class ObjetoTriangularizado;

class VistaDoPonto {
  public:
    // Point k of facet f: 0, 1, 2 the vertices, 3 the vector.
    VistaDoPonto(const ObjetoTriangularizado& objeto, std::size_t f, std::size_t k)
        : objeto(&objeto), faceta(f), qual(k) {}

    float getX() const;
    float getY() const;
    float getZ() const;
    float getW() const;
    float getXNormalizado() const;
    float getYNormalizado() const;
    float getZNormalizado() const;
    float getWNormalizado() const;
    // The normalised x (0), y (1) or z (any other value).
    float getCoordenadaNormalizada(int coordenada) const;
    const std::string& getNome() const;
    std::uint32_t getIdentificador() const;
    bool ehLuz() const;
    float getLuz() const { return ehLuz() ? 1.0f : 0.0f; }
    // The point's world-file record, as Ponto::grava writes it.
    void grava(std::ostream& saida) const;

    bool ehVetor() const { return qual == 3; }
    // The index of the vertex among the object's vertices (a vertex only).
    std::size_t getIndiceDoVertice() const;

    // So that a view reads like the pointer to a point it stands for.
    const VistaDoPonto* operator->() const { return this; }
    const VistaDoPonto& operator*() const { return *this; }
    bool operator==(const VistaDoPonto& outro) const = default;

  private:
    const ObjetoTriangularizado* objeto;
    std::size_t faceta;
    std::size_t qual;
};
