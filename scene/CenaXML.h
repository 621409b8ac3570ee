#pragma once
// CenaXML: the contents of a ray-tracing scene description (XML), read and checked in full
// before any world is touched. The root element's name does not matter; its children
// "window", "light_spot", "ambient_light" and "object" are read in document order (names
// compared exactly, other elements skipped at every level):
//  - "window": exactly two "point" (x, y, z) and one "vector" (a, b, c) children; they are
//    checked and read but set nothing.
//  - "light_spot" (r, g, b) with exactly one child node (x, y, z): a light point "Light Spot".
//  - "ambient_light" (r, g, b): the ambient light colour; the last one counts.
//  - "object": a triangulated object "objeto" with black coefficients and shine 0, then its
//    "triangle" facets (points "ponto triangulo", a fourth point replaces the third; vector
//    "normal"; facet "Triangulo") and "diff_ref_coef", "amb_ref_coef", "spec_ref_coef"
//    (r, g, b), "shine_coef" (value), the last of each counting.
// Every attribute used must be present; its text is read by leNumeroLeniente. A colour or
// coefficient channel (r, g, b) outside 0..1 is taken as 0 or 1, whichever is nearer (not a
// number as 0), as a world file can keep it.
// The file is read as a stream, never whole in memory; the checks are made in document order
// and the first one that fails decides the message, but a file that is not well-formed XML
// anywhere gives the parse error instead.
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/Cancelamento.h"
#include "base/Cor.h"
#include "base/FonteDeBytes.h"
#include "base/Progresso.h"
#include "objects/ConteudoMundo.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "scene/ErroCena.h"

class CenaXML {
  public:
    // A light point or a triangulated object, in the order of the description.
    using Objeto = std::variant<std::unique_ptr<Ponto>, std::unique_ptr<ObjetoTriangularizado>>;

    // Reads the file, or says why it cannot be loaded: "Window precisa de dois pontos",
    // "Window precisa de um vetor", "Light Spot precisa em 1 ponto", "Triangulo precisa de
    // tres pontos e um vetor" and "Erro no arquivo XML, linha L, posicao P\nMotivo: ..." with
    // the caption "ERRO AO LER O ARQUIVO"; "Erro no XML" with an empty caption for any other
    // fault, such as a missing attribute.
    static std::variant<CenaXML, ErroCena> le(const std::string& nomeArquivo);
    // The same, reading the bytes from fonte; nomeDoDocumento names the document.
    static std::variant<CenaXML, ErroCena> le(FonteDeBytes& fonte,
                                              const std::string& nomeDoDocumento);

    // The same, reporting the step "Lendo cena..." on progresso (the fraction of the file's
    // bytes read); Cancelamento when progresso was cancelled before the end.
    static std::variant<CenaXML, ErroCena, Cancelamento> le(const std::string& nomeArquivo,
                                                            Progresso& progresso);

    // An empty scene (white ambient light), filled in document order.
    CenaXML() = default;
    void adiciona(Objeto objeto) { objetos.push_back(std::move(objeto)); }
    void setCorLuzAmbiente(const Cor& cor) { corLuzAmbiente = cor; }

    const std::vector<Objeto>& getObjetos() const { return objetos; }
    // White when the description has no "ambient_light".
    const Cor& getCorLuzAmbiente() const { return corLuzAmbiente; }

    // What the scene holds, as a world receives it: its light points (with the light mark) and
    // triangulated objects in document order, and its ambient light colour. The objects move
    // out; the scene is left empty.
    ConteudoMundo conteudo() &&;

  private:
    std::vector<Objeto> objetos;
    Cor corLuzAmbiente;
};
