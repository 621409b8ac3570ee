#pragma once
// ObjetoTriangularizado: a graphic object made of facets (Triangulo), with the material the ray
// tracer shades it with: ambient, diffuse and specular reflection coefficients (one float per
// channel, never clamped) and the shine exponent `brilho`. The object owns its facets, and every
// facet's `objeto` points back to it. Moving or scaling the object moves the facets' vertices
// only; rotating it also turns the facets' vectors. Its own colour takes no part in shading.
#include <memory>
#include <string>
#include <vector>

#include "objects/Cor.h"
#include "objects/Objetografico.h"
#include "raytracing/Triangulo.h"

class ObjetoTriangularizado : public ObjetoGrafico {
  public:
    using Triangulos = std::vector<std::unique_ptr<Triangulo>>;

    // The coefficients arrive as packed colours (red in the low byte), each channel byte / 255.
    explicit ObjetoTriangularizado(std::string nome, TColor ambiente = 0, TColor difusa = 0,
                                   TColor especular = 0, float brilho = 0.0f,
                                   Triangulos triangulos = {});
    ~ObjetoTriangularizado() override;

    // The mean of the world coordinates of the three vertices of every facet (a vertex shared
    // by several facets counts once for each); an object without facets has its centre at the
    // origin.
    std::unique_ptr<Ponto> centro() const override;
    // Moves the vertices about the centre; a rotation also turns every facet's vector.
    void transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                    const TriplaOpcional& rotacao, bool normalizado) override;
    // Moves the vertices of every facet; the vectors are left alone.
    void aplicaMatriz(const Matriz& m, bool normalizado) override;
    // Name field, the three coefficients as packed colours, brilho, the facet count, the facets.
    void grava(std::ostream& saida) const override;

    // Reads a triangulated-object record: name, the three coefficients as packed colours
    // (unsigned), brilho, the number of facets, the facets. Null when entrada fails.
    static std::unique_ptr<ObjetoTriangularizado> leObjetoTriangularizado(LeitorMundo& entrada,
                                                                          int versao);

    const Cor& getReflexaoAmbiente() const { return reflexaoAmbiente; }
    const Cor& getReflexaoDifusa() const { return reflexaoDifusa; }
    const Cor& getReflexaoEspecular() const { return reflexaoEspecular; }
    void setReflexaoAmbiente(const Cor& c) { reflexaoAmbiente = c; }
    void setReflexaoDifusa(const Cor& c) { reflexaoDifusa = c; }
    void setReflexaoEspecular(const Cor& c) { reflexaoEspecular = c; }
    float getBrilho() const { return brilho; }
    void setBrilho(float b) { brilho = b; }

    // Replaces the facets (the previous ones are released) and points each at this object.
    void setTriangulos(Triangulos novos);
    // Room for that many facets in all, so that appending up to them never moves the list.
    void reservaTriangulos(std::size_t n) { triangulos.reserve(n); }
    // Appends one facet and points it at this object; returns it as stored.
    Triangulo* adicionaTriangulo(std::unique_ptr<Triangulo> t);
    const Triangulos& getTriangulos() const { return triangulos; }

    // projetaViewport of every facet, in order.
    void projetaViewport(const Lumivar& lumivar);
    // transformaVetor(m, normalizado) of every facet, in order.
    void transformaVetores(const Matriz& m, bool normalizado);
    // Turns every facet's vector by rotacaoX(gx) * rotacaoY(gy) * rotacaoZ(gz) (degrees).
    void rotacionaVetores(float gx, float gy, float gz);

  private:
    Cor reflexaoAmbiente;
    Cor reflexaoDifusa;
    Cor reflexaoEspecular;
    float brilho;
    Triangulos triangulos;
};
