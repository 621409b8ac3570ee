#pragma once
// Reta: the straight segment between two points. A stand-alone line owns its two ends; a line
// that is an edge of a wireframe only refers to ends that belong to the wireframe's point list.
#include <memory>
#include <string>

#include "objects/Objetografico.h"
#include "objects/Ponto.h"

class Reta : public ObjetoGrafico {
  public:
    // A stand-alone line owning both ends.
    Reta(std::string nome, std::unique_ptr<Ponto> pontoInicial, std::unique_ptr<Ponto> pontoFinal);
    // An edge: the ends are set right afterwards with the setters and are not owned.
    explicit Reta(std::string nome);
    // An edge with an identity reserved earlier (ObjetoGrafico::novosIdentificadores).
    Reta(std::string nome, std::uint32_t identificador);

    std::unique_ptr<Ponto> centro() const override;
    void transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                    const TriplaOpcional& rotacao, bool normalizado) override;
    void aplicaMatriz(const Matriz& m, bool normalizado) override;
    void grava(std::ostream& saida) const override;

    // Reads a line record (name, then the two end points); null when entrada fails.
    static std::unique_ptr<Reta> leReta(LeitorMundo& entrada, int versao);

    Ponto* getPontoInicial() const { return pontoInicial; }
    Ponto* getPontoFinal() const { return pontoFinal; }
    // Replace an end pointer of an edge; the old end is not destroyed.
    void setPontoInicial(Ponto* p) { pontoInicial = p; }
    void setPontoFinal(Ponto* p) { pontoFinal = p; }

  private:
    std::unique_ptr<Ponto> inicialPossuido;
    std::unique_ptr<Ponto> finalPossuido;
    Ponto* pontoInicial = nullptr;
    Ponto* pontoFinal = nullptr;
};
