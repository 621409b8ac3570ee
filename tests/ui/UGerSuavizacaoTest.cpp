// "Exibir > Suavizar serrilhado" and the anti-aliased export: the very pictures of
// lumivar-render --antialias K after the same commands.
#include <QAction>
#include <QCheckBox>
#include <sstream>

#include "GerenteFixture.h"
#include "tools/FiguraDoRender.h"
#include "tools/FiguraPNG.h"

namespace {

class SuavizacaoTest : public GerenteTest {
  protected:
    // The PNG that lumivar-render writes with these options and -o at the end.
    static QByteArray doRender(const std::vector<std::string>& argumentos) {
        return pngDoRender(argumentos);
    }
};

TEST_F(SuavizacaoTest, VistaEExportacaoComoOLumivarRender) {
    const std::string cena = LUMIVAR_EXAMPLES_DIR "/cena-simples.xml";
    gerente.carregaCenaXML(QString::fromStdString(cena));
    const QByteArray serrilhada = figuraPNG::png(gerente.getFiguraViewport());
    gerente.SuavizarSerrilhado->setChecked(true);
    gerente.SuavizarSerrilhadoClick();
    EXPECT_EQ(figuraPNG::png(gerente.getFiguraViewport()),
              doRender({"--antialias", "2", "--scene", cena}));
    gerente.RayTracing->setChecked(true);
    gerente.RayTracingClick();
    const QByteArray tracada = doRender({"--antialias", "2", "--scene", cena, "--raytrace"});
    EXPECT_EQ(figuraPNG::png(gerente.getFiguraViewport()), tracada);

    // The export asks for the samples while the switch is on.
    dialogos.textos.push_back(QStringLiteral("439"));
    dialogos.textos.push_back(QStringLiteral("2"));
    dialogos.arquivosParaSalvar.push_back(caminho("vista.png"));
    gerente.ExportarImagemClick();
    EXPECT_EQ(dialogos.itensOferecidos.back(), (QStringList{"2", "3", "4", "1"}));
    EXPECT_EQ(conteudo(caminho("vista.png")), tracada);
    dialogos.textos.push_back(QStringLiteral("200"));
    dialogos.textos.push_back(QStringLiteral("4"));
    dialogos.arquivosParaSalvar.push_back(caminho("200.png"));
    gerente.ExportarImagemClick();
    EXPECT_EQ(conteudo(caminho("200.png")),
              doRender({"--size", "200", "--antialias", "4", "--scene", cena, "--raytrace"}));
    dialogos.textos.push_back(QStringLiteral("439"));
    dialogos.textos.push_back(QStringLiteral("1"));
    dialogos.arquivosParaSalvar.push_back(caminho("1.png"));
    gerente.ExportarImagemClick();
    EXPECT_EQ(conteudo(caminho("1.png")), doRender({"--scene", cena, "--raytrace"}));
    EXPECT_TRUE(dialogos.mensagens.empty());

    // Too many samples for the side: a message and nothing written.
    dialogos.textos.push_back(QStringLiteral("4096"));
    dialogos.textos.push_back(QStringLiteral("3"));
    gerente.ExportarImagemClick();
    EXPECT_EQ(dialogos.mensagens.size(), 1u);

    gerente.RayTracing->setChecked(false);
    gerente.RayTracingClick();
    gerente.SuavizarSerrilhado->setChecked(false);
    gerente.SuavizarSerrilhadoClick();
    EXPECT_EQ(figuraPNG::png(gerente.getFiguraViewport()), serrilhada);
}

// "Sombreamento suave" beside the light terms: the picture of lumivar-render --smooth; a new
// world starts with it off.
TEST_F(SuavizacaoTest, SombreamentoSuaveComoOLumivarRender) {
    const std::string cena = LUMIVAR_EXAMPLES_DIR "/cena-iluminada.xml";
    gerente.carregaCenaXML(QString::fromStdString(cena));
    EXPECT_FALSE(gerente.CBSuave->isChecked());
    gerente.RayTracing->setChecked(true);
    gerente.RayTracingClick();
    gerente.CBSuave->setChecked(true);
    gerente.CBSuaveClick();
    EXPECT_EQ(figuraPNG::png(gerente.getFiguraViewport()),
              doRender({"--threads", "2", "--scene", cena, "--raytrace", "--smooth"}));
    gerente.carregaCenaXML(QString::fromStdString(cena));
    EXPECT_FALSE(gerente.CBSuave->isChecked());
    EXPECT_FALSE(mundo().getSombreamentoSuave());
}

}  // namespace
