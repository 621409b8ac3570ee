#include "scene/AnalisadorXML.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <vector>

#include "scene/ErroAnaliseXML.h"

namespace {

struct LiberaContexto {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

struct LiberaDocumento {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

struct LiberaNos {
    void operator()(xmlNode* n) const { xmlFreeNodeList(n); }
};

std::string semQuebraNoFim(const char* mensagem) {
    std::string_view m = mensagem == nullptr ? std::string_view{} : std::string_view(mensagem);
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r')) {
        m.remove_suffix(1);
    }
    return std::string(m);
}

std::string_view vista(const xmlChar* s) {
    return s == nullptr ? std::string_view{} : std::string_view(reinterpret_cast<const char*>(s));
}

std::string_view vista(const xmlChar* inicio, const xmlChar* fim) {
    return {reinterpret_cast<const char*>(inicio), static_cast<std::size_t>(fim - inicio)};
}

bool soEspacos(const xmlChar* s, int n) {
    for (int i = 0; i < n; ++i) {
        if (s[i] != ' ' && s[i] != '\t' && s[i] != '\n' && s[i] != '\r') {
            return false;
        }
    }
    return true;
}

// The text nodes a tree would build: consecutive pieces of text (or of CDATA) join one node.
enum class Corrida { nenhuma, texto, cdata };

// One reading, reached from the parser context. Entity contents are parsed by libxml2 in
// contexts of their own that share this one; there the tree builder does its usual work, so
// that entities behave exactly as when the whole document is built.
class Leitura {
  public:
    Leitura(xmlParserCtxt* contexto, FonteDeBytes& fonte, OuvinteXML& ouvinte)
        : contexto(contexto), fonte(fonte), ouvinte(ouvinte) {}

    // The reading of the document itself, or null inside an entity's own context.
    static Leitura* de(void* ctx) {
        auto* c = static_cast<xmlParserCtxt*>(ctx);
        auto* l = c == nullptr ? nullptr : static_cast<Leitura*>(c->_private);
        return l != nullptr && l->contexto == c ? l : nullptr;
    }
    static Leitura* deQualquerContexto(void* ctx) {
        auto* c = static_cast<xmlParserCtxt*>(ctx);
        return c == nullptr ? nullptr : static_cast<Leitura*>(c->_private);
    }

    int le(char* buffer, int tamanho) {
        if (falha) {
            return -1;
        }
        // The parser needs its buffer filled (it finds the encoding and the XML declaration in
        // the first bytes), so a source that gives short pieces is asked again.
        try {
            std::size_t total = 0;
            const auto pedido = static_cast<std::size_t>(tamanho);
            while (total < pedido) {
                const std::size_t n = fonte.le({buffer + total, pedido - total});
                if (n == 0) {
                    break;
                }
                total += n;
            }
            return static_cast<int>(total);
        } catch (...) {
            falha = std::current_exception();
            return -1;
        }
    }

    void inicio(const xmlChar* nomeLocal, const xmlChar* prefixo, int nAtributos, int nPadrao,
                const xmlChar** atributos) {
        corrida = Corrida::nenhuma;
        viuRaiz = true;
        ++profundidade;
        // Attributes defaulted by the DTD come last; the tree leaves them out.
        if ((contexto->loadsubset & XML_COMPLETE_ATTRS) == 0) {
            nAtributos -= nPadrao;
        }
        juntaAtributos(nAtributos, atributos);
        avisa([&] {
            ouvinte.inicioDeElemento(
                ElementoXML(vista(nomeLocal), prefixo != nullptr, listaDeAtributos));
        });
    }

    void fim() {
        corrida = Corrida::nenhuma;
        --profundidade;
        avisa([&] { ouvinte.fimDeElemento(); });
    }

    void texto(const xmlChar* s, int n, Corrida tipo) {
        if (profundidade == 0) {
            return;  // outside the root nothing holds it
        }
        if (corrida == tipo) {
            // The tree builder refuses a text node that grows beyond libxml2's limit.
            if (comprimento + static_cast<std::size_t>(n) > XML_MAX_TEXT_LENGTH &&
                (contexto->options & XML_PARSE_HUGE) == 0) {
                textoGrandeDemais();
                return;
            }
            comprimento += static_cast<std::size_t>(n);
        } else {
            corrida = tipo;
            comprimento = static_cast<std::size_t>(n);
            contada = false;
        }
        if (!contada && (tipo == Corrida::cdata || !soEspacos(s, n))) {
            contada = true;
            avisa([&] { ouvinte.outroFilho(); });
        }
    }

    void outroNo() {
        corrida = Corrida::nenhuma;
        if (profundidade > 0) {
            avisa([&] { ouvinte.outroFilho(); });
        }
    }

