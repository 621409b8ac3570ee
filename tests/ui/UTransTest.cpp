/*
 * Drives the transformation dialog with simulated clicks, keys and focus changes and checks what
 * it hands back. The fixture gives the dialog a callback that stores what was applied in
 * aplicados, and a DialogosRoteiro whose recorded messages the tests read, so applying and warning
 * both leave something to count. Tests that depend on focus or visibility call mostra first, then
 * change the boxes and check the two lists, the dialog's result and where the focus went.
 */
#include "ui/UTrans.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DialogosRoteiro.h"

namespace {

// One call of the callback. A group whose box was unchecked arrives without a value, which is not
// the same as a group of zeros.
struct Aplicado {
    TriplaOpcional translacao;
    TriplaOpcional escala;
    TriplaOpcional rotacao;
};

class TransformacaoTest : public ::testing::Test {
  protected:
    TransformacaoTest()
        : dialogo(
              nullptr, dialogos,
              [this](const TriplaOpcional& t, const TriplaOpcional& e, const TriplaOpcional& r) {
                  aplicados.push_back({t, e, r});
              }) {}

    // Focus and key events need an active window, so the wait comes before the test's own steps. A
    // failed ASSERT here leaves just this helper: the calling test goes on.
    void mostra() {
        dialogo.show();
        QApplication::setActiveWindow(&dialogo);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    }

    // The defaults amount to no change at all: translation and rotation of 0, a scale of 1, no
    // group active and so nothing to apply.
    void expectPadrao() {
        for (QLineEdit* campo : {dialogo.ponto_x, dialogo.ponto_y, dialogo.ponto_z,
                                 dialogo.angulo_x, dialogo.angulo_y, dialogo.angulo_z}) {
            EXPECT_EQ(campo->text(), "0");
        }
        for (QLineEdit* campo : {dialogo.escala_x, dialogo.escala_y, dialogo.escala_z}) {
            EXPECT_EQ(campo->text(), "1");
        }
        for (QCheckBox* ativa : {dialogo.ativa_trans, dialogo.ativa_esc, dialogo.ativa_rot}) {
            EXPECT_FALSE(ativa->isChecked());
        }
        EXPECT_FALSE(dialogo.aplicar_transform->isEnabled());
    }

