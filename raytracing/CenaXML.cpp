/*
 * Reads a scene from an XML file into a list of lights and triangulated objects plus an ambient
 * colour, then moves them into a new Lumivar. LeitorDeCena walks the tree from the root's children
 * down. A fault in the content is thrown as ParadaDaLeitura from any depth, and CenaXML::le turns
 * it, like parser errors and other exceptions, into an ErroCena value. Callers thus get either a
 * result or an error to show.
 */
#include "raytracing/CenaXML.h"

#include <exception>
#include <string_view>
#include <utility>

#include "core/NumeroLeniente.h"
#include "raytracing/DocumentoXML.h"
#include "raytracing/ErroAnaliseXML.h"
#include "raytracing/NoXML.h"

namespace {

const std::string tituloErroDeArquivo = "ERRO AO LER O ARQUIVO";
const std::string erroNoXML = "Erro no XML";

// Ends the reading with the message the user is shown.
struct ParadaDaLeitura {
    ErroCena erro;
};

[[noreturn]] void para(const std::string& mensagem) {
    throw ParadaDaLeitura{{mensagem, tituloErroDeArquivo}};
}

[[noreturn]] void paraSemTitulo() {
    throw ParadaDaLeitura{{erroNoXML, "", true}};
}

bool eh(const NoXML& no, std::string_view nome) {
    return no.ehElemento() && no.getNome() == nome;
}

// A missing attribute ends the whole reading; one that is present is left to leNumeroLeniente,
// whatever its text.
float numero(const NoXML& no, std::string_view atributo) {
    std::optional<std::string> texto = no.getAtributo(atributo);
    if (!texto) {
        paraSemTitulo();
    }
    return leNumeroLeniente(*texto);
}

Cor cor(const NoXML& no) {
    return Cor(numero(no, "r"), numero(no, "g"), numero(no, "b"));
}

// The attribute names are parameters because points carry x, y, z and vectors a, b, c; both become
// a Ponto with w 1.
std::unique_ptr<Ponto> ponto(const NoXML& no, std::string nome, const char* x, const char* y,
                             const char* z) {
    return std::make_unique<Ponto>(std::move(nome), numero(no, x), numero(no, y), numero(no, z),
                                   1.0f);
}

std::string mensagemDeAnalise(const ErroAnaliseXML& e) {
    return "Erro no arquivo XML, linha " + std::to_string(e.getLinha()) + ", posicao " +
           std::to_string(e.getPosicao()) + "\nMotivo: " + e.getMotivo();
}

}  // namespace

// Walks the document and fills a scene; every fault ends the walk with a ParadaDaLeitura.
class LeitorDeCena {
  public:
    // Looks at the root's direct children only and skips elements of other names. Lights and
    // objects keep their document order in one list, and a later ambient_light replaces an earlier
    // one.
    static CenaXML le(const NoXML& raiz) {
        CenaXML cena;
        for (const NoXML& no : raiz.getFilhos()) {
            if (eh(no, "window")) {
                confereWindow(no);
            } else if (eh(no, "light_spot")) {
                cena.objetos.emplace_back(luz(no));
            } else if (eh(no, "ambient_light")) {
                cena.corLuzAmbiente = cor(no);
            } else if (eh(no, "object")) {
                cena.objetos.emplace_back(objeto(no));
            }
        }
        return cena;
    }

