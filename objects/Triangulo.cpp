/*
 * Builds a facet from three vertices and a vector, writes and reads its record, and picks its
 * vertices by height on the screen. Both constructors store the vertices in the inherited point
 * list and then ask for a ring of edges over them. The vector stays outside that list, with
 * `normal` as a plain copy that has to be remade whenever the vector changes.
 */
#include "objects/Triangulo.h"

#include "objects/LeitorMundo.h"
namespace {

PontoSimples copiaDoVetor(const Ponto& v) {
    return {v.getX(), v.getY(), v.getZ()};
}

}  // namespace

// The vector must not be null, as it is dereferenced at once. `this->vetor` is needed because the
// parameter of the same name has already been moved from, and the member must stay declared before
// `normal`, which is copied from it.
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

// With identificador 40 the facet is 40 and its edges are 41, 42 and 43.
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

void Triangulo::grava(std::ostream& saida) const {
    // Calls the base's grava rather than WireFrame's: the edges need no record, since the
    // constructor sets up the ring again on reading.
    ObjetoGrafico::grava(saida);
    getPonto1()->grava(saida);
    getPonto2()->grava(saida);
    getPonto3()->grava(saida);
    vetor->grava(saida);
}

namespace {

std::array<std::array<int, 2>, 3> posicoes(const Triangulo& t) {
    const auto posicao = [](const Ponto* p) {
        return std::array<int, 2>{p->getXViewport(), p->getYViewport()};
    };
    return {posicao(t.getPonto1()), posicao(t.getPonto2()), posicao(t.getPonto3())};
}

}  // namespace

// For positions (5,2), (1,2), (3,7) ordemNaTela gives {1, 0, 2}: the first two tie on row 2 and
// the smaller column wins the top.
Ponto* Triangulo::pontoDeCima() const {
    return getPontos()[static_cast<std::size_t>(ordemNaTela(posicoes(*this))[0])].get();
}

Ponto* Triangulo::pontoDeBaixo() const {
    return getPontos()[static_cast<std::size_t>(ordemNaTela(posicoes(*this))[2])].get();
}

// When all three vertices coincide, top and bottom are both vertex 0 and the middle is vertex 2.
Ponto* Triangulo::pontoDoMeio() const {
    const int meio = ordemNaTela(posicoes(*this))[1];
    return meio < 0 ? nullptr : getPontos()[static_cast<std::size_t>(meio)].get();
}

void Triangulo::transformaVetor(const Matriz& m, bool normalizado) {
    vetor->aplicaMatriz(m, normalizado);
    renovaNormal();
}

void Triangulo::renovaNormal() {
    normal = copiaDoVetor(*vetor);
}

std::unique_ptr<Triangulo> Triangulo::leTriangulo(LeitorMundo& entrada, int versao) {
    auto nome = leNome(entrada);
    auto p1 = Ponto::lePonto(entrada, versao);
    auto p2 = Ponto::lePonto(entrada, versao);
    auto p3 = Ponto::lePonto(entrada, versao);
    auto vetor = Ponto::lePonto(entrada, versao);
    // One test after all the reads is enough, but it must come before the constructor, which
    // dereferences the vector.
    if (entrada.falhou()) {
        return nullptr;
    }
    return std::make_unique<Triangulo>(std::move(nome), std::move(p1), std::move(p2), std::move(p3),
                                       std::move(vetor));
}
