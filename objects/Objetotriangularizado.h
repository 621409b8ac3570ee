#pragma once
// ObjetoTriangularizado: a graphic object made of facets, with the material the ray tracer
// shades it with: ambient, diffuse and specular reflection coefficients (one float per
// channel, never clamped) and the shine exponent `brilho`. The object keeps its facets in
// arrays of its own (MalhaDeFacetas): facets handed over as Triangulo objects are copied in
// and dropped, and a facet is read back through a view (VistaDoTriangulo) made on demand.
// Moving or scaling the object moves the vertices only; rotating it also turns the facets'
// vectors (and the vertices' normals, if it has them). Its own colour takes no part in shading.
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "base/Cor.h"
#include "objects/MalhaDeFacetas.h"
#include "objects/Objetografico.h"
#include "objects/Triangulo.h"
#include "objects/VistaDoTriangulo.h"

class ObjetoTriangularizado : public ObjetoGrafico {
  public:
    using Triangulos = std::vector<std::unique_ptr<Triangulo>>;

    // The coefficients arrive as packed colours (red in the low byte), each channel byte / 255.
    explicit ObjetoTriangularizado(std::string nome, TColor ambiente = 0, TColor difusa = 0,
                                   TColor especular = 0, float brilho = 0.0f,
                                   Triangulos triangulos = {});
    // The same with the facets already in arrays.
    ObjetoTriangularizado(std::string nome, TColor ambiente, TColor difusa, TColor especular,
                          float brilho, MalhaDeFacetas malha);
    ~ObjetoTriangularizado() override;

    // The mean of the world coordinates of the three vertices of every facet (a vertex shared
    // by several facets counts once for each); an object without facets has its centre at the
    // origin.
    std::unique_ptr<Ponto> centro() const override;
    // Moves the vertices about the centre; a rotation also turns every facet's vector.
    void transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                    const TriplaOpcional& rotacao, bool normalizado) override;
    // Moves every vertex (each once, however many facets share it); the vectors are left alone.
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

    // The facets as views, in order: a range with size, indexing, front and back.
    class Facetas {
      public:
        class Iterador {
          public:
            using value_type = VistaDoTriangulo;
            using difference_type = std::ptrdiff_t;
            Iterador() = default;
            Iterador(const ObjetoTriangularizado* o, std::size_t i) : objeto(o), indice(i) {}
            VistaDoTriangulo operator*() const { return {*objeto, indice}; }
            Iterador& operator++() {
                ++indice;
                return *this;
            }
            Iterador operator++(int) {
                Iterador antes = *this;
                ++indice;
                return antes;
            }
            bool operator==(const Iterador& outro) const { return indice == outro.indice; }

          private:
            const ObjetoTriangularizado* objeto = nullptr;
            std::size_t indice = 0;
        };
        explicit Facetas(const ObjetoTriangularizado& o) : objeto(&o) {}
        Iterador begin() const { return {objeto, 0}; }
        Iterador end() const { return {objeto, size()}; }
        std::size_t size() const { return objeto->malha.tamanho(); }
        bool empty() const { return size() == 0; }
        VistaDoTriangulo operator[](std::size_t i) const { return {*objeto, i}; }
        VistaDoTriangulo front() const { return {*objeto, 0}; }
        VistaDoTriangulo back() const { return {*objeto, size() - 1}; }

      private:
        const ObjetoTriangularizado* objeto;
    };
    Facetas getTriangulos() const { return Facetas(*this); }
    const MalhaDeFacetas& getMalha() const { return malha; }

    // Replaces the facets by copies of those given (each with three vertices of its own, its
    // vector, names, identities and light marks), which are then released.
    void setTriangulos(Triangulos novos);
    // Replaces the facets by those arrays.
    void setMalha(MalhaDeFacetas nova);
    // Room for that many facets in all, with three vertices of their own each.
    void reservaTriangulos(std::size_t n);
    // Gives back the room that appending one facet at a time left beyond the facets held.
    void ajustaAoTamanho();
    // Appends a copy of one facet (which is then released); returns the facet as kept.
    VistaDoTriangulo adicionaTriangulo(std::unique_ptr<Triangulo> t);

    // World coordinates of vertex v (among the object's vertices), the vector of facet f and the
    // normal of vertex v (of an object that has them): what GeometriaObjeto puts back.
    void setVerticeNoMundo(std::size_t v, const MalhaDeFacetas::Coordenadas& c) {
        malha.poeNoMundo(v, c);
    }
    void setVetor(std::size_t f, const MalhaDeFacetas::Vetor& v) { malha.vetores[f] = v; }
    void setNormalDoVertice(std::size_t v, const MalhaDeFacetas::Vetor& n) {
        malha.normaisDosVertices[v] = n;
    }
    // Replaces the vertices' normals (none, or one per vertex).
    void setNormaisDosVertices(std::vector<MalhaDeFacetas::Vetor> normais) {
        malha.normaisDosVertices = std::move(normais);
    }

    // The vector of facet f by m: with normalizado false its world coordinates (and so its
    // normal) become [x, y, z, 1] * m; with normalizado true nothing changes (a vector keeps no
    // normalised coordinates of its own, and its normal comes from the world ones).
    void transformaVetor(std::size_t f, const Matriz& m, bool normalizado);
    // transformaVetor(m, normalizado) of every facet, in order; the vertices' normals, if any,
    // turn alike.
    void transformaVetores(const Matriz& m, bool normalizado);
    // transformaVetores(m, false) by each of matrizes in turn, in one walk over the vectors
    // (the same floats).
    void transformaVetores(std::span<const Matriz> matrizes);
    // Turns every facet's vector by rotacaoX(gx) * rotacaoY(gy) * rotacaoZ(gz) (degrees).
    void rotacionaVetores(float gx, float gy, float gz);

  private:
    void acrescentaFaceta(const Triangulo& t);

    Cor reflexaoAmbiente;
    Cor reflexaoDifusa;
    Cor reflexaoEspecular;
    float brilho;
    MalhaDeFacetas malha;
};
