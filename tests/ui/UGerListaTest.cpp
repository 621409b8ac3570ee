// The object list and the viewport around the selection: a new object scrolls into view, a
// right click on empty list space selects nothing, and the selected object is framed on the
// screen in vector mode only.
#include <QAction>
#include <QCheckBox>
#include <QScrollBar>

#include "SessaoFixture.h"

namespace {

using ListaTest = SessaoTest;

TEST_F(ListaTest, UmObjetoNovoApareceNaLista) {
    mostra();
    for (int i = 0; i < 30; ++i) {
        adicionaPonto("p" + std::to_string(i), 10.0f * i, 500.0f);
    }
    gerente.Itens->scrollToTop();
    insere(insercoes()[2]);  // a line
    ASSERT_EQ(gerente.Itens->count(), 31);
    const QRect ultima = gerente.Itens->visualItemRect(gerente.Itens->item(30));
    EXPECT_TRUE(gerente.Itens->viewport()->rect().contains(ultima))
        << ultima.y() << " " << gerente.Itens->viewport()->height();
}

TEST_F(ListaTest, CliqueDireitoForaDasLinhasNaoSelecionaNada) {
    mostra();
    adicionaPonto("a", 100, 100);
    adicionaPonto("b", 200, 200);
    const QPoint naSegunda = gerente.Itens->visualItemRect(gerente.Itens->item(1)).center();
    const QPoint abaixo(5, gerente.Itens->viewport()->height() - 3);
    ASSERT_EQ(gerente.Itens->itemAt(abaixo), nullptr);

    seleciona(0);
    gerente.ItensContextPopup(naSegunda);
    EXPECT_EQ(gerente.linhaSelecionada(), 0);  // a click on a line does not clear it
    EXPECT_TRUE(gerente.Apaga1->isEnabled());

    gerente.ItensContextPopup(abaixo);
    EXPECT_EQ(gerente.linhaSelecionada(), -1);
    for (QAction* item : {gerente.Animar, gerente.AplicTrans2D, gerente.Apaga1}) {
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    }
    EXPECT_TRUE(gerente.Incluir1->isEnabled());
    gerente.Apaga1Click();
    gerente.AnimarClick();
    EXPECT_EQ(mundo().getObjetos().size(), 2u);
    EXPECT_FALSE(mundo().getObjetos()[0]->estaAnimado());
    EXPECT_FALSE(gerente.getModificado());
}

TEST_F(ListaTest, OObjetoSelecionadoEEmolduradoSoNoModoVetorial) {
    adicionaReta("r", {250, 750, 0}, {500, 250, 0});
    adicionaPonto("fora", 5000, 5000);
    EXPECT_FALSE(gerente.Viewport->getDestaque().has_value());
    const std::vector<std::uint32_t> antes(gerente.getFiguraViewport().getDados(),
                                           gerente.getFiguraViewport().getDados() + 439 * 439);

    seleciona(0);
    const auto destaque = gerente.Viewport->getDestaque();
    ASSERT_TRUE(destaque.has_value());
    // The line's ends are at columns 117 and 220, rows 117 and 322; the frame goes round them.
    EXPECT_EQ(*destaque, QRect(QPoint(114, 114), QPoint(223, 325)));
    EXPECT_TRUE(std::equal(antes.begin(), antes.end(), gerente.getFiguraViewport().getDados()));

    gerente.DirClick();  // the frame follows the picture
    EXPECT_NE(gerente.Viewport->getDestaque(), destaque);

    seleciona(1);  // an object out of the window has nothing to frame
    EXPECT_FALSE(gerente.Viewport->getDestaque().has_value());

    seleciona(0);
    gerente.RayTracing->click();
    EXPECT_FALSE(gerente.Viewport->getDestaque().has_value());
    gerente.RayTracing->click();
    EXPECT_TRUE(gerente.Viewport->getDestaque().has_value());
    gerente.Itens->clearSelection();
    EXPECT_FALSE(gerente.Viewport->getDestaque().has_value());
}

}  // namespace
