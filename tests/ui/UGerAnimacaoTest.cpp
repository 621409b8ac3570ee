// "Exportar animação...": the frames of an animation as PNG files, the very bytes that
// lumivar-render --frames writes after the same commands.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <sstream>

#include "GerenteFixture.h"
#include "tools/ExecucaoRender.h"

namespace {

// Queues the answers to the export's dialogs (frame range, degrees of turn, file name), calls
// ExportarAnimacaoClick and checks the files left in the test folder. One test has ExecucaoRender
// draw the same frames in this process as the reference. The other expects a message and no file
// for each refused pair.
class ExportarAnimacaoTest : public GerenteTest {};

TEST_F(ExportarAnimacaoTest, QuadrosComoOsDoLumivarRender) {
    const std::string cena = LUMIVAR_EXAMPLES_DIR "/cena-simples.xml";
    gerente.carregaCenaXML(QString::fromStdString(cena));
    gerente.RayTracing->setChecked(true);
    gerente.RayTracingClick();
    dialogos.textos.push_back(QStringLiteral("2-6:2"));
    dialogos.textos.push_back(QStringLiteral("90"));
    dialogos.arquivosParaSalvar.push_back(caminho("giro.png"));  // no '#': "_####" is added
    gerente.ExportarAnimacaoClick();
    EXPECT_TRUE(dialogos.mensagens.empty());

    // A folder of its own, since the reference frames bear the same names as the exported ones and
    // would overwrite them.
    const QString render = caminho("render");
    QDir().mkpath(render);
    const std::vector<std::string> argumentos{
        "--scene",  cena,    "--raytrace",
        "--frames", "2-6:2", "--turntable",
        "90",       "-o",    (render + "/giro_####.png").toStdString()};
    const auto lidas = render::leOpcoes(argumentos);
    std::ostringstream erros;
    ExecucaoRender execucao(std::get<render::Opcoes>(lidas), erros);
    ASSERT_EQ(execucao.executa(), 0) << erros.str();
    for (const char* nome : {"giro_0002.png", "giro_0004.png", "giro_0006.png"}) {
        const QByteArray salvo = conteudo(caminho(nome));
        // Two empty reads would compare equal, so a frame that was never written has to stop the
        // test here.
        ASSERT_FALSE(salvo.isEmpty()) << nome;
        EXPECT_EQ(salvo, conteudo(render + "/" + nome)) << nome;
    }
    EXPECT_FALSE(QFile::exists(caminho("giro_0003.png")));
}

TEST_F(ExportarAnimacaoTest, FaixaOuGiroRecusadosNaoEscrevemNada) {
    for (const auto& [faixa, graus] : {std::pair{"3-1", "0"}, {"1-4:0", "0"}, {"1-4", "x"}}) {
        dialogos.textos.push_back(QString::fromUtf8(faixa));
        dialogos.textos.push_back(QString::fromUtf8(graus));
        dialogos.arquivosParaSalvar.push_back(caminho("q_#.png"));
        gerente.ExportarAnimacaoClick();
        ASSERT_FALSE(dialogos.mensagens.empty()) << faixa;
        dialogos.mensagens.clear();
        // Answers that a refusal left unread would otherwise be taken by the next case, pairing
        // its range with stale text.
        dialogos.textos.clear();
        dialogos.arquivosParaSalvar.clear();
    }
    EXPECT_TRUE(QDir(pasta.path()).entryList(QDir::Files).isEmpty());
}

}  // namespace
