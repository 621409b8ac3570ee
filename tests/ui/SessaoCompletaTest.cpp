// One whole working session through the forms' handlers, as a person would click it: insert an
// object of every kind (a light point too), transform, animate, move the view, save, start a new
// world, open and add the saved file, load a scene and a refused one, ray-trace, delete, new.
// Built with the "asan" preset this is the leak and memory-access check of the program's forms:
// every world, object, dialog and list line made on the way must be freed, and nothing may be
// read or written out of place.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <functional>

#include "GerenteFixture.h"
#include "ui/UInsObj.h"
#include "ui/UTrans.h"

namespace {

enum Pagina { pagPonto, pagReta, pagWireFrame, pagCurvas, pagSuperficies, pagTriangulos };

void digita(QLineEdit* x, QLineEdit* y, QLineEdit* z, const QString& tx, const QString& ty,
            const QString& tz) {
    x->setText(tx);
    y->setText(ty);
    z->setText(tz);
}

class SessaoTest : public GerenteTest {
  protected:
    // Runs "Inserir objeto" with the page chosen and filled by preenche, then OK.
    void insere(const QString& nome, Pagina pagina,
                const std::function<void(TIncluirObjeto&)>& preenche) {
        QTimer::singleShot(0, &gerente, [this, nome, pagina, preenche] {
            TIncluirObjeto* d = gerente.getIncluirObjeto();
            ASSERT_NE(d, nullptr);
            d->PageControl1->setCurrentIndex(pagina);
            d->NomeObjeto->setText(nome);
            preenche(*d);
            d->OKClick();
            if (d->isVisible()) {  // refused: the messages say why
                d->reject();
            }
        });
        gerente.Inserir1Click();
    }

    // Runs "Aplicar transformação 2D" on the line selected, filled by preenche.
    void transforma(int linha, const std::function<void(TTransformacao&)>& preenche) {
        seleciona(linha);
        gerente.PopupMenu1Popup();
        ASSERT_TRUE(gerente.AplicTrans2D->isEnabled());
        QTimer::singleShot(0, &gerente, [this, preenche] {
            TTransformacao* d = gerente.getTransformacao();
            ASSERT_NE(d, nullptr);
            preenche(*d);
            d->aplicar_transformClick();
            if (d->isVisible()) {
                d->reject();
            }
        });
        gerente.AplicTrans2DClick();
    }

    void abre(void (TGerente::*comando)(), const QString& arquivo) {
        dialogos.arquivosParaAbrir.push_back(arquivo);
        (gerente.*comando)();
    }

    QStringList mensagens() {
        QStringList textos;
        for (const auto& m : dialogos.mensagens) {
            textos << m.texto;
        }
        dialogos.mensagens.clear();
        return textos;
    }

    int pixelsDiferentesDoBranco() const {
        int n = 0;
        for (int y = 0; y < GeometriaViewport::ladoPadrao; ++y) {
            for (int x = 0; x < GeometriaViewport::ladoPadrao; ++x) {
                n += pixel(x, y) != QColor(Qt::white) ? 1 : 0;
            }
        }
        return n;
    }

