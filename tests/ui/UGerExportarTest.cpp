// "Exportar imagem...": the viewport's picture as PNG at the size asked for, the very bytes that
// lumivar-render --size N -o writes after the same commands.
#include <QCheckBox>
#include <QFile>
#include <sstream>

#include "GerenteFixture.h"
#include "tools/FiguraDoRender.h"
#include "tools/FiguraPNG.h"

namespace {

class ExportarTest : public GerenteTest {
  protected:
    // The PNG that lumivar-render writes with these options and -o at the end.
    static QByteArray doRender(const std::vector<std::string>& argumentos) {
        return pngDoRender(argumentos);
    }
};

TEST_F(ExportarTest, MesmaFiguraQueOLumivarRender) {
    const std::string cena = LUMIVAR_EXAMPLES_DIR "/cena-simples.xml";
    for (const bool rayTracing : {false, true}) {
        SCOPED_TRACE(rayTracing);
        // Loading again puts the window back in vector mode, so each round starts alike.
        gerente.carregaCenaXML(QString::fromStdString(cena));
        std::vector<std::string> argumentos{"--scene", cena};
        if (rayTracing) {
            gerente.RayTracing->setChecked(true);
            gerente.RayTracingClick();
            argumentos.push_back("--raytrace");
        }
        // 439 is the viewport's own side, so the picture already on show is the one saved.
        dialogos.textos.push_back(QStringLiteral("439"));
        dialogos.arquivosParaSalvar.push_back(caminho("figura.png"));
        gerente.ExportarImagemClick();
        // The sizes offered are one, two and four times the viewport's side: 439, 878 and 1756.
        EXPECT_EQ(dialogos.itensOferecidos.back(), (QStringList{"439", "878", "1756"}));
        EXPECT_EQ(dialogos.filtros.back(), "Imagem PNG|*.png");
        const QByteArray salvo = conteudo(caminho("figura.png"));
        ASSERT_FALSE(salvo.isEmpty());
        // The second round saves over the first round's file, so a stale vector picture would not
        // match the ray-traced bytes.
        EXPECT_EQ(salvo, doRender(argumentos));
        // And it is what the viewport shows.
        const QImage lida = QImage::fromData(salvo, "PNG").convertToFormat(QImage::Format_RGB32);
        // QImage equality requires equal formats as well as equal pixels, hence the conversion on
        // both sides.
        EXPECT_EQ(lida, gerente.Viewport->imagem().convertToFormat(QImage::Format_RGB32));
    }
    EXPECT_TRUE(dialogos.mensagens.empty());
}

// Another size draws the world afresh at that size, in either mode, and leaves the viewport and
// the window's own picture as they were.
TEST_F(ExportarTest, OutroTamanhoComoOLumivarRender) {
    const std::string cena = LUMIVAR_EXAMPLES_DIR "/cena-simples.xml";
    for (const bool rayTracing : {false, true}) {
        SCOPED_TRACE(rayTracing);
        gerente.carregaCenaXML(QString::fromStdString(cena));
        std::vector<std::string> argumentos{"--size", "878", "--scene", cena};
        if (rayTracing) {
            gerente.RayTracing->setChecked(true);
            gerente.RayTracingClick();
            argumentos.push_back("--raytrace");
        }
        // copy() takes the pixels themselves, so later drawing in the viewport cannot change the
        // picture kept for comparison.
        const QImage antes = gerente.Viewport->imagem().copy();
        const auto imagemAntes = mundo().getImagem();
        const int figurasAntes = gerente.getFigurasProntas();
        // Spaces around the number must be accepted.
        dialogos.textos.push_back(QStringLiteral(" 878 "));
        dialogos.arquivosParaSalvar.push_back(caminho("grande.png"));
        gerente.ExportarImagemClick();
        const QByteArray salvo = conteudo(caminho("grande.png"));
        ASSERT_FALSE(salvo.isEmpty());
        EXPECT_EQ(QImage::fromData(salvo, "PNG").size(), QSize(878, 878));
        EXPECT_EQ(salvo, doRender(argumentos));
        EXPECT_EQ(gerente.Viewport->imagem(), antes);
        EXPECT_EQ(mundo().getImagem(), imagemAntes);
        // Drawing at 878 must not leave the world with the larger geometry, or the next redraw of
        // the viewport would use it.
        EXPECT_EQ(mundo().getGeometria(), GeometriaViewport::padrao());
        // The count is of finished viewport pictures; an export at another size does not add to
        // it.
        EXPECT_EQ(gerente.getFigurasProntas(), figurasAntes);
    }
    EXPECT_TRUE(dialogos.mensagens.empty());
}

// A refused size is said and asked again: a size that fits then goes on to the file, and a
// cancel then leaves without asking for a file.
TEST_F(ExportarTest, TamanhoRecusadoAvisaEPerguntaDeNovo) {
    for (const char* texto : {"63", "8193", "0", "-439", "439.5", "abc", ""}) {
        for (const bool depoisCancela : {true, false}) {
            SCOPED_TRACE(std::string(texto) + (depoisCancela ? ", then cancelled" : ", then 439"));
            dialogos.itensOferecidos.clear();
            dialogos.textos.push_back(QString::fromUtf8(texto));
            dialogos.textos.push_back(depoisCancela ? std::nullopt
                                                    : std::optional(QStringLiteral("439")));
            dialogos.arquivosParaSalvar.push_back(caminho("figura.png"));
            gerente.ExportarImagemClick();
            ASSERT_EQ(dialogos.mensagens.size(), 1u);
            EXPECT_EQ(dialogos.mensagens[0].titulo, "ATENÇÃO");
            EXPECT_EQ(dialogos.mensagens[0].texto,
                      "O tamanho da imagem deve ser um número inteiro de 64 a 8192");
            EXPECT_EQ(dialogos.itensOferecidos.size(), 2u);
            EXPECT_EQ(dialogos.dialogosDeSalvar, depoisCancela ? 0 : 1);
            EXPECT_EQ(QFile::exists(caminho("figura.png")), !depoisCancela);
            QFile::remove(caminho("figura.png"));
            dialogos.mensagens.clear();
            dialogos.arquivosParaSalvar.clear();
            dialogos.textos.clear();
            dialogos.dialogosDeSalvar = 0;
        }
    }
}

TEST_F(ExportarTest, CanceladoNaoFazNadaEFalhaAvisa) {
    gerente.ExportarImagemClick();  // the size is not given
    EXPECT_EQ(dialogos.dialogosDeSalvar, 0);
    dialogos.textos.push_back(QStringLiteral("439"));
    gerente.ExportarImagemClick();  // nor the file
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
    EXPECT_TRUE(dialogos.mensagens.empty());

    dialogos.textos.push_back(QStringLiteral("1756"));
    // The folder "falta" does not exist, so the file cannot be created.
    dialogos.arquivosParaSalvar.push_back(caminho("falta/figura.png"));
    gerente.ExportarImagemClick();
    ASSERT_EQ(dialogos.mensagens.size(), 1u);
    EXPECT_EQ(dialogos.mensagens[0].titulo, "ATENÇÃO");
    // Only the text up to the colon is compared; the reason after it is left open.
    EXPECT_TRUE(dialogos.mensagens[0].texto.startsWith("A imagem não foi salva em \"" +
                                                       caminho("falta/figura.png") + "\": "))
        << dialogos.mensagens[0].texto.toStdString();
}

TEST_F(ExportarTest, OObjetoSelecionadoSoSeDestacaNaTela) {
    const std::string mundo = LUMIVAR_EXAMPLES_DIR "/todos-os-tipos.lmv";
    dialogos.arquivosParaAbrir.push_back(QString::fromStdString(mundo));
    gerente.Abrir1Click();
    mostra();
    seleciona(3);
    // ASSERT, since the optional is dereferenced next.
    ASSERT_TRUE(gerente.Viewport->getDestaque().has_value());
    // The frame is on the screen, over the picture ...
    const QRect r = *gerente.Viewport->getDestaque();
    // grab() renders the widget with the frame painted on it, while imagem() gives the picture
    // alone.
    const QImage tela = gerente.Viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage figura = gerente.Viewport->imagem();
    int diferentes = 0;
    // Walks the frame's top edge. QRect::right() is the last column inside the rectangle, so the
    // loop includes it: left 10 and width 5 cover 10 to 14.
    for (int x = r.left(); x <= r.right(); ++x) {
        diferentes += tela.pixel(x, r.top()) != figura.pixel(x, r.top()) ? 1 : 0;
    }
    // One differing pixel is enough, as the picture may already have the frame's colour in places.
    EXPECT_GT(diferentes, 0);
    // ... and not in the picture that is saved.
    dialogos.textos.push_back(QStringLiteral("439"));
    dialogos.arquivosParaSalvar.push_back(caminho("selecionado.png"));
    gerente.ExportarImagemClick();
    // The renderer has no selection, so equal bytes show that the frame stayed out of the file.
    EXPECT_EQ(conteudo(caminho("selecionado.png")), doRender({"--open", mundo}));
}

}  // namespace
