#include "support/DocumentoXML.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <new>
#include <optional>
#include <string_view>
#include <variant>

#include "base/EntradaLimitada.h"
#include "scene/ErroAnaliseXML.h"

namespace {

struct LiberaContexto {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

// The file being read, and whether a read failed or passed the input limit.
struct Leitura {
    EntradaLimitada& entrada;
    bool falhou = false;
};

// What the error handler saw: the first fatal error and the first plain error.
struct Erros {
    std::optional<ErroAnaliseXML> primeiroFatal;
    std::optional<ErroAnaliseXML> primeiroErro;
};

std::string semQuebraNoFim(const char* mensagem) {
    std::string_view m = mensagem == nullptr ? std::string_view{} : std::string_view(mensagem);
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r')) {
        m.remove_suffix(1);
    }
    return std::string(m);
}

template <typename Erro>
void registraErro(void* dados, Erro erro) {
    auto* contexto = static_cast<xmlParserCtxt*>(dados);
    auto* erros = static_cast<Erros*>(contexto->_private);
    if (erro == nullptr || erros == nullptr || erro->level < XML_ERR_ERROR) {
        return;
    }
    auto& alvo = erro->level == XML_ERR_FATAL ? erros->primeiroFatal : erros->primeiroErro;
    if (!alvo) {
        alvo.emplace(erro->line, erro->int2, semQuebraNoFim(erro->message));
    }
}

// No external entity or DTD is ever resolved, whatever the options say.
xmlParserInput* recusaEntidadeExterna(void*, const xmlChar*, const xmlChar*) {
    return nullptr;
}

int le(void* dados, char* buffer, int tamanho) {
    auto* leitura = static_cast<Leitura*>(dados);
    const auto lidos = leitura->entrada.le(buffer, static_cast<std::size_t>(tamanho));
    if (!lidos) {
        leitura->falhou = true;
        return -1;
    }
    return static_cast<int>(*lidos);
}

int fecha(void*) {
    return 0;
}  // the file is closed by its owner

ErroAnaliseXML erroDeLeitura(const std::string& nomeArquivo, const std::string& motivo) {
    return ErroAnaliseXML(0, 0, "\"" + nomeArquivo + "\": " + motivo);
}

ErroAnaliseXML erroDeAnalise(const Erros& erros, const xmlParserCtxt& contexto) {
    if (erros.primeiroFatal) {
        return *erros.primeiroFatal;
    }
    if (erros.primeiroErro) {
        return *erros.primeiroErro;
    }
    const xmlError& ultimo = contexto.lastError;
    return ErroAnaliseXML(ultimo.line, ultimo.int2, semQuebraNoFim(ultimo.message));
}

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

}  // namespace

DocumentoXML::DocumentoXML(const std::string& nomeArquivo) {
    auto aberta = EntradaLimitada::abre(nomeArquivo);
    if (const auto* porque = std::get_if<std::string>(&aberta)) {
        throw erroDeLeitura(nomeArquivo, *porque);
    }
    auto& entrada = std::get<EntradaLimitada>(aberta);
    xmlInitParser();
    std::unique_ptr<xmlParserCtxt, LiberaContexto> contexto(xmlNewParserCtxt());
    if (!contexto) {
        throw std::bad_alloc();
    }
    Erros erros;
    contexto->_private = &erros;
    contexto->sax->serror = registraErro;
    contexto->sax->resolveEntity = recusaEntidadeExterna;
    contexto->sax->externalSubset = nullptr;
    Leitura leitura{entrada};
    const CalaErrosSemContexto calados;
    documento.reset(xmlCtxtReadIO(contexto.get(), le, fecha, &leitura, nomeArquivo.c_str(), nullptr,
                                  opcoesSeguras));
    if (leitura.falhou) {
        documento.reset();
        throw erroDeLeitura(nomeArquivo, entrada.getMotivo());
    }
    if (!documento || contexto->wellFormed == 0 ||
        xmlDocGetRootElement(documento.get()) == nullptr) {
        documento.reset();
        throw erroDeAnalise(erros, *contexto);
    }
}

NoXML DocumentoXML::getRaiz() const {
    return NoXML(xmlDocGetRootElement(documento.get()));
}
