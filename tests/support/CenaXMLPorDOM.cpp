/*
 * Walks the parsed tree from the root's children down and builds the scene, with one function for
 * each kind of element it knows; results are owned by unique_ptr and moved up to the caller. A
 * helper at any depth ends the reading by throwing ParadaDaLeitura, which leCenaXMLPorDOM turns
 * into the returned refusal. Lights and objects are added in document order.
 */
#include "support/CenaXMLPorDOM.h"

#include <exception>
#include <optional>
#include <string_view>
#include <utility>

#include "base/NumeroLeniente.h"
#include "scene/ErroAnaliseXML.h"
#include "support/DocumentoXML.h"
#include "support/NoXML.h"

namespace {

// Ends the reading with the message the user is shown.
struct ParadaDaLeitura {
    // Has no std::exception base, so the general handler in leCenaXMLPorDOM would not catch it: it
    // needs its own.
    ErroCena erro;
};

[[noreturn]] void para(const std::string& mensagem) {
    throw ParadaDaLeitura{ErroCena::deVerificacao(mensagem)};
}

[[noreturn]] void paraSemTitulo() {
    throw ParadaDaLeitura{ErroCena::erroNoXML()};
}

bool eh(const NoXML& no, std::string_view nome) {
    return no.ehElemento() && no.getNome() == nome;
}

float numero(const NoXML& no, std::string_view atributo) {
    // Only an absent attribute stops the reading; one that is present but empty still goes to
    // leNumeroLeniente.
    std::optional<std::string> texto = no.getAtributo(atributo);
    if (!texto) {
        paraSemTitulo();
    }
    return leNumeroLeniente(*texto);
}

// Each channel within 0..1 (not a number: 0).
float canal(const NoXML& no, std::string_view atributo) {
    const float v = numero(no, atributo);
    // Not a number fails both comparisons and so reaches the final 0. 1.5 gives 1 and -0.2 gives
    // 0, while -0.0 passes the second test and keeps its sign.
    return v > 1.0f ? 1.0f : v >= 0.0f ? v : 0.0f;
}

Cor cor(const NoXML& no) {
    return Cor(canal(no, "r"), canal(no, "g"), canal(no, "b"));
}

std::unique_ptr<Ponto> ponto(const NoXML& no, std::string nome, const char* x, const char* y,
                             const char* z) {
    return std::make_unique<Ponto>(std::move(nome), numero(no, x), numero(no, y), numero(no, z),
                                   1.0f);
}

void confereWindow(const NoXML& window) {
    int pontos = 0;
    int vetores = 0;
    for (const NoXML& no : window.getFilhos()) {
        if (eh(no, "point")) {
            // Built only to check that the three attributes exist, then dropped: no window value
            // enters the scene. A missing attribute therefore stops the reading before the counts
            // are judged.
            ponto(no, "", "x", "y", "z");
            ++pontos;
        } else if (eh(no, "vector")) {
            ponto(no, "", "a", "b", "c");
            ++vetores;
        }
    }
    if (pontos != 2) {
        para("Window precisa de dois pontos");
    }
    if (vetores != 1) {
        para("Window precisa de um vetor");
    }
}

std::unique_ptr<Ponto> luz(const NoXML& spot) {
    Cor c = cor(spot);
    std::vector<NoXML> filhos = spot.getFilhos();
    // Counts the children whatever their names; the single one is then read as a point and must
    // carry x, y and z.
    if (filhos.size() != 1) {
        para("Light Spot precisa em 1 ponto");
    }
    auto p = ponto(filhos.front(), "Light Spot", "x", "y", "z");
    p->setCor(c);
    p->setLuz(true);
    return p;
}

std::unique_ptr<Triangulo> triangulo(const NoXML& elemento) {
    std::unique_ptr<Ponto> p[3];
    std::unique_ptr<Ponto> vetor;
    for (const NoXML& no : elemento.getFilhos()) {
        if (eh(no, "point")) {
            auto novo = ponto(no, "ponto triangulo", "x", "y", "z");
            auto& vago = !p[0] ? p[0] : !p[1] ? p[1] : p[2];  // a fourth replaces the third
            vago = std::move(novo);
        } else if (eh(no, "vector")) {
            vetor = ponto(no, "normal", "a", "b", "c");
        }
    }
    // The slots fill in order, so a set p[2] implies p[0] and p[1]. Of several vectors, the last
    // one stays.
    if (!p[2] || !vetor) {
        para("Triangulo precisa de tres pontos e um vetor");
    }
    return std::make_unique<Triangulo>("Triangulo", std::move(p[0]), std::move(p[1]),
                                       std::move(p[2]), std::move(vetor));
}

std::unique_ptr<ObjetoTriangularizado> objeto(const NoXML& elemento) {
    auto o = std::make_unique<ObjetoTriangularizado>("objeto", 0, 0, 0, 0.0f);
    ObjetoTriangularizado::Triangulos triangulos;
    for (const NoXML& no : elemento.getFilhos()) {
        if (eh(no, "triangle")) {
            triangulos.push_back(triangulo(no));
        } else if (eh(no, "diff_ref_coef")) {
            o->setReflexaoDifusa(cor(no));
        } else if (eh(no, "amb_ref_coef")) {
            o->setReflexaoAmbiente(cor(no));
        } else if (eh(no, "spec_ref_coef")) {
            o->setReflexaoEspecular(cor(no));
        } else if (eh(no, "shine_coef")) {
            o->setBrilho(numero(no, "value"));
        }
    }
    // Handed over once all children are read, so coefficients may come before, between or after
    // the triangles. An object without triangles gets an empty list.
    o->setTriangulos(std::move(triangulos));
    return o;
}

CenaXML cena(const NoXML& raiz) {
    CenaXML cena;
    for (const NoXML& no : raiz.getFilhos()) {
        if (eh(no, "window")) {
            confereWindow(no);
        } else if (eh(no, "light_spot")) {
            cena.adiciona(luz(no));
        } else if (eh(no, "ambient_light")) {
            cena.setCorLuzAmbiente(cor(no));
        } else if (eh(no, "object")) {
            cena.adiciona(objeto(no));
        }
    }
    return cena;
}

}  // namespace

std::variant<CenaXML, ErroCena> leCenaXMLPorDOM(const std::string& nomeArquivo) {
    try {
        DocumentoXML documento(nomeArquivo);
        return cena(documento.getRaiz());
    } catch (const ErroAnaliseXML& e) {
        return ErroCena::deAnalise(e);
    } catch (const ParadaDaLeitura& parada) {
        return parada.erro;
    } catch (const std::exception&) {
        // Any other standard exception ends as the same refusal as a missing attribute. Handlers
        // are tried in order, so this general one stays last.
        return ErroCena::erroNoXML();
    }
}
