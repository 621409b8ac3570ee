/*
 * Checks which scene texts the XML reader accepts, what it builds from them, and with what error
 * it refuses the others. Most tests hand a text to the fixture, which writes it to a temporary
 * file, reads it with the streaming reader and the tree-building one, and fails if they disagree;
 * cena() then demands a scene and erro() a refusal. The tests of a missing file and of the example
 * files call CenaXML::le directly, without that comparison.
 */
#include "scene/CenaXML.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "support/CenaXMLPorDOM.h"
#include "support/ComparaCenas.h"
#include "support/PastaTemporaria.h"

namespace {

// The error constants below copy this title, and statics of one file are initialised in order of
// definition, so it has to stay above them.
const std::string erroDeArquivo = "ERRO AO LER O ARQUIVO";

class CenaXMLTest : public testing::Test {
  protected:
    // The streaming reading, which must agree with the tree-building one.
    std::variant<CenaXML, ErroCena> le(const std::string& xml) {
        const std::string arquivo = pasta.escreve("cena.xml", xml);
        auto lida = CenaXML::le(arquivo);
        // Refusals are compared too, since either result may hold a scene or an error. A
        // difference fails the test, but the streaming result is still returned, so the caller's
        // own checks run as well.
        if (auto d = diferencaEntreLeituras(lida, leCenaXMLPorDOM(arquivo))) {
            ADD_FAILURE() << "the readers differ (stream / tree): " << *d;
        }
        return lida;
    }
    // The scene read from the text; the test fails when it is refused.
    CenaXML cena(const std::string& xml) {
        auto r = le(xml);
        if (auto* e = std::get_if<ErroCena>(&r)) {
            ADD_FAILURE() << "refused: " << e->mensagem;
            // An empty scene lets the test run on after the failure. Its object list is empty, so
            // a later at() throws instead of reading past the end.
            return std::get<CenaXML>(le("<r/>"));
        }
        return std::move(std::get<CenaXML>(r));
    }
    ErroCena erro(const std::string& xml) {
        auto r = le(xml);
        if (auto* e = std::get_if<ErroCena>(&r)) {
            return *e;
        }
        ADD_FAILURE() << "accepted: " << xml;
        return {};
    }

