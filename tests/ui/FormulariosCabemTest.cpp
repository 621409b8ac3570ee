// Every form fits its texts at the font the machine gives it: no caption wider or taller than
// its control, no control on its group box's title or frame line, no control outside its
// parent, and every tab title of the insert dialog shown whole, without scroll arrows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "DialogosRoteiro.h"
#include "ui/AmostraCor.h"
#include "ui/Sobre.h"
#include "ui/UGer.h"
#include "ui/UInsObj.h"
#include "ui/UTrans.h"

namespace {

// Gives the object name and the quoted text, as in: Label1 "Nome". Widgets of other kinds get
// empty quotes. examina also uses the result to order a pair of controls.
std::string nomeDe(const QWidget& w) {
    QString texto;
    if (const auto* r = qobject_cast<const QLabel*>(&w)) {
        texto = r->text();
    } else if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) {
        texto = b->text();
    } else if (const auto* g = qobject_cast<const QGroupBox*>(&w)) {
        texto = g->title();
    }
    return (w.objectName() + " \"" + texto + "\"").toStdString();
}

// The part of the group box that its title takes.
QRect areaDoTitulo(const QGroupBox& g) {
    // QGroupBox keeps its own initStyleOption protected, so the option is filled by hand with what
    // the style needs to place the title.
    QStyleOptionGroupBox opcao;
    opcao.initFrom(&g);
    opcao.text = g.title();
    opcao.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    opcao.lineWidth = 1;
    return g.style()->subControlRect(QStyle::CC_GroupBox, &opcao, QStyle::SC_GroupBoxLabel, &g);
}

// Limits the checks to these kinds, so that plain containers and the inner widgets Qt makes for
// itself are not judged as controls.
bool ehControleDoFormulario(const QWidget& w) {
    return qobject_cast<const QLabel*>(&w) || qobject_cast<const QAbstractButton*>(&w) ||
           qobject_cast<const QLineEdit*>(&w) || qobject_cast<const QComboBox*>(&w) ||
           qobject_cast<const QGroupBox*>(&w) || qobject_cast<const QListWidget*>(&w) ||
           qobject_cast<const AmostraCor*>(&w);
}

// The faults of one container's own controls (not of its children's).
void examina(const QWidget& pai, std::vector<std::string>& faltas) {
    // Geometry is relative to the parent, so direct children can be compared with each other and
    // with pai.rect() without mapping coordinates.
    for (QWidget* w : pai.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isHidden() || !ehControleDoFormulario(*w) || w->isWindow()) {
            continue;
        }
        const std::string nome = nomeDe(*w);
        // Controls without a caption, such as edits and combo boxes, skip the size checks but
        // still go through the position checks below.
        const bool temTexto =
            (qobject_cast<QLabel*>(w) && !qobject_cast<QLabel*>(w)->text().isEmpty()) ||
            (qobject_cast<QAbstractButton*>(w) &&
             !qobject_cast<QAbstractButton*>(w)->text().isEmpty());
        if (temTexto) {
            QSize preciso = w->sizeHint();
            if (const auto* botao = qobject_cast<QPushButton*>(w)) {
                // The caption and a few pixels of frame, not the style's least button width.
                preciso.setWidth(botao->fontMetrics().horizontalAdvance(botao->text()) + 8);
            }
            // A push button whose caption measures 60 pixels asks for 68: a width of 68 passes and
            // 67 is a fault. Labels and other buttons are held to their full size hint.
            if (preciso.width() > w->width()) {
                faltas.push_back(nome + ": caption cut, " + std::to_string(preciso.width()) +
                                 " pixels wide in " + std::to_string(w->width()));
            }
            // The height is held to one line of the font and not to the size hint, so the style's
            // padding does not count.
            const int alturaDoTexto = w->fontMetrics().height();
            if (alturaDoTexto > w->height()) {
                faltas.push_back(nome + ": caption cut, " + std::to_string(alturaDoTexto) +
                                 " pixels high in " + std::to_string(w->height()));
            }
        }
        if (const auto* g = qobject_cast<QGroupBox*>(w)) {
            const QRect titulo = areaDoTitulo(*g);
            // QRect::right() is the last pixel inside, left + width - 1. In a group 100 pixels
            // wide, a title ending at 99 fits and one ending at 100 does not.
            if (titulo.right() >= g->width()) {
                faltas.push_back(nome + ": title wider than the group");
            }
            for (QWidget* filho : g->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                // The child's geometry and titulo are both in the group's coordinates. With a
                // title whose bottom is 14, a child must start at 15 or lower.
                if (!filho->isHidden() && ehControleDoFormulario(*filho) &&
                    filho->geometry().top() <= titulo.bottom()) {
                    faltas.push_back(nomeDe(*filho) + ": on the title line of " + nome);
                }
            }
        }
        if (!pai.rect().contains(w->geometry())) {
            faltas.push_back(nome + ": outside " + nomeDe(pai));
        }
        for (QWidget* outro : pai.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A label's box may touch its neighbour by its last row of pixels, below the text.
            const QRect comum = w->geometry().intersected(outro->geometry());
            // The two loops meet a pair in both orders, and comparing the names keeps it from
            // being reported twice. A shared strip of 40 by 1 pixels is allowed, while 40 by 2 is
            // an overlap.
            if (outro != w && !outro->isHidden() && ehControleDoFormulario(*outro) &&
                comum.width() > 1 && comum.height() > 1 && nomeDe(*w) < nomeDe(*outro)) {
                faltas.push_back(nome + ": overlaps " + nomeDe(*outro));
            }
        }
    }
}