  private:
    // Checks a window without keeping anything of it: the points are built and dropped just so
    // that a missing coordinate ends the reading. The counts are compared after the loop, so a
    // missing attribute is reported before a wrong number of points.
    static void confereWindow(const NoXML& window) {
        int pontos = 0;
        int vetores = 0;
        for (const NoXML& no : window.getFilhos()) {
            if (eh(no, "point")) {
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

    static std::unique_ptr<Ponto> luz(const NoXML& spot) {
        Cor c = cor(spot);
        std::vector<NoXML> filhos = spot.getFilhos();
        // Each child node counts here, whatever its kind, and front() relies on there being one.
        if (filhos.size() != 1) {
            para("Light Spot precisa em 1 ponto");
        }
        auto p = ponto(filhos.front(), "Light Spot", "x", "y", "z");
        p->setCor(c);
        p->setLuz(true);
        return p;
    }

    // Coefficients may stand before, between or after the triangles, because the facets are
    // gathered apart and handed over together at the end. A repeated coefficient overwrites the
    // earlier one.
    static std::unique_ptr<ObjetoTriangularizado> objeto(const NoXML& elemento) {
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
        o->setTriangulos(std::move(triangulos));
        return o;
    }

    static std::unique_ptr<Triangulo> triangulo(const NoXML& elemento) {
        std::unique_ptr<Ponto> p[3];
        std::unique_ptr<Ponto> vetor;
        for (const NoXML& no : elemento.getFilhos()) {
            if (eh(no, "point")) {
                auto novo = ponto(no, "ponto triangulo", "x", "y", "z");
                // The reference picks the first empty slot, so the points keep their document
                // order as p1, p2, p3.
                auto& vago = !p[0] ? p[0] : !p[1] ? p[1] : p[2];  // a fourth replaces the third
                vago = std::move(novo);
            } else if (eh(no, "vector")) {
                vetor = ponto(no, "normal", "a", "b", "c");
            }
        }
        // Slots fill in order, so a filled p[2] implies that p[0] and p[1] are filled too. The
        // check also keeps a null vector from the Triangulo constructor, which dereferences it.
        if (!p[2] || !vetor) {
            para("Triangulo precisa de tres pontos e um vetor");
        }
        return std::make_unique<Triangulo>("Triangulo", std::move(p[0]), std::move(p[1]),
                                           std::move(p[2]), std::move(vetor));
    }
};

// ParadaDaLeitura is not a std::exception, so it needs its own handler or it would escape to the
// caller. The general handler must stay last, to leave the more telling messages to the others.
std::variant<CenaXML, ErroCena> CenaXML::le(const std::string& nomeArquivo) {
    try {
        DocumentoXML documento(nomeArquivo);
        return LeitorDeCena::le(documento.getRaiz());
    } catch (const ErroAnaliseXML& e) {
        return ErroCena{mensagemDeAnalise(e), tituloErroDeArquivo, true};
    } catch (const ParadaDaLeitura& parada) {
        return parada.erro;
    } catch (const std::exception&) {
        return ErroCena{erroNoXML, "", true};
    }
}

// Empties the scene as it goes: each object is moved into the world and the list is then cleared,
// so a second call would give a world with the ambient colour but no objects.
std::unique_ptr<Lumivar> CenaXML::criaMundo(Bitmap& viewport) {
    auto mundo = std::make_unique<Lumivar>(viewport);
    for (Objeto& objeto : objetos) {
        if (auto* luz = std::get_if<std::unique_ptr<Ponto>>(&objeto)) {
            mundo->adicionaPontoDeLuz(std::move(*luz));
        } else {
            mundo->adicionaObjetoTriangularizado(
                std::move(std::get<std::unique_ptr<ObjetoTriangularizado>>(objeto)));
        }
    }
    objetos.clear();
    mundo->setCorLuzAmbiente(corLuzAmbiente);
    return mundo;
}

std::variant<std::unique_ptr<Lumivar>, ErroCena> leCenaXML(const std::string& nomeArquivo,
                                                           Bitmap& viewport) {
    auto lida = CenaXML::le(nomeArquivo);
    if (auto* erro = std::get_if<ErroCena>(&lida)) {
        return std::move(*erro);
    }
    // CenaXML::le has its own handlers, but building the world happens outside them, so its
    // exceptions are turned into an ErroCena here.
    try {
        return std::get<CenaXML>(lida).criaMundo(viewport);
    } catch (const std::exception&) {
        return ErroCena{erroNoXML, "", true};
    }
}
