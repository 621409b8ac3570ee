/*
 * Checks the world file format and its handling on disk. The ArquivoMundo tests work on bytes in
 * memory: they write a world with grava, read it with le or leConteudo, and mostly compare a
 * second writing with the first, so that a field lost on the way shows up as a difference. The
 * ArquivoEmDisco tests call leArquivo and substituiArquivo in a temporary folder of their own and
 * look at what is left there. Tests that change the locale, a resource limit or a signal handler
 * put it back before they judge the result.
 */
#include "objects/ArquivoMundo.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "objects/Curva.h"
#include "objects/MontagemDeFacetas.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Superficies.h"
#include "objects/Wireframe.h"
#include "support/MundoCompleto.h"
#include "support/PastaTemporaria.h"

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Version 201, 2 objects. Kind 0, a name of 5 bytes, "Ponto" with its identity 1 right behind it,
// the coordinates 1 2 3 and light mark 0. Then kind 1, "Reta" and its two ends, each with an empty
// name: identity 2 at 0 0 0 and identity 3 at 4 5 6. No space follows a name, because its length
// already says where it stops.
const std::string exemploTrabalhado = "201 2 0 5 Ponto1 1 2 3 0 1 4 Reta0 2 0 0 0 0 0 3 4 5 6 0 ";

// Binary mode keeps each byte as it is on disk. A file that cannot be opened gives an empty
// string, which then fails the caller's comparison.
std::string conteudo(const fs::path& arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
}

// A failed writing is recorded with its message and gives an empty string, so the calling test
// goes on and fails at its own comparison instead of touching a missing value.
std::string gravado(const arquivoMundo::Objetos& objetos) {
    auto bytes = arquivoMundo::grava(objetos);
    EXPECT_TRUE(bytes) << bytes.erro().mensagem;
    return bytes ? bytes.valor() : std::string{};
}

// Like gravado, a refused reading is recorded and gives an empty world; callers check the size
// with ASSERT before they index into it.
arquivoMundo::Objetos lido(const std::string& bytes) {
    auto objetos = arquivoMundo::le(bytes);
    EXPECT_TRUE(objetos) << objetos.erro().mensagem;
    return objetos ? std::move(objetos).valor() : arquivoMundo::Objetos{};
}

// The identity is set by hand because it is written to the file: the expected bytes depend on it.
std::unique_ptr<Ponto> ponto(std::string nome, std::uint32_t id, float x, float y, float z) {
    auto p = std::make_unique<Ponto>(std::move(nome), x, y, z, 1.0f);
    p->setIdentificador(id);
    return p;
}

TEST(ArquivoMundo, ExemploTrabalhadoByteAByte) {
    arquivoMundo::Objetos mundo;
    mundo.push_back(ponto("Ponto", 1, 1, 2, 3));
    mundo.push_back(std::make_unique<Reta>("Reta", ponto("", 2, 0, 0, 0), ponto("", 3, 4, 5, 6)));
    EXPECT_EQ(gravado(mundo), exemploTrabalhado);
    // The example file on disk must hold the same bytes as the constant, so neither can change
    // alone.
    EXPECT_EQ(conteudo(LUMIVAR_EXAMPLES_DIR "/exemplo.lmv"), exemploTrabalhado);

    // Reading is checked apart from writing: a mistake made alike in both directions would survive
    // a round trip.
    const auto objetos = lido(exemploTrabalhado);
    ASSERT_EQ(objetos.size(), 2u);
    const auto& p = dynamic_cast<const Ponto&>(*objetos[0]);
    EXPECT_EQ(p.getNome(), "Ponto");
    EXPECT_EQ(p.getIdentificador(), 1u);
    const auto& r = dynamic_cast<const Reta&>(*objetos[1]);
    EXPECT_EQ(r.getNome(), "Reta");
    EXPECT_EQ(r.getPontoFinal()->getX(), 4.0f);
}

TEST(ArquivoMundo, MundoVazioEVersaoEZero) {
    // An empty world is still a full file: the version and a count of 0, each followed by a space.
    EXPECT_EQ(gravado({}), "201 0 ");
    EXPECT_TRUE(lido("201 0 ").empty());
}