    void insereUmDeCadaTipo() {
        insere("luz", pagPonto, [](TIncluirObjeto& d) {
            digita(d.XPonto, d.YPonto, d.ZPonto, "500", "900", "-200");
            d.CBPontoDeLuz->setChecked(true);
        });
        insere("ponto", pagPonto,
               [](TIncluirObjeto& d) { digita(d.XPonto, d.YPonto, d.ZPonto, "500", "500", "0"); });
        insere("reta", pagReta, [](TIncluirObjeto& d) {
            digita(d.X1Reta, d.Y1Reta, d.Z1Reta, "100", "100", "0");
            digita(d.X2Reta, d.Y2Reta, d.Z2Reta, "900", "800", "50");
        });
        insere("fio", pagWireFrame, [](TIncluirObjeto& d) {
            for (const char* x : {"200", "800", "500"}) {
                digita(d.XWF, d.YWF, d.ZWF, x, x[0] == '5' ? "700" : "200", "0");
                d.AdicionaPontoWFClick();
            }
            for (auto [a, b] : {std::pair{0, 1}, {1, 2}, {2, 0}}) {
                d.Ponto1->setCurrentIndex(a);
                d.Ponto2->setCurrentIndex(b);
                d.AdicionaArestaClick();
            }
        });
        // Bézier with 7 points, Hermite with 6, Spline with 5.
        const std::pair<QRadioButton * TIncluirObjeto::*, int> curvas[] = {
            {&TIncluirObjeto::Bezier, 7},
            {&TIncluirObjeto::Hermite, 6},
            {&TIncluirObjeto::Spline, 5}};
        for (auto [tipo, pontos] : curvas) {
            insere("curva", pagCurvas, [tipo, pontos](TIncluirObjeto& d) {
                (d.*tipo)->setChecked(true);
                for (int i = 0; i < pontos; ++i) {
                    digita(d.XCurva, d.YCurva, d.ZCurva, QString::number(100 + 130 * i),
                           i % 2 ? "800" : "300", QString::number(10 * i));
                    d.AdicionaPontoCurvaClick();
                }
            });
        }
        insere("superficie", pagSuperficies, [](TIncluirObjeto& d) {
            d.RadioButtonSpline->setChecked(true);
            d.AdicionarSuperficieClick();  // a grid of two patches
            QTableWidget* grade = d.StringGrid;
            for (int l = 1; l < grade->rowCount(); ++l) {
                for (int c = 1; c < grade->columnCount(); ++c) {
                    grade->setCurrentCell(l, c);
                    digita(d.PontoSuperficieX, d.PontoSuperficieY, d.PontoSuperficieZ,
                           QString::number(c * 100), QString::number(l * 100),
                           QString::number((c * l) % 3 * 50));
                    d.AdicionarClick();
                }
            }
        });
        insere("triangulos", pagTriangulos, [](TIncluirObjeto& d) {
            digita(d.VetorXTriangulo, d.VetorYTriangulo, d.VetorZTriangulo, "0", "0", "-1");
            QLineEdit* caixas[] = {d.X1Triangulo, d.Y1Triangulo, d.Z1Triangulo,
                                   d.X2Triangulo, d.Y2Triangulo, d.Z2Triangulo,
                                   d.X3Triangulo, d.Y3Triangulo, d.Z3Triangulo};
            const char* textos[] = {"150", "150", "0", "850", "150", "0", "500", "850", "0"};
            for (int i = 0; i < 9; ++i) {
                caixas[i]->setText(textos[i]);
            }
            d.AdicionaTrianguloButtonClick();
            d.Polimento->setText("5");
        });
    }
};

TEST_F(SessaoTest, UmaSessaoComCadaComando) {
    ASSERT_TRUE(pasta.isValid());
    mostra();

    insereUmDeCadaTipo();
    EXPECT_EQ(mensagens(), QStringList());
    const int inseridos = 9;
    ASSERT_EQ(gerente.Itens->count(), inseridos);
    ASSERT_EQ(mundo().getObjetos().size(), static_cast<std::size_t>(inseridos));
    EXPECT_EQ(mundo().getPontosDeLuz().size(), 1u);

    transforma(2, [](TTransformacao& d) {
        for (QCheckBox* c : {d.ativa_trans, d.ativa_esc, d.ativa_rot}) {
            c->setChecked(true);
        }
        digita(d.ponto_x, d.ponto_y, d.ponto_z, "10", "-20", "5");
        digita(d.escala_x, d.escala_y, d.escala_z, "2", "0.5", "1");
        digita(d.angulo_x, d.angulo_y, d.angulo_z, "15", "30", "45");
    });
    for (int linha : {3, 5, 8}) {
        seleciona(linha);
        gerente.AnimarClick();
    }
    for (int passo = 0; passo < 3; ++passo) {
        gerente.TimerTimer();
    }
    gerente.DirClick();
    gerente.ZoomInClick();
    gerente.RotacionaDireitaClick();
    gerente.AtivaClipping->setChecked(true);
    QTest::mouseClick(gerente.RadioButton2, Qt::LeftButton);  // perspective
    gerente.TimerTimer();
    EXPECT_EQ(mensagens(), QStringList());

    const QString salvo = pasta.filePath("sessao.lmv");
    dialogos.arquivosParaSalvar.push_back(salvo);
    gerente.Salvar1Click();
    EXPECT_EQ(gerente.getArquivoAtual(), salvo);

    gerente.Novo1Click();
    EXPECT_EQ(gerente.Itens->count(), 0);
    abre(&TGerente::Abrir1Click, salvo);
    EXPECT_EQ(gerente.Itens->count(), inseridos);
    abre(&TGerente::Adiciona1Click, salvo);
    EXPECT_EQ(gerente.Itens->count(), 2 * inseridos);
    EXPECT_EQ(mundo().getPontosDeLuz().size(), 2u);
    EXPECT_EQ(mensagens(), QStringList());

    // A refused world file and a refused scene keep the world.
    const QString estragado = pasta.filePath("estragado.lmv");
    {
        QFile f(estragado);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("201 2 0 1 p 1 0 0 0 0 7 ");
    }
    abre(&TGerente::Adiciona1Click, estragado);
    abre(&TGerente::A1Click, QStringLiteral(LUMIVAR_EXAMPLES_DIR "/cena-com-erro.xml"));
    EXPECT_EQ(mensagens().size(), 2);
    EXPECT_EQ(gerente.Itens->count(), 2 * inseridos);

    abre(&TGerente::A1Click, QStringLiteral(LUMIVAR_EXAMPLES_DIR "/cena-simples.xml"));
    EXPECT_EQ(mensagens(), QStringList());
    const int daCena = gerente.Itens->count();
    ASSERT_GT(daCena, 1);
    QTest::mouseClick(gerente.RayTracing, Qt::LeftButton);
    ASSERT_TRUE(mundo().getModoRayTracing());
    EXPECT_GT(pixelsDiferentesDoBranco(), 1000);
    QTest::mouseClick(gerente.CBSombra, Qt::LeftButton);
    QTest::mouseClick(gerente.RayTracing, Qt::LeftButton);

    seleciona(daCena - 1);
    gerente.PopupMenu1Popup();
    ASSERT_TRUE(gerente.Apaga1->isEnabled());
    gerente.Apaga1Click();
    EXPECT_EQ(gerente.Itens->count(), daCena - 1);
    EXPECT_EQ(mundo().getObjetos().size(), static_cast<std::size_t>(daCena - 1));

    gerente.Novo1Click();
    EXPECT_EQ(gerente.Itens->count(), 0);
    EXPECT_TRUE(mundo().getObjetos().empty());
    EXPECT_EQ(mensagens(), QStringList());
}

}  // namespace
