/*
 * Builds, moves and saves a segment through two plain pointers to its ends, whether or not the
 * object owns the points. The constructor that takes points aims those pointers at what it owns;
 * the other two leave them null, so both setters must run before centro, aplicaMatriz or grava.
 * leReta reads the fields in the order in which grava writes them.
 */
#include "objects/Reta.h"

#include "objects/LeitorMundo.h"

// The owning members are declared before the plain pointers, so they are already filled when get()
// is called here.
Reta::Reta(std::string nome, std::unique_ptr<Ponto> inicial, std::unique_ptr<Ponto> final_)
    : ObjetoGrafico(std::move(nome)),
      inicialPossuido(std::move(inicial)),
      finalPossuido(std::move(final_)),
      pontoInicial(inicialPossuido.get()),
      pontoFinal(finalPossuido.get()) {}

Reta::Reta(std::string nome) : ObjetoGrafico(std::move(nome)) {}

Reta::Reta(std::string nome, std::uint32_t identificador)
    : ObjetoGrafico(std::move(nome), identificador) {}

std::unique_ptr<Ponto> Reta::centro() const {
    // The wide sum keeps large coordinates finite: 3e38 and 3e38 give 3e38, where a float sum
    // would overflow.
    const auto meio = [](float a, float b) {
        return static_cast<float>((static_cast<long double>(a) + b) * 0.5L);
    };
    return std::make_unique<Ponto>("Centro", meio(pontoInicial->getX(), pontoFinal->getX()),
                                   meio(pontoInicial->getY(), pontoFinal->getY()),
                                   meio(pontoInicial->getZ(), pontoFinal->getZ()), 1.0f);
}

void Reta::transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                      const TriplaOpcional& rotacao, bool normalizado) {
    if (const auto m = matrizDeTransformacao(translacao, escala, rotacao)) {
        aplicaMatriz(*m, normalizado);
    }
}

void Reta::aplicaMatriz(const Matriz& m, bool normalizado) {
    transformaPonto(*pontoInicial, m, normalizado);
    transformaPonto(*pontoFinal, m, normalizado);
}

void Reta::grava(std::ostream& saida) const {
    ObjetoGrafico::grava(saida);
    pontoInicial->grava(saida);
    pontoFinal->grava(saida);
}

std::unique_ptr<Reta> Reta::leReta(LeitorMundo& entrada, int versao) {
    auto nome = leNome(entrada);
    auto a = Ponto::lePonto(entrada, versao);
    auto b = Ponto::lePonto(entrada, versao);
    // One test covers the name and both points, before a null end could reach the constructor.
    if (entrada.falhou()) {
        return nullptr;
    }
    return std::make_unique<Reta>(std::move(nome), std::move(a), std::move(b));
}
