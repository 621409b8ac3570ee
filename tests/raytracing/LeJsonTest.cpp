// The bounded JSON reader of the glTF check: what it keeps of a document, and the texts that
// are not documents it accepts.
#include "raytracing/LeJson.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Feeds leJson one document that uses much of JSON's syntax and a table of texts it must refuse,
// asking in each call for the same two top-level names. The first test walks the returned tree of
// ValorJson nodes through nomes, itens and membro, checking what was kept and in which form. The
// second looks only at whether a result came back, and closes with the deepest nesting that is
// still accepted.
constexpr std::array<std::string_view, 2> guardados{"a", "b"};

TEST(LeJsonTest, GuardaSoOsMembrosPedidosDoTopo) {
    const std::string texto =
        R"( { "x" : [1, {"a": 2}], "a" : [ -1.5e+3, "t\"u\u00e9", true, null, {"c": {}} ],)"
        "\n\t\"b\": {\"a\": false, \"a\": 1}, \"a\": 9 }\r\n";
    const auto raiz = leJson(texto, guardados);
    ASSERT_TRUE(raiz);
    // "x" is dropped because it was not asked for, while the repeated "a" keeps both entries, in
    // document order.
    ASSERT_EQ(raiz->nomes, (std::vector<std::string_view>{"a", "b", "a"}));
    const ValorJson* a = raiz->membro("a");  // the first of the two
    ASSERT_EQ(a->tipo, ValorJson::Tipo::lista);
    ASSERT_EQ(a->itens.size(), 5u);
    // Numbers stay as their source characters; nothing is converted here.
    EXPECT_EQ(a->itens[0].texto, "-1.5e+3");
    EXPECT_EQ(a->itens[1].tipo, ValorJson::Tipo::texto);
    // Escapes are accepted but left undecoded: the backslashes are still in texto.
    EXPECT_EQ(a->itens[1].texto, R"(t\"u\u00e9)");
    EXPECT_EQ(a->itens[2].tipo, ValorJson::Tipo::logico);
    EXPECT_EQ(a->itens[3].tipo, ValorJson::Tipo::nulo);
    EXPECT_EQ(a->itens[4].membro("c")->tipo, ValorJson::Tipo::objeto);
    // Below the top level every member is kept; the first of a name is the one found.
    const ValorJson* b = raiz->membro("b");
    EXPECT_EQ(b->nomes.size(), 2u);
    EXPECT_EQ(b->membro("a")->texto, "false");
    EXPECT_EQ(raiz->membro("x"), nullptr);
}

TEST(LeJsonTest, RecusaOQueNaoEDocumento) {
    // Inside the object of its case these lists make one level more than the maximum.
    const std::string fundo = std::string(leJsonLimites::profundidadeMaxima, '[') +
                              std::string(leJsonLimites::profundidadeMaxima, ']');
    const struct {
        const char* descricao;
        std::string texto;
    } casos[] = {
        {"vazio", ""},
        {"lista no topo", "[1]"},
        {"objeto sem fim", R"({"a":1)"},
        {"texto sem fim", R"({"a":"x})"},
        {"virgula sobrando", R"({"a":[1,]})"},
        {"membro sem valor", R"({"a":})"},
        {"algo depois do objeto", R"({"a":1} x)"},
        {"nome com escape", R"({"\u0061":1})"},
        {"escape desconhecido", R"({"a":"\x"})"},
        {"escape unicode curto", R"({"a":"\u12"})"},
        {"controle dentro do texto", "{\"a\":\"x\ny\"}"},
        {"zero a esquerda", R"({"a":01})"},
        {"ponto sem digitos", R"({"a":1.})"},
        {"expoente sem digitos", R"({"a":1e})"},
        {"so o sinal", R"({"a":-})"},
        {"literal errado", R"({"a":nul})"},
        {"fundo demais, mesmo fora dos guardados", R"({"x":)" + fundo + "}"},
        {"comentario", "{\"a\":1 // x\n}"},
    };
    for (const auto& caso : casos) {
        EXPECT_FALSE(leJson(caso.texto, guardados)) << caso.descricao;
    }
    // One list fewer than the maximum, plus the enclosing object, lands exactly on the limit.
    const std::string noLimite = std::string(leJsonLimites::profundidadeMaxima - 1, '[') +
                                 std::string(leJsonLimites::profundidadeMaxima - 1, ']');
    EXPECT_TRUE(leJson(R"({"x":)" + noLimite + "}", guardados));
}

}  // namespace
