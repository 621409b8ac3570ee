/*
 * Turns the events of one XML document into a CenaXML or the reason it was refused. Each le
 * overload ends in the one that takes a FonteDeBytes, where AnalisadorXML drives a MontadorDeCena
 * and its resultado is handed back. The builder keeps the depth, which child of the root is open
 * and the pieces gathered for it; a light or an object joins the scene only when its element ends.
 * Exceptions stop here and become values: a parse or file error, lack of memory, or a
 * cancellation.
 */
#include "scene/CenaXML.h"

#include <new>

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>
#include <string_view>
#include <utility>

#include "base/NumeroLeniente.h"
#include "scene/AnalisadorXML.h"
#include "scene/ArquivoDeEntrada.h"
#include "scene/ErroAnaliseXML.h"
#include "scene/FonteComProgresso.h"
#include "scene/OuvinteXML.h"

namespace {

using Tripla = std::array<float, 3>;

// The three numbers of an element's attributes, or none when one of them is absent.
std::optional<Tripla> tripla(const ElementoXML& e, std::string_view a, std::string_view b,
                             std::string_view c) {
    // Each lookup is made only if the one before succeeded, so a present tc proves that ta and tb
    // are present too.
    const auto ta = e.atributo(a);
    const auto tb = ta ? e.atributo(b) : std::nullopt;
    const auto tc = tb ? e.atributo(c) : std::nullopt;
    if (!tc) {
        return std::nullopt;
    }
    return Tripla{leNumeroLeniente(*ta), leNumeroLeniente(*tb), leNumeroLeniente(*tc)};
}

std::unique_ptr<Ponto> ponto(std::string nome, const Tripla& t) {
    return std::make_unique<Ponto>(std::move(nome), t[0], t[1], t[2], 1.0f);
}

}  // namespace

// Builds the scene from the reader's events. Depth 1 is the root, 2 its children (the
// elements acted on), 3 their children, 4 the points and vector of a facet. The first check
// that fails stops the building; the rest of the file is still read, only to find out whether
// it is well formed.
class MontadorDeCena : public OuvinteXML {
  public:
    // The depth rises before the work here and falls after the work in fimDeElemento, so both see
    // the same number for the same element.
    void inicioDeElemento(const ElementoXML& e) override {
        ++profundidade;
        if (parada) {
            return;
        }
        if (profundidade == 2) {
            inicioNaRaiz(e);
        } else if (profundidade == 3) {
            inicioNoFilhoDaRaiz(e);
        } else if (profundidade == 4 && emTriangulo) {
            // Without emTriangulo, a "point" inside any other child of an object would be taken as
            // a vertex.
            inicioNoTriangulo(e);
        }
    }

    void fimDeElemento() override {
        if (!parada) {
            if (profundidade == 2) {
                fimNaRaiz();
            } else if (profundidade == 3 && emTriangulo) {
                fimDoTriangulo();
            }
        }
        --profundidade;
    }

    // A comment beside the point makes two children, and the light is then refused when it ends.
    void outroFilho() override {
        if (!parada && profundidade == 2 && em == Em::luz) {
            ++filhosDaLuz;  // a comment, text...: a child, but one without coordinates
        }
    }

    // The scene, or the first check that failed.
    std::variant<CenaXML, ErroCena> resultado() && {
        // A failed check wins over whatever was already added to cena.
        if (parada) {
            return std::move(*parada);
        }
        return std::move(cena);
    }

  private:
    enum class Em { outro, window, luz, objeto };

    // Every event tests parada before acting, so the first error recorded is the one that stays.
    void para(ErroCena erro) { parada = std::move(erro); }
    void paraSemTitulo() { para(ErroCena::erroNoXML()); }

    // On a missing attribute the stop is already recorded when this returns none, so callers only
    // have to skip their own step.
    std::optional<Cor> cor(const ElementoXML& e) {
        const auto t = tripla(e, "r", "g", "b");
        if (!t) {
            paraSemTitulo();
            return std::nullopt;
        }
        // A world file keeps a colour or a coefficient as a byte per channel, so a channel
        // outside 0..1 is taken as the nearest end (not a number as 0): the picture then is the
        // one the saved world gives again.
        const auto noIntervalo = [](float v) {
            // Not a number is tested apart because std::clamp would hand it back unchanged. So 1.7
            // gives 1, -0.2 gives 0 and 0.4 stays.
            return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
        };
        return Cor(noIntervalo((*t)[0]), noIntervalo((*t)[1]), noIntervalo((*t)[2]));
    }