    void registraErro(const xmlError& erro) {
        if (erro.level < XML_ERR_ERROR) {
            return;
        }
        auto& alvo = erro.level == XML_ERR_FATAL ? primeiroFatal : primeiroErro;
        if (!alvo) {
            alvo.emplace(erro.line, erro.int2, semQuebraNoFim(erro.message));
        }
    }

    // What ended the reading, thrown again; or the parse error of a document refused.
    void concluiCom(bool documentoAceito) const {
        if (falha) {
            std::rethrow_exception(falha);
        }
        if (!documentoAceito || contexto->wellFormed == 0 || !viuRaiz) {
            throw erroDeAnalise();
        }
    }

  private:
    template <typename Aviso>
    void avisa(Aviso aviso) {
        if (falha) {
            return;
        }
        try {
            aviso();
        } catch (...) {
            falha = std::current_exception();
            xmlStopParser(contexto);
        }
    }

    void juntaAtributos(int n, const xmlChar** atributos) {
        listaDeAtributos.clear();
        decodificados.assign(static_cast<std::size_t>(n), std::nullopt);
        for (int i = 0; i < n; ++i) {
            const xmlChar* const* a = atributos + 5 * i;
            std::string_view valor = vista(a[3], a[4]);
            if (valor.find('&') != std::string_view::npos) {
                decodificados[static_cast<std::size_t>(i)] = decodifica(a[3], a[4]);
            }
        }
        for (int i = 0; i < n; ++i) {
            const xmlChar* const* a = atributos + 5 * i;
            const auto& d = decodificados[static_cast<std::size_t>(i)];
            listaDeAtributos.push_back(
                {vista(a[0]), a[1] != nullptr, d ? std::string_view(*d) : vista(a[3], a[4])});
        }
    }

    // A value with references is split by the tree builder into text and entity references
    // (resolving character references and the predefined entities, and giving each internal
    // entity its parsed contents the first time); the same call, so the same effects.
    std::string decodifica(const xmlChar* inicio, const xmlChar* fim) const {
        std::unique_ptr<xmlNode, LiberaNos> nos(
            xmlStringLenGetNodeList(contexto->myDoc, inicio, static_cast<int>(fim - inicio)));
        std::string valor;
        for (const xmlNode* n = nos.get(); n != nullptr; n = n->next) {
            if (n->type == XML_TEXT_NODE) {
                valor += vista(n->content);
            } else if (n->type == XML_ENTITY_REF_NODE) {
                valor += "&";
                valor += vista(n->name);
                valor += ";";
            }
        }
        return valor;
    }

    // As the tree builder does: an error (not a fatal one) and the end of the parsing.
    void textoGrandeDemais() {
        const xmlParserInput* entrada = contexto->input;
        if (entrada != nullptr && entrada->filename == nullptr && contexto->inputNr > 1) {
            entrada = contexto->inputTab[contexto->inputNr - 2];
        }
        if (!primeiroErro) {
            primeiroErro.emplace(entrada == nullptr ? 0 : entrada->line,
                                 entrada == nullptr ? 0 : entrada->col,
                                 "xmlSAX2Characters: huge text node");
        }
        contexto->errNo = XML_ERR_NO_MEMORY;
        contexto->instate = XML_PARSER_EOF;
        contexto->disableSAX = 1;
    }

    ErroAnaliseXML erroDeAnalise() const {
        if (primeiroFatal) {
            return *primeiroFatal;
        }
        if (primeiroErro) {
            return *primeiroErro;
        }
        const xmlError& ultimo = contexto->lastError;
        return ErroAnaliseXML(ultimo.line, ultimo.int2, semQuebraNoFim(ultimo.message));
    }

