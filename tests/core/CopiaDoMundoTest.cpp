#include "core/CopiaDoMundo.h"

#include <gtest/gtest.h>

#include "objects/ArquivoMundo.h"
#include "objects/Curva.h"
#include "objects/MontagemDeFacetas.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Ponto.h"
#include "objects/Triangulo.h"
#include "objects/Wireframe.h"
#include "support/MundoCompleto.h"

namespace {

std::string bytesDe(const arquivoMundo::Objetos& mundo, const Cor& ambiente = Cor()) {
    auto bytes = arquivoMundo::grava(mundo, ambiente);
    EXPECT_TRUE(bytes);
    return bytes ? std::move(bytes).valor() : std::string();
}

// A world of every kind, and the same with colours (the 202 file, whose colours are part of
// its bytes), plus a lone facet as a world object of its own and an object whose facets share
// their vertices, as an imported mesh's do.
arquivoMundo::Objetos mundoDeTodosOsTipos(bool colorido) {
    auto mundo = mundoCompleto();
    const std::array<std::array<float, 3>, 4> vertices{
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
    const std::array<std::array<unsigned, 3>, 2> facetas{{{0, 1, 2}, {0, 2, 3}}};
    mundo.push_back(std::make_unique<ObjetoTriangularizado>(
        "importado", 0, 0, 0, 1.0f, montaFacetas(vertices, facetas, nullptr, nullptr).malha));
    mundo.push_back(std::make_unique<Triangulo>(
        "faceta solta", std::make_unique<Ponto>("a", 0.0f, 0.0f, 0.0f, 1.0f, 900u),
        std::make_unique<Ponto>("b", 1.0f, 0.0f, 0.0f, 1.0f, 901u),
        std::make_unique<Ponto>("c", 0.0f, 1.0f, 0.0f, 1.0f, 902u),
        std::make_unique<Ponto>("n", 0.0f, 0.0f, 1.0f, 1.0f, 903u), 880u));
    if (colorido) {
        std::uint32_t tom = 0x00102030;
        for (auto& objeto : mundo) {
            objeto->setCor(static_cast<TColor>(tom));
            tom += 0x00050709;
        }
    }
    return mundo;
}

class SemTipo : public ObjetoGrafico {
  public:
    SemTipo() : ObjetoGrafico("sem tipo") {}
    std::unique_ptr<Ponto> centro() const override { return nullptr; }
    void transforma(const TriplaOpcional&, const TriplaOpcional&, const TriplaOpcional&,
                    bool) override {}
    void aplicaMatriz(const Matriz&, bool) override {}
};

}  // namespace

TEST(CopiaDoMundo, ACopiaGravaOsMesmosBytesQueOOriginal) {
    for (const bool colorido : {false, true}) {
        SCOPED_TRACE(colorido ? "202" : "201");
        const auto mundo = mundoDeTodosOsTipos(colorido);
        const Cor ambiente = colorido ? Cor(TColor(0x00445566)) : Cor();
        const auto copia = copiaDoMundo::copia(mundo);
        ASSERT_EQ(copia.size(), mundo.size());
        EXPECT_EQ(arquivoMundo::versaoPara(copia, ambiente), colorido ? 202 : 201);
        EXPECT_EQ(bytesDe(copia, ambiente), bytesDe(mundo, ambiente));
    }
}

// The copy is handed to another thread while the window goes on changing the world: nothing of
// it may be shared with the original.
TEST(CopiaDoMundo, MudarOOriginalNaoMudaACopia) {
    auto mundo = mundoDeTodosOsTipos(true);
    const auto copia = copiaDoMundo::copia(mundo);
    const std::string antes = bytesDe(copia);
    for (auto& objeto : mundo) {
        objeto->setNome("outro");
        objeto->setCor(TColor(0x00ABCDEF));
        objeto->transforma(Tripla{1.0f, 2.0f, 3.0f}, std::nullopt, Tripla{10.0f, 0.0f, 0.0f},
                           false);
    }
    dynamic_cast<WireFrame&>(*mundo[3]).adicionaPonto(
        std::make_unique<Ponto>("novo", 5.0f, 5.0f, 5.0f, 1.0f, 999u));
    dynamic_cast<Curva&>(*mundo[5]).adicionaPonto(
        std::make_unique<Ponto>("novo", 5.0f, 5.0f, 5.0f, 1.0f, 998u));
    ASSERT_NE(bytesDe(mundo), antes);
    EXPECT_EQ(bytesDe(copia), antes);
}

TEST(CopiaDoMundo, UmObjetoSemTipoNaoTemCopia) {
    EXPECT_EQ(copiaDoMundo::copia(SemTipo()), nullptr);
}
