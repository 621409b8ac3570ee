/*
 * Builds facets, writes and reads their records, and picks vertices by viewport height. Facet
 * memory comes from one reserve, which operator new and operator delete both reach through
 * reserva(). The copy that the tracer reads, normal, follows vetor only through renovaNormal, so
 * whoever changes vetor by another way must call it. grava and leTriangulo have to keep the same
 * field order.
 */
#include "raytracing/Triangulo.h"

#include "objects/LeitorMundo.h"
#include "objects/ReservaDeBlocos.h"

namespace {

// Never destroyed: facets may outlive every other static object.
ReservaDeBlocos& reserva() {
    static auto* r = new ReservaDeBlocos(sizeof(Triangulo), alignof(Triangulo));
    return *r;
}

}  // namespace

void* Triangulo::operator new(std::size_t tamanho) {
    // A derived class with more fields does not fit a block of the reserve, so other sizes go to
    // the general heap; operator delete repeats the size test to send each block back where it
    // came from.
    return tamanho == sizeof(Triangulo) ? reserva().aloca() : ::operator new(tamanho);
}

void Triangulo::operator delete(void* triangulo, std::size_t tamanho) noexcept {
    if (tamanho == sizeof(Triangulo)) {
        reserva().libera(triangulo);
    } else {
        ::operator delete(triangulo);
    }
}

std::vector<ReservaDeBlocos::Faixa> Triangulo::preparaBlocos(std::size_t facetas) noexcept {
    return reserva().prepara(facetas);
}

ReservaDeBlocos& Triangulo::reservaDeBlocos() {
    return reserva();
}

namespace {

PontoSimples copiaDoVetor(const Ponto& v) {
    return {v.getX(), v.getY(), v.getZ()};
}

}  // namespace

// vetor must not be null. normal reads this->vetor because the parameter of the same name is
// already moved from, which works only while vetor is declared before normal.
Triangulo::Triangulo(std::string nome, std::unique_ptr<Ponto> p1, std::unique_ptr<Ponto> p2,
                     std::unique_ptr<Ponto> p3, std::unique_ptr<Ponto> vetor)
    : WireFrame(std::move(nome), 3, 0),
      vetor(std::move(vetor)),
      normal(copiaDoVetor(*this->vetor)),
      primeiraIdentidadeDasArestas(novosIdentificadores(3)) {
    adicionaPonto(std::move(p1));
    adicionaPonto(std::move(p2));
    adicionaPonto(std::move(p3));
    arestasEmAnel(3);
}

// With identificador 10 the edges get 11, 12 and 13.
Triangulo::Triangulo(std::string nome, std::unique_ptr<Ponto> p1, std::unique_ptr<Ponto> p2,
                     std::unique_ptr<Ponto> p3, std::unique_ptr<Ponto> vetor,
                     std::uint32_t identificador)
    : WireFrame(std::move(nome), identificador, 3, 0),
      vetor(std::move(vetor)),
      normal(copiaDoVetor(*this->vetor)),
      primeiraIdentidadeDasArestas(identificador + 1) {
    adicionaPonto(std::move(p1));
    adicionaPonto(std::move(p2));
    adicionaPonto(std::move(p3));
    arestasEmAnel(3);
}

Triangulo::~Triangulo() = default;

// Calls the writer of ObjetoGrafico, not that of WireFrame, so only the name comes before the
// vertices.
void Triangulo::grava(std::ostream& saida) const {
    ObjetoGrafico::grava(saida);
    getPonto1()->grava(saida);
    getPonto2()->grava(saida);
    getPonto3()->grava(saida);
    vetor->grava(saida);
}

Ponto* Triangulo::pontoDeCima() const {
    Ponto* escolhido = getPonto1();
    for (Ponto* p : {getPonto2(), getPonto3()}) {
        if (p->getYViewport() < escolhido->getYViewport() ||
            (p->getYViewport() == escolhido->getYViewport() &&
             p->getXViewport() < escolhido->getXViewport())) {
            escolhido = p;
        }
    }
    return escolhido;
}

Ponto* Triangulo::pontoDeBaixo() const {
    Ponto* escolhido = getPonto1();
    for (Ponto* p : {getPonto2(), getPonto3()}) {
        if (p->getYViewport() > escolhido->getYViewport()) {
            escolhido = p;
        }
    }
    return escolhido;
}

// cima and baixo can be the same vertex: when all three coincide in the viewport both are p1, two
// vertices remain and the last, p3, is taken.
Ponto* Triangulo::pontoDoMeio() const {
    const Ponto* cima = pontoDeCima();
    const Ponto* baixo = pontoDeBaixo();
    Ponto* meio = nullptr;
    for (Ponto* p : {getPonto1(), getPonto2(), getPonto3()}) {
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
    getPonto1()->calculaViewport(lumivar);
    getPonto2()->calculaViewport(lumivar);
    getPonto3()->calculaViewport(lumivar);
}

std::unique_ptr<Triangulo> Triangulo::leTriangulo(LeitorMundo& entrada, int versao) {
    auto nome = leNome(entrada);
    auto p1 = Ponto::lePonto(entrada, versao);
    auto p2 = Ponto::lePonto(entrada, versao);
    auto p3 = Ponto::lePonto(entrada, versao);
    auto vetor = Ponto::lePonto(entrada, versao);
    // One check covers all five reads, before the constructor dereferences the vector.
    if (entrada.falhou()) {
        return nullptr;
    }
    return std::make_unique<Triangulo>(std::move(nome), std::move(p1), std::move(p2), std::move(p3),
                                       std::move(vetor));
}
