/*
 * Builds the list in a fixed order, with identifiers and coordinates that are constants or come
 * from loop counters, so each call gives an equal world. ponto and aresta wrap the set-up of a
 * point and of an edge. An object that needs filling is held in a local unique_ptr and moved into
 * the list last, because the local pointer is null after the move.
 */
#include "support/MundoCompleto.h"

#include <string>

#include "objects/Curva.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Superficies.h"
#include "objects/Triangulo.h"
#include "objects/Wireframe.h"

using namespace std::string_literals;

namespace {

std::unique_ptr<Ponto> ponto(std::string nome, std::uint32_t id, float x, float y, float z) {
    auto p = std::make_unique<Ponto>(std::move(nome), x, y, z, 1.0f);
    p->setIdentificador(id);
    return p;
}

// Takes plain pointers: the callers pass what adicionaPonto returned for the same wireframe, so
// several edges can share one point.
void aresta(WireFrame& f, Ponto* a, Ponto* b) {
    auto r = std::make_unique<Reta>("nome que não vai para o arquivo");
    r->setPontoInicial(a);
    r->setPontoFinal(b);
    f.adicionaAresta(std::move(r));
}

}  // namespace

std::vector<std::unique_ptr<ObjetoGrafico>> mundoCompleto() {
    std::vector<std::unique_ptr<ObjetoGrafico>> mundo;
    mundo.push_back(ponto("Ponto", 1, 1, 2, 3));
    // 4000000000 is above 2147483647, so this identifier fits an unsigned 32-bit integer but not a
    // signed one.
    auto luz = ponto("luz 1", 4000000000u, 0.5f, 1e6f, -2);
    luz->setLuz(true);
    mundo.push_back(std::move(luz));
    // The s suffix keeps the NUL at the start of the second name, which has 8 bytes; a plain char
    // pointer would end at once and give an empty name.
    mundo.push_back(
        std::make_unique<Reta>("Reta", ponto("", 2, 0, 0, 0),
                               ponto("\0\xff fim\n9"s, 3, 1.23456789f, -0.0001f, 123456.7f)));

    auto casa = std::make_unique<WireFrame>("casa com espaço");
    Ponto* v[4];
    for (int i = 0; i < 4; ++i) {
        // Gives P0 (0, 0, -0), P1 (1, 0, -1.5), P2 (0, 1, -3) and P3 (1, 1, -4.5); the first z is
        // a negative zero.
        v[i] = casa->adicionaPonto(
            ponto("P" + std::to_string(i), 10 + i, float(i % 2), float(i / 2), -1.5f * float(i)));
    }
    // The modulo closes the ring: 0-1, 1-2, 2-3, 3-0.
    for (int i = 0; i < 4; ++i) {
        aresta(*casa, v[i], v[(i + 1) % 4]);
    }
    aresta(*casa, v[2], v[2]);  // an edge may join a point to itself
    mundo.push_back(std::move(casa));
    mundo.push_back(std::make_unique<WireFrame>(""));

    auto hermite = std::make_unique<Curva>("123", Curva::hermite);
    for (int i = 0; i < 6; ++i) {
        hermite->adicionaPonto(ponto("c" + std::to_string(i), 20 + i, float(i), float(i * i), 0));
    }
    mundo.push_back(std::move(hermite));
    mundo.push_back(std::make_unique<Curva>("sem pontos", Curva::bezier));

    // Five rows of four points, identifiers 100 to 119.
    Superficie::Malha malha(5);
    for (int a = 0; a < 5; ++a) {
        for (int b = 0; b < 4; ++b) {
            malha[a].push_back(ponto("", 100 + a * 4 + b, float(b), float(a), float(a * b) / 3));
        }
    }
    mundo.push_back(std::make_unique<Superficie>("sup", std::move(malha), Curva::spline));

    // Each facet takes four identifiers in a row: 200 to 203, then 204 to 207.
    ObjetoTriangularizado::Triangulos facetas;
    for (int i = 0; i < 2; ++i) {
        const float z = float(i);
        facetas.push_back(std::make_unique<Triangulo>(
            "f" + std::to_string(i), ponto("a", 200 + i * 4, 0, 0, z),
            ponto("b", 201 + i * 4, 1, 0, z), ponto("c", 202 + i * 4, 0, 1, z),
            ponto("normal", 203 + i * 4, 0, 0, 1)));
    }
    mundo.push_back(std::make_unique<ObjetoTriangularizado>("obj", 0x00336699, 0x00FFFFFF, 0, 12.5f,
                                                            std::move(facetas)));
    // Last: its record ends in the one-character count 0.
    mundo.push_back(
        std::make_unique<ObjetoTriangularizado>("vazio", 0x000000FF, 0, 0x00010203, 2.0f));
    return mundo;
}
