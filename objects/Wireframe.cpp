/*
 * Keeps points and the edges between them, and moves the shape by changing the points alone, since
 * edges merely point at them. A ring of edges can stay pending as a count in anelPendente;
 * getArestas turns it into Reta objects under a lock, and grava and adicionaAresta go through it
 * to work on the complete list. leWireFrame reads the points first, then indexes them by identity
 * to find the ends that the edges name.
 */
#include "objects/Wireframe.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "objects/FormatoMundo.h"
#include "objects/LeitorMundo.h"

WireFrame::WireFrame(std::string nome) : ObjetoGrafico(std::move(nome)) {}

std::unique_ptr<Ponto> WireFrame::centro() const {
    const auto c = mediaDosPontos();
    return std::make_unique<Ponto>("Centro", c[0], c[1], c[2], 1.0f);
}

std::array<float, 3> WireFrame::mediaDosPontos() const {
    float sx = 0.0f;
    float sy = 0.0f;
    float sz = 0.0f;
    for (const auto& p : pontos) {
        sx += p->getX();
        sy += p->getY();
        sz += p->getZ();
    }
    if (pontos.empty()) {
        return {0.0f, 0.0f, 0.0f};
    }
    const auto n = static_cast<float>(pontos.size());
    return {sx / n, sy / n, sz / n};
}

void WireFrame::transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                           const TriplaOpcional& rotacao, bool normalizado) {
    if (const auto m = matrizDeTransformacao(translacao, escala, rotacao)) {
        // Called by its qualified name, hence not virtually: an aplicaMatriz overridden in a
        // derived class does not run from here.
        WireFrame::aplicaMatriz(*m, normalizado);
    }
}

void WireFrame::aplicaMatriz(const Matriz& m, bool normalizado) {
    // Edges hold pointers to these same points, so they follow without being visited, and a
    // pending ring stays pending.
    for (const auto& p : pontos) {
        transformaPonto(*p, m, normalizado);
    }
}

void WireFrame::grava(std::ostream& saida) const {
    ObjetoGrafico::grava(saida);
    formatoMundo::escreveInteiro(saida, static_cast<std::int64_t>(pontos.size()));
    for (const auto& p : pontos) {
        p->grava(saida);
    }
    // Although grava is const, this may create the pending ring's edges and take identities for
    // them. The ends are written as identities, not as points, so the points have to precede them
    // in the record.
    const auto& todas = getArestas();
    formatoMundo::escreveInteiro(saida, static_cast<std::int64_t>(todas.size()));
    for (const auto& r : todas) {
        formatoMundo::escreveInteiro(saida, r->getPontoInicial()->getIdentificador());
        formatoMundo::escreveInteiro(saida, r->getPontoFinal()->getIdentificador());
    }
}

WireFrame::WireFrame(std::string nome, std::size_t pontosPrevistos, std::size_t arestasPrevistas)
    : WireFrame(std::move(nome)) {
    pontos.reserve(pontosPrevistos);
    arestas.reserve(arestasPrevistas);
}

WireFrame::WireFrame(std::string nome, std::uint32_t identificador, std::size_t pontosPrevistos,
                     std::size_t arestasPrevistas)
    : ObjetoGrafico(std::move(nome), identificador) {
    pontos.reserve(pontosPrevistos);
    arestas.reserve(arestasPrevistas);
}

// The returned pointer survives later additions: when the vector grows it moves the unique_ptrs,
// not the points. Edges rely on this to keep their ends.
Ponto* WireFrame::adicionaPonto(std::unique_ptr<Ponto> p) {
    pontos.push_back(std::move(p));
    return pontos.back().get();
}

Reta* WireFrame::adicionaAresta(std::unique_ptr<Reta> r) {
    // Called for its effect, making a pending ring before r is appended. If the ring stayed
    // pending, paraCadaAresta would visit the ring alone and skip r.
    getArestas();
    arestas.push_back(std::move(r));
    return arestas.back().get();
}

const std::vector<std::unique_ptr<Reta>>& WireFrame::getArestas() const {
    // The acquire pairs with the release store that ends fazArestasDoAnel: a thread that reads 0
    // after that store also sees the finished list, and needs no lock.
    if (anelPendente.load(std::memory_order_acquire) != 0) {
        fazArestasDoAnel();
    }
    return arestas;
}

