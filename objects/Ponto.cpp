/*
 * Implements the point: its storage, its transformations, its file record and its projection to a
 * viewport pixel. Memory comes from one process-wide reserve, created on first use.
 * Transformations go through the base class's matrix helpers, which write either the world or the
 * normalised coordinates. The projection then reads only the normalised set, so that set must be
 * up to date before a pixel is asked for.
 */
#include "objects/Ponto.h"

#include "core/Ulumivar.h"
#include "objects/FormatoMundo.h"
#include "objects/LeitorMundo.h"
#include "objects/ReservaDeBlocos.h"

namespace {

// Never destroyed: points may outlive every other static object.
ReservaDeBlocos& reserva() {
    static auto* r = new ReservaDeBlocos(sizeof(Ponto), alignof(Ponto));
    return *r;
}

}  // namespace

void* Ponto::operator new(std::size_t tamanho) {
    // A derived class of another size inherits this operator but cannot use blocks cut for Ponto,
    // so it goes to the general heap. operator delete repeats the same size test, and the two must
    // agree or a block would return to the wrong owner.
    return tamanho == sizeof(Ponto) ? reserva().aloca() : ::operator new(tamanho);
}

void Ponto::operator delete(void* ponto, std::size_t tamanho) noexcept {
    if (tamanho == sizeof(Ponto)) {
        reserva().libera(ponto);
    } else {
        ::operator delete(ponto);
    }
}

std::vector<ReservaDeBlocos::Faixa> Ponto::preparaBlocos(std::size_t pontos) noexcept {
    return reserva().prepara(pontos);
}

ReservaDeBlocos& Ponto::reservaDeBlocos() {
    return reserva();
}

Ponto::Ponto(std::string nome, float x, float y, float z, float w)
    : ObjetoGrafico(std::move(nome)),
      x(x),
      y(y),
      z(z),
      w(w),
      xNormalizado(x),
      yNormalizado(y),
      wNormalizado(w),
      zNormalizado(z) {}

Ponto::Ponto(std::string nome, float x, float y, float z, float w, std::uint32_t identificador)
    : ObjetoGrafico(std::move(nome), identificador),
      x(x),
      y(y),
      z(z),
      w(w),
      xNormalizado(x),
      yNormalizado(y),
      wNormalizado(w),
      zNormalizado(z) {}

Ponto::Ponto(const Ponto& outro)
    : ObjetoGrafico(outro.getNome()),
      luz(outro.luz),
      x(outro.x),
      y(outro.y),
      z(outro.z),
      w(outro.w),
      xNormalizado(outro.xNormalizado),
      yNormalizado(outro.yNormalizado),
      wNormalizado(outro.wNormalizado),
      zNormalizado(outro.zNormalizado) {}

std::unique_ptr<Ponto> Ponto::centro() const {
    return std::make_unique<Ponto>(*this);
}

void Ponto::transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                       const TriplaOpcional& rotacao, bool normalizado) {
    // With all three triples absent there is no matrix and the point stays as it is, the
    // normalised set included.
    if (const auto m = matrizDeTransformacao(translacao, escala, rotacao)) {
        transformaPonto(*this, *m, normalizado);
    }
}

void Ponto::aplicaMatriz(const Matriz& m, bool normalizado) {
    transformaPonto(*this, m, normalizado);
}

void Ponto::grava(std::ostream& saida) const {
    // This order must match the reads in lePonto. w is not written; a point read back gets w = 1.
    ObjetoGrafico::grava(saida);
    formatoMundo::escreveInteiro(saida, getIdentificador());
    formatoMundo::escreveReal(saida, x);
    formatoMundo::escreveReal(saida, y);
    formatoMundo::escreveReal(saida, z);
    formatoMundo::escreveReal(saida, getLuz());
}

void Ponto::calculaViewport(const Lumivar& lumivar) {
    const auto [coluna, linha] = posicaoNoViewport(lumivar);
    xViewport = coluna;
    yViewport = linha;
}

std::array<int, 2> Ponto::posicaoNoViewport(const Lumivar& lumivar) const {
    float xv = xNormalizado;
    float yv = yNormalizado;
    if (!lumivar.getParalela()) {
        // In perspective, a normalised x of 6 with z 10 and distance 5 gives q = 2 and x = 3. A
        // zero q would divide by zero, so both coordinates become 0 before the mapping.
        const float q = zNormalizado / lumivar.getWindow().getDistanciaCOP();
        if (q == 0.0f) {
            xv = 0.0f;
            yv = 0.0f;
        } else {
            xv = xv / q;
            yv = yv / q;
        }
    }
    return {lumivar.colunaViewport(xv), lumivar.linhaViewport(yv)};
}

std::unique_ptr<Ponto> Ponto::lePonto(LeitorMundo& entrada, int versao) {
    auto nome = leNome(entrada);
    const std::uint32_t identificador = entrada.leSemSinal("a identidade de um ponto");
    const float x = entrada.leReal("a coordenada x de um ponto");
    const float y = entrada.leReal("a coordenada y de um ponto");
    const float z = entrada.leReal("a coordenada z de um ponto");
    // For version 200 or lower the && skips the read, so no token is consumed and the mark is
    // false.
    const bool luz = versao > 200 && entrada.leBooleano("a marca de luz de um ponto");
    if (entrada.falhou()) {
        return nullptr;
    }
    auto p = std::make_unique<Ponto>(std::move(nome), x, y, z, 1.0f);
    p->setLuz(luz);
    // Replaces the identity that the constructor has just drawn from the counter with the one in
    // the file.
    p->setIdentificador(identificador);
    return p;
}
