/*
 * Feeds short texts to LeitorMundo and to the readers of names, points, lines and wireframes built
 * on it, and checks the values, the byte where reading stops and the error. A reader moves forward
 * through one text, so the order of the reads in a test is the order of the fields in the file.
 * The first failure stays in the reader: later reads give zero values, and the object readers give
 * nullptr. Positions are byte offsets from the start of the text, counted from 0. Two tests also
 * use the writer, to check that what is written reads back the same.
 */
#include "objects/LeitorMundo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>

#include "objects/FormatoMundo.h"
#include "objects/Ponto.h"
#include "objects/RelidosRecentes.h"
#include "objects/Reta.h"
#include "objects/Wireframe.h"

namespace {

using namespace std::string_literals;

// The bytes an object writes for itself, to compare with the text it was read from.
std::string gravado(const ObjetoGrafico& o) {
    std::ostringstream saida;
    o.grava(saida);
    return saida.str();
}

TEST(LeitorMundo, ReaisComoOGravadorEscreve) {
    const float maior = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    // 400 zeros take the digits alone past the range of a double (about 1.8e308), and the exponent
    // can then carry the value out at the other end: 1 and 400 zeros with e-800 is 1e-400, read as
    // 0, while 0.(400 zeros)1e800 is 1e399, read as infinity. A reader that judged by the digits
    // or by the exponent alone would get these wrong.
    const std::string zeros(400, '0');
    const struct {
        std::string texto;
        float esperado;
    } casos[] = {
        {"1e+06 ", 1e6f},
        {"0.5 ", 0.5f},
        {"2 ", 2.0f},
        {"-2", -2.0f},  // the end of the bytes also ends a token
        {"  \t\n\r7 ", 7.0f},
        {"+3.25 ", 3.25f},
        {".5 ", 0.5f},
        {"5. ", 5.0f},
        {"1E3 ", 1000.0f},
        {"1.5e-3 ", 1.5e-3f},
        {"1.23457 ", 1.23457f},
        {"123457 ", 123457.0f},
        {"0.0001 ", 0.0001f},
        // Read as a double, then rounded to the nearest float.
        {"0.1 ", 0.1f},
        {"16777217 ", 16777216.0f},
        {"3.40282e+38 ", 3.40282e+38f},
        {"3.4028235e38 ", maior},
        {"3.4028236e38 ", inf},
        {"-1e39 ", -inf},
        {"1e-50 ", 0.0f},
        // Beyond float, and beyond double too, whatever the number of digits: infinity or 0.
        {"1e39 ", inf},
        {"1e999 ", inf},
        {"-1e999 ", -inf},
        {"+1e99999999999999999999 ", inf},
        {"1e-300 ", 0.0f},
        {"1e-999 ", 0.0f},
        {"-1e-999 ", -0.0f},
        {"1" + zeros + " ", inf},
        {"0." + zeros + "1 ", 0.0f},
        {"1" + zeros + "e-800 ", 0.0f},
        {"0." + zeros + "1e800 ", inf},
        {"inf ", inf},
        {"-inf ", -inf},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        LeitorMundo leitor(caso.texto);
        EXPECT_EQ(leitor.leReal("x"), caso.esperado);
        ASSERT_FALSE(leitor.falhou()) << leitor.erro()->mensagem;
    }
    // A NaN is equal to nothing, itself included, so these two can't go in the table above; the
    // second is known by its sign bit.
    LeitorMundo nan("nan -nan ");
    EXPECT_TRUE(std::isnan(nan.leReal("x")));
    EXPECT_TRUE(std::signbit(nan.leReal("x")));
    EXPECT_FALSE(nan.falhou());
}

// comoRelido is what the writer's text reads back as, also near a tie of the sixth digit, at
// powers of ten and across every magnitude a float has; and so is RelidosRecentes, the second
// time round too (values it keeps, and places that other values took since).
TEST(LeitorMundo, ComoRelidoEOQueOGravadorEOLeitorDao) {
    // The slow way round, taken as the truth for both shortcuts below: the float is written as
    // text by the real writer and read back by a new reader.
    const auto relido = [](float v) {
        std::ostringstream saida;
        formatoMundo::escreveReal(saida, v);
        const std::string texto = saida.str();  // the reader keeps a view of its bytes
        LeitorMundo leitor(texto);
        return leitor.leReal("x");
    };
    // Chosen by hand: both zeros, values that sit at or near the middle between two six-digit
    // numbers (1234565 lies between 1234560 and 1234570), some that round up to a power of ten
    // (999999.5 becomes 1e+06), and the ends of the range, down to the subnormal 1e-45.
    std::vector<float> valores = {0.0f,       -0.0f,     1.0f,       0.5f,       1e6f,
                                  999999.5f,  1234565.f, 0.1234565f, 1.0000005f, 9.999995f,
                                  99999.95f,  1e-5f,     1e-15f,     1e15f,      3.1545742f,
                                  -9.951338f, 1e-38f,    3e38f,      1e-45f};
    // The seed is fixed, so a failure comes back on the next run with the same standard library.
    std::mt19937 gerador(17);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_real_distribution<float> pequenos(-1000.0f, 1000.0f);
    for (int i = 0; i < 100'000; ++i) {
        // Random bits give every exponent the same chance, so tiny and huge values come up as
        // often as ordinary ones. Patterns that are infinity or NaN are left out.
        const float v = std::bit_cast<float>(bits(gerador));
        if (std::isfinite(v)) {
            valores.push_back(v);
        }
        valores.push_back(pequenos(gerador));
    }
    for (int d = 100000; d < 1000000; d += 7919) {  // 7 digits ending in 5: exact ties
        // The largest of these is below 10 million, under 2^24 (16777216), so the float holds the
        // integer exactly and the tie is a true one. Dividing by 1024 changes only the exponent,
        // which gives the same significant bits at another magnitude, also without rounding.
        valores.push_back(static_cast<float>(d * 10 + 5));
        valores.push_back(static_cast<float>(d * 10 + 5) / 1024.0f);
    }
    RelidosRecentes recentes;
    std::vector<float> esperados;
    for (const float v : valores) {
        const float esperado = relido(v);
        esperados.push_back(esperado);
        const float obtido = formatoMundo::comoRelido(v);
        // Compared by bits and not with ==, since == would take -0.0 for 0.0.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(obtido), std::bit_cast<std::uint32_t>(esperado))
            << std::hexfloat << v;
        ASSERT_EQ(std::bit_cast<std::uint32_t>(recentes(v)), std::bit_cast<std::uint32_t>(esperado))
            << std::hexfloat << v;
    }
    // Backwards, so that the values seen last are asked for first, while the early ones come after
    // many others have gone through. The test i-- > 0 compares before it decrements, so index 0 is
    // visited and the unsigned index is not used after it wraps.
    for (std::size_t i = valores.size(); i-- > 0;) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(recentes(valores[i])),
                  std::bit_cast<std::uint32_t>(esperados[i]))
            << std::hexfloat << valores[i];
    }
}