    // Declaration order matters: the dialog is built last, after the script object it is given and
    // the list its callback fills, and it is destroyed before them.
    DialogosRoteiro dialogos;
    std::vector<Aplicado> aplicados;
    TTransformacao dialogo;
};

// The form is checked without being shown: its texts and geometry are in place when the
// constructor returns.
TEST_F(TransformacaoTest, FormularioTemTituloTamanhoELegendas) {
    EXPECT_EQ(dialogo.windowTitle(), "Transformações");
    EXPECT_EQ(dialogo.size(), QSize(429, 186));
    EXPECT_EQ(dialogo.aplicar_transform->text(), "Aplicar Transformações");
    EXPECT_EQ(dialogo.cancelar->text(), "Cancelar");
    EXPECT_EQ(dialogo.aplicar_transform->geometry(), QRect(91, 155, 131, 24));
}

TEST_F(TransformacaoTest, CadaExibicaoComecaDosValoresPadrao) {
    mostra();
    expectPadrao();
    // A use with other values, closed without applying.
    QTest::mouseClick(dialogo.ativa_rot, Qt::LeftButton);
    dialogo.angulo_z->setText("90");
    dialogo.escala_x->setText("3");
    QTest::mouseClick(dialogo.cancelar, Qt::LeftButton);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_TRUE(aplicados.empty());

    // It is the same dialog object, so the 90, the 3 and the checked rotation box would still be
    // there if showing it did not reset the form.
    mostra();
    expectPadrao();
}

TEST_F(TransformacaoTest, AplicarSoFicaHabilitadoComAlgumGrupoAtivo) {
    mostra();
    QCheckBox* caixas[] = {dialogo.ativa_trans, dialogo.ativa_esc, dialogo.ativa_rot};
    for (QCheckBox* caixa : caixas) {
        QTest::mouseClick(caixa, Qt::LeftButton);
        EXPECT_TRUE(dialogo.aplicar_transform->isEnabled())
            << caixa->parentWidget()->objectName().toStdString();
        QTest::mouseClick(caixa, Qt::LeftButton);
        EXPECT_FALSE(dialogo.aplicar_transform->isEnabled());
    }
    // Two boxes on, then the first one off: rotation alone keeps the button enabled, so the button
    // follows the three boxes together and not the last click.
    QTest::mouseClick(dialogo.ativa_trans, Qt::LeftButton);
    QTest::mouseClick(dialogo.ativa_rot, Qt::LeftButton);
    QTest::mouseClick(dialogo.ativa_trans, Qt::LeftButton);
    EXPECT_TRUE(dialogo.aplicar_transform->isEnabled());
}

TEST_F(TransformacaoTest, AplicaSoOsGruposAtivosEFecha) {
    mostra();
    QTest::mouseClick(dialogo.ativa_trans, Qt::LeftButton);
    QTest::mouseClick(dialogo.ativa_esc, Qt::LeftButton);
    dialogo.ponto_x->setText("10");
    for (QLineEdit* campo : {dialogo.escala_x, dialogo.escala_y, dialogo.escala_z}) {
        campo->setText("2");
    }
    dialogo.angulo_y->setText("45");  // its group is not active
    QTest::mouseClick(dialogo.aplicar_transform, Qt::LeftButton);

    // ASSERT and not EXPECT, because the lines below index the list.
    ASSERT_EQ(aplicados.size(), 1u);
    // Just x was filled in, so y and z come from the default 0.
    EXPECT_EQ(aplicados[0].translacao, (Tripla{10.0f, 0.0f, 0.0f}));
    EXPECT_EQ(aplicados[0].escala, (Tripla{2.0f, 2.0f, 2.0f}));
    EXPECT_FALSE(aplicados[0].rotacao.has_value());
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
}

TEST_F(TransformacaoTest, ValoresSaoLidosPeloNumeroDoInicio) {
    mostra();
    QTest::mouseClick(dialogo.ativa_rot, Qt::LeftButton);
    dialogo.angulo_x->setText("12.5abc");
    dialogo.angulo_y->setText("abc");
    dialogo.angulo_z->setText("-90");
    // Called directly, to test nothing but the reading of the text: 12.5abc gives 12.5 and abc,
    // with no number in front, gives 0.
    dialogo.aplicar_transformClick();
    ASSERT_EQ(aplicados.size(), 1u);
    EXPECT_FALSE(aplicados[0].translacao.has_value());
    EXPECT_FALSE(aplicados[0].escala.has_value());
    EXPECT_EQ(aplicados[0].rotacao, (Tripla{12.5f, 0.0f, -90.0f}));
}

TEST_F(TransformacaoTest, AplicarDesabilitadoNaoFazNada) {
    mostra();
    // A click on a disabled button never reaches the handler, so it is called directly to test its
    // own check.
    dialogo.aplicar_transformClick();
    EXPECT_TRUE(aplicados.empty());
    EXPECT_TRUE(dialogo.isVisible());
}

TEST_F(TransformacaoTest, SairDeUmCampoComTextoInvalidoAvisaEZera) {
    mostra();
    dialogo.escala_x->setFocus();
    QTest::keyClicks(dialogo.escala_x, "abc");
    dialogo.escala_y->setFocus();
    // Work queued by the focus change gets its turn here, before the message, the text and the
    // focus are checked.
    QTest::qWait(0);
    QCoreApplication::processEvents();

    ASSERT_EQ(dialogos.mensagens.size(), 1u);
    EXPECT_EQ(dialogos.mensagens[0].texto, "Digite apenas valores reais - Ex: 150.25");
    EXPECT_EQ(dialogos.mensagens[0].titulo, "ATENÇÃO");
    EXPECT_EQ(dialogos.mensagens[0].pai, &dialogo);
    EXPECT_EQ(dialogo.escala_x->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), dialogo.escala_x);

    // A valid number leaves the box quietly.
    dialogo.escala_x->setText("150.25");
    dialogo.ponto_x->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialogos.mensagens.size(), 1u);
    EXPECT_EQ(dialogo.escala_x->text(), "150.25");
}

TEST_F(TransformacaoTest, EnterAplicaEEscCancela) {
    mostra();
    QTest::mouseClick(dialogo.ativa_trans, Qt::LeftButton);
    dialogo.ponto_y->setFocus();
    dialogo.ponto_y->setText("x");  // refused when the box is left: nothing is applied
    QTest::keyClick(dialogo.ponto_y, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(aplicados.empty());
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_EQ(dialogos.mensagens.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), dialogo.ponto_y);

    dialogo.ponto_y->setText("7");
    QTest::keyClick(dialogo.ponto_y, Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(aplicados.size(), 1u);
    EXPECT_EQ(aplicados[0].translacao, (Tripla{0.0f, 7.0f, 0.0f}));
    EXPECT_FALSE(dialogo.isVisible());

    // Showing the dialog again clears the translation box checked above. The count staying at 1
    // proves that Escape applied nothing more.
    mostra();
    QTest::mouseClick(dialogo.ativa_rot, Qt::LeftButton);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
    EXPECT_EQ(aplicados.size(), 1u);
}

}  // namespace
