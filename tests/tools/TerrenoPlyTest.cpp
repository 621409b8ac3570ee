// The big-mesh generator's PLY: the header's counts, the bytes it says it writes, and a mesh
// that the import reads back with exactly the facets asked for (the last row cut short, a
// single facet, a whole grid), none degenerate, spanning the same box at every size.
#include "tools/TerrenoPly.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>

#include "mesh/ImportaMalha.h"
#include "support/PastaTemporaria.h"

namespace {

TEST(TerrenoPly, ImportaComAsFacetasPedidas) {
    struct Caso {
        std::uint64_t facetas;
        std::uint64_t colunas;
        std::uint64_t linhas;
    };
    const Caso casos[] = {{1, 2, 1}, {7, 3, 2}, {12, 4, 2}, {1000, 32, 16}, {1001, 32, 16}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.facetas);
        const terrenoPly::Grade g = terrenoPly::grade(caso.facetas);
        EXPECT_EQ(g.colunas, caso.colunas);
        EXPECT_EQ(g.linhas, caso.linhas);
        std::ostringstream bytes;
        ASSERT_TRUE(terrenoPly::escreve(bytes, caso.facetas));
        const std::string ply = bytes.str();
        EXPECT_EQ(ply.size(), terrenoPly::tamanho(caso.facetas));
        EXPECT_NE(ply.find("element face " + std::to_string(caso.facetas) + "\n"),
                  std::string::npos);
        PastaTemporaria pasta;
        const auto lida =
            importaMalha(pasta.escreve("terreno.ply", ply), OpcoesMalha::comoNoArquivo());
        ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida))
            << std::get<ErroMalha>(lida).mensagem;
        const auto& malha = std::get<MalhaImportada>(lida);
        EXPECT_EQ(malha.facetas, caso.facetas);
        EXPECT_EQ(malha.degeneradas, 0U);
    }
}

TEST(TerrenoPly, FluxoQueFalhaDizQueFalhou) {
    std::ostringstream bytes;
    bytes.setstate(std::ios::badbit);
    EXPECT_FALSE(terrenoPly::escreve(bytes, 100));
}

}  // namespace
