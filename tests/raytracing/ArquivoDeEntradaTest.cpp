/*
 * Writes a generated text to a temporary file and reads it back through a fresh reader for each
 * buffer size, comparing the joined pieces with the original.
 */
#include "scene/ArquivoDeEntrada.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PastaTemporaria.h"

namespace {

// Pieces of every size give the file's bytes in order, across the blocks read ahead.
TEST(ArquivoDeEntrada, PedacosDeTodoTamanhoDaoOsBytesDoArquivo) {
    PastaTemporaria pasta;
    std::string conteudo;
    // Runs "0 7919 15838 " and so on; the changing numbers make a lost or swapped piece show.
    for (int i = 0; conteudo.size() < 700'000; ++i) {
        conteudo += std::to_string(i * 7919) + ' ';
    }
    const auto arquivo = pasta.escreve("dados", conteudo);
    for (const std::size_t pedaco : {std::size_t{1}, std::size_t{4000}, std::size_t{262143},
                                     std::size_t{262144}, std::size_t{300000}}) {
        SCOPED_TRACE(pedaco);
        ArquivoDeEntrada entrada(arquivo);
        std::string lido;
        std::vector<char> destino(pedaco);
        // Zero ends the loop; shorter pieces are accepted, so only the first n bytes count.
        for (std::size_t n = 0; (n = entrada.le(destino)) != 0;) {
            ASSERT_LE(n, pedaco);
            lido.append(destino.data(), n);
        }
        EXPECT_EQ(lido, conteudo);
    }
}

}  // namespace
