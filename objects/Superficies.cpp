/*
 * Turns a grid of control points into coefficient matrices, one per patch and coordinate, and
 * recomputes them when the surface is transformed. The constructor fixes the usable grid size and
 * computes the first matrices; transforma goes through aplicaMatriz, which moves the points and
 * then renews them. centro and grava walk the same trimmed grid, list by list. leSuperficie reads
 * the fields in grava's order and hands the finished grid to the constructor.
 */
#include "objects/Superficies.h"

#include <algorithm>

#include "objects/Curva.h"
#include "objects/FormatoMundo.h"
#include "objects/LeitorMundo.h"

namespace {

// Lists of 5, 4 and 6 points give 4, so a point index below the result is valid in every list.
// Without lists there is no front() to read, hence the early 0.
int menorComprimento(const Superficie::Malha& malha) {
    if (malha.empty()) {
        return 0;
    }
    std::size_t menor = malha.front().size();
    for (const auto& lista : malha) {
        menor = std::min(menor, lista.size());
    }
    return static_cast<int>(menor);
}

}  // namespace

// The counts come from this->malha because the parameter of the same name has been moved from by
// then. This relies on malha being declared before both counts in the class.
Superficie::Superficie(std::string nome, Malha malha, std::uint8_t tipo)
    : ObjetoGrafico(std::move(nome)),
      malha(std::move(malha)),
      numeroDeListas(static_cast<int>(this->malha.size())),
      pontosPorLista(menorComprimento(this->malha)),
      tipo(tipo) {
    renovaCoeficientes();
}

int Superficie::avancoPorRetalho(std::uint8_t tipo) {
    return tipo == Curva::bezier ? 3 : 1;
}

std::vector<Matriz> Superficie::calculaCoeficientes(int coordenada) const {
    std::vector<Matriz> lista;
    if (coordenada < 0 || coordenada > 2) {
        return lista;
    }
    const Matriz m = Curva::matrizBasePara(tipo);
    const Matriz mt = Matriz::transposta(m);
    const int avanco = avancoPorRetalho(tipo);
    // A patch spans four lists and four points, so the last possible start is the count minus 4.
    // With 7 lists, a step of 3 starts patches at 0 and 3, which share list 3; a step of 1 starts
    // them at 0, 1, 2 and 3. The counts are signed, so fewer than 4 gives a bound of 0 or less and
    // no patch.
    for (int a = 0; a < numeroDeListas - 3; a += avanco) {
        for (int b = 0; b < pontosPorLista - 3; b += avanco) {
            Matriz g(4, 4);
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    // Rows follow the points of one list and columns go from list to list: for the
                    // patch at a = 3, b = 0, entry (1, 2) is malha[5][1]. Swapping the indices
                    // would exchange u and v.
                    g.set(r, c, malha[a + c][b + r]->getCoordenadaNormalizada(coordenada));
                }
            }
            lista.push_back((m * g) * mt);
        }
    }
    return lista;
}

// The pointer leads to a member, so it lasts as long as the surface, but renovaCoeficientes
// replaces the matrices behind it; references to single matrices must not be kept across a
// transformation.
const std::vector<Matriz>* Superficie::getCoeficientes(int coordenada) const {
    switch (coordenada) {
        case 0:
            return &coeficientesX;
        case 1:
            return &coeficientesY;
        case 2:
            return &coeficientesZ;
        default:
            return nullptr;
    }
}

void Superficie::renovaCoeficientes() {
    coeficientesX = calculaCoeficientes(0);
    coeficientesY = calculaCoeficientes(1);
    coeficientesZ = calculaCoeficientes(2);
}