    PastaTemporaria pasta;
};

// A wrong index makes at() throw and a wrong kind of object makes std::get throw, so either fails
// the test. The reference points into c, which must outlive it.
const Ponto& luz(const CenaXML& c, std::size_t i) {
    return *std::get<std::unique_ptr<Ponto>>(c.getObjetos().at(i));
}

const ObjetoTriangularizado& objeto(const CenaXML& c, std::size_t i) {
    return *std::get<std::unique_ptr<ObjetoTriangularizado>>(c.getObjetos().at(i));
}

// Used for points and normals alike, so a normal too is expected to have w equal to 1. The
// comparison is exact, but -0 and 0 count as equal.
template <class P>
void confereXYZ(const P& p, float x, float y, float z) {
    EXPECT_EQ(p.getX(), x);
    EXPECT_EQ(p.getY(), y);
    EXPECT_EQ(p.getZ(), z);
    EXPECT_EQ(p.getW(), 1.0f);
}

const std::string pontos2 = "<point x='0' y='0' z='0'/><point x='1' y='1' z='1'/>";
const std::string vetor = "<vector a='0' b='0' c='1'/>";
const std::string pontoDeLuz = "<point x='1' y='2' z='3'/>";
// The opening tag is ten characters long; one test cuts it off with substr(10) to put another
// child first, so the text must keep starting with that bare tag.
const std::string tri =
    "<triangle><point x='0' y='0' z='0'/><point x='1' y='0' z='0'/>"
    "<point x='0' y='1' z='0'/><vector a='0' b='0' c='1'/></triangle>";

struct CasoDeErro {
    // Becomes part of the test's name, so GoogleTest requires it to be unique and made of ASCII
    // letters and digits.
    std::string nome;
    std::string corpo;  // children of the root
    ErroCena esperado;
};

// GoogleTest finds this by argument-dependent lookup, so it has to be in the namespace of
// CasoDeErro; without it a failing case would be printed as raw bytes.
void PrintTo(const CasoDeErro& c, std::ostream* os) {
    *os << c.nome;
}

class CenaXMLErroTest : public CenaXMLTest, public testing::WithParamInterface<CasoDeErro> {};

TEST_P(CenaXMLErroTest, Mensagem) {
    const CasoDeErro& c = GetParam();
    EXPECT_EQ(erro("<cena>\n" + c.corpo + "\n</cena>"), c.esperado);
}

const ErroCena doisPontos{"Window precisa de dois pontos", erroDeArquivo};
const ErroCena umVetor{"Window precisa de um vetor", erroDeArquivo};
const ErroCena umPonto{"Light Spot precisa em 1 ponto", erroDeArquivo};
const ErroCena trianguloIncompleto{"Triangulo precisa de tres pontos e um vetor", erroDeArquivo};
// Expected when an element lacks an attribute it needs. Attribute names are case-sensitive, so R
// does not stand in for r.
const ErroCena noXML{"Erro no XML", "", true};

// The order of the checks decides the message. A window's points are checked before its vector, so
// one point and no vector complains of points. A light needs exactly one child, and comments and
// non-blank text count: a point plus a comment is two children, while a lone comment passes the
// count and then fails for having no x. In a triangle, a vertex without x gives noXML even though
// the points are also too few.
INSTANTIATE_TEST_SUITE_P(
    Casos, CenaXMLErroTest,
    testing::Values(
        CasoDeErro{"WindowComUmPontoSemVetor", "<window><point x='0' y='0' z='0'/></window>",
                   doisPontos},
        CasoDeErro{"WindowComTresPontos",
                   "<window>" + pontos2 + "<point x='2' y='2' z='2'/>" + vetor + "</window>",
                   doisPontos},
        CasoDeErro{"WindowVazia", "<window/>", doisPontos},
        CasoDeErro{"WindowComDoisVetores", "<window>" + pontos2 + vetor + vetor + "</window>",
                   umVetor},
        CasoDeErro{"WindowSemVetor", "<window>" + pontos2 + "</window>", umVetor},
        CasoDeErro{
            "WindowComPointMaiusculo",
            "<window><Point x='0' y='0' z='0'/><point x='1' y='1' z='1'/>" + vetor + "</window>",
            doisPontos},
        CasoDeErro{
            "LuzComPontoEComentario",
            "<light_spot r='1' g='1' b='1'>\n  " + pontoDeLuz + "\n  <!-- a luz -->\n</light_spot>",
            umPonto},
        CasoDeErro{"LuzSemFilhos", "<light_spot r='1' g='1' b='1'>\n  \n</light_spot>", umPonto},
        CasoDeErro{"LuzComTextoEPonto",
                   "<light_spot r='1' g='1' b='1'>aqui" + pontoDeLuz + "</light_spot>", umPonto},
        CasoDeErro{"LuzComDoisPontos",
                   "<light_spot r='1' g='1' b='1'>" + pontoDeLuz + pontoDeLuz + "</light_spot>",
                   umPonto},
        CasoDeErro{"TrianguloComDoisPontos",
                   "<object><triangle>" + pontos2 + vetor + "</triangle></object>",
                   trianguloIncompleto},
        CasoDeErro{
            "TrianguloSemVetor",
            "<object><triangle>" + pontos2 + "<point x='2' y='2' z='2'/></triangle></object>",
            trianguloIncompleto},
        CasoDeErro{"LuzSemR", "<light_spot g='1' b='1'>" + pontoDeLuz + "</light_spot>", noXML},
        CasoDeErro{"LuzComRMaiusculo",
                   "<light_spot R='1' g='1' b='1'>" + pontoDeLuz + "</light_spot>", noXML},
        CasoDeErro{"PontoDaLuzSemZ",
                   "<light_spot r='1' g='1' b='1'><point x='1' y='2'/></light_spot>", noXML},
        CasoDeErro{"FilhoDaLuzEhComentario",
                   "<light_spot r='1' g='1' b='1'><!-- x='1' y='2' z='3' --></light_spot>", noXML},
        CasoDeErro{"AmbienteSemB", "<ambient_light r='1' g='1'/>", noXML},
        CasoDeErro{"PontoDaWindowSemY",
                   "<window><point x='0' z='0'/><point x='1' y='1' z='1'/>" + vetor + "</window>",
                   noXML},
        CasoDeErro{"VetorDaWindowSemC", "<window>" + pontos2 + "<vector a='0' b='0'/></window>",
                   noXML},
        CasoDeErro{"BrilhoSemValue", "<object><shine_coef valor='3'/></object>", noXML},
        CasoDeErro{"CoeficienteSemG", "<object><diff_ref_coef r='1' b='1'/></object>", noXML},
        CasoDeErro{"VerticeSemX", "<object><triangle><point y='0' z='0'/></triangle></object>",
                   noXML},
        CasoDeErro{"VetorDoTrianguloSemA",
                   "<object><triangle><vector b='0' c='1'/></triangle></object>", noXML},
        // Elements are checked in document order: the first faulty one decides the message.
        CasoDeErro{"WindowAntesDeLuzRuim", "<window/><light_spot r='1' g='1' b='1'/>", doisPontos},
        CasoDeErro{"LuzRuimAntesDeWindow", "<light_spot g='1' b='1'/><window/>", noXML},
        CasoDeErro{"ObjetosValidosAntesDaWindowRuim",
                   "<light_spot r='1' g='1' b='1'>" + pontoDeLuz + "</light_spot><object>" + tri +
                       "</object><window>" + pontos2 + "</window>",
                   umVetor}),
    [](const testing::TestParamInfo<CasoDeErro>& info) { return info.param.nome; });

TEST_F(CenaXMLTest, RaizSemFilhosDaMundoVazioComLuzAmbienteBranca) {
    // Neither blanks nor a comment under the root count as content, and the root's name is free:
    // raiz, x, r, cena and scene are all accepted in these tests.
    for (const char* xml : {"<raiz/>", "<x>\n  <!-- nada -->\n</x>"}) {
        CenaXML c = cena(xml);
        EXPECT_TRUE(c.getObjetos().empty());
        EXPECT_EQ(c.getCorLuzAmbiente(), Cor(1.0f, 1.0f, 1.0f));
    }
}

TEST_F(CenaXMLTest, SoAWindowCarregaSemMensagem) {
    CenaXML c = cena("<scene><window>" + pontos2 + vetor + "</window></scene>");
    EXPECT_TRUE(c.getObjetos().empty());
}

TEST_F(CenaXMLTest, NomesComMaiusculasEDesconhecidosSaoIgnoradosEmTodoNivel) {
    // Names must match exactly, and a prefixed object is not an object. Had Window, Light_spot or
    // AMBIENT_LIGHT been recognised, its missing children or attributes would have refused the
    // file. The empty window inside outro shows that the contents of an unknown element are not
    // checked. Cutting the opening tag off tri lets Point be the triangle's first child.
    CenaXML c =
        cena("<cena><Window/><Object>" + tri +
             "</Object><Light_spot/><AMBIENT_LIGHT r='0'/>"
             "<p:object xmlns:p='urn:p'>" +
             tri +
             "</p:object><outro><window/></outro>"
             "<object><Triangle/><triangle><Point/>" +
             tri.substr(10) + "<Diff_ref_coef/><coisa/><shine_coef value='2'/></object></cena>");
    ASSERT_EQ(c.getObjetos().size(), 1u);
    EXPECT_EQ(objeto(c, 0).getTriangulos().size(), 1u);
    EXPECT_EQ(objeto(c, 0).getBrilho(), 2.0f);
    EXPECT_EQ(c.getCorLuzAmbiente(), Cor(1.0f, 1.0f, 1.0f));
}

TEST_F(CenaXMLTest, LuzesEObjetosNaOrdemDoArquivo) {
    CenaXML c = cena(R"(<?xml version="1.0" encoding="UTF-8"?>
<cena>
  <object>
    <triangle>
      <point x="0" y="0" z="0"/> <point x="10" y="0" z="0"/> <point x="0" y="10" z="0"/>
      <vector a="0" b="0" c="1"/>
    </triangle>
    <triangle>
      <point x="1" y="2" z="3"/> <point x="4" y="5" z="6"/> <point x="7" y="8" z="9"/>
      <vector a="-1" b="0.5" c="2e1"/>
    </triangle>
    <amb_ref_coef r="0.1" g="0.2" b="0.3"/>
    <diff_ref_coef r="0.4" g="0.5" b="0.6"/>
    <spec_ref_coef r="0.7" g="0.8" b="0.9"/>
    <shine_coef value="12.5"/>
  </object>
  <light_spot r="1" g="0.5" b="0.25">
    <anything x="100" y="200" z="-300"/>
  </light_spot>
  <ambient_light r="0.2" g="0.3" b="0.4"/>
</cena>)");
    // Lights and triangulated objects share one list in document order: here the object is 0 and
    // the light 1.
    ASSERT_EQ(c.getObjetos().size(), 2u);
    const ObjetoTriangularizado& o = objeto(c, 0);
    EXPECT_EQ(o.getNome(), "objeto");
    EXPECT_EQ(o.getReflexaoAmbiente(), Cor(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(o.getReflexaoDifusa(), Cor(0.4f, 0.5f, 0.6f));
    EXPECT_EQ(o.getReflexaoEspecular(), Cor(0.7f, 0.8f, 0.9f));
    EXPECT_EQ(o.getBrilho(), 12.5f);
    ASSERT_EQ(o.getTriangulos().size(), 2u);
    const VistaDoTriangulo t = o.getTriangulos()[1];
    EXPECT_EQ(t.getNome(), "Triangulo");
    EXPECT_EQ(t.getObjeto(), &o);
    EXPECT_EQ(t.getPonto1()->getNome(), "ponto triangulo");
    confereXYZ(*t.getPonto1(), 1, 2, 3);
    confereXYZ(*t.getPonto2(), 4, 5, 6);
    confereXYZ(*t.getPonto3(), 7, 8, 9);
    EXPECT_EQ(t.getVetor()->getNome(), "normal");
    // 2e1 is read as 20, and the vector is kept as written, not scaled to length 1.
    confereXYZ(*t.getVetor(), -1, 0.5f, 20);
    EXPECT_EQ(t.getNormal().getX(), -1.0f);
    EXPECT_EQ(t.getNormal().getZ(), 20.0f);

    // The light's position comes from its single child whatever that child is called; here it is
    // named anything.
    const Ponto& l = luz(c, 1);
    EXPECT_EQ(l.getNome(), "Light Spot");
    EXPECT_TRUE(l.ehLuz());
    EXPECT_EQ(l.getCor(), Cor(1.0f, 0.5f, 0.25f));
    confereXYZ(l, 100, 200, -300);
    EXPECT_EQ(c.getCorLuzAmbiente(), Cor(0.2f, 0.3f, 0.4f));
}

TEST_F(CenaXMLTest, NumerosLidosComLeniencia) {
    // Leading blanks are skipped and each value is read up to the first character that does not
    // fit a number: 1,5 gives 1, 2.5e1m gives 25 and 7 8 gives 7. Text with no number, such as
    // abc, gives 0. A present but odd attribute is thus accepted, while a missing one is refused.
    CenaXML c = cena(
        "<r><light_spot r='1,5' g='abc' b=''><p x=' 2.5e1m' y='-0' z='7 8'/></light_spot></r>");
    const Ponto& l = luz(c, 0);
    EXPECT_EQ(l.getCor(), Cor(1.0f, 0.0f, 0.0f));
    confereXYZ(l, 25, 0, 7);
}

TEST_F(CenaXMLTest, OUltimoAmbienteECoeficienteValem) {
    // Repeated elements overwrite: shine_coef 1 and then 9 leaves 9. The first set stands before
    // the triangle and the second after it, so coefficients are taken on either side of the
    // facets.
    CenaXML c = cena(
        "<r><ambient_light r='0.1' g='0.1' b='0.1'/><object><shine_coef value='1'/>"
        "<diff_ref_coef r='1' g='1' b='1'/><amb_ref_coef r='1' g='1' b='1'/>"
        "<spec_ref_coef r='1' g='1' b='1'/>" +
        tri +
        "<diff_ref_coef r='0.5' g='0' b='0'/><amb_ref_coef r='0' g='0.5' b='0'/>"
        "<spec_ref_coef r='0' g='0' b='0.5'/><shine_coef value='9'/></object>"
        "<ambient_light r='0.7' g='0.8' b='0.9'/></r>");
    const ObjetoTriangularizado& o = objeto(c, 0);
    EXPECT_EQ(o.getReflexaoDifusa(), Cor(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(o.getReflexaoAmbiente(), Cor(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(o.getReflexaoEspecular(), Cor(0.0f, 0.0f, 0.5f));
    EXPECT_EQ(o.getBrilho(), 9.0f);
    EXPECT_EQ(c.getCorLuzAmbiente(), Cor(0.7f, 0.8f, 0.9f));
}

TEST_F(CenaXMLTest, QuartoPontoSubstituiOTerceiroEUltimoVetorVale) {
    // Points fill three places in order and a surplus one lands in the third: x values 1, 2, 3, 4
    // leave 1, 2, 4. The vector may stand between points, and the later one wins. A window, by
    // contrast, is refused when it has three points.
    CenaXML c = cena(
        "<r><object><triangle><point x='1' y='0' z='0'/><vector a='9' b='9' c='9'/>"
        "<point x='2' y='0' z='0'/><point x='3' y='0' z='0'/><point x='4' y='0' z='0'/>"
        "<vector a='0' b='1' c='0'/></triangle></object></r>");
    ASSERT_EQ(objeto(c, 0).getTriangulos().size(), 1u);
    const VistaDoTriangulo t = objeto(c, 0).getTriangulos()[0];
    EXPECT_EQ(t.getPonto1()->getX(), 1.0f);
    EXPECT_EQ(t.getPonto2()->getX(), 2.0f);
    EXPECT_EQ(t.getPonto3()->getX(), 4.0f);
    confereXYZ(*t.getVetor(), 0, 1, 0);
}

TEST_F(CenaXMLTest, ObjetoSemCoeficientesEhPretoESemFacetas) {
    // An empty object is accepted. Its missing coefficients are black and 0, unlike a missing
    // ambient light, which is white.
    CenaXML c = cena("<r><object/></r>");
    const ObjetoTriangularizado& o = objeto(c, 0);
    EXPECT_EQ(o.getReflexaoAmbiente(), Cor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(o.getReflexaoDifusa(), Cor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(o.getReflexaoEspecular(), Cor(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(o.getBrilho(), 0.0f);
    EXPECT_TRUE(o.getTriangulos().empty());
}

TEST_F(CenaXMLTest, ArquivoMalFormadoDizLinhaEPosicao) {
    EXPECT_EQ(erro("<cena>\n  <window>\n</cena>\n"),
              (ErroCena{"Erro no arquivo XML, linha 3, posicao 8\nMotivo: Opening and ending "
                        "tag mismatch: window line 2 and cena",
                        erroDeArquivo, true}));
}

TEST_F(CenaXMLTest, ArquivoInexistente) {
    auto nome = (pasta.caminho() / "nenhum.xml").string();
    auto r = CenaXML::le(nome);
    ASSERT_TRUE(std::holds_alternative<ErroCena>(r));
    const ErroCena& e = std::get<ErroCena>(r);
    EXPECT_EQ(e.titulo, erroDeArquivo);
    EXPECT_TRUE(e.falhaDeLeitura);
    EXPECT_EQ(e.mensagem, "Erro no arquivo XML, linha 0, posicao 0\nMotivo: \"" + nome +
                              "\": não foi possível abri-lo: o arquivo ou a pasta não existe");
}

// An external entity is not read: its reference stays an unexpanded node, which has no x.
TEST_F(CenaXMLTest, EntidadeExternaNaoEhLida) {
    // This file holds a complete point: if the entity were expanded, the light would be accepted.
    // The refusal therefore shows that it was not read.
    std::string externo = pasta.escreve("ponto.xml", "<point x='9' y='9' z='9'/>");
    EXPECT_EQ(erro("<!DOCTYPE cena [<!ENTITY p SYSTEM '" + externo +
                   "'>]><cena><light_spot r='1' g='1' b='1'>&p;</light_spot></cena>"),
              noXML);
    EXPECT_EQ(erro("<!DOCTYPE cena [<!ENTITY p SYSTEM 'file:///etc/passwd'>]>"
                   "<cena><light_spot r='1' g='1' b='1'>&p;</light_spot></cena>"),
              noXML);
}

TEST_F(CenaXMLTest, DTDExternoNaoEhLido) {
    // Written beside cena.xml, where the relative name would lead. It gives point a default z of
    // 5; were it read, the light below would be complete and accepted.
    pasta.escreve("padrao.dtd", "<!ATTLIST point z CDATA '5'>");
    EXPECT_EQ(erro("<!DOCTYPE cena SYSTEM 'padrao.dtd'><cena><light_spot r='1' g='1' b='1'>"
                   "<point x='1' y='2'/></light_spot></cena>"),
              noXML);
    // An external DTD that is not read is no reason to refuse a scene that is complete in itself.
    CenaXML c = cena(
        "<!DOCTYPE cena SYSTEM 'file:///etc/passwd'><cena><light_spot r='1' "
        "g='1' b='1'>" +
        pontoDeLuz + "</light_spot></cena>");
    EXPECT_EQ(c.getObjetos().size(), 1u);
}

TEST_F(CenaXMLTest, BombaDeEntidadesEhRecusada) {
    // Each level repeats the one below ten times, so l1 stands for 10 characters and l10 for
    // 10^10: a tiny file that would fill memory if it were expanded.
    std::string dtd = "<!DOCTYPE r [<!ENTITY l0 '1'>";
    for (int i = 1; i <= 10; ++i) {
        std::string ref = "&l" + std::to_string(i - 1) + ";";
        dtd += "<!ENTITY l" + std::to_string(i) + " '" + ref + ref + ref + ref + ref + ref + ref +
               ref + ref + ref + "'>";
    }
    ErroCena e = erro(dtd + "]><r><light_spot r='&l10;' g='1' b='1'>&l10;</light_spot></r>");
    EXPECT_EQ(e.titulo, erroDeArquivo);
    // Matched in part, leaving out the line and position that come before the reason.
    EXPECT_NE(e.mensagem.find("Motivo: Detected an entity reference loop"), std::string::npos)
        << e.mensagem;
}

}  // namespace

namespace {

TEST(CenaXMLExemplos, CenaSimplesTemUmaLuzEDoisObjetos) {
    auto r = CenaXML::le(LUMIVAR_EXAMPLES_DIR "/cena-simples.xml");
    ASSERT_TRUE(std::holds_alternative<CenaXML>(r)) << std::get<ErroCena>(r).mensagem;
    const CenaXML& c = std::get<CenaXML>(r);
    ASSERT_EQ(c.getObjetos().size(), 3u);
    EXPECT_TRUE(luz(c, 0).ehLuz());
    EXPECT_EQ(objeto(c, 1).getTriangulos().size(), 2u);
    EXPECT_EQ(objeto(c, 2).getTriangulos().size(), 4u);
    EXPECT_EQ(c.getCorLuzAmbiente(), Cor(0.4f, 0.4f, 0.4f));
}

TEST(CenaXMLExemplos, CenaComErroEhRecusada) {
    auto r = CenaXML::le(LUMIVAR_EXAMPLES_DIR "/cena-com-erro.xml");
    ASSERT_TRUE(std::holds_alternative<ErroCena>(r));
    // The constant is visible here because an unnamed namespace reopened in the same file is the
    // same namespace.
    EXPECT_EQ(std::get<ErroCena>(r), umPonto);
}

}  // namespace