    void inicioNaRaiz(const ElementoXML& e) {
        // Reset first, so the children of an unknown element, or of a light whose colour failed,
        // are never taken for those of an earlier element.
        em = Em::outro;
        if (e.chamado("window")) {
            em = Em::window;
            pontosDaWindow = 0;
            vetoresDaWindow = 0;
        } else if (e.chamado("light_spot")) {
            if (auto c = cor(e)) {
                em = Em::luz;
                corDaLuz = *c;
                // A document may hold several lights, so the count and position of the last one
                // must not carry over.
                filhosDaLuz = 0;
                posicaoDaLuz.reset();
            }
        } else if (e.chamado("ambient_light")) {
            if (auto c = cor(e)) {
                cena.setCorLuzAmbiente(*c);
            }
        } else if (e.chamado("object")) {
            em = Em::objeto;
            // Held here until fimNaRaiz moves it into the scene; inicioNoObjeto and fimDoTriangulo
            // use the pointer without testing it because em is objeto, or emTriangulo is true,
            // only in between.
            objeto = std::make_unique<ObjetoTriangularizado>("objeto", 0, 0, 0, 0.0f);
        }
    }

    void inicioNoFilhoDaRaiz(const ElementoXML& e) {
        switch (em) {
            case Em::window:
                inicioNaWindow(e);
                break;
            case Em::luz:
                // Only the coordinates of a sole child are read, when the light ends.
                if (++filhosDaLuz == 1) {
                    // A missing coordinate does not stop the building yet. With two children, the
                    // first lacking "x", the message is therefore the one about the number of
                    // points, not "Erro no XML".
                    posicaoDaLuz = tripla(e, "x", "y", "z");
                }
                break;
            case Em::objeto:
                inicioNoObjeto(e);
                break;
            case Em::outro:
                break;
        }
    }

    void inicioNaWindow(const ElementoXML& e) {
        if (e.chamado("point")) {
            // Only the presence of the three attributes matters; the numbers are dropped. The
            // totals are judged by fimNaRaiz.
            if (!tripla(e, "x", "y", "z")) {
                paraSemTitulo();
            }
            ++pontosDaWindow;
        } else if (e.chamado("vector")) {
            if (!tripla(e, "a", "b", "c")) {
                paraSemTitulo();
            }
            ++vetoresDaWindow;
        }
    }

    void inicioNoObjeto(const ElementoXML& e) {
        if (e.chamado("triangle")) {
            emTriangulo = true;
            // Every facet starts with empty slots, since the filling order and the final check
            // both rely on which ones are null.
            for (auto& p : vertices) {
                p.reset();
            }
            vetor.reset();
        } else if (e.chamado("diff_ref_coef")) {
            if (auto c = cor(e)) {
                objeto->setReflexaoDifusa(*c);
            }
        } else if (e.chamado("amb_ref_coef")) {
            if (auto c = cor(e)) {
                objeto->setReflexaoAmbiente(*c);
            }
        } else if (e.chamado("spec_ref_coef")) {
            if (auto c = cor(e)) {
                objeto->setReflexaoEspecular(*c);
            }
        } else if (e.chamado("shine_coef")) {
            if (auto valor = e.atributo("value")) {
                objeto->setBrilho(leNumeroLeniente(*valor));
            } else {
                paraSemTitulo();
            }
        }
    }

    void inicioNoTriangulo(const ElementoXML& e) {
        if (e.chamado("point")) {
            if (auto t = tripla(e, "x", "y", "z")) {
                // A fourth point replaces the third.
                auto& vago = !vertices[0] ? vertices[0] : !vertices[1] ? vertices[1] : vertices[2];
                // Slots fill from the first to the last: five points leave the first, the second
                // and the fifth.
                vago = ponto("ponto triangulo", *t);
            } else {
                paraSemTitulo();
            }
        } else if (e.chamado("vector")) {
            if (auto t = tripla(e, "a", "b", "c")) {
                // A later vector replaces the one before it, without an error.
                vetor = ponto("normal", *t);
            } else {
                paraSemTitulo();
            }
        }
    }

    void fimDoTriangulo() {
        emTriangulo = false;
        // The slots fill in order, so a third vertex implies the other two.
        if (!vertices[2] || !vetor) {
            para(ErroCena::deVerificacao("Triangulo precisa de tres pontos e um vetor"));
            return;
        }
        // Into the object's arrays at once: no facet waits as an object of its own.
        objeto->adicionaTriangulo(
            std::make_unique<Triangulo>("Triangulo", std::move(vertices[0]), std::move(vertices[1]),
                                        std::move(vertices[2]), std::move(vetor)));
    }

