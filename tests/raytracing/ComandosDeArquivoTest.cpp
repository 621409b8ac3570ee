// The file commands that build a new world (opening a world file, loading a scene): the world
// is set up by its front end before its first picture, and that picture is drawn once, framed
// when nothing of the world would show; a refused file builds nothing and draws nothing.
#include "commands/ComandosDeArquivo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/GeometriaViewport.h"
#include "objects/Ponto.h"
#include "support/PastaTemporaria.h"

namespace {

constexpr int lado = GeometriaViewport::ladoPadrao;

std::string exemplo(const std::string& nome) {
    return std::string(LUMIVAR_EXAMPLES_DIR) + "/" + nome;
}

std::vector<std::uint32_t> pixels(const Bitmap& b) {
    return {b.getDados(), b.getDados() + static_cast<std::size_t>(lado) * lado};
}

// What the front end's preparation saw: it ran, and each picture's anti-aliasing.
struct Preparo {
    bool chamado = false;
    std::vector<int> figuras;

    PreparoDoMundo funcao() {
        return [this](Lumivar& mundo) {
            chamado = true;
            mundo.setSuavizacao(2);
            mundo.setAvisoNovaImagem([this, &mundo] { figuras.push_back(mundo.getSuavizacao()); });
        };
    }
};

using Comando = std::function<std::unique_ptr<Lumivar>(const std::string&, Bitmap&, Progresso&,
                                                       const PreparoDoMundo&)>;

std::unique_ptr<Lumivar> abre(const std::string& a, Bitmap& v, Progresso& p,
                              const PreparoDoMundo& f) {
    auto r = abreMundo(a, v, p, f);
    auto* mundo = std::get_if<std::unique_ptr<Lumivar>>(&r);
    return mundo != nullptr ? std::move(*mundo) : nullptr;
}

std::unique_ptr<Lumivar> cena(const std::string& a, Bitmap& v, Progresso& p,
                              const PreparoDoMundo& f) {
    auto r = leCenaXML(a, v, p, f);
    auto* mundo = std::get_if<std::unique_ptr<Lumivar>>(&r);
    return mundo != nullptr ? std::move(*mundo) : nullptr;
}

// A world file whose only point lies far outside the window a new world starts with.
std::string mundoLonge(const PastaTemporaria& pasta) {
    Bitmap v(lado, lado);
    Lumivar mundo(v);
    mundo.acrescentaObjeto(std::make_unique<Ponto>("longe", 1e5f, 1e5f, 0.0f));
    const std::string arquivo = (pasta.caminho() / "longe.lmv").string();
    EXPECT_TRUE(mundo.salvaMundo(arquivo));
    return arquivo;
}

TEST(ComandosDeArquivoTest, MundoNovoPreparadoEDesenhadoUmaVez) {
    PastaTemporaria pasta;
    const struct {
        const char* nome;
        Comando comando;
        std::string arquivo;
        bool enquadrado;
    } casos[] = {
        {"abre", abre, exemplo("todos-os-tipos.lmv"), false},
        {"abre, nada em vista", abre, mundoLonge(pasta), true},
        {"cena", cena, exemplo("cena-simples.xml"), false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Bitmap viewport(lado, lado);
        Progresso progresso;
        Preparo preparo;
        auto mundo = c.comando(c.arquivo, viewport, progresso, preparo.funcao());
        ASSERT_NE(mundo, nullptr);
        EXPECT_TRUE(preparo.chamado);
        EXPECT_EQ(preparo.figuras, std::vector<int>{2});
        EXPECT_TRUE(mundo->algoEmVista());
        // Framing moves the window's centre of projection away from where a new world has it.
        Bitmap outro(lado, lado);
        const Lumivar novo(outro);
        const Ponto& cop = *mundo->getWindow().getCop();
        const Ponto& copNovo = *novo.getWindow().getCop();
        EXPECT_EQ(cop.getX() != copNovo.getX() || cop.getY() != copNovo.getY() ||
                      cop.getZ() != copNovo.getZ(),
                  c.enquadrado);
        // The picture is the world's as it stands.
        const auto desenhada = pixels(viewport);
        mundo->redesenha();
        EXPECT_EQ(pixels(viewport), desenhada);
    }
}

TEST(ComandosDeArquivoTest, ArquivoRecusadoOuCanceladoNaoConstroiNemDesenha) {
    PastaTemporaria pasta;
    const std::string mundoRuim = pasta.escreve("ruim.lmv", "201 1 9 ");
    const std::string cenaRuim = pasta.escreve("ruim.xml", "<cena><object>");
    const struct {
        const char* nome;
        Comando comando;
        std::string arquivo;
        bool cancela;
    } casos[] = {
        {"mundo recusado", abre, mundoRuim, false},
        {"cena recusada", cena, cenaRuim, false},
        {"mundo cancelado", abre, exemplo("todos-os-tipos.lmv"), true},
        {"cena cancelada", cena, exemplo("cena-simples.xml"), true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        Bitmap viewport(lado, lado);
        viewport.preencheRetangulo(0, 0, lado, lado, 0x123456);
        const auto antes = pixels(viewport);
        Progresso progresso;
        if (c.cancela) {
            progresso.cancela();
        }
        Preparo preparo;
        EXPECT_EQ(c.comando(c.arquivo, viewport, progresso, preparo.funcao()), nullptr);
        EXPECT_FALSE(preparo.chamado);
        EXPECT_EQ(pixels(viewport), antes);
    }
}

}  // namespace
