#include "raytracing/Triangulo.h"

#include "objects/LeitorMundo.h"

namespace {

PontoSimples copiaDoVetor(const Ponto& v) {
    return {v.getX(), v.getY(), v.getZ()};
}

}  // namespace

Triangulo::Triangulo(std::string nome, std::unique_ptr<Ponto> p1, std::unique_ptr<Ponto> p2,
                     std::unique_ptr<Ponto> p3, std::unique_ptr<Ponto> vetor)
    : WireFrame(std::move(nome), 3, 3),
      p1(adicionaPonto(std::move(p1))),
      p2(adicionaPonto(std::move(p2))),
      p3(adicionaPonto(std::move(p3))),
      vetor(std::move(vetor)),
      normal(copiaDoVetor(*this->vetor)) {
    Ponto* const ordem[] = {this->p1, this->p2, this->p3, this->p1};
    for (int i = 0; i < 3; ++i) {
        auto aresta = std::make_unique<Reta>("");
        aresta->setPontoInicial(ordem[i]);
        aresta->setPontoFinal(ordem[i + 1]);
        adicionaAresta(std::move(aresta));
    }
}

Triangulo::~Triangulo() = default;

void Triangulo::grava(std::ostream& saida) const {
    ObjetoGrafico::grava(saida);
    p1->grava(saida);
    p2->grava(saida);
    p3->grava(saida);
    vetor->grava(saida);
}

Ponto* Triangulo::pontoDeCima() const {
    Ponto* escolhido = p1;
    for (Ponto* p : {p2, p3}) {
        if (p->getYViewport() < escolhido->getYViewport() ||
            (p->getYViewport() == escolhido->getYViewport() &&
             p->getXViewport() < escolhido->getXViewport())) {
            escolhido = p;
        }
    }
    return escolhido;
}

Ponto* Triangulo::pontoDeBaixo() const {
    Ponto* escolhido = p1;
    for (Ponto* p : {p2, p3}) {
        if (p->getYViewport() > escolhido->getYViewport()) {
            escolhido = p;
        }
    }
    return escolhido;
}

Ponto* Triangulo::pontoDoMeio() const {
    const Ponto* cima = pontoDeCima();
    const Ponto* baixo = pontoDeBaixo();
    Ponto* meio = nullptr;
    for (Ponto* p : {p1, p2, p3}) {
        if (p != cima && p != baixo) {
            meio = p;
        }
    }
    return meio;
}

void Triangulo::transformaVetor(const Matriz& m, bool normalizado) {
    vetor->aplicaMatriz(m, normalizado);
    renovaNormal();
}

void Triangulo::renovaNormal() {
    normal = copiaDoVetor(*vetor);
}

void Triangulo::projetaViewport(const Lumivar& lumivar) {
    p1->calculaViewport(lumivar);
    p2->calculaViewport(lumivar);
    p3->calculaViewport(lumivar);
}

std::unique_ptr<Triangulo> Triangulo::leTriangulo(LeitorMundo& entrada, int versao) {
    auto nome = leNome(entrada);
    auto p1 = Ponto::lePonto(entrada, versao);
    auto p2 = Ponto::lePonto(entrada, versao);
    auto p3 = Ponto::lePonto(entrada, versao);
    auto vetor = Ponto::lePonto(entrada, versao);
    if (entrada.falhou()) {
        return nullptr;
    }
    return std::make_unique<Triangulo>(std::move(nome), std::move(p1), std::move(p2), std::move(p3),
                                       std::move(vetor));
}
