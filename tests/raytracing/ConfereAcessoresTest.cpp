// The check of a glTF document's data layout: buffers, views, accessors and the index lists of
// the primitives, as glTF 2 (lists) and glTF 1 (objects named by key) give them.
#include "raytracing/ConfereAcessores.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "raytracing/LeJson.h"

namespace {

// A document of one 100-byte buffer with `vistas`, `acessores` and one primitive whose indices
// are accessor `indices`.
std::string documento(const std::string& vistas, const std::string& acessores,
                      const std::string& indices = "0") {
    // The pieces are pasted in raw, so `vistas` and `acessores` must be comma-separated objects
    // without the enclosing brackets, and `indices` goes in unquoted, as a glTF 2 number. Rows
    // that need another shape, such as objects named by key, write their whole document instead.
    return R"({"buffers":[{"byteLength":100}],"bufferViews":[)" + vistas + R"(],"accessors":[)" +
           acessores + R"(],"meshes":[{"primitives":[{"attributes":{},"indices":)" + indices +
           "}]}]}";
}

// Ends exactly where the buffer does: 60 + 40 = 100. Moving the start to 61 gives 101, which is
// why that row must be refused for a single byte.
const std::string vista40 = R"({"buffer":0,"byteOffset":60,"byteLength":40})";
// Component type 5125 is a 4-byte unsigned integer, so 10 scalars take 40 bytes and fill `vista40`
// with nothing to spare. An eleventh, or a start of 4, needs 44.
const std::string indices10 = R"({"bufferView":0,"componentType":5125,"count":10,"type":"SCALAR"})";

// One row of the table: a document and the verdict expected for it.
struct Caso {
    // Streamed into every assertion, because all rows share one test and a failure would not
    // otherwise tell which row it came from.
    const char* descricao;
    std::string json;
    const char* trecho;  // of the reason; null: accepted
};

// Limits are tested in pairs, one row that just fits and one that doesn't. With stride 24, start
// 12 and 12-byte vec3s, four elements end at 12 + 3 * 24 + 12 = 96 of 100, and five at 120. The
// last element counts only its own size: a full stride for it would give 108 and wrongly refuse
// the first row. In glTF 1 the stride is on the accessor: ten 2-byte indices 12 apart end at 9 *
// 12 + 2 = 110, though packed they would take 20.
TEST(ConfereAcessoresTest, AceitaOuDizPorQue) {
    // Some rows fit by size so that only the rule under test can refuse them. Three vec3 indices
    // take 36 of 40 bytes but are not scalars, and two vec3s at stride 8 end at byte 20 of 100 but
    // overlap. A count of 4294967296 would become 0 if cut to 32 bits. Sparse values start at byte
    // 20, so five floats end at 40 and six at 44.
    const Caso casos[] = {
        {"indices que enchem a vista", documento(vista40, indices10), nullptr},
        {"sem vista: zeros",
         documento(vista40, R"({"componentType":5121,"count":9,"type":"SCALAR"})"), nullptr},
        {"vista alem do buffer",
         documento(R"({"buffer":0,"byteOffset":61,"byteLength":40})", indices10),
         "A vista de buffer 0 vai além do seu buffer"},
        {"vista de buffer que nao existe", documento(R"({"buffer":1,"byteLength":4})", indices10),
         "A vista de buffer 0 está mal descrita"},
        {"vista sem tamanho", documento(R"({"buffer":0})", indices10), "mal descrita"},
        {"um indice a mais",
         documento(vista40, R"({"bufferView":0,"componentType":5125,"count":11,"type":"SCALAR"})"),
         "O acessor 0 vai além da sua vista de buffer"},
        {"inicio que empurra para fora",
         documento(
             vista40,
             R"({"bufferView":0,"byteOffset":4,"componentType":5125,"count":10,"type":"SCALAR"})"),
         "vai além da sua vista"},
        {"vec3 de floats com passo: o ultimo sem folga",
         documento(
             vista40 + R"(,{"buffer":0,"byteLength":100,"byteStride":24})",
             indices10 +
                 R"(,{"bufferView":1,"byteOffset":12,"componentType":5126,"count":4,"type":"VEC3"})"),
         nullptr},
        {"vec3 de floats com passo: um a mais",
         documento(
             vista40 + R"(,{"buffer":0,"byteLength":100,"byteStride":24})",
             indices10 +
                 R"(,{"bufferView":1,"byteOffset":12,"componentType":5126,"count":5,"type":"VEC3"})"),
         "O acessor 1 vai além"},
        {"passo menor que o elemento",
         documento(R"({"buffer":0,"byteLength":100,"byteStride":8})",
                   R"({"bufferView":0,"componentType":5126,"count":2,"type":"VEC3"})"),
         "vai além"},
        {"tipo desconhecido",
         documento(vista40, R"({"bufferView":0,"componentType":5125,"count":1,"type":"VEC5"})"),
         "O acessor 0 está mal descrito"},
        {"componente desconhecido",
         documento(vista40, R"({"bufferView":0,"componentType":5124,"count":1,"type":"SCALAR"})"),
         "mal descrito"},
        {"contagem que nao e inteira",
         documento(vista40, R"({"bufferView":0,"componentType":5125,"count":1.0,"type":"SCALAR"})"),
         "mal descrito"},
        {"contagem de 2^32",
         documento(vista40,
                   R"({"bufferView":0,"componentType":5125,"count":4294967296,"type":"SCALAR"})"),
         "mal descrito"},
        {"contagem zero",
         documento(vista40, R"({"bufferView":0,"componentType":5125,"count":0,"type":"SCALAR"})"),
         "mal descrito"},
        {"indices vec3 que cabem",
         documento(vista40, R"({"bufferView":0,"componentType":5125,"count":3,"type":"VEC3"})"),
         "As faces da malha 0 não apontam para uma lista de índices inteiros"},
        {"indices de floats",
         documento(vista40, R"({"bufferView":0,"componentType":5126,"count":10,"type":"SCALAR"})"),
         "não apontam para uma lista"},
        {"indices de um acessor que nao existe", documento(vista40, indices10, "1"), "não apontam"},
        {"esparso dentro das vistas",
         documento(
             vista40,
             indices10 +
                 R"(,{"componentType":5126,"count":8,"type":"SCALAR","sparse":{"count":5,)"
                 R"("indices":{"bufferView":0,"componentType":5121},"values":{"bufferView":0,"byteOffset":20}}})"),
         nullptr},
        {"esparso alem da vista",
         documento(
             vista40,
             indices10 +
                 R"(,{"componentType":5126,"count":8,"type":"SCALAR","sparse":{"count":6,)"
                 R"("indices":{"bufferView":0,"componentType":5121},"values":{"bufferView":0,"byteOffset":20}}})"),
         "A parte esparsa do acessor 1 vai além"},
        {"esparso sem valores",
         documento(vista40,
                   indices10 +
                       R"(,{"componentType":5126,"count":8,"type":"SCALAR","sparse":{"count":1,)"
                       R"("indices":{"bufferView":0,"componentType":5121}}})"),
         "A parte esparsa do acessor 1 está mal descrita"},
        {"acessor que nao e objeto", documento(vista40, "1"),
         "Um item de \"accessors\" não é um objeto"},
        {"colecao que nao e lista", R"({"accessors":1})", "não é glTF"},
        {"gltf 1 com chaves",
         R"({"buffers":{"b":{"byteLength":100}},"bufferViews":{"v":{"buffer":"b","byteLength":100}},)"
         R"("accessors":{"i":{"bufferView":"v","byteOffset":0,"byteStride":12,"componentType":5123,)"
         R"("count":8,"type":"SCALAR"}},"meshes":{"m":{"primitives":[{"indices":"i"}]}}})",
         nullptr},
        {"gltf 1 com o passo no acessor",
         R"({"buffers":{"b":{"byteLength":100}},"bufferViews":{"v":{"buffer":"b","byteLength":100}},)"
         R"("accessors":{"i":{"bufferView":"v","byteOffset":0,"byteStride":12,"componentType":5123,)"
         R"("count":10,"type":"SCALAR"}},"meshes":{"m":{"primitives":[{"indices":"i"}]}}})",
         "O acessor 0 vai além"},
        {"gltf 1 com referencia por numero",
         R"({"buffers":{"b":{"byteLength":100}},"bufferViews":{"v":{"buffer":0,"byteLength":10}}})",
         "mal descrita"},
    };
    // These are all the top-level names that occur in the table, and the same list is given to the
    // reader for every row.
    constexpr std::array<std::string_view, 4> guardados{"buffers", "bufferViews", "accessors",
                                                        "meshes"};
    for (const Caso& caso : casos) {
        // Even the rows to be refused must be well-formed JSON: the refusal has to come from the
        // layout check, not from the reader.
        const auto raiz = leJson(caso.json, guardados);
        // Fatal because `*raiz` is dereferenced next; it also ends the test, so the rows after a
        // document that doesn't parse are not run.
        ASSERT_TRUE(raiz) << caso.descricao;
        const auto motivo = confereAcessores(*raiz);
        // An empty result from the check means that the document was accepted, and a null `trecho`
        // asks for exactly that.
        if (caso.trecho == nullptr) {
            // `*motivo` is evaluated only when the expectation fails, which is when there is a
            // reason to print.
            EXPECT_FALSE(motivo) << caso.descricao << ": " << *motivo;
        } else {
            // Must come before the search below, which reads the text of the reason.
            ASSERT_TRUE(motivo) << caso.descricao;
            // A substring is enough, so a row can pin just the part that matters, such as the
            // accessor's number in "O acessor 1 vai além".
            EXPECT_NE(motivo->find(caso.trecho), std::string::npos)
                << caso.descricao << ": " << *motivo;
        }
    }
}

}  // namespace
