// A scene's colours and coefficients outside 0..1 (a diffuse coefficient of 2 or -0.5, a light
// of 3, an ambient light of 1.5): the scene shows them at the nearest end of 0..1, which is what
// a world file can keep, so the world saved from it opens again and shows what the scene showed.
#include <gtest/gtest.h>

#include <string>

#include "support/Arquivos.h"
#include "support/PastaTemporaria.h"
#include "tools/Programa.h"

namespace {

// The text with the attribute of every element of that name set to valor.
std::string trocaAtributo(std::string texto, const std::string& elemento,
                          const std::string& atributo, const std::string& valor) {
    const std::string inicio = "<" + elemento + " ";
    for (auto lugar = texto.find(inicio); lugar != std::string::npos;
         lugar = texto.find(inicio, lugar + 1)) {
        const auto fim = texto.find('>', lugar);
        const auto de = texto.find(" " + atributo + "=\"", lugar);
        if (de == std::string::npos || de > fim) {
            continue;
        }
        const auto valorDe = de + atributo.size() + 3;
        texto.replace(valorDe, texto.find('"', valorDe) - valorDe, valor);
    }
    return texto;
}

TEST(CoeficientesForaDoIntervalo, ValemComoOExtremoMaisPerto) {
    PastaTemporaria pasta;
    const std::string cena = conteudo(LUMIVAR_EXAMPLES_DIR "/cena-iluminada.xml");
    const auto troca = [&cena](const char* r, const char* b, const char* luz, const char* amb) {
        std::string s = trocaAtributo(cena, "diff_ref_coef", "r", r);
        s = trocaAtributo(s, "diff_ref_coef", "b", b);
        s = trocaAtributo(s, "light_spot", "r", luz);
        return trocaAtributo(s, "ambient_light", "r", amb);
    };
    const auto fora = pasta.escreve("fora.xml", troca("-0.5", "2", "3", "1.5"));
    const auto dentro = pasta.escreve("dentro.xml", troca("0", "1", "1", "1"));
    ASSERT_NE(conteudo(fora), cena);
    const auto em = [&pasta](const char* nome) { return (pasta.caminho() / nome).string(); };
    for (const auto& [arquivo, nome] : {std::pair{fora, "fora"}, std::pair{dentro, "dentro"}}) {
        const std::string n(nome);
        const auto r = rodaRender({"--scene", arquivo, "--raytrace", "-o", em((n + ".png").c_str()),
                                   "--save", em((n + ".lmv").c_str())});
        ASSERT_EQ(r.status, 0) << r.erros;
        // The saved world opens again (no colour beyond the packed range).
        const auto aberto = rodaRender({"--open", em((n + ".lmv").c_str()), "--raytrace", "-o",
                                        em((n + "-aberto.png").c_str())});
        ASSERT_EQ(aberto.status, 0) << aberto.erros;
    }
    EXPECT_EQ(conteudo(em("fora.png")), conteudo(em("dentro.png")));
    EXPECT_EQ(conteudo(em("fora.lmv")), conteudo(em("dentro.lmv")));
    EXPECT_EQ(conteudo(em("fora-aberto.png")), conteudo(em("dentro-aberto.png")));
}

}  // namespace