    void fimNaRaiz() {
        switch (em) {
            case Em::window:
                // Points are judged before vectors: three points and no vector give the message
                // about points.
                if (pontosDaWindow != 2) {
                    para(ErroCena::deVerificacao("Window precisa de dois pontos"));
                } else if (vetoresDaWindow != 1) {
                    para(ErroCena::deVerificacao("Window precisa de um vetor"));
                }
                break;
            case Em::luz:
                fimDaLuz();
                break;
            case Em::objeto:
                // Done after the last facet is in and before the object leaves; objeto is null
                // from the next step on.
                objeto->ajustaAoTamanho();
                cena.adiciona(std::move(objeto));
                break;
            case Em::outro:
                break;
        }
        em = Em::outro;
    }

    void fimDaLuz() {
        // The count comes first, so posicaoDaLuz is looked at only for a sole child.
        if (filhosDaLuz != 1) {
            para(ErroCena::deVerificacao("Light Spot precisa em 1 ponto"));
        } else if (!posicaoDaLuz) {
            paraSemTitulo();  // the child is not an element, or lacks a coordinate
        } else {
            auto p = ponto("Light Spot", *posicaoDaLuz);
            p->setCor(corDaLuz);
            p->setLuz(true);
            cena.adiciona(std::move(p));
        }
    }

    CenaXML cena;
    // Once set, events only keep the depth up to date.
    std::optional<ErroCena> parada;
    int profundidade = 0;
    // Which child of the root is open; outro also stands for none.
    Em em = Em::outro;

    int pontosDaWindow = 0;
    int vetoresDaWindow = 0;

    Cor corDaLuz;
    int filhosDaLuz = 0;
    std::optional<Tripla> posicaoDaLuz;

    std::unique_ptr<ObjetoTriangularizado> objeto;
    bool emTriangulo = false;
    std::unique_ptr<Ponto> vertices[3];
    std::unique_ptr<Ponto> vetor;
};

std::variant<CenaXML, ErroCena> CenaXML::le(FonteDeBytes& fonte,
                                            const std::string& nomeDoDocumento) {
    // The order of the handlers matters: ErroAnaliseXML and std::bad_alloc both derive from
    // std::exception, so the general one must come last or it would take their messages away.
    try {
        MontadorDeCena montador;
        AnalisadorXML::analisa(fonte, nomeDoDocumento, montador);
        return std::move(montador).resultado();
    } catch (const ErroAnaliseXML& e) {
        return ErroCena::deAnalise(e);
    } catch (const std::bad_alloc&) {
        return ErroCena::faltaMemoria(nomeDoDocumento);
    } catch (const std::exception&) {
        return ErroCena::erroNoXML();
    }
}

std::variant<CenaXML, ErroCena> CenaXML::le(const std::string& nomeArquivo) {
    // This handler is for the opening of the file; a parse or read error met later is already a
    // value when the inner le returns.
    try {
        ArquivoDeEntrada arquivo(nomeArquivo);
        return le(arquivo, nomeArquivo);
    } catch (const ErroAnaliseXML& e) {
        return ErroCena::deAnalise(e);
    }
}

std::variant<CenaXML, ErroCena, Cancelamento> CenaXML::le(const std::string& nomeArquivo,
                                                          Progresso& progresso) {
    try {
        progresso.etapa("Lendo cena...");
        ArquivoDeEntrada arquivo(nomeArquivo);
        std::error_code erro;
        // The form with an error code does not throw. On failure its result is not a size, so 0,
        // meaning unknown, is passed on instead.
        const std::uintmax_t tamanho = std::filesystem::file_size(nomeArquivo, erro);
        FonteComProgresso fonte(arquivo, erro ? 0 : tamanho, progresso);
        auto lida = le(fonte, nomeArquivo);
        // Asked before looking at lida, so a cancelled reading is reported as such whether it
        // ended with a scene or with an error.
        if (progresso.cancelado()) {
            return Cancelamento{};
        }
        if (auto* falha = std::get_if<ErroCena>(&lida)) {
            return std::move(*falha);
        }
        return std::move(std::get<CenaXML>(lida));
    } catch (const ErroAnaliseXML& e) {
        return ErroCena::deAnalise(e);
    } catch (const Cancelamento& cancelamento) {
        // Reached when the cancellation comes out as an exception, rather than being noticed by
        // the test above.
        return cancelamento;
    } catch (const std::bad_alloc&) {
        return ErroCena::faltaMemoria(nomeArquivo);
    }
}

ConteudoMundo CenaXML::conteudo() && {
    ConteudoMundo conteudo;
    conteudo.objetos.reserve(objetos.size());
    for (Objeto& objeto : objetos) {
        // The visitor moves whichever of the two pointer types is held into the one list, keeping
        // the document's order.
        std::visit([&](auto& o) { conteudo.objetos.push_back(std::move(o)); }, objeto);
    }
    // The pointers left behind are null after the move, so they are dropped rather than kept as
    // objects.
    objetos.clear();
    conteudo.corLuzAmbiente = corLuzAmbiente;
    return conteudo;
}
