#pragma once
// VistaDoTriangulo: one facet of a triangulated object, read where the object keeps it, made on
// demand and as light as an index: its three vertices and its vector (VistaDoPonto), its
// `normal` (the vector's world x, y, z), its name and its world-file record, as a Triangulo
// tells them. Valid while the object lives and keeps that facet.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "base/Pontosimples.h"
#include "objects/VistaDoPonto.h"

class ObjetoTriangularizado;

class VistaDoTriangulo {
  public:
    VistaDoTriangulo(const ObjetoTriangularizado& objeto, std::size_t indice)
        : objeto(&objeto), indice(indice) {}

    VistaDoPonto getPonto1() const { return {*objeto, indice, 0}; }
    VistaDoPonto getPonto2() const { return {*objeto, indice, 1}; }
    VistaDoPonto getPonto3() const { return {*objeto, indice, 2}; }
    VistaDoPonto getVetor() const { return {*objeto, indice, 3}; }
    PontoSimples getNormal() const;
    const ObjetoTriangularizado* getObjeto() const { return objeto; }
    std::size_t getIndice() const { return indice; }
    const std::string& getNome() const;
    // The facet's own identity, where it took one in a run of the import (0 otherwise).
    std::uint32_t getIdentificador() const;
    // The name field, the three vertex records, then the vector's record (Triangulo::grava).
    void grava(std::ostream& saida) const;

    // So that a view reads like the pointer to a facet it stands for.
    const VistaDoTriangulo* operator->() const { return this; }
    const VistaDoTriangulo& operator*() const { return *this; }
    bool operator==(const VistaDoTriangulo& outro) const = default;

  private:
    const ObjetoTriangularizado* objeto;
    std::size_t indice;
};