std::unique_ptr<Ponto> Superficie::centro() const {
    float sx = 0.0f;
    float sy = 0.0f;
    float sz = 0.0f;
    for (int a = 0; a < numeroDeListas; ++a) {
        for (int b = 0; b < pontosPorLista; ++b) {
            const Ponto& p = *malha[a][b];
            sx += p.getX();
            sy += p.getY();
            sz += p.getZ();
        }
    }
    const int n = numeroDeListas * pontosPorLista;
    // Zero when there are no lists and also when one of them is empty; the division below would
    // then give NaN.
    if (n == 0) {
        return std::make_unique<Ponto>("Centro", 0.0f, 0.0f, 0.0f, 1.0f);
    }
    const auto quantos = static_cast<float>(n);
    return std::make_unique<Ponto>("Centro", sx / quantos, sy / quantos, sz / quantos, 1.0f);
}

void Superficie::transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                            const TriplaOpcional& rotacao, bool normalizado) {
    if (const auto m = matrizDeTransformacao(translacao, escala, rotacao)) {
        // The qualified name makes this a non-virtual call, so an override of aplicaMatriz in a
        // derived class is not reached from here.
        Superficie::aplicaMatriz(*m, normalizado);
    }
}

void Superficie::aplicaMatriz(const Matriz& m, bool normalizado) {
    // Covers whole lists, so points beyond pontosPorLista move with the rest although they form no
    // patch.
    for (const auto& lista : malha) {
        for (const auto& p : lista) {
            transformaPonto(*p, m, normalizado);
        }
    }
    // Must come after the loop, since the matrices are computed from the coordinates the points
    // hold at this moment.
    renovaCoeficientes();
}

void Superficie::grava(std::ostream& saida) const {
    ObjetoGrafico::grava(saida);
    formatoMundo::escreveInteiro(saida, tipo);
    formatoMundo::escreveInteiro(saida, numeroDeListas);
    // The trimmed count has to match the points written below: lists of 5 and 4 points are saved
    // as 2 lists of 4, eight points in all.
    formatoMundo::escreveInteiro(saida, pontosPorLista);
    for (int a = 0; a < numeroDeListas; ++a) {
        for (int b = 0; b < pontosPorLista; ++b) {
            malha[a][b]->grava(saida);
        }
    }
}

namespace {

// A count of a surface's grid, which must not be 0.
std::uint32_t leLadoDaMalha(LeitorMundo& entrada, const char* oQue, std::uint64_t tokensPorItem) {
    const std::uint32_t n = entrada.leContagem(oQue, tokensPorItem);
    // A zero is reported only when the reading itself succeeded, so a count that could not be read
    // is not described as 0.
    if (!entrada.falhou() && n == 0) {
        entrada.falha(entrada.inicioDoUltimoToken(),
                      std::string(oQue) + " é 0, mas uma superfície precisa de pelo menos um");
    }
    return n;
}

}  // namespace

std::unique_ptr<Superficie> Superficie::leSuperficie(LeitorMundo& entrada, int versao) {
    auto nome = leNome(entrada);
    const std::uint8_t tipo = entrada.leByte("o tipo de uma superfície");
    const std::uint64_t tokensPorPonto = Ponto::tokensNoArquivo(versao);
    const std::uint32_t m =
        leLadoDaMalha(entrada, "o número de listas de uma superfície", tokensPorPonto);
    // One more point per list means one more point in each of the m lists, so an item here costs m
    // points' worth of tokens. The product is computed in 64 bits because tokensPorPonto is that
    // wide.
    const std::uint32_t k = leLadoDaMalha(entrada, "o número de pontos por lista de uma superfície",
                                          m * tokensPorPonto);
    if (entrada.falhou()) {
        return nullptr;
    }
    // Grown list by list as the points come, so memory follows the bytes actually read.
    Malha malha;
    for (std::uint32_t a = 0; a < m; ++a) {
        std::vector<std::unique_ptr<Ponto>> lista;
        lista.reserve(k);
        for (std::uint32_t b = 0; b < k; ++b) {
            auto p = Ponto::lePonto(entrada, versao);
            if (!p) {
                return nullptr;
            }
            lista.push_back(std::move(p));
        }
        malha.push_back(std::move(lista));
    }
    return std::make_unique<Superficie>(std::move(nome), std::move(malha), tipo);
}
