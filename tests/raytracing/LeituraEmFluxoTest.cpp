// The streaming scene reader against the one that builds the whole tree: same scenes, same
// refusals, on the cases where a stream differs from a tree (entities, text pieces, CDATA,
// DTD defaults, namespaces, limits), on the fuzz corpus and on the examples.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "scene/CenaXML.h"
#include "scene/ErroAnaliseXML.h"
#include "support/Arquivos.h"
#include "support/CenaXMLPorDOM.h"
#include "support/ComparaCenas.h"
#include "support/PastaTemporaria.h"

namespace {

// The fragments that the cases below are glued from. This one is a complete element, so it can
// stand inside a light or inside an entity's value.
const std::string ponto = "<point x='1' y='2' z='3'/>";
// Only the opening tag: a case that uses it must write `</light_spot>` itself, and what it puts
// between the two is what the case is about.
const std::string luz = "<light_spot r='1' g='1' b='1'>";
// Five entities for the cases that need a DTD: one element (p), plain text (um), an empty value
// (vazia), nested elements (o) and references to another entity (duas). `&duas;` expands in two
// steps, first to `&p;&p;` and then to two points. The document element must be `r`, as the
// DOCTYPE names it.
const std::string entidades =
    "<!DOCTYPE r [<!ENTITY p \"<point x='1' y='2' z='3'/>\"><!ENTITY um '1'><!ENTITY vazia ''>"
    "<!ENTITY o \"<object><triangle/></object>\"><!ENTITY duas '&p;&p;'>]>";

// What both readers must end in: a scene, or a refusal, which is an ErroCena in the variant they
// return.
enum class Fim { cena, recusa };

// A long run of one character (the cases at libxml2's text limit) is made only when its case
// runs, where the xml has the mark: a table of ready-made 10 MB texts would be built, and held,
// by every run of this test program.
constexpr std::string_view marca = "{recheio}";

// What takes the mark's place in a case's xml. The defaults serve the cases without a mark, which
// never look at it; a mark left with the default size would just be removed.
struct Recheio {
    std::size_t tamanho = 0;
    char caractere = ' ';
};

// The name becomes part of the test's name, so it has to be unique in the table and made of
// letters, digits or underscores, as GoogleTest demands of parameter names.
struct Caso {
    std::string nome;
    std::string xml;
    Fim fim;
    Recheio recheio{};
};

// Works on a copy, since the parameter is shared and const. Only the first mark is replaced:
// `<![CDATA[{recheio}]]>` with 10'000'001 times 'c' becomes one CDATA section of that many
// characters, while an xml without the mark comes back as it was.
std::string xmlDoCaso(const Caso& c) {
    std::string xml = c.xml;
    if (const auto onde = xml.find(marca); onde != std::string::npos) {
        xml.replace(onde, marca.size(), std::string(c.recheio.tamanho, c.recheio.caractere));
    }
    return xml;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Caso.
// Without it a parameter would be printed as raw bytes.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

class LeituraEmFluxoTest : public testing::TestWithParam<Caso> {
  protected:
    // GoogleTest builds a new fixture for each case, so no case sees the file that another one
    // wrote.
    PastaTemporaria pasta;
};

TEST_P(LeituraEmFluxoTest, IgualALeituraDaArvore) {
    const Caso& c = GetParam();
    const std::string arquivo = pasta.escreve("cena.xml", xmlDoCaso(c));
    const auto fluxo = CenaXML::le(arquivo);
    const auto arvore = leCenaXMLPorDOM(arquivo);
    // An empty optional means that no difference was found. This alone would pass if both readers
    // were wrong in the same way, which is why the next check pins the expected end.
    EXPECT_EQ(diferencaEntreLeituras(fluxo, arvore), std::nullopt) << "stream / tree";
    // The message goes out only when the check fails, and tells why a scene was refused. The
    // variant is asked first because std::get throws when it holds the other alternative.
    EXPECT_EQ(std::holds_alternative<ErroCena>(fluxo), c.fim == Fim::recusa)
        << (std::holds_alternative<ErroCena>(fluxo) ? std::get<ErroCena>(fluxo).mensagem : "");
}

// Some cases come in pairs that mark a border: a text of 10'000'000 spaces is still a scene and
// one of 10'000'001 is refused, so a change to either size loses the border. The UTF-16 case gives
// its length, 10 bytes, because the text has NULs inside: built from the literal alone, the string
// would end after `<`, with 3 bytes.
INSTANTIATE_TEST_SUITE_P(
    Casos, LeituraEmFluxoTest,
    testing::Values(
        Caso{"EntidadeComElementoNaLuz", entidades + "<r>" + luz + "&p;</light_spot></r>",
             Fim::recusa},
        Caso{"MesmaEntidadeDuasVezes",
             entidades + "<r>" + luz + "&p;</light_spot>" + luz + "&p;&p;</light_spot></r>",
             Fim::recusa},
        Caso{"EntidadeComObjetoNaRaizNaoEhObjeto",
             entidades + "<r>&o;&o;<object>&o;&duas;</object></r>", Fim::cena},
        Caso{"EntidadeVaziaContaComoFilho",
             entidades + "<r>" + luz + "&vazia;" + ponto + "</light_spot></r>", Fim::recusa},
        Caso{"ReferenciasEmAtributos",
             entidades + "<r>" + luz + "</light_spot><light_spot r='&#50;.5' g='1&um;' b='&lt;3'>" +
                 "<p x='&#x31;' y='&um;' z='&amp;'/></light_spot></r>",
             Fim::recusa},
        Caso{"EntidadeEmAtributoDepoisNoConteudo",
             entidades + "<r><light_spot r='&um;' g='&um;5' b='0'>&um;</light_spot></r>",
             Fim::recusa},
        Caso{"ReferenciaDeCaractereEmAtributo",
             "<r><light_spot r='&#50;.5' g='1&#38;2' b='&lt;3'><p x='&#x31;' y=' 2' z='&#32;3'/>"
             "</light_spot></r>",
             Fim::cena},
        Caso{"EspacosEmPedacosSaoUmNoEmBranco",
             "<r>" + luz + " &#32;\n&#9; " + ponto + " </light_spot></r>", Fim::cena},
        Caso{"CDATAVazioNaLuz", "<r>" + luz + "<![CDATA[]]>" + ponto + "</light_spot></r>",
             Fim::recusa},
        Caso{"CDATAsVizinhosSaoUmNo", "<r>" + luz + "<![CDATA[a]]><![CDATA[b]]></light_spot></r>",
             Fim::recusa},
        Caso{"TextoECDATAAlternados", "<r>" + luz + "x<![CDATA[y]]>z" + ponto + "</light_spot></r>",
             Fim::recusa},
        Caso{"TextoEmPedacosComReferencias", "<r>" + luz + "a&amp;b&#65;c</light_spot></r>",
             Fim::recusa},
        Caso{"InstrucaoNaLuz", "<r>" + luz + "<?pi x='1' y='2' z='3'?></light_spot></r>",
             Fim::recusa},
        Caso{"PadraoDoDTDInternoNaoEhAtributo",
             "<!DOCTYPE r [<!ATTLIST point z CDATA '5'><!ATTLIST object xmlns:q CDATA 'urn:q'>]>"
             "<r>" +
                 luz + "<point x='1' y='2'/></light_spot></r>",
             Fim::recusa},
        Caso{"NamespacePadraoNaoMudaONome",
             "<r xmlns='urn:x'>" + luz + ponto +
                 "</light_spot><ambient_light r='0' g='0' b='0'/></r>",
             Fim::cena},
        Caso{"AtributoComPrefixoNaoServe",
             "<r xmlns:p='urn:p'><light_spot p:r='1' g='1' b='1'>" + ponto + "</light_spot></r>",
             Fim::recusa},
        Caso{"PrefixoNaoDeclarado",
             "<r><q:object><triangle/></q:object><light_spot q:r='1' r='0' g='1' b='1'>" + ponto +
                 "</light_spot></r>",
             Fim::cena},
        Caso{"XmlIdInvalidoEDuplicado",
             "<r><object xml:id='1 2'/><object xml:id='a'/><object xml:id='a'/></r>", Fim::cena},
        Caso{"EntidadeNaoDeclaradaComDTDExterno",
             "<!DOCTYPE r SYSTEM 'nada.dtd'><r>" + luz + "&u;</light_spot></r>", Fim::recusa},
        Caso{"MalFormadoDepoisDeUmaVerificacaoQueFalha",
             "<r><window/>" + luz + "</light_spot>\n<object><triangle></object></r>", Fim::recusa},
        Caso{"MalFormadoNoFimDepoisDeUmaCenaBoa", "<r>" + luz + ponto + "</light_spot></r><x/>",
             Fim::recusa},
        Caso{"Latin1",
             "<?xml version='1.0' encoding='ISO-8859-1'?><r>" + luz + "\xe9" + "</light_spot></r>",
             Fim::recusa},
        Caso{"UTF16ComBOM", std::string("\xff\xfe<\0r\0/\0>\0", 10), Fim::cena},
        Caso{"TextoNoLimite", "<r>" + luz + "{recheio}" + ponto + "</light_spot></r>", Fim::cena,
             Recheio{10'000'000, ' '}},
        Caso{"TextoAlemDoLimite", "<r>" + luz + ponto + "{recheio}</light_spot></r>", Fim::recusa,
             Recheio{10'000'001, ' '}},
        Caso{"CDATAAlemDoLimite", "<r><object><![CDATA[{recheio}]]></object></r>", Fim::recusa,
             Recheio{10'000'001, 'c'}}),
    [](const testing::TestParamInfo<Caso>& info) { return info.param.nome; });

// Every seed of the fuzz corpus and every scene of the examples, and files that cannot be read.
TEST(LeituraEmFluxoCorpusTest, IgualALeituraDaArvore) {
    std::vector<std::filesystem::path> arquivos;
    for (const char* pasta : {LUMIVAR_FUZZ_CENA_DIR, LUMIVAR_EXAMPLES_DIR}) {
        // Looks at the folder itself and not at its subfolders. Whatever does not end in `.lmv`
        // goes in, so a new seed or example is covered without touching this test.
        for (const auto& e : std::filesystem::directory_iterator(pasta)) {
            if (e.path().extension() != ".lmv") {
                arquivos.push_back(e.path());
            }
        }
    }
    // With empty folders the loop below would have next to nothing to compare and the test would
    // still pass.
    ASSERT_GT(arquivos.size(), 10u);
    PastaTemporaria pasta;
    // Two paths that are no readable file: one that does not exist and the folder itself.
    arquivos.push_back(pasta.caminho() / "nao-existe.xml");
    arquivos.push_back(pasta.caminho());
    for (const auto& arquivo : arquivos) {
        // No expected end is written down here: the two readers only have to agree, be it on a
        // scene or on a refusal.
        const auto fluxo = CenaXML::le(arquivo.string());
        EXPECT_EQ(diferencaEntreLeituras(fluxo, leCenaXMLPorDOM(arquivo.string())), std::nullopt)
            << arquivo;
    }
}

// A source that hands out the file in pieces of a given size, and may fail after some bytes.
class FonteEmPedacos : public FonteDeBytes {
  public:
    // A `falhaDepois` greater than the number of bytes means that the source never fails, since
    // the position stops at the size.
    FonteEmPedacos(std::string bytes, std::size_t pedaco, std::size_t falhaDepois)
        : bytes(std::move(bytes)), pedaco(pedaco), falhaDepois(falhaDepois) {}

    std::size_t le(std::span<char> destino) override {
        // Checked before a piece is handed out, so the last good piece may go past the threshold:
        // with pieces of 64 and a failure after 100, the reads at 0 and 64 succeed and the one at
        // 128 throws.
        if (posicao >= falhaDepois) {
            throw ErroAnaliseXML(0, 0, "fonte interrompida");
        }
        // The position never exceeds the size, so the subtraction cannot wrap around. At the end
        // it gives 0, and a read of 0 bytes is how the source says that it is over.
        const std::size_t n = std::min({destino.size(), pedaco, bytes.size() - posicao});
        std::copy_n(bytes.data() + posicao, n, destino.data());
        posicao += n;
        return n;
    }

  private:
    std::string bytes;
    std::size_t pedaco;
    std::size_t falhaDepois;
    std::size_t posicao = 0;
};

TEST(LeituraEmFluxoFonteTest, PedacosDeQualquerTamanhoDaoAMesmaCena) {
    const std::string xml = conteudo(LUMIVAR_EXAMPLES_DIR "/cena-simples.xml");
    const auto inteira = CenaXML::le(LUMIVAR_EXAMPLES_DIR "/cena-simples.xml");
    // Two equal refusals would also compare as equal, so the reference has to be a scene before
    // anything is compared with it.
    ASSERT_TRUE(std::holds_alternative<CenaXML>(inteira));
    // Pieces of 1 byte cut every tag, name and number of more than one character; those of 7 cut
    // at shifting places.
    for (std::size_t pedaco : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
        // A new source for each size, as the position never goes back to the start.
        FonteEmPedacos fonte(xml, pedaco, xml.size() + 1);
        EXPECT_EQ(diferencaEntreLeituras(CenaXML::le(fonte, "cena.xml"), inteira), std::nullopt)
            << pedaco;
    }
}

TEST(LeituraEmFluxoFonteTest, FonteQueFalhaNoMeioRecusaACenaInteira) {
    const std::string xml = conteudo(LUMIVAR_EXAMPLES_DIR "/cena-simples.xml");
    // The first half arrives whole before the failure, so the reader has already taken in part of
    // the document when the exception comes.
    FonteEmPedacos fonte(xml, 64, xml.size() / 2);
    const auto r = CenaXML::le(fonte, "cena.xml");
    ASSERT_TRUE(std::holds_alternative<ErroCena>(r));
    // The line, the position and the reason are the three arguments of the exception that the
    // source throws: it must come out as an ErroCena, not escape from the reader.
    EXPECT_EQ(std::get<ErroCena>(r),
              (ErroCena{"Erro no arquivo XML, linha 0, posicao 0\nMotivo: fonte interrompida",
                        "ERRO AO LER O ARQUIVO", true}));
}

}  // namespace
