#pragma once
// ObjetoGrafico: the abstract base of every graphic object of the world. It carries a name (any
// bytes), a drawing colour (black at construction), a 32-bit identity that no other live object
// created in this run has, and the animation flag. The virtual operations, in this order, are
// the destructor, centro, transforma, aplicaMatriz and grava.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "base/Cor.h"
#include "base/Matriz.h"
#include "base/Tripla.h"

class LeitorMundo;
class Ponto;

class ObjetoGrafico {
  public:
    explicit ObjetoGrafico(std::string nome);
    // With an identity reserved earlier by novosIdentificadores.
    ObjetoGrafico(std::string nome, std::uint32_t identificador);
    ObjetoGrafico(const ObjetoGrafico&) = delete;
    ObjetoGrafico& operator=(const ObjetoGrafico&) = delete;
    virtual ~ObjetoGrafico() = default;

    // A new point at the object's centre (world coordinates), owned by the caller.
    virtual std::unique_ptr<Ponto> centro() const = 0;
    // Rotates (about X, then Y, then Z), scales and then translates the object about its
    // centre; absent triples are not applied. normalizado picks the coordinate set written.
    virtual void transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                            const TriplaOpcional& rotacao, bool normalizado) = 0;
    // Multiplies every defining point by m (world coordinates in, the chosen set out).
    virtual void aplicaMatriz(const Matriz& m, bool normalizado) = 0;
    // Writes the object's world-file record; the base writes the name field.
    virtual void grava(std::ostream& saida) const;

    const std::string& getNome() const { return nome; }
    void setNome(std::string novo) { nome = std::move(novo); }
    Cor getCor() const { return cor; }
    void setCor(const Cor& c) { cor.atribui(c); }
    void setCor(TColor packed) { cor = Cor(packed); }
    std::uint32_t getIdentificador() const { return identificador; }
    void setIdentificador(std::uint32_t id) { identificador = id; }
    void alternaAnimacao() { animado = !animado; }
    bool estaAnimado() const { return animado; }

    // The composite matrix of a transformation about the object's centre, or none when all
    // three triples are absent.
    std::optional<Matriz> matrizDeTransformacao(const TriplaOpcional& translacao,
                                                const TriplaOpcional& escala,
                                                const TriplaOpcional& rotacao) const;

    // [x, y, z, 1] of the point's world coordinates times m, into the world coordinates
    // (normalizado false) or the normalised ones (true).
    static void transformaPonto(Ponto& ponto, const Matriz& m, bool normalizado);

    static std::uint32_t novoIdentificador();
    // Reserves n consecutive identities at once; gives the first.
    static std::uint32_t novosIdentificadores(std::uint32_t n);

    // Reads a name field: a signed length L; when L > 0, L + 1 raw bytes of which the first (the
    // separator) is skipped. Empty when entrada fails.
    static std::string leNome(LeitorMundo& entrada);

  private:
    std::string nome;
    Cor cor = Cor::preta();
    std::uint32_t identificador;
    bool animado = false;
};
