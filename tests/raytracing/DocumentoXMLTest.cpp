/*
 * Reads small XML texts through DocumentoXML and compares what comes back with fixed expectations.
 * Accepted texts are checked by walking down from getRaiz through getFilhos and getAtributo. For
 * refused ones, erroAoLer turns the exception thrown by the constructor into a value whose line,
 * position and reason can be compared. Where silence matters, stderr is captured before the read,
 * because libxml2 prints its errors there unless told otherwise.
 */
#include "support/DocumentoXML.h"

#include <gtest/gtest.h>
#include <libxml/globals.h>
#include <libxml/xmlerror.h>

#include <string>
#include <vector>

#include "scene/ErroAnaliseXML.h"
#include "support/PastaTemporaria.h"

namespace {

// Keeps the order of the nodes, so comparing the result checks order and count as well as names.
std::vector<std::string> nomes(const std::vector<NoXML>& nos) {
    std::vector<std::string> r;
    for (const NoXML& n : nos) {
        r.push_back(n.getNome());
    }
    return r;
}

// Parses the text and returns the parse error it raises (the test fails when there is none).
ErroAnaliseXML erroAoLer(const PastaTemporaria& pasta, const std::string& texto) {
    // Every call uses the same file name, so tests that loop over cases rely on escreve replacing
    // the previous text.
    std::string arquivo = pasta.escreve("cena.xml", texto);
    try {
        DocumentoXML documento(arquivo);
    } catch (const ErroAnaliseXML& e) {
        return e;
    }
    ADD_FAILURE() << "no parse error for: " << texto;
    // ADD_FAILURE does not leave the function, so a value is still needed; no test expects -1 or
    // an empty reason, so the caller's own checks fail too.
    return ErroAnaliseXML(-1, -1, "");
}

class DocumentoXMLTest : public testing::Test {
  protected:
    PastaTemporaria pasta;
};

TEST_F(DocumentoXMLTest, EspacosNaoSaoFilhosMasComentariosETextoSao) {
    // The four runs of white space between the children yield no node, yet the CDATA section
    // holding a single space does. The names also show that case is kept, that a processing
    // instruction goes by its target and that a prefix stays in the name.
    DocumentoXML doc(
        pasta.escreve("a.xml",
                      "<raiz>\n  <window/>\n\t<!-- nota -->\r\n  <Window>  </Window>"
                      "texto<![CDATA[ ]]><?pi dados?><p:x xmlns:p='urn:a'/>\n</raiz>"));
    std::vector<NoXML> filhos = doc.getRaiz().getFilhos();
    EXPECT_EQ(nomes(filhos), (std::vector<std::string>{"window", "#comment", "Window", "#text",
                                                       "#cdata-section", "pi", "p:x"}));
    EXPECT_TRUE(filhos[0].ehElemento());
    EXPECT_FALSE(filhos[1].ehElemento());
    EXPECT_TRUE(filhos[2].getFilhos().empty());  // only white space inside
    EXPECT_EQ(doc.getRaiz().getNome(), "raiz");
}

TEST_F(DocumentoXMLTest, AtributosPorNomeExato) {
    DocumentoXML doc(
        pasta.escreve("a.xml",
                      "<!DOCTYPE r [<!ENTITY um '1'>]>"
                      "<r x='1,5' X='2' vazio='' e='&um;0' amp='&lt;3' q:x='4' xmlns:q='urn:q'/>"));
    NoXML raiz = doc.getRaiz();
    EXPECT_EQ(raiz.getAtributo("x"), "1,5");
    EXPECT_EQ(raiz.getAtributo("X"), "2");
    // An attribute that is present but empty gives an empty string, distinct from the nullopt of
    // an absent one.
    EXPECT_EQ(raiz.getAtributo("vazio"), "");
    EXPECT_EQ(raiz.getAtributo("e"), "&um;0");  // entities are not substituted
    EXPECT_EQ(raiz.getAtributo("amp"), "<3");   // the predefined ones are plain characters
    EXPECT_EQ(raiz.getAtributo("q:x"), "4");
    EXPECT_EQ(raiz.getAtributo("y"), std::nullopt);
}

TEST_F(DocumentoXMLTest, NoQueNaoEhElementoNaoTemAtributos) {
    DocumentoXML doc(pasta.escreve("a.xml", "<r><!-- x='1' --></r>"));
    // With at(), a dropped comment node would throw instead of reading past the end of the vector.
    EXPECT_EQ(doc.getRaiz().getFilhos().at(0).getAtributo("x"), std::nullopt);
}

TEST_F(DocumentoXMLTest, ArquivoMalFormadoDizLinhaPosicaoEMotivo) {
    testing::internal::CaptureStderr();
    ErroAnaliseXML e = erroAoLer(pasta, "<raiz>\n  <window>\n</raiz>\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nothing printed by the parser
    EXPECT_EQ(e.getLinha(), 3);
    // Columns count from 1: "</raiz>" takes 1 to 7, so 8 is the place just after the closing tag.
    EXPECT_EQ(e.getPosicao(), 8);
    // libxml2 ends its messages with a newline, which the reason must not carry.
    EXPECT_EQ(e.getMotivo(), "Opening and ending tag mismatch: window line 2 and raiz");
}

// The text begins with NUL bytes, so the string needs its explicit length of 20; without it, it
// would end up empty.
TEST_F(DocumentoXMLTest, ConversaoDeCodificacaoQueFalhaNaoEscreveNoStderr) {
    // Four bytes that announce UCS-4, then content that is not UCS-4.
    const std::string ucs4Invalido("\0\0\0<\0\0\0c\0\0\0>\0\0\0\0\xff\xff\xff\xff", 20);
    testing::internal::CaptureStderr();
    ErroAnaliseXML e = erroAoLer(pasta, ucs4Invalido);
    // GoogleTest allows one stderr capture at a time, so this one must be closed before the next
    // begins.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(e.getMotivo(), "switching encoding: encoder error");
    // Once the file has been read, this thread's handler is the one it was before.
    testing::internal::CaptureStderr();
    // Calls the thread's handler directly: if the reader had left a silent one installed, the mark
    // would not reach stderr.
    xmlGenericError(xmlGenericErrorContext, "marca\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "marca\n");
}

TEST_F(DocumentoXMLTest, DocumentosQueNaoSaoXMLBemFormado) {
    struct Caso {
        std::string texto;
        int linha;
        std::string motivo;
    };
    for (const Caso& c :
         {Caso{"", 1, "Document is empty"}, Caso{"   \n", 2, "Start tag expected, '<' not found"},
          Caso{"<a/><b/>", 1, "Extra content at the end of the document"},
          Caso{"<a x='1' x='2'/>", 1, "Attribute x redefined"},
          Caso{"<a>&nada;</a>", 1, "Entity 'nada' not defined"}}) {
        ErroAnaliseXML e = erroAoLer(pasta, c.texto);
        EXPECT_EQ(e.getLinha(), c.linha) << c.texto;
        // A position above 0 tells a parse error from a file that could not be read, which gives 0
        // for both line and position.
        EXPECT_GT(e.getPosicao(), 0) << c.texto;
        EXPECT_EQ(e.getMotivo(), c.motivo) << c.texto;
    }
}

TEST_F(DocumentoXMLTest, ArquivoQueNaoPodeSerLido) {
    for (const std::string& nome :
         {(pasta.caminho() / "nao-existe.xml").string(), pasta.caminho().string()}) {
        testing::internal::CaptureStderr();
        try {
            DocumentoXML doc(nome);
            ADD_FAILURE() << nome;
        } catch (const ErroAnaliseXML& e) {
            EXPECT_EQ(e.getLinha(), 0);
            EXPECT_EQ(e.getPosicao(), 0);
            EXPECT_NE(e.getMotivo().find(nome), std::string::npos) << e.getMotivo();
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// An external DTD is never read: its default attribute would otherwise appear.
TEST_F(DocumentoXMLTest, DTDExternoNaoEhCarregado) {
    // The DTD sits beside the document, so a missing x means that it was not loaded, not that it
    // could not be found.
    pasta.escreve("externo.dtd", "<!ATTLIST r x CDATA '7'>");
    DocumentoXML doc(pasta.escreve("a.xml", "<!DOCTYPE r SYSTEM 'externo.dtd'><r/>"));
    EXPECT_EQ(doc.getRaiz().getAtributo("x"), std::nullopt);
    DocumentoXML passwd(pasta.escreve("b.xml", "<!DOCTYPE r SYSTEM 'file:///etc/passwd'><r/>"));
    EXPECT_EQ(passwd.getRaiz().getNome(), "r");  // /etc/passwd as a DTD would not parse
}

// An external entity is never read: the reference stays a reference with no children.
TEST_F(DocumentoXMLTest, EntidadeExternaNaoEhLida) {
    std::string externo = pasta.escreve("externo.txt", "<point x='9'/>");
    // Reading e would add a point element below the reference; reading p would put an element
    // where only declarations may stand, and the parse would fail.
    DocumentoXML doc(pasta.escreve("a.xml", "<!DOCTYPE r [<!ENTITY e SYSTEM 'file://" + externo +
                                                "'><!ENTITY % p SYSTEM '" + externo +
                                                "'> %p;]><r>&e;</r>"));
    std::vector<NoXML> filhos = doc.getRaiz().getFilhos();
    ASSERT_EQ(filhos.size(), 1u);
    EXPECT_FALSE(filhos[0].ehElemento());
    EXPECT_EQ(filhos[0].getNome(), "e");
    EXPECT_TRUE(filhos[0].getFilhos().empty());
    EXPECT_EQ(filhos[0].getAtributo("x"), std::nullopt);
}

TEST_F(DocumentoXMLTest, EntidadeExternaEmAtributoEhRecusada) {
    std::string externo = pasta.escreve("externo.txt", "9");
    // XML forbids external entities in attribute values, so this is an error, whereas the same
    // reference in content just stays a node.
    ErroAnaliseXML e =
        erroAoLer(pasta, "<!DOCTYPE r [<!ENTITY e SYSTEM '" + externo + "'>]><r x='&e;'/>");
    EXPECT_EQ(e.getMotivo(), "Attribute references external entity 'e'");
}

// Returns only the DOCTYPE; the caller appends the root element. Each level repeats the one before
// ten times: l0 has 3 characters, l1 has 30 and l9 would have 3 × 10^9, from under 1 KB of text.
std::string bomba() {
    std::string dtd = "<!DOCTYPE r [<!ENTITY l0 'lol'>";
    for (int i = 1; i <= 9; ++i) {
        std::string anterior = "&l" + std::to_string(i - 1) + ";";
        dtd += "<!ENTITY l" + std::to_string(i) + " '";
        for (int k = 0; k < 10; ++k) {
            dtd += anterior;
        }
        dtd += "'>";
    }
    return dtd + "]>";
}

TEST_F(DocumentoXMLTest, BombaDeEntidadesEhRecusada) {
    for (std::string corpo : {"<r>&l9;</r>", "<r x='&l9;'/>"}) {
        ErroAnaliseXML e = erroAoLer(pasta, bomba() + corpo);
        // No entity here refers back to itself; the parser reports the excessive growth with the
        // same message as a loop.
        EXPECT_EQ(e.getMotivo(), "Detected an entity reference loop") << corpo;
    }
}

}  // namespace
