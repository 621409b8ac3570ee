#include "objects/Wireframe.h"

#include "objects/FormatoMundo.h"

WireFrame::WireFrame(std::string nome) : ObjetoGrafico(std::move(nome)) {}

std::unique_ptr<Ponto> WireFrame::centro() const {
    float sx = 0.0f;
    float sy = 0.0f;
    float sz = 0.0f;
    for (const auto& p : pontos) {
        sx += p->getX();
        sy += p->getY();
        sz += p->getZ();
    }
    if (pontos.empty()) {
        return std::make_unique<Ponto>("Centro", 0.0f, 0.0f, 0.0f, 1.0f);
    }
    const auto n = static_cast<float>(pontos.size());
    return std::make_unique<Ponto>("Centro", sx / n, sy / n, sz / n, 1.0f);
}

void WireFrame::transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                           const TriplaOpcional& rotacao, bool normalizado) {
    if (const auto m = matrizDeTransformacao(translacao, escala, rotacao)) {
        WireFrame::aplicaMatriz(*m, normalizado);
    }
}

void WireFrame::aplicaMatriz(const Matriz& m, bool normalizado) {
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
    formatoMundo::escreveInteiro(saida, static_cast<std::int64_t>(arestas.size()));
    for (const auto& r : arestas) {
        formatoMundo::escreveInteiro(saida, r->getPontoInicial()->getIdentificador());
        formatoMundo::escreveInteiro(saida, r->getPontoFinal()->getIdentificador());
    }
}

Ponto* WireFrame::adicionaPonto(std::unique_ptr<Ponto> p) {
    pontos.push_back(std::move(p));
    return pontos.back().get();
}

Reta* WireFrame::adicionaAresta(std::unique_ptr<Reta> r) {
    arestas.push_back(std::move(r));
    return arestas.back().get();
}