    xmlParserCtxt* contexto;
    FonteDeBytes& fonte;
    OuvinteXML& ouvinte;
    std::exception_ptr falha;
    std::optional<ErroAnaliseXML> primeiroFatal;
    std::optional<ErroAnaliseXML> primeiroErro;
    bool viuRaiz = false;
    int profundidade = 0;
    Corrida corrida = Corrida::nenhuma;
    std::size_t comprimento = 0;
    bool contada = false;
    std::vector<ElementoXML::Atributo> listaDeAtributos;
    std::vector<std::optional<std::string>> decodificados;
};

// --- libxml2's callbacks ------------------------------------------------------------------

void inicioDeElemento(void* ctx, const xmlChar* nomeLocal, const xmlChar* prefixo,
                      const xmlChar* uri, int nNamespaces, const xmlChar** namespaces,
                      int nAtributos, int nPadrao, const xmlChar** atributos) {
    if (Leitura* l = Leitura::de(ctx)) {
        l->inicio(nomeLocal, prefixo, nAtributos, nPadrao, atributos);
    } else {
        xmlSAX2StartElementNs(ctx, nomeLocal, prefixo, uri, nNamespaces, namespaces, nAtributos,
                              nPadrao, atributos);
    }
}

void fimDeElemento(void* ctx, const xmlChar* nomeLocal, const xmlChar* prefixo,
                   const xmlChar* uri) {
    if (Leitura* l = Leitura::de(ctx)) {
        l->fim();
    } else {
        xmlSAX2EndElementNs(ctx, nomeLocal, prefixo, uri);
    }
}

void caracteres(void* ctx, const xmlChar* s, int n) {
    if (Leitura* l = Leitura::de(ctx)) {
        l->texto(s, n, Corrida::texto);
    } else {
        xmlSAX2Characters(ctx, s, n);
    }
}

void blocoCDATA(void* ctx, const xmlChar* s, int n) {
    if (Leitura* l = Leitura::de(ctx)) {
        l->texto(s, n, Corrida::cdata);
    } else {
        xmlSAX2CDataBlock(ctx, s, n);
    }
}

void comentario(void* ctx, const xmlChar* texto) {
    if (Leitura* l = Leitura::de(ctx)) {
        l->outroNo();
    } else {
        xmlSAX2Comment(ctx, texto);
    }
}

void instrucao(void* ctx, const xmlChar* alvo, const xmlChar* dados) {
    if (Leitura* l = Leitura::de(ctx)) {
        l->outroNo();
    } else {
        xmlSAX2ProcessingInstruction(ctx, alvo, dados);
    }
}

void referencia(void* ctx, const xmlChar* nome) {
    if (Leitura* l = Leitura::de(ctx)) {
        l->outroNo();
    } else {
        xmlSAX2Reference(ctx, nome);
    }
}

void registraErro(void* ctx, xmlError* erro) {
    Leitura* l = Leitura::deQualquerContexto(ctx);
    if (l != nullptr && erro != nullptr) {
        l->registraErro(*erro);
    }
}

// No external entity or DTD is ever resolved, whatever the options say.
xmlParserInput* recusaEntidadeExterna(void*, const xmlChar*, const xmlChar*) {
    return nullptr;
}

int le(void* dados, char* buffer, int tamanho) {
    return static_cast<Leitura*>(dados)->le(buffer, tamanho);
}

int fecha(void*) {
    return 0;
}  // the source is closed by its owner

// libxml2 reports a few errors without a parser context (a failed encoding conversion), through
// this thread's generic handler, which prints them on stderr. The parser's own error already says
// why such a file is refused, so while a file is read they are dropped.
class CalaErrosSemContexto {
  public:
    CalaErrosSemContexto() : anterior(xmlGenericError), contextoAnterior(xmlGenericErrorContext) {
        xmlSetGenericErrorFunc(nullptr, descarta);
    }
    ~CalaErrosSemContexto() { xmlSetGenericErrorFunc(contextoAnterior, anterior); }
    CalaErrosSemContexto(const CalaErrosSemContexto&) = delete;
    CalaErrosSemContexto& operator=(const CalaErrosSemContexto&) = delete;

  private:
    static void descarta(void*, const char*, ...) {}

    xmlGenericErrorFunc anterior;
    void* contextoAnterior;
};

constexpr int opcoesSeguras = XML_PARSE_NONET;  // no NOENT, DTDLOAD, DTDATTR, DTDVALID, HUGE

void preparaSAX(xmlSAXHandler& sax) {
    sax.startElementNs = inicioDeElemento;
    sax.endElementNs = fimDeElemento;
    sax.characters = caracteres;
    sax.ignorableWhitespace = caracteres;
    sax.cdataBlock = blocoCDATA;
    sax.comment = comentario;
    sax.processingInstruction = instrucao;
    sax.reference = referencia;
    sax.serror = registraErro;
    sax.resolveEntity = recusaEntidadeExterna;
    sax.externalSubset = nullptr;
}

}  // namespace

void AnalisadorXML::analisa(FonteDeBytes& fonte, const std::string& nomeDoDocumento,
                            OuvinteXML& ouvinte) {
    xmlInitParser();
    std::unique_ptr<xmlParserCtxt, LiberaContexto> contexto(xmlNewParserCtxt());
    if (!contexto) {
        throw std::bad_alloc();
    }
    // The declarations of the DTD are kept by libxml2's own handlers (entities are looked up
    // there); the content goes to the listener.
    preparaSAX(*contexto->sax);
    Leitura leitura(contexto.get(), fonte, ouvinte);
    contexto->_private = &leitura;
    const CalaErrosSemContexto calados;
    std::unique_ptr<xmlDoc, LiberaDocumento> documento(xmlCtxtReadIO(
        contexto.get(), le, fecha, &leitura, nomeDoDocumento.c_str(), nullptr, opcoesSeguras));
    leitura.concluiCom(documento != nullptr);
}