TEST(ArquivoMundo, IdaEVoltaDeTodosOsTiposGuardaCadaByte) {
    const std::string bytes = gravado(mundoCompleto());
    const auto objetos = lido(bytes);
    ASSERT_EQ(objetos.size(), 10u);
    // Covers every field that is written, for all ten objects at once. The checks below look at
    // single values, which a round trip alone would not prove right.
    EXPECT_EQ(gravado(objetos), bytes);

    std::vector<int> codigos;
    for (const auto& o : objetos) {
        codigos.push_back(arquivoMundo::codigoDoTipo(*o));
    }
    // The codes are 0 for a point, 1 for a line, 2 for a wireframe, 3 for a curve, 4 for a surface
    // and 5 for a triangulated object. The casts below rely on this order of the objects.
    EXPECT_EQ(codigos, (std::vector<int>{0, 0, 1, 2, 2, 3, 3, 4, 5, 5}));

    const auto& luz = dynamic_cast<const Ponto&>(*objetos[1]);
    EXPECT_TRUE(luz.ehLuz());
    // Above 2147483647, so an identity read as a signed 32-bit number would not come back.
    EXPECT_EQ(luz.getIdentificador(), 4000000000u);
    EXPECT_EQ(luz.getY(), 1e6f);
    const auto& reta = dynamic_cast<const Reta&>(*objetos[2]);
    // The name holds a zero byte, a byte outside ASCII, a space, a line feed and a final digit
    // that touches the identity after it. Only reading by length gets it right. The s suffix keeps
    // the literal from ending at the zero byte.
    EXPECT_EQ(reta.getPontoFinal()->getNome(), "\0\xff fim\n9"s);
    EXPECT_EQ(reta.getPontoFinal()->getX(), 1.23457f);  // six significant digits

    const auto& casa = dynamic_cast<const WireFrame&>(*objetos[3]);
    EXPECT_EQ(casa.getNome(), "casa com espaço");
    ASSERT_EQ(casa.getPontos().size(), 4u);
    ASSERT_EQ(casa.getArestas().size(), 5u);
    // The first four edges go round the square, the last one closing it, as (3 + 1) % 4 is 0.
    // Addresses are compared, not coordinates: an edge must end in the wireframe's own points, not
    // in copies of them.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(casa.getArestas()[i]->getPontoInicial(), casa.getPontos()[i].get());
        EXPECT_EQ(casa.getArestas()[i]->getPontoFinal(), casa.getPontos()[(i + 1) % 4].get());
        EXPECT_EQ(casa.getArestas()[i]->getNome(), "");
    }

    const auto& curva = dynamic_cast<const Curva&>(*objetos[5]);
    EXPECT_EQ(curva.getNome(), "123");
    EXPECT_EQ(curva.getTipo(), Curva::hermite);
    EXPECT_EQ(curva.getPontosDeControle().size(), 6u);
    EXPECT_EQ(curva.coeficientes().size(), 2u);

    const auto& sup = dynamic_cast<const Superficie&>(*objetos[7]);
    EXPECT_EQ(sup.getNumeroDeListas(), 5);
    EXPECT_EQ(sup.getPontosPorLista(), 4);
    // Unequal indices in a grid of 5 lists by 4 points, with unequal coordinates there, would show
    // lists and points being swapped.
    EXPECT_EQ(sup.getPonto(3, 2).getX(), 2.0f);
    EXPECT_EQ(sup.getPonto(3, 2).getY(), 3.0f);
    EXPECT_EQ(sup.getCoeficientes(0)->size(), 2u);  // computed by the constructor

    const auto& obj = dynamic_cast<const ObjetoTriangularizado&>(*objetos[8]);
    // Packed as 0x00BBGGRR, so this is red 0x99, green 0x66 and blue 0x33.
    EXPECT_EQ(obj.getReflexaoAmbiente().paraTColor(), 0x00336699);
    EXPECT_EQ(obj.getReflexaoDifusa().paraTColor(), 0x00FFFFFF);
    EXPECT_EQ(obj.getBrilho(), 12.5f);
    ASSERT_EQ(obj.getTriangulos().size(), 2u);
    for (const auto& t : obj.getTriangulos()) {
        // Each facet must refer to the object it was read into.
        EXPECT_EQ(t->getObjeto(), &obj);
        EXPECT_EQ(t->getNormal().getZ(), 1.0f);
    }
}

