// lumivar-render --save -: standard output gets the very bytes that --save FILE writes in the
// same run, for a world without colours (201) and for one with colours or an ambient colour
// (202).
#include <gtest/gtest.h>

#include "support/Arquivos.h"
#include "support/PastaTemporaria.h"
#include "tools/Programa.h"

namespace {

std::string exemplo(const std::string& nome) {
    return std::string(LUMIVAR_EXAMPLES_DIR) + "/" + nome;
}

TEST(MundoNaSaidaPadrao, MesmosBytesQueNoArquivo) {
    PastaTemporaria pasta;
    const auto arquivo = (pasta.caminho() / "mundo.lmv").string();
    const struct {
        std::vector<std::string> passos;
        std::string inicio;  // how the file begins
    } casos[] = {
        {{"--open", exemplo("cubo.lmv")}, "201 "},
        {{"--open", exemplo("cubo.lmv"), "--ambient-color", "0.5,0.5,0.5"}, "202 8355711 "},
        {{"--ambient-color", "0.5,0.5,0.5"}, "202 8355711 0 "},
        {{"--open", exemplo("cores.lmv")}, "202 "},
        {{"--scene", exemplo("cena-iluminada.xml")}, "202 "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.passos.back());
        auto argumentos = c.passos;
        argumentos.insert(argumentos.end(), {"--save", arquivo, "--save", "-"});
        const auto r = rodaRender(argumentos);
        ASSERT_EQ(r.status, 0) << r.erros;
        EXPECT_EQ(r.saida, conteudo(arquivo));
        EXPECT_EQ(r.saida.substr(0, c.inicio.size()), c.inicio);
        // The file opened again gives the same bytes (its ambient colour too).
        const auto de_novo = rodaRender({"--open", arquivo, "--save", "-"});
        EXPECT_EQ(de_novo.saida, r.saida);
    }
}

}  // namespace
