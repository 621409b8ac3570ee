/*
 * Builds, moves, writes and reads a point. Both kinds of movement end in transformaPonto, which
 * works on the point itself. The field order in grava is the one that leRegistro expects, so the
 * two must change together; the normalised coordinates and w are not written, and a point read
 * back starts again with w = 1.
 */
#include "objects/Ponto.h"

#include "objects/FormatoMundo.h"
#include "objects/LeitorMundo.h"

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

// Only the name goes to the base, so the copy does not share the identity of the original. The
// viewport pixel is not copied either and starts at (0, 0).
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
    // When no matrix comes back, the point keeps its coordinates.
    if (const auto m = matrizDeTransformacao(translacao, escala, rotacao)) {
        transformaPonto(*this, *m, normalizado);
    }
}

void Ponto::aplicaMatriz(const Matriz& m, bool normalizado) {
    transformaPonto(*this, m, normalizado);
}

void Ponto::grava(std::ostream& saida) const {
    ObjetoGrafico::grava(saida);
    formatoMundo::escreveInteiro(saida, getIdentificador());
    formatoMundo::escreveReal(saida, x);
    formatoMundo::escreveReal(saida, y);
    formatoMundo::escreveReal(saida, z);
    formatoMundo::escreveReal(saida, getLuz());
}

Ponto::Registro Ponto::leRegistro(LeitorMundo& entrada, int versao) {
    Registro r;
    r.nome = leNome(entrada);
    r.identificador = entrada.leSemSinal("a identidade de um ponto");
    r.x = entrada.leReal("a coordenada x de um ponto");
    r.y = entrada.leReal("a coordenada y de um ponto");
    r.z = entrada.leReal("a coordenada z de um ponto");
    // The version is tested first, so for version 200 or lower no token is consumed here and the
    // next record stays in step.
    r.luz = versao > 200 && entrada.leBooleano("a marca de luz de um ponto");
    return r;
}

std::unique_ptr<Ponto> Ponto::lePonto(LeitorMundo& entrada, int versao) {
    auto r = leRegistro(entrada, versao);
    // One check after all the fields is enough, since nothing read is used before it.
    if (entrada.falhou()) {
        return nullptr;
    }
    auto p = std::make_unique<Ponto>(std::move(r.nome), r.x, r.y, r.z, 1.0f);
    p->setLuz(r.luz);
    p->setIdentificador(r.identificador);
    return p;
}
