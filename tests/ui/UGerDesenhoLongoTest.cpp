// Long drawings in the main window: a ray-traced redraw of the viewport, and a picture exported
// at another size, run away from the window's thread. One still running after 0.3 s shows its
// stages on the bar with every command disabled (input is dropped, not queued), and its picture
// is the one the same world draws on the calling thread; "Cancelar" and Esc stop it, leaving the
// picture, or the file, as it was. Quick vector drawings start no work at all.
//
// The passes here are held at their first report until the window shows the bar (for at most a
// minute), so what the test sees never depends on how fast the machine traces.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <variant>

#include "GerenteFixture.h"
#include "base/Progresso.h"
#include "commands/ComandosDeArquivo.h"
#include "scene/CenaXML.h"
#include "tools/CenaGrande.h"
#include "tools/FiguraPNG.h"
#include "tracer/EtapasDoTracado.h"

namespace {

constexpr std::uint64_t facetasDaCena = 20'000;

std::vector<QString> etapasDoPasse() {
    std::vector<QString> etapas;
    for (const auto nome : etapasDoTracado::nomes) {
        etapas.push_back(QString::fromUtf8(nome.data(), static_cast<qsizetype>(nome.size())));
    }
    return etapas;
}

class DesenhoLongoTest : public GerenteTest {
  protected:
    DesenhoLongoTest() {
        cena = caminho("grande.xml");
        EXPECT_TRUE(escreveCenaGrande(cena.toStdString(), facetasDaCena, 2));
    }

    // The scene in the window, in vector mode as a loaded scene starts.
    void carregaCena() {
        gerente.carregaCenaXML(cena);
        ASSERT_EQ(mundo().getObjetos().size(), 4U);
    }

    // The same scene traced on this thread, by a world of its own, at the side given.
    Bitmap tracadoAqui(int lado) const {
        Bitmap viewport(439, 439);
        auto lida = leCenaXML(cena.toStdString(), viewport);
        auto& outro = *std::get<std::unique_ptr<Lumivar>>(lida);
        outro.interruptoresDeMundoNovo();
        outro.setModoRayTracing(true);
        if (lado == 439) {
            outro.redesenha();
            return viewport;
        }
        Bitmap figura(lado, lado);
        outro.desenhaEm(figura);
        return figura;
    }

    std::vector<std::uint32_t> pixels(const Bitmap& b) const {
        return {b.getDados(), b.getDados() + b.getLargura() * b.getAltura()};
    }

    bool tudoDesativado() const {
        bool desativado = !gerente.menuBar()->isEnabled() &&
                          !gerente.centralWidget()->isEnabled() && gerente.getOcupado() &&
                          !gerente.BarraDeProgresso->isHidden() && !gerente.Cancelar->isHidden();
        for (QAction* a : {gerente.Novo1, gerente.Abrir1, gerente.A1, gerente.Salvar1,
                           gerente.ExportarImagem, gerente.Inserir1, gerente.Enquadrar1}) {
            desativado = desativado && !a->isEnabled();
        }
        return desativado;
    }

    void expectTudoDeVolta() const {
        EXPECT_FALSE(gerente.getOcupado());
        EXPECT_TRUE(gerente.menuBar()->isEnabled());
        EXPECT_TRUE(gerente.centralWidget()->isEnabled());
        EXPECT_TRUE(gerente.Abrir1->isEnabled());
        EXPECT_TRUE(gerente.ExportarImagem->isEnabled());
        EXPECT_TRUE(gerente.BarraDeProgresso->isHidden());
        EXPECT_TRUE(gerente.Cancelar->isHidden());
    }