void WireFrame::fazArestasDoAnel() const {
    // Rare (a facet's edges are drawn without it), so one lock for every wireframe will do.
    static std::mutex trava;
    const std::lock_guard<std::mutex> bloqueio(trava);
    // Read again under the lock, because another thread may have made the ring since the test in
    // getArestas; making it twice would duplicate the edges. Relaxed order is enough here, as the
    // mutex already orders the two threads.
    const std::size_t n = anelPendente.load(std::memory_order_relaxed);
    if (n == 0) {
        return;
    }
    // Built aside with all its room reserved, so what can throw happens before arestas is touched.
    // After a failed allocation the ring is still pending and a later call can try again.
    std::vector<std::unique_ptr<Reta>> feitas;
    feitas.reserve(n + arestas.size());
    // The n identities are consecutive: edge i takes primeira + i.
    const std::uint32_t primeira = identidadesDoAnel(static_cast<std::uint32_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        auto r = std::make_unique<Reta>("", primeira + static_cast<std::uint32_t>(i));
        r->setPontoInicial(pontos[i].get());
        // The remainder closes the ring: with n = 3 the edges join points 0-1, 1-2 and 2-0.
        r->setPontoFinal(pontos[(i + 1) % n].get());
        feitas.push_back(std::move(r));
    }
    for (auto& r : arestas) {
        feitas.push_back(std::move(r));
    }
    arestas = std::move(feitas);
    // Stored last, since from then on readers use arestas without taking the lock.
    anelPendente.store(0, std::memory_order_release);
}

namespace {

// The points of a wireframe by identity; among points that share one, the last in list order.
class IndiceDeIdentidades {
  public:
    // Sorted once so that each search is binary. The pointers are borrowed, so the index must not
    // outlive the points.
    explicit IndiceDeIdentidades(const std::vector<std::unique_ptr<Ponto>>& pontos) {
        pares.reserve(pontos.size());
        for (const auto& p : pontos) {
            pares.emplace_back(p->getIdentificador(), p.get());
        }
        // Stable: points with the same identity keep their list order.
        std::stable_sort(pares.begin(), pares.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }

    // upper_bound stops just past the entries with this identity, so the one before it is the last
    // of them. Among 4, 7, 7, 9, a search for 7 stops at 9 and returns the second 7; a search for
    // 5 stops at the first 7, finds 4 before it and returns null. begin() is tested first because
    // nothing precedes it.
    Ponto* procura(std::uint32_t identificador) const {
        const auto depois =
            std::upper_bound(pares.begin(), pares.end(), identificador,
                             [](std::uint32_t id, const auto& par) { return id < par.first; });
        if (depois == pares.begin() || std::prev(depois)->first != identificador) {
            return nullptr;
        }
        return std::prev(depois)->second;
    }

  private:
    std::vector<std::pair<std::uint32_t, Ponto*>> pares;
};

// The end of an edge given by the identity that entrada reads next; null (and entrada failed)
// when no point of the wireframe has it.
Ponto* leExtremidade(LeitorMundo& entrada, const IndiceDeIdentidades& indice, const char* qual) {
    const std::uint32_t id = entrada.leSemSinal(qual);
    if (entrada.falhou()) {
        return nullptr;
    }
    Ponto* p = indice.procura(id);
    if (p == nullptr) {
        entrada.falha(entrada.inicioDoUltimoToken(),
                      std::string(qual) + " (" + std::to_string(id) +
                          ") não é a de nenhum ponto do seu wireframe");
    }
    return p;
}

}  // namespace

std::unique_ptr<WireFrame> WireFrame::leWireFrame(LeitorMundo& entrada, int versao) {
    auto f = std::make_unique<WireFrame>(leNome(entrada));
    const std::uint32_t nPontos =
        entrada.leContagem("o número de pontos de um wireframe", Ponto::tokensNoArquivo(versao));
    f->pontos.reserve(nPontos);
    for (std::uint32_t i = 0; i < nPontos; ++i) {
        auto p = Ponto::lePonto(entrada, versao);
        if (!p) {
            return nullptr;
        }
        f->adicionaPonto(std::move(p));
    }
    // Each edge takes two tokens, the identities of its ends.
    const std::uint32_t nArestas = entrada.leContagem("o número de arestas de um wireframe", 2);
    if (entrada.falhou()) {
        return nullptr;
    }
    const IndiceDeIdentidades indice(f->pontos);
    f->arestas.reserve(nArestas);
    for (std::uint32_t i = 0; i < nArestas; ++i) {
        Ponto* inicial = leExtremidade(entrada, indice, "a identidade do início de uma aresta");
        Ponto* final_ = leExtremidade(entrada, indice, "a identidade do fim de uma aresta");
        // Tested before the edge is made, because grava and paraCadaAresta dereference both ends
        // without checking them.
        if (entrada.falhou()) {
            return nullptr;
        }
        // The record holds neither name nor identity for an edge, so those it had when saved are
        // not restored.
        auto r = std::make_unique<Reta>("");
        r->setPontoInicial(inicial);
        r->setPontoFinal(final_);
        f->adicionaAresta(std::move(r));
    }
    return f;
}