// What a facet of a triangulated object writes besides its coordinates goes back byte for byte
// whatever shape it takes in the object: names that change from facet to facet and back, light
// marks on vertices and on the vector, identities of a file and those of an imported run
// (shared vertices, written once per facet that holds them).
TEST(ArquivoMundo, FacetasGuardamNomesIdentidadesEMarcasDeLuz) {
    arquivoMundo::Objetos mundo;
    ObjetoTriangularizado::Triangulos facetas;
    const char* nomes[] = {"um", "dois", "um", "um"};
    // The index makes the identities tell facets and corners apart: facet 3 has 13, 23 and 33 for
    // its points and 897 for its vector. Facet 1 alone has another name for its first point, facet
    // 2 alone a light there, and facet 3 alone a light as its vector.
    for (std::uint32_t i = 0; i < 4; ++i) {
        auto a = ponto(i == 1 ? "outro" : "a", 10 + i, 0, 0, float(i));
        auto vetor = ponto("normal", 900 - i, 0, 0, 1);
        a->setLuz(i == 2);
        vetor->setLuz(i == 3);
        facetas.push_back(
            std::make_unique<Triangulo>(nomes[i], std::move(a), ponto("b", 20 + i, 1, 0, 0),
                                        ponto("c", 30 + i, 0, 1, 0), std::move(vetor)));
    }
    mundo.push_back(
        std::make_unique<ObjetoTriangularizado>("obj", 0x10, 0x20, 0x30, 1.5f, std::move(facetas)));
    const std::array<float, 3> vertices[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    // Two triangles over four vertices, with 1 and 2 in both. Vertex 1 is second in the first
    // triple and first in the second.
    const std::array<unsigned, 3> triplas[] = {{0, 1, 2}, {1, 3, 2}};
    auto montadas = montaFacetas(vertices, triplas, nullptr, nullptr);
    // One entry per vertex, not one per corner: 4 rather than 6.
    ASSERT_EQ(montadas.malha.noMundo.size(), 4u);
    mundo.push_back(
        std::make_unique<ObjetoTriangularizado>("malha", 0, 0, 0, 0.0f, std::move(montadas.malha)));

    const std::string bytes = gravado(mundo);
    const auto objetos = lido(bytes);
    // Compares the two objects at once, the one built facet by facet and the one that shares its
    // vertices.
    EXPECT_EQ(gravado(objetos), bytes);
    const auto& obj = dynamic_cast<const ObjetoTriangularizado&>(*objetos[0]);
    ASSERT_EQ(obj.getTriangulos().size(), 4u);
    // The name changes at this facet and returns to "um" at the next, so a name kept only for the
    // whole object would fail.
    EXPECT_EQ(obj.getTriangulos()[1].getNome(), "dois");
    EXPECT_EQ(obj.getTriangulos()[1].getPonto1().getNome(), "outro");
    EXPECT_EQ(obj.getTriangulos()[2].getPonto1().getNome(), "a");
    EXPECT_TRUE(obj.getTriangulos()[2].getPonto1().ehLuz());
    // Facet 2 has its mark on a vertex and facet 3 on the vector; testing both ways shows that
    // neither mark spreads.
    EXPECT_FALSE(obj.getTriangulos()[2].getVetor().ehLuz());
    EXPECT_TRUE(obj.getTriangulos()[3].getVetor().ehLuz());
    EXPECT_EQ(obj.getTriangulos()[3].getPonto3().getIdentificador(), 33u);
    EXPECT_EQ(obj.getTriangulos()[3].getVetor().getIdentificador(), 897u);
    // The import's facets: the second one's first vertex is the first one's second.
    const auto& malha = dynamic_cast<const ObjetoTriangularizado&>(*mundo[1]);
    EXPECT_EQ(malha.getTriangulos()[1].getPonto1().getIndiceDoVertice(),
              malha.getTriangulos()[0].getPonto2().getIndiceDoVertice());
    // Identities advance facet by facet: the first corner of the second facet is 8 above that of
    // the first.
    EXPECT_EQ(malha.getTriangulos()[1].getPonto1().getIdentificador(),
              malha.getTriangulos()[0].getPonto1().getIdentificador() + 8);
}

TEST(ArquivoMundo, ObjetosDe201SaoPretosENaoAnimados) {
    auto mundo = mundoCompleto();
    for (auto& o : mundo) {
        // Switches animation on before writing, to show that the file does not carry it.
        o->alternaAnimacao();
    }
    const std::string bytes = gravado(mundo);
    // Animation alone must not raise the version, which depends only on colours.
    ASSERT_EQ(bytes.substr(0, 4), "201 ");
    auto conteudo = arquivoMundo::leConteudo(bytes);
    ASSERT_TRUE(conteudo) << conteudo.erro().mensagem;
    // A 201 file says nothing of the ambient light, so the reader leaves it absent and the caller
    // chooses: the tests take Cor(), which is white.
    EXPECT_FALSE(conteudo.valor().corLuzAmbiente);
    for (const auto& o : conteudo.valor().objetos) {
        EXPECT_EQ(o->getCor(), Cor(0.0f, 0.0f, 0.0f));
        EXPECT_FALSE(o->estaAnimado());
    }
}

// Red, green and blue bytes as the packed value 0x00BBGGRR.
TColor rgb(int r, int g, int b) {
    // For example, 128, 0, 128 gives 128 + 128 * 65536 = 8388736, the number that purple has in
    // the files below.
    return static_cast<TColor>(r | g << 8 | b << 16);
}

// Version 201 is written when all objects are black and the ambient light is white, judged by
// their bytes; anything else gives 202. Channels are cut, not rounded: 0.5 * 255 = 127.5 gives
// 127, so grey is 0x7F7F7F = 8355711, and 0.999 * 255 = 254.7 gives 254, so blue falls to 0xFE and
// the number is 16711679. White itself is 16777215.
TEST(ArquivoMundo, VersaoDependeDasCoresQueOArquivoGuarda) {
    const std::string padrao = gravado(mundoCompleto());
    const struct {
        const char* nome;
        int objeto;  // the object coloured, -1 for none
        Cor cor;
        Cor ambiente;
        const char* inicio;
    } casos[] = {
        {"tudo preto sob luz branca", -1, Cor(), Cor(), "201 10 "},
        {"um objeto colorido", 5, Cor(rgb(128, 0, 128)), Cor(), "202 16777215 10 "},
        {"uma luz colorida", 1, Cor(rgb(255, 255, 0)), Cor(), "202 16777215 10 "},
        {"luz ambiente cinza", -1, Cor(), Cor(0.5f, 0.5f, 0.5f), "202 8355711 10 "},
        {"luz ambiente quase branca", -1, Cor(), Cor(1.0f, 1.0f, 0.999f), "202 16711679 10 "},
        // The file keeps a colour's bytes: a channel too small for a byte is black there.
        {"cor abaixo de um byte", 0, Cor(0.001f, 0.0f, 0.0f), Cor(), "201 10 "},
        {"ambiente acima de branco", -1, Cor(), Cor(1.002f, 1.0f, 1.0f), "201 10 "},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto mundo = mundoCompleto();
        if (caso.objeto >= 0) {
            mundo[static_cast<std::size_t>(caso.objeto)]->setCor(caso.cor);
        }
        const auto bytes = arquivoMundo::grava(mundo, caso.ambiente);
        ASSERT_TRUE(bytes) << bytes.erro().mensagem;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the file begins with caso.inicio.
        EXPECT_EQ(bytes.valor().rfind(caso.inicio, 0), 0u) << bytes.valor().substr(0, 40);
        if (std::string_view(caso.inicio).starts_with("201")) {
            // The beginning is not enough here: a colour too faint for a byte must leave no trace
            // anywhere in the file.
            EXPECT_EQ(bytes.valor(), padrao);
        }
    }
}

// The worked example of the README in version 202: the point is a yellow light, the line is
// purple and the ambient light grey. The colours follow the kind codes and the version.
TEST(ArquivoMundo, ExemploComCoresByteAByte) {
    // After the version come the ambient light 8421504 (128 in each channel) and the count 2. The
    // point's kind 0 is followed by its colour 65535 (red and green at 255), the line's kind 1 by
    // 8388736. The rest of each record is as in version 201, with the light mark now 1.
    const std::string esperado =
        "202 8421504 2 0 65535 5 Ponto1 1 2 3 1 1 8388736 4 Reta0 2 0 0 0 0 0 3 4 5 6 0 ";
    arquivoMundo::Objetos mundo;
    mundo.push_back(ponto("Ponto", 1, 1, 2, 3));
    dynamic_cast<Ponto&>(*mundo[0]).setLuz(true);
    mundo[0]->setCor(rgb(255, 255, 0));
    mundo.push_back(std::make_unique<Reta>("Reta", ponto("", 2, 0, 0, 0), ponto("", 3, 4, 5, 6)));
    mundo[1]->setCor(rgb(128, 0, 128));
    const auto bytes = arquivoMundo::grava(mundo, Cor(rgb(128, 128, 128)));
    ASSERT_TRUE(bytes);
    // The expected text is compared with the writer's result, with the example file, and then read
    // back, so the three must agree.
    EXPECT_EQ(bytes.valor(), esperado);
    EXPECT_EQ(conteudo(LUMIVAR_EXAMPLES_DIR "/cores.lmv"), esperado);

    const auto lidos = arquivoMundo::leConteudo(esperado);
    ASSERT_TRUE(lidos) << lidos.erro().mensagem;
    // Stops the test if the colour is absent, as the next step reads through it.
    ASSERT_TRUE(lidos.valor().corLuzAmbiente);
    EXPECT_EQ(lidos.valor().corLuzAmbiente->paraTColor(), rgb(128, 128, 128));
    const auto& objetos = lidos.valor().objetos;
    ASSERT_EQ(objetos.size(), 2u);
    EXPECT_TRUE(dynamic_cast<const Ponto&>(*objetos[0]).ehLuz());
    EXPECT_EQ(objetos[0]->getCor().paraTColor(), rgb(255, 255, 0));
    EXPECT_EQ(objetos[1]->getCor().paraTColor(), rgb(128, 0, 128));
    // The line's ends keep no colour of their own.
    EXPECT_EQ(dynamic_cast<const Reta&>(*objetos[1]).getPontoFinal()->getZ(), 6.0f);
}

TEST(ArquivoMundo, IdaEVoltaDe202ComCoresGuardaCadaByte) {
    auto mundo = mundoCompleto();
    std::vector<TColor> cores;
    for (std::size_t i = 0; i < mundo.size(); ++i) {
        // Every object its own colour, the extremes among them.
        const TColor cor = i == 0 ? 0 : i == 1 ? 0xFFFFFF : static_cast<TColor>(0x10305 * i);
        // From the third object on, the colour is a multiple of 0x10305: for i = 2 it is 0x2060A,
        // blue 2, green 6 and red 10. Up to i = 9 no channel overflows into the next, so the
        // colours stay distinct.
        mundo[i]->setCor(cor);
        cores.push_back(cor);
    }
    const Cor ambiente(rgb(1, 2, 254));
    const auto bytes = arquivoMundo::grava(mundo, ambiente);
    ASSERT_TRUE(bytes);
    // The ambient light is 1 + 2 * 256 + 254 * 65536 = 16646657. Its unequal channels would show a
    // swap of red and blue. The first object has colour 0 and the second 16777215, both ends of
    // the range.
    ASSERT_EQ(bytes.valor().rfind("202 16646657 10 0 0 5 Ponto1 1 2 3 0 0 16777215 ", 0), 0u)
        << bytes.valor().substr(0, 60);

    auto lidos = arquivoMundo::leConteudo(bytes.valor());
    ASSERT_TRUE(lidos) << lidos.erro().mensagem;
    ASSERT_EQ(lidos.valor().objetos.size(), mundo.size());
    for (std::size_t i = 0; i < mundo.size(); ++i) {
        // The index is printed on failure, since every object has a colour of its own.
        EXPECT_EQ(lidos.valor().objetos[i]->getCor(), Cor(cores[i])) << i;
        EXPECT_EQ(arquivoMundo::codigoDoTipo(*lidos.valor().objetos[i]),
                  arquivoMundo::codigoDoTipo(*mundo[i]));
    }
    ASSERT_TRUE(lidos.valor().corLuzAmbiente);
    EXPECT_EQ(*lidos.valor().corLuzAmbiente, ambiente);
    // Writes with the ambient light that was read, so the colour too has made the whole trip.
    const auto denovo = arquivoMundo::grava(lidos.valor().objetos, *lidos.valor().corLuzAmbiente);
    ASSERT_TRUE(denovo);
    EXPECT_EQ(denovo.valor(), bytes.valor());
}

TEST(ArquivoMundo, Registro202EORegistro201ComACorDepoisDoTipo) {
    // Taking the ambient colour and every object's colour out of a 202 file gives the 201 file
    // of the same world, byte for byte.
    auto mundo = mundoCompleto();
    // Taken before the objects get their colours, as the same world is coloured next.
    const std::string semCores = gravado(mundo);
    for (std::size_t i = 0; i < mundo.size(); ++i) {
        // Eight digits, different for each object, so that each can be found again in the text and
        // removed once.
        mundo[i]->setCor(static_cast<TColor>(16000000 + i));
    }
    const auto comCores = arquivoMundo::grava(mundo, Cor());
    ASSERT_TRUE(comCores);
    std::string tirado = comCores.valor();
    ASSERT_EQ(tirado.rfind("202 16777215 ", 0), 0u);
    // The 13 characters are "202 16777215 ": the version, the white ambient light and their
    // spaces.
    tirado.replace(0, 13, "201 ");
    for (std::size_t i = 0; i < mundo.size(); ++i) {
        // The spaces on both sides make it match a whole number, never part of a longer one.
        const std::string cor = " " + std::to_string(16000000 + i) + " ";
        const auto onde = tirado.find(cor);
        ASSERT_NE(onde, std::string::npos) << i;
        // One character less than was found, which leaves one of the two spaces: " 0 16000000 5"
        // becomes " 0 5".
        tirado.erase(onde, cor.size() - 1);
    }
    EXPECT_EQ(tirado, semCores);
}

TEST(ArquivoMundo, LerDuasVezesDaCopiasIndependentes) {
    const std::string bytes = gravado(mundoCompleto());
    const auto primeira = lido(bytes);
    const auto segunda = lido(bytes);
    // A wireframe is used because its edges point at its points, which is where two readings could
    // come to share objects.
    const auto& a = dynamic_cast<const WireFrame&>(*primeira[3]);
    const auto& b = dynamic_cast<const WireFrame&>(*segunda[3]);
    for (std::size_t i = 0; i < a.getArestas().size(); ++i) {
        // The same identity in both worlds, but not the same object.
        EXPECT_EQ(a.getArestas()[i]->getPontoInicial()->getIdentificador(),
                  b.getArestas()[i]->getPontoInicial()->getIdentificador());
        EXPECT_NE(a.getArestas()[i]->getPontoInicial(), b.getArestas()[i]->getPontoInicial());
        const auto& pontosDeB = b.getPontos();
        // Looks at all points of the other wireframe, so an edge tied to a wrong point there is
        // found too.
        for (const auto& p : pontosDeB) {
            EXPECT_NE(a.getArestas()[i]->getPontoInicial(), p.get());
            EXPECT_NE(a.getArestas()[i]->getPontoFinal(), p.get());
        }
    }
}

TEST(ArquivoMundo, Versao200NaoTemMarcaDeLuz) {
    // The point ends at its z of 3, and the next number, 2, is already the kind of the wireframe.
    // A reader that expected a light mark would take that 2 for it. The wireframe has the points 8
    // and 9 and one edge between them.
    const auto objetos = lido("200 2 0 1 p7 1 2 3 2 1 w2 0 8 0 0 0 0 9 1 0 0 1 8 9 ");
    ASSERT_EQ(objetos.size(), 2u);
    const auto& p = dynamic_cast<const Ponto&>(*objetos[0]);
    EXPECT_FALSE(p.ehLuz());
    EXPECT_EQ(p.getZ(), 3.0f);
    const auto& w = dynamic_cast<const WireFrame&>(*objetos[1]);
    ASSERT_EQ(w.getArestas().size(), 1u);
    EXPECT_EQ(w.getArestas()[0]->getPontoFinal()->getX(), 1.0f);
    // Saved again, the file is of version 201 with the marks.
    EXPECT_EQ(gravado(objetos), "201 2 0 1 p7 1 2 3 0 2 1 w2 0 8 0 0 0 0 0 9 1 0 0 0 1 8 9 ");
}

TEST(ArquivoMundo, ArquivosMalFormadosSaoRecusadosComMotivoEPosicao) {
    // byte is the offset of the token at fault, counted from 0. In "201 1 6 0 " the unknown kind 6
    // stands at offset 6; when the file just ends, it is the length, as in 4 for "201 ". A count
    // that cannot fit in the bytes left is refused at the count itself: in "202 0 2 0 0 0 0 " two
    // objects would have to fit in 9 bytes. trecho is only a part of the message.
    const struct {
        const char* nome;
        std::string bytes;
        std::size_t byte;
        const char* trecho;
    } casos[] = {
        {"vazio", "", 0, "esperava a versão do arquivo (número inteiro), mas o arquivo terminou"},
        {"só a versão", "201 ", 4, "esperava o número de objetos"},
        {"versão não numérica", "abc 0 ", 0, "encontrou \"abc\""},
        {"tipo 6", "201 1 6 0 ", 6, "esperava o tipo de um objeto (0 a 5), encontrou 6"},
        {"tipo -1", "201 1 -1 0 0 0 ", 6, "encontrou -1"},
        {"contagem absurda", "201 99999999 0 0 1 0 0 0 0 ", 4,
         "o número de objetos (99999999) é grande demais"},
        {"contagem negativa", "201 -1 ", 4, "esperava o número de objetos (número inteiro sem"},
        {"nome enorme", "201 1 0 2000000000 abc", 8,
         "o nome de 2000000000 bytes (e o espaço antes dele) não cabe nos 4 bytes que restam"},
        {"bytes sem sentido", "201 1 0 0 \x01\xfe 0 0 0 0 ", 10, "encontrou \"\\x01\\xFE\""},
        {"lixo depois do último", "201 0 xyz", 6, "esperava o fim do arquivo"},
        {"objeto a menos", "201 2 0 0 1 0 0 0 0 ", 20, "esperava o tipo de um objeto"},
        {"aresta sem ponto", "201 1 2 0 1 0 5 0 0 0 0 1 5 6 ", 28,
         "a identidade do fim de uma aresta (6) não é a de nenhum ponto do seu wireframe"},
        {"superfície sem listas", "201 1 4 0 0 0 4 0 1 0 0 0 0 ", 12,
         "o número de listas de uma superfície é 0"},
        {"superfície sem pontos por lista", "201 1 4 0 2 2 0 0 1 0 0 0 0 ", 14,
         "o número de pontos por lista de uma superfície é 0"},
        {"superfície grande demais", "201 1 4 0 0 1 60000 0 1 0 0 0 0 ", 14,
         "o número de pontos por lista de uma superfície (60000) é grande demais"},
        {"tipo de curva fora de um byte", "201 1 3 0 300 0 ", 10,
         "o tipo de uma curva (300) está fora do alcance de 0 a 255"},
        {"marca de luz 2", "201 1 0 0 1 0 0 0 2 ", 18, "a marca de luz de um ponto (0 ou 1)"},
        {"triângulos demais", "201 1 5 0 0 0 0 1 3 0 1 0 0 0 0 ", 18,
         "o número de triângulos de um objeto triangularizado (3) é grande demais"},
        {"cor negativa", "201 1 5 0 -1 0 0 1 0 ", 10, "a reflexão ambiente"},
        {"202 sem a luz ambiente", "202 ", 4,
         "esperava a cor da luz ambiente (número inteiro sem sinal de 0 a 16777215), mas o "
         "arquivo terminou"},
        {"202 com a luz ambiente acima de 0xFFFFFF", "202 16777216 0 ", 4,
         "a cor da luz ambiente (16777216) está fora do alcance de 0 a 16777215"},
        {"202 com a luz ambiente negativa", "202 -1 0 ", 4,
         "esperava a cor da luz ambiente (número inteiro sem sinal de 0 a 16777215), encontrou "
         "\"-1\""},
        {"202 com a luz ambiente fora de 32 bits", "202 99999999999 0 ", 4,
         "a cor da luz ambiente (\"99999999999\") está fora do alcance permitido"},
        {"202 com a cor de um objeto acima de 0xFFFFFF", "202 0 1 0 16777216 0 1 0 0 0 0 ", 10,
         "a cor de um objeto (16777216) está fora do alcance de 0 a 16777215"},
        {"202 com a cor de um objeto que não é número", "202 0 1 1 roxo 0 0 1 0 0 0 0 0 2 1 1 1 0 ",
         10,
         "esperava a cor de um objeto (número inteiro sem sinal de 0 a 16777215), encontrou "
         "\"roxo\""},
        // A record without its colour: the name's length is taken for the colour, and the name
        // does not fit where its length should be.
        {"202 sem a cor de um objeto", "202 0 1 0 5 Ponto1 1 2 3 0 ", 12,
         "esperava o comprimento de um nome (número inteiro), encontrou \"Ponto1\""},
        {"202 com um tipo desconhecido antes da cor", "202 0 1 7 255 ", 8,
         "esperava o tipo de um objeto (0 a 5), encontrou 7"},
        {"202 com uma contagem que não cabe", "202 0 2 0 0 0 0 ", 6,
         "o número de objetos (2) é grande demais: não cabe nos 9 bytes"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto r = arquivoMundo::le(caso.bytes);
        // An accepted file ends the whole test here, because there would be no error to look at
        // below.
        ASSERT_FALSE(r);
        EXPECT_EQ(r.erro().posicao, caso.byte) << r.erro().mensagem;
        // Only the fragment is searched, so the words around it may change without touching the
        // table.
        EXPECT_NE(r.erro().mensagem.find(caso.trecho), std::string::npos) << r.erro().mensagem;
    }
}

TEST(ArquivoMundo, CortadoEmQualquerByteERecusado) {
    // Every prefix lacks at least one token, except the file without its final space; in both
    // versions.
    auto colorido = mundoCompleto();
    // One colour that is not black is enough to make the second file a 202.
    colorido[2]->setCor(rgb(9, 8, 7));
    for (const std::string& bytes : {gravado(mundoCompleto()), gravado(colorido)}) {
        SCOPED_TRACE(bytes.substr(0, 4));
        // The last token must be a single digit. If it were longer, a cut in the middle of it
        // would still leave a number, and the claim that shorter prefixes fail would not hold.
        ASSERT_EQ(bytes.substr(bytes.size() - 2), "0 ");
        // Runs up to two bytes less than the whole, which cuts off the last digit. The prefix that
        // lacks only the final space is left for the check after the loop, where it must be
        // accepted.
        for (std::size_t n = 0; n + 1 < bytes.size(); ++n) {
            const auto r = arquivoMundo::le(std::string_view(bytes).substr(0, n));
            ASSERT_FALSE(r) << "prefix of " << n << " bytes was accepted";
            // The position may equal n, which means the fault is the end of the bytes.
            EXPECT_LE(*r.erro().posicao, n);
        }
        EXPECT_TRUE(arquivoMundo::le(std::string_view(bytes).substr(0, bytes.size() - 1)));
    }
}

TEST(ArquivoMundo, BytesTrocadosNuncaQuebramOLeitor) {
    // Whatever a damaged file holds, reading either fails at a position inside it or gives a
    // world that is written back and read again unchanged.
    auto colorido = mundoCompleto();
    for (auto& o : colorido) {
        o->setCor(rgb(200, 100, 50));
    }
    const std::string originais[] = {gravado(mundoCompleto()), gravado(colorido)};
    // A fixed seed gives the same damage in each run, so a failure can be repeated.
    std::mt19937 gerador(20240601);
    // Characters that matter to a reader of numbers and lengths: separators, signs, digits, an
    // exponent, a letter and bytes outside text. As a list and not a string literal, it has no
    // closing zero, so sizeof is exactly the number of choices.
    const char trocas[] = {' ', '0', '9', '-', '.', 'e', 'x', '\0', '\xff', '\n'};
    for (int rodada = 0; rodada < 3000; ++rodada) {
        // Even rounds damage the 201 file, odd rounds the 202 file.
        std::string bytes = originais[rodada % 2];
        // One to three changes; two of them may fall on the same byte.
        const int mudancas = 1 + static_cast<int>(gerador() % 3);
        for (int m = 0; m < mudancas; ++m) {
            bytes[gerador() % bytes.size()] = trocas[gerador() % sizeof trocas];
        }
        const auto r = arquivoMundo::leConteudo(bytes);
        if (r) {
            // Damage can turn the version into one without an ambient light, so white is put in
            // its place.
            const Cor ambiente = r.valor().corLuzAmbiente.value_or(Cor());
            const auto denovo = arquivoMundo::grava(r.valor().objetos, ambiente);
            ASSERT_TRUE(denovo);
            const auto relido = arquivoMundo::leConteudo(denovo.valor());
            ASSERT_TRUE(relido) << relido.erro().mensagem;
            // Compared with the first rewriting and not with the damaged bytes, which may spell
            // the same value in another way.
            EXPECT_EQ(arquivoMundo::grava(relido.valor().objetos,
                                          relido.valor().corLuzAmbiente.value_or(Cor()))
                          .valor(),
                      denovo.valor());
        } else {
            // Equal to the size when the reader ran out of bytes.
            EXPECT_LE(*r.erro().posicao, bytes.size());
        }
    }
}

TEST(ArquivoMundo, LocaleComVirgulaNaoMudaNada) {
    struct Virgula : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale takes over the facet and deletes it with its last copy, so nothing is freed
    // here. It becomes the default for streams created from now on.
    const std::locale anterior =
        std::locale::global(std::locale(std::locale::classic(), new Virgula));
    const std::string bytes = gravado(mundoCompleto());
    // Only the result is kept for now; judging waits until the usual locale is back.
    const bool relido = arquivoMundo::le(bytes).ok();
    std::locale::global(anterior);
    // The right side is written under the restored locale, the left one was written under the
    // comma.
    EXPECT_EQ(bytes, gravado(mundoCompleto()));
    EXPECT_TRUE(relido);
    // Part of the light's record. With the comma in use the first number would have been 0,5.
    EXPECT_NE(bytes.find(" 0.5 1e+06 -2 1 "), std::string::npos);
}

TEST(ArquivoMundo, ObjetoDeTipoDesconhecidoNaoEGravado) {
    struct Estranho : Ponto {
        Estranho() : Ponto("x", 0, 0, 0) {}
    };
    // A class derived from a known kind is that kind; only a class outside every kind fails.
    arquivoMundo::Objetos mundo;
    mundo.push_back(std::make_unique<Estranho>());
    // The object is a Ponto by inheritance, so its code is 0 and it can be written.
    EXPECT_EQ(arquivoMundo::codigoDoTipo(*mundo[0]), 0);

    struct Fora : ObjetoGrafico {
        Fora() : ObjetoGrafico("fora") {}
        std::unique_ptr<Ponto> centro() const override { return nullptr; }
        void transforma(const TriplaOpcional&, const TriplaOpcional&, const TriplaOpcional&,
                        bool) override {}
        void aplicaMatriz(const Matriz&, bool) override {}
    };
    // Added behind an object that can be written: one unknown object makes the whole writing fail,
    // not just its own record.
    mundo.push_back(std::make_unique<Fora>());
    const auto r = arquivoMundo::grava(mundo);
    ASSERT_FALSE(r);
    // The message names the object, so the user can tell which one it is.
    EXPECT_NE(r.erro().mensagem.find("\"fora\""), std::string::npos);
}

TEST(ArquivoMundo, TrianguloSoltoEGravadoComoWireFrame) {
    // A facet in the display file is written in the wireframe layout that its code 2 announces.
    arquivoMundo::Objetos mundo;
    mundo.push_back(std::make_unique<Triangulo>("t", ponto("a", 1, 0, 0, 0), ponto("b", 2, 1, 0, 0),
                                                ponto("c", 3, 0, 1, 0), ponto("n", 4, 0, 0, 1)));
    const std::string bytes = gravado(mundo);
    // Kind 2 and the name "t", then 3 points with their identities 1, 2 and 3, then 3 edges: 1 2,
    // 2 3 and 3 1. The vector, whose identity is 4, is not written.
    EXPECT_EQ(bytes, "201 1 2 1 t3 1 a1 0 0 0 0 1 b2 1 0 0 0 1 c3 0 1 0 0 3 1 2 2 3 3 1 ");
    const auto objetos = lido(bytes);
    ASSERT_EQ(objetos.size(), 1u);
    // Read back it is a plain wireframe and no longer a facet.
    EXPECT_EQ(dynamic_cast<const WireFrame&>(*objetos[0]).getArestas().size(), 3u);
}

TEST(ArquivoMundo, ExemplosCarregamEVoltamIguais) {
    int lidos = 0;
    for (const auto& entrada : fs::directory_iterator(LUMIVAR_EXAMPLES_DIR)) {
        // The folder may hold files of other kinds; only world files are counted.
        if (entrada.path().extension() != ".lmv") {
            continue;
        }
        SCOPED_TRACE(entrada.path().string());
        const auto bytes = arquivoMundo::leArquivo(entrada.path().string());
        ASSERT_TRUE(bytes) << bytes.erro().mensagem;
        const auto conteudo = arquivoMundo::leConteudo(bytes.valor());
        ASSERT_TRUE(conteudo) << conteudo.erro().mensagem;
        EXPECT_FALSE(conteudo.valor().objetos.empty());
        const auto denovo = arquivoMundo::grava(conteudo.valor().objetos,
                                                conteudo.valor().corLuzAmbiente.value_or(Cor()));
        ASSERT_TRUE(denovo);
        // The examples must be exactly what grava writes, so one edited by hand into another
        // spelling fails here.
        EXPECT_EQ(denovo.valor(), bytes.valor());
        ++lidos;
    }
    // Without this minimum, an empty folder would let the test pass with nothing checked.
    EXPECT_GE(lidos, 8);
}

TEST(ArquivoEmDisco, LeituraDeArquivoQueNaoAbre) {
    PastaTemporaria pasta;
    const struct {
        const char* nome;
        std::string arquivo;
        const char* trecho;
    } casos[] = {
        {"não existe", (pasta.caminho() / "nada.lmv").string(), "o arquivo ou a pasta não existe"},
        {"é uma pasta", pasta.caminho().string(), "é uma pasta"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto r = arquivoMundo::leArquivo(caso.arquivo);
        ASSERT_FALSE(r);
        // The whole path must appear in the message, not only the file's name.
        EXPECT_NE(r.erro().mensagem.find("O mundo não foi carregado de \"" + caso.arquivo + "\""),
                  std::string::npos)
            << r.erro().mensagem;
        EXPECT_NE(r.erro().mensagem.find(caso.trecho), std::string::npos) << r.erro().mensagem;
    }
}

// Counts files and folders alike, one level deep. The tests use it to show that no temporary file
// stays behind.
std::size_t arquivosNaPasta(const fs::path& pasta) {
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(pasta)) {
        ++n;
    }
    return n;
}

TEST(ArquivoEmDisco, SubstituiCriaOuTrocaSemDeixarTemporario) {
    PastaTemporaria pasta;
    const auto alvo = pasta.caminho() / "mundo.lmv";
    auto r = arquivoMundo::substituiArquivo(alvo.string(), "201 0 ");
    ASSERT_TRUE(r) << r.erro().mensagem;
    // On success the value is the number of bytes written, here the 6 of "201 0 ".
    EXPECT_EQ(r.valor(), 6u);
    EXPECT_EQ(conteudo(alvo), "201 0 ");

    ::chmod(alvo.c_str(), 0640);
    // The target now exists with mode 0640, so this call replaces it where the first one created
    // it.
    r = arquivoMundo::substituiArquivo(alvo.string(), exemploTrabalhado);
    ASSERT_TRUE(r) << r.erro().mensagem;
    EXPECT_EQ(conteudo(alvo), exemploTrabalhado);
    // 0640 again: read and write for the owner, read for the group. A replacement that took
    // default permissions would fail here.
    EXPECT_EQ(fs::status(alvo).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(arquivosNaPasta(pasta.caminho()), 1u);
}

TEST(ArquivoEmDisco, LinkSimbolicoContinuaLinkEOArquivoApontadoMuda) {
    PastaTemporaria pasta;
    const auto real = pasta.escreve("real.lmv", "201 0 ");
    const auto link = pasta.caminho() / "link.lmv";
    fs::create_symlink(real, link);
    // The path given is the link's, but the bytes must end up in the file it leads to.
    const auto r = arquivoMundo::substituiArquivo(link.string(), exemploTrabalhado);
    ASSERT_TRUE(r) << r.erro().mensagem;
    // Replacing the link itself by a plain file would leave the content right and still fail here.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(conteudo(real), exemploTrabalhado);
}

TEST(ArquivoEmDisco, SalvarQueNaoPodeSerFeitoFalhaEDeixaTudoComoEstava) {
    PastaTemporaria pasta;
    const auto antigo = pasta.escreve("antigo.lmv", exemploTrabalhado);
    // A plain file that one of the cases uses as if it were a folder in the path.
    const auto arquivoComum = pasta.escreve("arquivo", "x");
    // Bears the extension of a world file, yet a folder must not be replaced.
    fs::create_directory(pasta.caminho() / "pasta.lmv");
    const struct {
        const char* nome;
        std::string alvo;
        const char* trecho;
    } casos[] = {
        {"o destino é uma pasta", (pasta.caminho() / "pasta.lmv").string(), "é uma pasta"},
        {"a pasta não existe", (pasta.caminho() / "nao" / "m.lmv").string(), "não existe"},
        {"o caminho passa por um arquivo", arquivoComum + "/m.lmv", "não é uma pasta"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto r = arquivoMundo::substituiArquivo(caso.alvo, "201 0 ");
        ASSERT_FALSE(r);
        EXPECT_NE(r.erro().mensagem.find("O mundo não foi salvo em \"" + caso.alvo + "\""),
                  std::string::npos)
            << r.erro().mensagem;
        EXPECT_NE(r.erro().mensagem.find(caso.trecho), std::string::npos) << r.erro().mensagem;
        // The promise made to the user here is what the checks after the loop verify.
        EXPECT_NE(r.erro().mensagem.find("Nada foi alterado no disco."), std::string::npos);
    }
    EXPECT_TRUE(fs::is_directory(pasta.caminho() / "pasta.lmv"));
    EXPECT_EQ(conteudo(antigo), exemploTrabalhado);
    // The world, the plain file and the folder, all made above; a fourth entry would be a
    // leftover.
    EXPECT_EQ(arquivosNaPasta(pasta.caminho()), 3u);
}

TEST(ArquivoEmDisco, PastaSemPermissaoDeEscrita) {
    // Folder permissions do not hold root back, so the failure looked for could not happen.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder; the failed write below covers the path";
    }
    PastaTemporaria pasta;
    const auto antigo = pasta.escreve("mundo.lmv", exemploTrabalhado);
    ::chmod(pasta.caminho().c_str(), 0555);
    // The folder is at 0555 during this call: no entry can be created or renamed in it, although
    // the file itself may still be writable.
    const auto r = arquivoMundo::substituiArquivo(antigo, "201 0 ");
    ::chmod(pasta.caminho().c_str(), 0755);
    // Judged only once the folder is writable again. ASSERT leaves the test at once, and a locked
    // folder could not be emptied afterwards.
    ASSERT_FALSE(r);
    EXPECT_NE(r.erro().mensagem.find("sem permissão"), std::string::npos) << r.erro().mensagem;
    EXPECT_EQ(conteudo(antigo), exemploTrabalhado);
}

TEST(ArquivoEmDisco, EscritaQueFalhaNoMeioNaoTocaOArquivoAntigo) {
    // A file size limit makes the write fail part way, as a full disk would.
    PastaTemporaria pasta;
    const auto antigo = pasta.escreve("mundo.lmv", exemploTrabalhado);
    rlimit anterior{};
    ::getrlimit(RLIMIT_FSIZE, &anterior);
    rlimit pequeno = anterior;
    // Only the soft limit is lowered, so the process may raise it again. The 100000 bytes written
    // below go well beyond 4096, which lets the writing begin and then fail.
    pequeno.rlim_cur = 4096;
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // return an error that the code under test can report.
    const auto sinalAnterior = std::signal(SIGXFSZ, SIG_IGN);
    ::setrlimit(RLIMIT_FSIZE, &pequeno);
    const auto r = arquivoMundo::substituiArquivo(antigo, std::string(100000, '0'));
    ::setrlimit(RLIMIT_FSIZE, &anterior);
    // Limit and handler are both back before the first check, so a failed one cannot leave them
    // changed for later tests.
    std::signal(SIGXFSZ, sinalAnterior);
    ASSERT_FALSE(r);
    EXPECT_NE(r.erro().mensagem.find("a escrita falhou"), std::string::npos) << r.erro().mensagem;
    // The old world is whole, so the new bytes were not written over it.
    EXPECT_EQ(conteudo(antigo), exemploTrabalhado);
    // The half-written bytes must not stay behind in a file of their own either.
    EXPECT_EQ(arquivosNaPasta(pasta.caminho()), 1u);
}

}  // namespace