TEST(LeitorMundo, InteirosComSinalESemSinal) {
    LeitorMundo leitor("201 -5 2147483647 -2147483648 0 4294967295 ");
    EXPECT_EQ(leitor.leInteiro("v"), 201);
    EXPECT_EQ(leitor.leInteiro("v"), -5);
    EXPECT_EQ(leitor.leInteiro("v"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the literal with a minus
    // before it would have a wider type.
    EXPECT_EQ(leitor.leInteiro("v"), -2147483647 - 1);
    EXPECT_EQ(leitor.leSemSinal("v"), 0u);
    EXPECT_EQ(leitor.leSemSinal("v"), 4294967295u);
    EXPECT_FALSE(leitor.falhou());
    leitor.exigeFim();
    EXPECT_FALSE(leitor.falhou());
}

TEST(LeitorMundo, BooleanosSoZeroOuUm) {
    LeitorMundo leitor("0 1");
    EXPECT_FALSE(leitor.leBooleano("b"));
    EXPECT_TRUE(leitor.leBooleano("b"));
    EXPECT_FALSE(leitor.falhou());
}

// Picks which read method a row of the table below goes through.
enum class Tipo { inteiro, semSinal, real, booleano };

TEST(LeitorMundo, TokensInvalidosDizemOQueEsperavaEOnde) {
    const struct {
        Tipo tipo;
        std::string texto;
        // Where the refused token starts, not the character that spoils it: 2 for "  abc " and 0
        // for "12abc ". When only white space is left it is the length of the text, 3 for three
        // spaces.
        std::size_t byte;
        const char* trecho;
    } casos[] = {
        {Tipo::inteiro, "  abc ", 2, "esperava o valor (número inteiro), encontrou \"abc\""},
        {Tipo::inteiro, "12abc ", 0, "encontrou \"12abc\""},
        {Tipo::inteiro, "1.5 ", 0, "encontrou \"1.5\""},
        {Tipo::inteiro, "+3 ", 0, "encontrou \"+3\""},
        {Tipo::inteiro, "   ", 3, "esperava o valor (número inteiro), mas o arquivo terminou"},
        {Tipo::inteiro, "2147483648 ", 0, "o valor (\"2147483648\") está fora do alcance"},
        {Tipo::semSinal, "-1 ", 0, "esperava o valor (número inteiro sem sinal), encontrou \"-1\""},
        {Tipo::semSinal, "4294967296 ", 0, "fora do alcance"},
        {Tipo::real, "1,5 ", 0, "esperava o valor (número real), encontrou \"1,5\""},
        {Tipo::real, "1e ", 0, "encontrou \"1e\""},
        {Tipo::real, "1e+ ", 0, "encontrou \"1e+\""},
        {Tipo::real, "--1 ", 0, "encontrou \"--1\""},
        {Tipo::real, "+-1 ", 0, "encontrou \"+-1\""},
        {Tipo::real, ". ", 0, "encontrou \".\""},
        {Tipo::real, "0x10 ", 0, "encontrou \"0x10\""},
        {Tipo::real, "infinity ", 0, "encontrou \"infinity\""},
        {Tipo::real, "1.5.2 ", 0, "encontrou \"1.5.2\""},
        {Tipo::real, "", 0, "mas o arquivo terminou"},
        {Tipo::real, "\xff\x01 ", 0, "encontrou \"\\xFF\\x01\""},
        {Tipo::booleano, "2 ", 0, "esperava o valor (0 ou 1), encontrou \"2\""},
        {Tipo::booleano, "01 ", 0, "encontrou \"01\""},
        {Tipo::booleano, "1.0 ", 0, "encontrou \"1.0\""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        LeitorMundo leitor(caso.texto);
        switch (caso.tipo) {
            case Tipo::inteiro:
                // A failed read still returns a value, 0 or false, which looks like a good one;
                // only falhou() tells them apart.
                EXPECT_EQ(leitor.leInteiro("o valor"), 0);
                break;
            case Tipo::semSinal:
                EXPECT_EQ(leitor.leSemSinal("o valor"), 0u);
                break;
            case Tipo::real:
                EXPECT_EQ(leitor.leReal("o valor"), 0.0f);
                break;
            case Tipo::booleano:
                EXPECT_FALSE(leitor.leBooleano("o valor"));
                break;
        }
        ASSERT_TRUE(leitor.falhou());
        EXPECT_EQ(leitor.erro()->posicao, caso.byte);
        EXPECT_NE(leitor.erro()->mensagem.find(caso.trecho), std::string::npos)
            << leitor.erro()->mensagem;
        EXPECT_NE(leitor.erro()->mensagem.find("no byte " + std::to_string(caso.byte)),
                  std::string::npos)
            << leitor.erro()->mensagem;
    }
}

// The "x" at byte 2 stops the reader for good. The 8 after it would be a valid integer, yet the
// later reads return 0 and neither move the position nor replace the message.
TEST(LeitorMundo, DepoisDaPrimeiraFalhaNadaMaisAndaEAMensagemFica) {
    LeitorMundo leitor("7 x 8 ");
    EXPECT_EQ(leitor.leInteiro("a"), 7);
    EXPECT_EQ(leitor.leInteiro("b"), 0);
    const auto primeira = leitor.erro()->mensagem;
    EXPECT_EQ(leitor.leInteiro("c"), 0);
    EXPECT_EQ(leitor.leReal("d"), 0.0f);
    leitor.exigeFim();
    EXPECT_EQ(leitor.erro()->mensagem, primeira);
    EXPECT_EQ(leitor.posicao(), 2u);
}

// 4000000000 fits an unsigned integer, so it is not refused as out of range but because the 7
// bytes after it can't hold that many items of 5 tokens each. The count comes back as 0, so a
// caller that sizes an array by it asks for nothing, and the error points at the count itself.
TEST(LeitorMundo, ContagemMaiorQueOQueRestaEErroSemAlocar) {
    LeitorMundo leitor("4000000000 1 2 3 ");
    EXPECT_EQ(leitor.leContagem("o número de pontos", 5), 0u);
    ASSERT_TRUE(leitor.falhou());
    EXPECT_EQ(leitor.erro()->posicao, 0u);
    EXPECT_NE(leitor.erro()->mensagem.find("o número de pontos (4000000000) é grande demais"),
              std::string::npos)
        << leitor.erro()->mensagem;

    LeitorMundo cabe("2 a b ");  // two one-token items fit in the four bytes that remain
    EXPECT_EQ(cabe.leContagem("n", 1), 2u);
    EXPECT_FALSE(cabe.falhou());
}

TEST(LeitorMundo, FimSoComEspacos) {
    LeitorMundo limpo("1 \n\t ");
    limpo.leInteiro("a");
    limpo.exigeFim();
    EXPECT_FALSE(limpo.falhou());

    LeitorMundo sobra("1 lixo");
    sobra.leInteiro("a");
    sobra.exigeFim();
    ASSERT_TRUE(sobra.falhou());
    // The start of "lixo", past the space, not byte 1 where the integer ended.
    EXPECT_EQ(sobra.erro()->posicao, 2u);
}

// A name is its length, one separator byte and then exactly that many bytes, with no separator
// after it. In "5 Ponto1 " the length is byte 0, the separator byte 1 and the name bytes 2 to 6,
// so the next field starts at 7, right against the name. With a length of 0 or less the separator
// is not consumed, and reading stops just after the number. The length ends at its last digit, so
// "3xabc9" is fine here although leInteiro refuses "12abc".
TEST(LeNome, CampoDeNomeComComprimento) {
    const struct {
        std::string texto;
        std::string nome;
        std::size_t depois;  // where the next token starts
    } casos[] = {
        {"5 Ponto1 ", "Ponto", 7},
        {"0 7 ", "", 1},                         // empty: the next field is read over the space
        {"11 nome com 12 ", "nome com 12", 14},  // spaces and trailing digits
        {"3 1234 ", "123", 5},                   // digits only
        {"3xabc9", "abc", 5},                    // the separator is not checked
        {" \n2 \n\t7", "\n\t", 6},               // white space inside the name is kept
        {"3 \0\xff\x80"s, "\0\xff\x80"s, 5},     // any bytes
        {"-4 9", "", 2},                         // a length below 0 is an empty name
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        LeitorMundo leitor(caso.texto);
        EXPECT_EQ(ObjetoGrafico::leNome(leitor), caso.nome);
        EXPECT_FALSE(leitor.falhou());
        EXPECT_EQ(leitor.posicao(), caso.depois);
    }
}

// The separator counts too: "5 Pont" has 5 bytes after the length and needs 6. 2147483647 is the
// largest length an int holds, so adding the separator to it in an int would overflow; it must be
// refused like any other that does not fit. Each error points at the length.
TEST(LeNome, ComprimentoMaiorQueOQueRestaEErro) {
    const struct {
        std::string texto;
        std::size_t byte;
        const char* trecho;
    } casos[] = {
        {"5 Pont", 0, "o nome de 5 bytes (e o espaço antes dele) não cabe nos 5 bytes que restam"},
        {"4294967295 a", 0, "fora do alcance"},
        {"2147483647 abc", 0, "o nome de 2147483647 bytes"},
        {"x", 0, "esperava o comprimento de um nome (número inteiro), encontrou \"x\""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.texto);
        LeitorMundo leitor(caso.texto);
        EXPECT_EQ(ObjetoGrafico::leNome(leitor), "");
        ASSERT_TRUE(leitor.falhou());
        EXPECT_EQ(leitor.erro()->posicao, caso.byte);
        EXPECT_NE(leitor.erro()->mensagem.find(caso.trecho), std::string::npos)
            << leitor.erro()->mensagem;
    }
}

// The identity follows the name with no space, so "Ponto1" is the name "Ponto" and the identity 1.
// Then come x, y, z and, from version 201 on, the light mark. The text has no w and no colour: a
// point that was read has w 1 and is black.
TEST(LePonto, VersaoDecideAMarcaDeLuz) {
    LeitorMundo v201("5 Ponto1 1 2 3 1 ");
    const auto luz = Ponto::lePonto(v201, 201);
    ASSERT_TRUE(luz) << v201.erro()->mensagem;
    EXPECT_EQ(luz->getNome(), "Ponto");
    EXPECT_EQ(luz->getIdentificador(), 1u);
    EXPECT_EQ(luz->getX(), 1.0f);
    EXPECT_EQ(luz->getY(), 2.0f);
    EXPECT_EQ(luz->getZ(), 3.0f);
    EXPECT_EQ(luz->getW(), 1.0f);
    EXPECT_EQ(luz->getXNormalizado(), 1.0f);
    EXPECT_TRUE(luz->ehLuz());
    EXPECT_EQ(luz->getCor().paraTColor(), 0);

    // Version 200 and below: no mark, so the "1" that follows belongs to the next record.
    LeitorMundo v200("1 a9 4 5 6 1 ");
    const auto comum = Ponto::lePonto(v200, 200);
    ASSERT_TRUE(comum);
    EXPECT_FALSE(comum->ehLuz());
    EXPECT_EQ(comum->getIdentificador(), 9u);
    EXPECT_EQ(v200.leInteiro("seguinte"), 1);

    // Any version above 201 reads like 201.
    LeitorMundo v999("0 3 0 0 0 1 ");
    const auto futuro = Ponto::lePonto(v999, 999);
    ASSERT_TRUE(futuro);
    EXPECT_TRUE(futuro->ehLuz());
}

TEST(LePonto, ErroDizQualCampoFaltou) {
    LeitorMundo leitor("5 Ponto1 1 dois 3 0 ");
    // A point with a bad field is not handed over half filled: the result is nullptr and the
    // reader holds the reason, which names the field.
    EXPECT_EQ(Ponto::lePonto(leitor, 201), nullptr);
    ASSERT_TRUE(leitor.falhou());
    EXPECT_EQ(leitor.erro()->mensagem,
              "Arquivo de mundo inválido no byte 11: esperava a coordenada y de um ponto "
              "(número real), encontrou \"dois\".");
    EXPECT_EQ(leitor.erro()->posicao, 11u);

    LeitorMundo marca("0 1 0 0 0 0.5 ");
    EXPECT_EQ(Ponto::lePonto(marca, 201), nullptr);
    EXPECT_NE(marca.erro()->mensagem.find("a marca de luz de um ponto (0 ou 1)"),
              std::string::npos);
}

// After the name "Reta" come two whole points, each with a name of its own, here empty: "0 2 0 0 0
// 0" is the point 2 at the origin, and "0 3 4 5 6 0" the point 3 at (4, 5, 6), neither of them a
// light.
TEST(LeReta, ExtremosNaOrdemDoArquivo) {
    LeitorMundo leitor("4 Reta0 2 0 0 0 0 0 3 4 5 6 0 ");
    const auto r = Reta::leReta(leitor, 201);
    ASSERT_TRUE(r) << leitor.erro()->mensagem;
    EXPECT_EQ(r->getNome(), "Reta");
    EXPECT_EQ(r->getPontoInicial()->getIdentificador(), 2u);
    EXPECT_EQ(r->getPontoFinal()->getIdentificador(), 3u);
    EXPECT_EQ(r->getPontoFinal()->getZ(), 6.0f);
    EXPECT_EQ(leitor.restantes(), 1u);  // the trailing space is left for the next read
}

TEST(LeWireFrame, ArestasLigadasPelaIdentidadeAosProprosPontos) {
    // A triangle whose edges share the three points; identities out of order in the file.
    const std::string texto =
        "3 tri3 1 a30 0 0 0 0 1 b10 1 0 0 0 1 c20 0 1 0 0 3 30 10 10 20 20 30 ";
    LeitorMundo leitor(texto);
    const auto f = WireFrame::leWireFrame(leitor, 201);
    ASSERT_TRUE(f) << leitor.erro()->mensagem;
    ASSERT_EQ(f->getPontos().size(), 3u);
    ASSERT_EQ(f->getArestas().size(), 3u);
    const auto& p = f->getPontos();
    const auto& a = f->getArestas();
    // Compared by address: an edge points at the wireframe's own points and holds no copies. The
    // first edge is "30 10" in the file, and those identities belong to the points at index 0 and
    // 1, so an identity is looked up and never used as an index.
    EXPECT_EQ(a[0]->getPontoInicial(), p[0].get());
    EXPECT_EQ(a[0]->getPontoFinal(), p[1].get());
    EXPECT_EQ(a[1]->getPontoInicial(), p[1].get());
    EXPECT_EQ(a[1]->getPontoFinal(), p[2].get());
    EXPECT_EQ(a[2]->getPontoInicial(), p[2].get());
    EXPECT_EQ(a[2]->getPontoFinal(), p[0].get());
    for (const auto& aresta : a) {
        EXPECT_EQ(aresta->getNome(), "");
    }
    // Written back, it is the same bytes.
    EXPECT_EQ(gravado(*f), texto);
}

// Three points carry the identity 5 and the only edge is "5 5". Both its ends are the point at
// index 2, and an edge from a point to itself is accepted.
TEST(LeWireFrame, IdentidadeRepetidaOUltimoPontoGanha) {
    LeitorMundo leitor("1 w3 0 5 0 0 0 0 0 5 1 1 1 0 0 5 2 2 2 0 1 5 5 ");
    const auto f = WireFrame::leWireFrame(leitor, 201);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->getArestas()[0]->getPontoInicial(), f->getPontos()[2].get());
    EXPECT_EQ(f->getArestas()[0]->getPontoFinal(), f->getPontos()[2].get());
}

// The byte is that of the field at fault. In the first row the end identity 9 is at byte 21, after
// a start identity 4 that was found. A text cut short gives its own length: "1 w1 0 4 0 0" is 12
// bytes and lacks z. The absurd counts are refused at the count, before any point or edge is read.
TEST(LeWireFrame, Rejeicoes) {
    const struct {
        const char* nome;
        std::string texto;
        std::size_t byte;
        const char* trecho;
    } casos[] = {
        {"identidade sem ponto", "1 w1 0 4 0 0 0 0 1 4 9 ", 21,
         "a identidade do fim de uma aresta (9) não é a de nenhum ponto do seu wireframe"},
        {"sem pontos mas com aresta", "0 0 1 1 1 ", 6, "(1) não é a de nenhum ponto"},
        {"contagem de pontos absurda", "1 w3000000000 0 4 0 0 0 0 ", 3,
         "o número de pontos de um wireframe (3000000000) é grande demais"},
        {"contagem de arestas absurda", "1 w0 99 1 2 ", 5,
         "o número de arestas de um wireframe (99) é grande demais"},
        {"termina dentro de um ponto", "1 w1 0 4 0 0", 12, "a coordenada z de um ponto"},
        {"termina antes das arestas", "1 w1 0 4 0 0 0 0 1 4 ", 21, "mas o arquivo terminou"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        LeitorMundo leitor(caso.texto);
        EXPECT_EQ(WireFrame::leWireFrame(leitor, 201), nullptr);
        ASSERT_TRUE(leitor.falhou());
        EXPECT_EQ(leitor.erro()->posicao, caso.byte);
        EXPECT_NE(leitor.erro()->mensagem.find(caso.trecho), std::string::npos)
            << leitor.erro()->mensagem;
    }
}

}  // namespace
