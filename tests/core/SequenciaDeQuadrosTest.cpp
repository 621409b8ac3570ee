// SequenciaDeQuadros: the steps between frames, and the world put back after them.
#include <gtest/gtest.h>

#include <string>

#include "core/GeometriaObjeto.h"
#include "core/SequenciaDeQuadros.h"
#include "core/Ulumivar.h"

namespace {

const std::string cubo = LUMIVAR_EXAMPLES_DIR "/cubo.lmv";

// Frame f of a sequence is the world after f - inicio animation steps, whatever frames it went
// through on its way, and desfaz puts the animated object back exactly.
TEST(SequenciaDeQuadros, PassosDaAnimacaoEDesfaz) {
    Bitmap viewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    Lumivar direto(viewport);
    ASSERT_TRUE(direto.carregaMundo(cubo));
    direto.alternaAnimacao(0);
    for (int i = 0; i < 3; ++i) {
        direto.anima();
    }

    Bitmap outro(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao);
    Lumivar lumivar(outro);
    ASSERT_TRUE(lumivar.carregaMundo(cubo));
    lumivar.alternaAnimacao(0);
    const GeometriaObjeto antes = GeometriaObjeto::de(*lumivar.getObjetos()[0]);
    SequenciaDeQuadros sequencia(lumivar, 4, 10, std::nullopt);
    sequencia.vaiPara(5);
    sequencia.vaiPara(7);
    sequencia.vaiPara(6);  // behind the current frame: ignored
    EXPECT_EQ(sequencia.getAtual(), 7);
    EXPECT_EQ(GeometriaObjeto::de(*lumivar.getObjetos()[0]),
              GeometriaObjeto::de(*direto.getObjetos()[0]));
    sequencia.desfaz();
    EXPECT_EQ(GeometriaObjeto::de(*lumivar.getObjetos()[0]), antes);
}

TEST(SequenciaDeQuadros, FaixasEscritas) {
    const struct {
        const char* texto;
        std::optional<SequenciaDeQuadros::Faixa> faixa;
    } casos[] = {
        {"1-36", SequenciaDeQuadros::Faixa{1, 36, 1}},
        {"0-0", SequenciaDeQuadros::Faixa{0, 0, 1}},
        {"10-20:3", SequenciaDeQuadros::Faixa{10, 20, 3}},
        {"0-9999999", SequenciaDeQuadros::Faixa{0, 9'999'999, 1}},
        {"", std::nullopt},
        {"1-", std::nullopt},
        {"-5", std::nullopt},
        {"3-2", std::nullopt},
        {"1-2:", std::nullopt},
        {"1-2:-1", std::nullopt},
        {" 1-2", std::nullopt},
        {"1-10000000", std::nullopt},
    };
    for (const auto& c : casos) {
        const auto lida = SequenciaDeQuadros::leFaixa(c.texto);
        ASSERT_EQ(lida.has_value(), c.faixa.has_value()) << c.texto;
        if (lida) {
            EXPECT_EQ(lida->inicio, c.faixa->inicio) << c.texto;
            EXPECT_EQ(lida->fim, c.faixa->fim) << c.texto;
            EXPECT_EQ(lida->passo, c.faixa->passo) << c.texto;
        }
    }
}

}  // namespace