// examina looks one level down, so it runs on the form and then on each shown descendant as a
// container. The form needs its own call because findChildren does not return the widget it is
// called on.
void examinaTudo(const QWidget& formulario, std::vector<std::string>& faltas) {
    examina(formulario, faltas);
    for (const QWidget* w : formulario.findChildren<QWidget*>()) {
        if (!w->isWindow() && !w->isHidden()) {
            examina(*w, faltas);
        }
    }
}

// Puts each fault on its own line, to be printed after a failed check.
std::string lista(const std::vector<std::string>& faltas) {
    std::string texto;
    for (const auto& f : faltas) {
        texto += "\n  " + f;
    }
    return texto;
}

TEST(FormulariosCabem, JanelaPrincipal) {
    DialogosRoteiro dialogos;
    TGerente gerente(dialogos);
    gerente.show();
    // Sizes and positions are final only after the form has been shown and laid out, so the
    // examination must wait for this.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&gerente));
    std::vector<std::string> faltas;
    examinaTudo(gerente, faltas);
    EXPECT_TRUE(faltas.empty()) << lista(faltas);
}

TEST(FormulariosCabem, DialogoDeInclusaoEmTodasAsPaginas) {
    DialogosRoteiro dialogos;
    // The test inserts nothing, so the callback that would receive the new object is empty.
    TIncluirObjeto dialogo(nullptr, dialogos, [](const TIncluirObjeto::NovoObjeto&) {});
    dialogo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialogo));
    QTabBar* abas = dialogo.PageControl1->tabBar();
    // The size hint is the width the bar wants for its tabs; a narrower bar would have to scroll
    // or shorten them.
    EXPECT_LE(abas->sizeHint().width(), abas->width());
    // QTabBar keeps its scroll arrows as child tool buttons, hidden while they are not needed.
    for (QToolButton* seta : abas->findChildren<QToolButton*>()) {
        EXPECT_FALSE(seta->isVisible()) << "the tab bar scrolls";
    }
    std::vector<std::string> faltas;
    for (int i = 0; i < dialogo.PageControl1->count(); ++i) {
        dialogo.PageControl1->setCurrentIndex(i);
        // Selecting a tab can scroll the bar, so pending events run before the tab's place is
        // read. A tab scrolled off to the left has a negative left().
        QApplication::processEvents();
        const QRect aba = abas->tabRect(i);
        if (aba.left() < 0 || aba.right() >= abas->width()) {
            faltas.push_back("tab \"" + abas->tabText(i).toStdString() + "\" not whole in view");
        }
    }
    examinaTudo(dialogo, faltas);
    EXPECT_TRUE(faltas.empty()) << lista(faltas);
}

TEST(FormulariosCabem, DialogoDeTransformacaoESobre) {
    DialogosRoteiro dialogos;
    TTransformacao transformacao(
        nullptr, dialogos,
        [](const TriplaOpcional&, const TriplaOpcional&, const TriplaOpcional&) {});
    TAboutBox sobre(nullptr);
    // The casts give the list a single element type, since the two forms are of different classes.
    for (QWidget* formulario :
         {static_cast<QWidget*>(&transformacao), static_cast<QWidget*>(&sobre)}) {
        formulario->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(formulario));
        std::vector<std::string> faltas;
        examinaTudo(*formulario, faltas);
        EXPECT_TRUE(faltas.empty()) << formulario->objectName().toStdString() << lista(faltas);
        // Hidden again so that the next form is shown and examined alone.
        formulario->hide();
    }
}

}  // namespace
