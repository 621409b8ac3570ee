#include "mesh/CompanheirosDoArquivo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/PastaTemporaria.h"

namespace {

// An .obj's libraries: every "mtllib" line, indented or not, the whole rest of the line and
// then each of its names, wherever the line falls in the file: across the edge of a megabyte
// (the file is read in blocks of one), or the last line without its newline. "mtllib" anywhere
// else on a line names nothing.
TEST(CompanheirosDoArquivo, BibliotecasDoObjEmQualquerPartedoArquivo) {
    PastaTemporaria pasta;
    const std::string p = pasta.caminho().string() + "/";
    const std::string margem(std::size_t{1} << 20, 'x');
    const struct {
        const char* nome;
        std::string conteudo;
        std::vector<std::string> esperados;
    } casos[] = {
        {"no início", "mtllib a.mtl\nv 0 0 0\n", {p + "a.mtl", p + "a.mtl"}},
        {"recuada e com dois nomes",
         "v 0 0 0\n \tmtllib a.mtl  b.mtl\r\n",
         {p + "a.mtl  b.mtl", p + "a.mtl", p + "b.mtl"}},
        {"em comentário ou sem espaço", "# mtllib a.mtl\nmtllibx.mtl\nusemtl mtllib\n", {}},
        {"sem nova linha no fim", "v 0 0 0\nmtllib fim.mtl", {p + "fim.mtl", p + "fim.mtl"}},
        {"na borda do primeiro megabyte",
         "#" + margem.substr(0, (std::size_t{1} << 20) - 5) + "\nmtllib borda.mtl\n",
         {p + "borda.mtl", p + "borda.mtl"}},
        {"depois de uma linha maior que o bloco",
         "#" + margem + margem + "\nmtllib longe.mtl\n",
         {p + "longe.mtl", p + "longe.mtl"}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const std::string arquivo = pasta.escreve("malha.obj", caso.conteudo);
        EXPECT_EQ(companheirosDoArquivo(arquivo, ".obj"), caso.esperados);
    }
}

}  // namespace
