/*
 * Implements what graphic objects share: identities drawn from one atomic counter, the name field
 * of a record, and the matrix arithmetic behind every transformation. matrizDeTransformacao builds
 * one matrix around the point that the virtual centro gives, and transformaPonto applies a matrix
 * to a single point. A derived class joins the two, so a transformation costs one matrix however
 * many points it moves.
 */
#include "objects/Objetografico.h"

#include <atomic>

#include "objects/FormatoMundo.h"
#include "objects/LeitorMundo.h"
#include "objects/Ponto.h"

ObjetoGrafico::ObjetoGrafico(std::string nome)
    : nome(std::move(nome)), identificador(novoIdentificador()) {}

ObjetoGrafico::ObjetoGrafico(std::string nome, std::uint32_t identificador)
    : nome(std::move(nome)), identificador(identificador) {}

namespace {

std::atomic<std::uint32_t> proximoIdentificador{1};

}  // namespace

std::uint32_t ObjetoGrafico::novoIdentificador() {
    return novosIdentificadores(1);
}

std::uint32_t ObjetoGrafico::novosIdentificadores(std::uint32_t n) {
    // Relaxed order is enough: callers need distinct ranges and nothing else is published through
    // the counter. With the counter at 10, n = 5 returns 10 and leaves 15 for the next caller.
    return proximoIdentificador.fetch_add(n, std::memory_order_relaxed);
}

void ObjetoGrafico::grava(std::ostream& saida) const {
    formatoMundo::escreveNome(saida, nome);
}

std::optional<Matriz> ObjetoGrafico::matrizDeTransformacao(const TriplaOpcional& translacao,
                                                           const TriplaOpcional& escala,
                                                           const TriplaOpcional& rotacao) const {
    std::optional<Matriz> m;
    if (rotacao || escala) {
        const auto c = centro();
        const Tripla pc{c->getX(), c->getY(), c->getZ()};
        // Points are row vectors, so the leftmost factor acts first: centre to the origin,
        // rotations, scale, then back. With centre x = 2 and scale 3, x = 3 goes to 1, 3 and
        // finally 5.
        m = Matriz::translacao({-pc[0], -pc[1], -pc[2]});
        if (rotacao) {
            m = *m * Matriz::rotacaoX((*rotacao)[0]);
            m = *m * Matriz::rotacaoY((*rotacao)[1]);
            m = *m * Matriz::rotacaoZ((*rotacao)[2]);
        }
        if (escala) {
            m = *m * Matriz::escala(*escala);
        }
        m = *m * Matriz::translacao(pc);
    }
    if (translacao) {
        m = m ? *m * Matriz::translacao(*translacao) : Matriz::translacao(*translacao);
    }
    return m;
}

void ObjetoGrafico::transformaPonto(Ponto& ponto, const Matriz& m, bool normalizado) {
    // The source is the world set in both cases, with w taken as 1. Normalised results therefore
    // do not build up over repeated calls, while world results do.
    const auto r = m.transformaLinha(ponto.getX(), ponto.getY(), ponto.getZ());
    if (normalizado) {
        ponto.setXNormalizado(r[0]);
        ponto.setYNormalizado(r[1]);
        ponto.setZNormalizado(r[2]);
        ponto.setWNormalizado(r[3]);
    } else {
        ponto.setX(r[0]);
        ponto.setY(r[1]);
        ponto.setZ(r[2]);
        ponto.setW(r[3]);
    }
}

std::string ObjetoGrafico::leNome(LeitorMundo& entrada) {
    const std::int32_t comprimento = entrada.leInteiroSemSeparador("o comprimento de um nome");
    if (comprimento <= 0) {
        return {};
    }
    // Widened to 64 bits before adding 1, since a length of 2147483647 would overflow 32 bits.
    if (static_cast<std::uint64_t>(comprimento) + 1 > entrada.restantes()) {
        entrada.falha(entrada.inicioDoUltimoToken(),
                      "o nome de " + std::to_string(comprimento) +
                          " bytes (e o espaço antes dele) não cabe nos " +
                          std::to_string(entrada.restantes()) + " bytes que restam no arquivo");
        return {};
    }
    const auto campo = entrada.leBytes(static_cast<std::uint64_t>(comprimento) + 1,
                                       "um nome e o espaço antes dele");
    // For "3 abc" the field is " abc", and dropping its first byte leaves "abc".
    return campo.empty() ? std::string{} : std::string(campo.substr(1));
}