    // Every drawing from now on waits at its first report until the bar is on screen (or it
    // has been cancelled); each report the bar shows is recorded, with whether the window had
    // every command disabled then, and the first one runs naBarra.
    void seguraAteABarra(std::function<void()> naBarra) {
        vista = false;
        etapas.clear();
        vistosAtivos = 0;
        gerente.setAoComecarTrabalho([this](Progresso& p) {
            p.observa([this, &p](const std::string&, double) {
                const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(1);
                while (!vista && !p.cancelado() && std::chrono::steady_clock::now() < limite) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        });
        gerente.setAoProgredir([this, naBarra = std::move(naBarra)](const QString& etapa, double) {
            if (etapas.empty() || etapas.back() != etapa) {
                etapas.push_back(etapa);
            }
            vistosAtivos += tudoDesativado() ? 0 : 1;
            if (!vista) {
                vista = true;
                if (naBarra) {
                    naBarra();
                }
            }
        });
    }

    void solta() {
        gerente.setAoComecarTrabalho({});
        gerente.setAoProgredir({});
    }

    QString cena;
    std::atomic<bool> vista{false};
    std::vector<QString> etapas;
    int vistosAtivos = 0;
};

TEST_F(DesenhoLongoTest, TracadoLongoMostraAsEtapasSemAceitarComandos) {
    mostra();
    carregaCena();
    const Tripla centroAntes = centroDaWindow();
    const int figurasAntes = gerente.getFigurasProntas();
    // While the bar shows, the user tries to move the view by a button, a key and the wheel.
    seguraAteABarra([this] {
        QTest::mouseClick(gerente.Dir, Qt::LeftButton);
        QTest::keyClick(gerente.Viewport, Qt::Key_Right);
        QTest::keyClick(&gerente, Qt::Key_Plus);
        gerente.Viewport->setFocus();
        QTest::keyClick(gerente.Viewport, Qt::Key_PageUp);
    });
    gerente.RayTracing->setChecked(true);
    gerente.RayTracingClick();
    solta();

    EXPECT_TRUE(vista);
    EXPECT_EQ(etapas, etapasDoPasse());
    EXPECT_EQ(vistosAtivos, 0);
    expectTudoDeVolta();
    // One picture, the traced one, and the view where it was.
    EXPECT_EQ(gerente.getFigurasProntas(), figurasAntes + 1);
    EXPECT_EQ(centroDaWindow(), centroAntes);
    EXPECT_EQ(pixels(gerente.getFiguraViewport()), pixels(tracadoAqui(439)));
    EXPECT_TRUE(gerente.Estado->text().startsWith("Ray tracing: 20.000 triângulos"));
    EXPECT_TRUE(dialogos.mensagens.empty());

    // The world is in the window's hands again: the next command draws at once.
    solta();
    gerente.RayTracing->setChecked(false);
    gerente.RayTracingClick();
    gerente.DirClick();
    EXPECT_EQ(gerente.getFigurasProntas(), figurasAntes + 3);
    EXPECT_NE(centroDaWindow(), centroAntes);
}

TEST_F(DesenhoLongoTest, CancelarEEscDeixamAFiguraAnterior) {
    mostra();
    carregaCena();
    const std::function<void()> cancelamentos[] = {
        [this] { gerente.Cancelar->click(); },
        [this] { QTest::keyClick(&gerente, Qt::Key_Escape); },
    };
    for (const auto& cancela : cancelamentos) {
        const std::vector<std::uint32_t> antes = pixels(gerente.getFiguraViewport());
        const int figurasAntes = gerente.getFigurasProntas();
        const QString estadoAntes = gerente.Estado->text();
        seguraAteABarra(cancela);
        gerente.RayTracing->setChecked(true);
        gerente.RayTracingClick();
        solta();
        EXPECT_TRUE(vista);
        // The repaint that comes with the controls enabled again shows the old picture; it does
        // not trace the world once more.
        QApplication::processEvents();
        EXPECT_FALSE(gerente.Viewport->temFiguraNova());
        EXPECT_EQ(pixels(gerente.getFiguraViewport()), antes);
        EXPECT_EQ(gerente.getFigurasProntas(), figurasAntes);
        EXPECT_EQ(gerente.Estado->text(), estadoAntes);
        expectTudoDeVolta();
        // Back to vector mode for the next round (a quick redraw: its picture is the old one).
        gerente.RayTracing->setChecked(false);
        gerente.RayTracingClick();
        EXPECT_EQ(pixels(gerente.getFiguraViewport()), antes);
    }
    EXPECT_TRUE(dialogos.mensagens.empty());
}

// An exported picture at another size: drawn away from the window's thread like a redraw, the
// very picture of a synchronous drawing; cancelled, it writes nothing.
TEST_F(DesenhoLongoTest, ExportarEmOutroTamanho) {
    mostra();
    carregaCena();
    gerente.RayTracing->setChecked(true);
    gerente.RayTracingClick();
    const std::vector<std::uint32_t> viewportAntes = pixels(gerente.getFiguraViewport());
    const QByteArray esperado = figuraPNG::png(tracadoAqui(512));
    struct Caso {
        const char* nome;
        bool cancelado;
    };
    for (const Caso caso : {Caso{"até o fim", false}, Caso{"cancelado", true}}) {
        SCOPED_TRACE(caso.nome);
        const QString arquivo = caminho(QStringLiteral("%1.png").arg(caso.cancelado));
        seguraAteABarra([this, &caso] {
            if (caso.cancelado) {
                gerente.Cancelar->click();
            }
        });
        dialogos.textos.push_back(QStringLiteral("512"));
        dialogos.arquivosParaSalvar.push_back(arquivo);
        gerente.ExportarImagemClick();
        solta();
        EXPECT_TRUE(vista);
        EXPECT_EQ(vistosAtivos, 0);
        ASSERT_FALSE(etapas.empty());
        EXPECT_EQ(etapas.front(), "Desenhando...");
        expectTudoDeVolta();
        if (caso.cancelado) {
            EXPECT_FALSE(QFile::exists(arquivo));
        } else {
            std::vector<QString> esperadas{"Desenhando..."};
            for (const QString& e : etapasDoPasse()) {
                esperadas.push_back(e);
            }
            EXPECT_EQ(etapas, esperadas);
            EXPECT_EQ(conteudo(arquivo), esperado);
        }
        EXPECT_EQ(pixels(gerente.getFiguraViewport()), viewportAntes);
        EXPECT_EQ(mundo().getGeometria(), GeometriaViewport::padrao());
    }
    EXPECT_TRUE(dialogos.mensagens.empty());
}

// A repaint of the viewport (an expose) traces the world again in ray-tracing mode, once for
// several repaints, after the paint rather than inside it.
TEST_F(DesenhoLongoTest, RepinturaTracaDeNovoDepoisDaPintura) {
    mostra();
    gerente.carregaCenaXML(QStringLiteral(LUMIVAR_EXAMPLES_DIR "/cena-simples.xml"));
    gerente.RayTracing->setChecked(true);
    gerente.RayTracingClick();
    const std::vector<std::uint32_t> tracada = pixels(gerente.getFiguraViewport());
    QApplication::processEvents();
    const int figurasAntes = gerente.getFigurasProntas();
    gerente.Viewport->repaint();
    EXPECT_EQ(gerente.getFigurasProntas(), figurasAntes);
    gerente.Viewport->repaint();
    EXPECT_TRUE(QTest::qWaitFor([&] { return gerente.getFigurasProntas() > figurasAntes; }));
    QApplication::processEvents();
    EXPECT_EQ(gerente.getFigurasProntas(), figurasAntes + 1);
    EXPECT_EQ(pixels(gerente.getFiguraViewport()), tracada);
}

// Vector redraws of the viewport, and the export of the viewport's own picture, are drawn on
// the window's thread as before: no work starts. A vector picture at another size is drawn
// afresh, and so away from the window's thread like a traced one.
TEST_F(DesenhoLongoTest, DesenhoVetorialNaoComecaTrabalho) {
    carregaCena();
    int trabalhos = 0;
    gerente.setAoComecarTrabalho([&](Progresso&) { ++trabalhos; });
    const int figurasAntes = gerente.getFigurasProntas();
    gerente.DirClick();
    gerente.ZoomInClick();
    gerente.ViewportMouseWheel(120);
    dialogos.textos.push_back(QStringLiteral("512"));
    dialogos.arquivosParaSalvar.push_back(caminho("vetorial.png"));
    gerente.ExportarImagemClick();
    dialogos.textos.push_back(QStringLiteral("439"));
    dialogos.arquivosParaSalvar.push_back(caminho("viewport.png"));
    gerente.ExportarImagemClick();
    EXPECT_EQ(gerente.getFigurasProntas(), figurasAntes + 3);
    EXPECT_TRUE(QFile::exists(caminho("viewport.png")));
    EXPECT_TRUE(QFile::exists(caminho("vetorial.png")));
    EXPECT_EQ(trabalhos, 1);  // the vector picture at another size
    solta();
}

}  // namespace
