/*
 * Drives the dialog that adds objects through its widgets and click handlers, then checks the
 * lines it reports, the objects that land in a real world and the pixels they leave in a bitmap. A
 * fixture holds the world, a stand-alone list, scripted answers for colour choices and messages,
 * and one dialog whose receiver adds each accepted object to both world and list. Tests fill boxes
 * with small helpers, call the handlers directly and press OK; an accepted object closes the
 * dialog, a refused one leaves a message and keeps the page as it was. State carries over between
 * showings inside a test, so a test that wants a fresh page calls the showing helper again. The
 * message list is shared as well, and reading it through its helper empties it.
 */
#include "ui/UInsObj.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <vector>

#include "DialogosRoteiro.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "objects/Curva.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Superficies.h"
#include "ui/AmostraCor.h"

namespace {

// The values 0 to 5 are used directly as tab indexes, and the last test also uses them as indexes
// into its colour table and as the number of objects already added. Reordering the enumerators
// without reordering the tabs would send helpers to the wrong page.
enum Pagina { pagPonto, pagReta, pagWireFrame, pagCurvas, pagSuperficies, pagTriangulos };

// Expected title of every message; mensagens() compares it for each one it collects, so the tests
// themselves need to check only the texts.
const QString atencao = QStringLiteral("ATENÇÃO");
const QString msgNumero = QStringLiteral("Digite apenas valores reais - Ex: 150.25");
const QString msgWFAusente = QStringLiteral("Adicione os pontos e as arestas antes");
const QString msgWFMinimo =
    QStringLiteral("O wire frame precisa ter no mínimo três pontos e duas arestas");

// Rows come back in display order and are compared as a whole list, so one expectation covers
// count, order and text. An empty list widget gives an empty QStringList.
QStringList linhas(const QListWidget* lista) {
    QStringList texto;
    for (int i = 0; i < lista->count(); ++i) {
        texto << lista->item(i)->text();
    }
    return texto;
}

// Same idea for a combo box: the entries in order, whichever one is selected, so names left over
// after a deletion show up here.
QStringList opcoes(const QComboBox* combo) {
    QStringList texto;
    for (int i = 0; i < combo->count(); ++i) {
        texto << combo->itemText(i);
    }
    return texto;
}

// Setting text from code does not move the focus, so the check made when a box is left does not
// run here. That is how a test can bring unreadable text as far as the OK handler.
void digita(QLineEdit* x, QLineEdit* y, QLineEdit* z, const char* tx, const char* ty,
            const char* tz) {
    x->setText(QString::fromUtf8(tx));
    y->setText(QString::fromUtf8(ty));
    z->setText(QString::fromUtf8(tz));
}

// Each test gets its own world, list and dialog, with the dialog already shown on its first page.
// The receiver runs while OK is being handled, so the world and the list can be checked as soon as
// OKClick returns.
class IncluirObjetoTest : public ::testing::Test {
  protected:
    // The dialog's objects go into the world and the list as the main window puts them there.
    IncluirObjetoTest()
        : viewport(439, 439),
          mundo(viewport),
          dialogo(nullptr, dialogos, [this](const TIncluirObjeto::NovoObjeto& novo) {
              // The object enters the world and its line enters the list in the same call, so row
              // n of the list and object n of the world belong together as long as nothing else
              // adds to either.
              novo.adicionaAo(mundo);
              itens.addItem(novo.linha);
          }) {
        // Showing here means a test can start with the page's boxes at once; tests of a second
        // showing call mostra() again.
        mostra();
    }

    // A new showing, as the main window does it.
    void mostra() {
        // Qt ignores show() on a widget that is already visible, so without hiding first a call
        // made while the dialog is open, as after a refused OK, would not count as a new showing
        // and the pages would keep their contents.
        dialogo.hide();
        dialogo.setMundo(&mundo);
        dialogo.show();
    }

    // Goes through the tab widget, so the dialog reacts as to a user's page change. Asking for the
    // page that is already current gives no change signal.
    void pagina(Pagina p) { dialogo.PageControl1->setCurrentIndex(p); }

    // The defaults serve tests that care about the number of points and not their place. The texts
    // are passed as typed, because the list shows them unconverted: "3e1" stays "3e1" in its row.
    void adicionaPontoWF(const char* x = "0", const char* y = "0", const char* z = "0") {
        digita(dialogo.XWF, dialogo.YWF, dialogo.ZWF, x, y, z);
        dialogo.AdicionaPontoWFClick();
    }

    // The arguments are positions in the two combo boxes, not the numbers in the point names. With
    // P0, P2 and P3 left, position 1 means P2.
    void adicionaAresta(int primeiro, int segundo) {
        dialogo.Ponto1->setCurrentIndex(primeiro);
        dialogo.Ponto2->setCurrentIndex(segundo);
        dialogo.AdicionaArestaClick();
    }

    // Follows the user's path: select the row, open the menu, which decides whether the command is
    // enabled, then delete. Rows close up afterwards, so deleting row 0 twice removes the first
    // two points. A failed ASSERT here leaves this helper, not the calling test.
    void apagaPontoWF(int linha) {
        dialogo.ListaPontosWF->setCurrentRow(linha);
        dialogo.PopupMenuPontosPopup();
        ASSERT_TRUE(dialogo.Apagar1->isEnabled());
        dialogo.Apagar1Click();
    }

    // Z is fixed at "0", so curve tests vary only X and Y.
    void adicionaPontoCurva(const char* x = "0", const char* y = "0") {
        digita(dialogo.XCurva, dialogo.YCurva, dialogo.ZCurva, x, y, "0");
        dialogo.AdicionaPontoCurvaClick();
    }

    // Each vertex is three numbers parted by single spaces; a second space would produce an empty
    // part and shift the texts that follow. The vector's boxes are left alone, so a test that
    // needs a certain vector sets it before calling.
    void adicionaTriangulo(const char* v1, const char* v2, const char* v3) {
        const auto separa = [](const char* t) { return QString::fromUtf8(t).split(' '); };
        const QStringList a = separa(v1), b = separa(v2), c = separa(v3);
        QLineEdit* caixas[] = {dialogo.X1Triangulo, dialogo.Y1Triangulo, dialogo.Z1Triangulo,
                               dialogo.X2Triangulo, dialogo.Y2Triangulo, dialogo.Z2Triangulo,
                               dialogo.X3Triangulo, dialogo.Y3Triangulo, dialogo.Z3Triangulo};
        // The joined list must hold at least nine texts in the order of the boxes, because the
        // loop below indexes it without looking at its length.
        const QStringList textos = a + b + c;
        for (int i = 0; i < 9; ++i) {
            caixas[i]->setText(textos[i]);
        }
        dialogo.AdicionaTrianguloButtonClick();
    }

    // Fills every empty cell of the grid, row by row, with the point (coluna, linha, 0).
    void preencheGrade() {
        QTableWidget* grade = dialogo.StringGrid;
        // Counting starts at 1 because row 0 and column 0 are the fixed heading cells. The cell in
        // row 2, column 3 gets the point (300, 200, 0), which lets a later check tell rows from
        // columns.
        for (int l = 1; l < grade->rowCount(); ++l) {
            for (int c = 1; c < grade->columnCount(); ++c) {
                // The argument order differs between the two calls: pontoDaCelula takes column
                // then row, setCurrentCell takes row then column. Skipping filled cells lets a
                // second call, after the grid has grown, fill just the new part.
                if (dialogo.pontoDaCelula(c, l) != nullptr) {
                    continue;
                }
                // Adding a point moves the current cell on, so the target is set anew each time
                // and does not depend on that movement.
                grade->setCurrentCell(l, c);
                // The temporary byte arrays live until the whole call has ended, so the pointers
                // from constData() stay valid while digita reads them. Storing those pointers for
                // a later statement would leave them dangling.
                digita(dialogo.PontoSuperficieX, dialogo.PontoSuperficieY, dialogo.PontoSuperficieZ,
                       QByteArray::number(c * 100).constData(),
                       QByteArray::number(l * 100).constData(), "0");
                dialogo.AdicionarClick();
            }
        }
    }

    // The messages shown since the last call.
    QStringList mensagens() {
        // Reading empties the list, so two calls in a row give the messages first and then
        // nothing. Title and parent are checked here for each message; a message a test never
        // collects turns up in its next call.
        QStringList textos;
        for (const auto& m : dialogos.mensagens) {
            EXPECT_EQ(m.titulo, atencao);
            EXPECT_EQ(m.pai, &dialogo);
            textos << m.texto;
        }
        dialogos.mensagens.clear();
        return textos;
    }

    // Counts exact matches over the whole viewport. Callers compare a count from before with one
    // from after, so pixels that already had the colour do not disturb the result.
    int pixelsDaCor(TColor cor) const {
        int n = 0;
        for (int y = 0; y < viewport.getAltura(); ++y) {
            for (int x = 0; x < viewport.getLargura(); ++x) {
                n += viewport.getPixel(x, y) == cor ? 1 : 0;
            }
        }
        return n;
    }

    // Gives null both for an empty world and for a last object of another type, so one ASSERT_NE
    // on the result proves that something was added and that it has the expected class.
    template <class T>
    const T* ultimoObjeto() const {
        if (mundo.getObjetos().empty()) {
            return nullptr;
        }
        return dynamic_cast<const T*>(mundo.getObjetos().back().get());
    }

    // The order of these members matters: the world is built on the viewport, and the dialog takes
    // the scripted answers and a receiver that uses the world and the list. Declared last, the
    // dialog is built after the things it refers to and destroyed before them.
    Bitmap viewport;
    Lumivar mundo;
    QListWidget itens;
    DialogosRoteiro dialogos;
    TIncluirObjeto dialogo;
};

// ---- Frame ----

TEST_F(IncluirObjetoTest, PaginasNaOrdemDoDespachoDoOK) {
    // The titles are compared letter by letter as the dialog shows them, "Superfíces" included.
    // Titles and page widgets share one index, so a moved tab fails even if its title moved with
    // it.
    const QString titulos[] = {"Ponto",  "Reta",       "Wire Frame",
                               "Curvas", "Superfíces", "Objeto Triangularizado"};
    const QWidget* paginas[] = {dialogo.TabSheet1, dialogo.TabSheet2,  dialogo.TabSheet3,
                                dialogo.TabSheet4, dialogo.Superfices, dialogo.TabSheet5};
    ASSERT_EQ(dialogo.PageControl1->count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(dialogo.PageControl1->tabText(i), titulos[i]);
        EXPECT_EQ(dialogo.PageControl1->widget(i), paginas[i]);
    }
    EXPECT_EQ(dialogo.windowTitle(), "Incluir Objeto");
    // Wider than 412 when the font needs it for every tab title to show whole.
    EXPECT_GE(dialogo.width(), 412);
    EXPECT_EQ(dialogo.height(), 355);
    EXPECT_EQ(dialogo.PageControl1->currentIndex(), 0);
}

// Every coordinate box checks its text when the focus leaves it for another control.
TEST_F(IncluirObjetoTest, VerificacaoNumericaAoSairDeCadaCaixaDeCoordenada) {
    const char* nomes[] = {"XPonto",
                           "YPonto",
                           "ZPonto",
                           "X1Reta",
                           "Y1Reta",
                           "Z1Reta",
                           "X2Reta",
                           "Y2Reta",
                           "Z2Reta",
                           "XWF",
                           "YWF",
                           "ZWF",
                           "XCurva",
                           "YCurva",
                           "ZCurva",
                           "PontoSuperficieX",
                           "PontoSuperficieY",
                           "PontoSuperficieZ",
                           "X1Triangulo",
                           "Y1Triangulo",
                           "Z1Triangulo",
                           "X2Triangulo",
                           "Y2Triangulo",
                           "Z2Triangulo",
                           "X3Triangulo",
                           "Y3Triangulo",
                           "Z3Triangulo",
                           "VetorXTriangulo",
                           "VetorYTriangulo",
                           "VetorZTriangulo"};
    struct Caso {
        const char* texto;
        bool aceito;
    };
    // A point is the decimal sign and a comma is refused; a sign, an exponent and surrounding
    // spaces are accepted. Empty text is refused too, and so is "1.5.2", although it starts with a
    // number.
    const Caso casos[] = {{"150,25", false}, {"150.25", true}, {"-3", true},  {"1e2", true},
                          {"", false},       {"abc", false},   {" 7 ", true}, {"1.5.2", false}};
    for (const char* nome : nomes) {
        // The boxes are found by object name, so each one must carry its member's name as its
        // object name. The assertion prints the name that was not found.
        auto* caixa = dialogo.findChild<QLineEdit*>(QString::fromLatin1(nome));
        ASSERT_NE(caixa, nullptr) << nome;
        // The box's own page has to be current, since a widget on a hidden page cannot hold the
        // focus and the check for its return would fail.
        for (int p = 0; p < dialogo.PageControl1->count(); ++p) {
            if (dialogo.PageControl1->widget(p)->isAncestorOf(caixa)) {
                dialogo.PageControl1->setCurrentIndex(p);
            }
        }
        for (const Caso& caso : casos) {
            caixa->setText(QString::fromUtf8(caso.texto));
            // Moving the focus away first gives meaning to the later check: if the box is the
            // focus widget again, the refusal put it there.
            dialogo.NomeObjeto->setFocus();
            // Sent by hand, so the box is told it lost the focus even when the window is not
            // active and Qt delivers no focus events of its own.
            QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
            QCoreApplication::sendEvent(caixa, &saida);
            // Lets anything the focus change put in the event queue run before the results are
            // read.
            QCoreApplication::processEvents();
            if (caso.aceito) {
                EXPECT_TRUE(mensagens().isEmpty()) << nome << " " << caso.texto;
                EXPECT_EQ(caixa->text(), QString::fromUtf8(caso.texto)) << nome;
            } else {
                // A refusal has three effects: exactly one message, the text set back to "0" and
                // the focus back in the box. An accepted text stays as typed, spaces included.
                EXPECT_EQ(mensagens(), QStringList{msgNumero}) << nome << " " << caso.texto;
                EXPECT_EQ(caixa->text(), "0") << nome;
                EXPECT_EQ(dialogo.focusWidget(), caixa) << nome;
            }
        }
    }
}

TEST_F(IncluirObjetoTest, NomeEPolimentoNaoSaoVerificados) {
    // These two boxes take any text when left. An unreadable shine is settled only when OK reads
    // it.
    for (QLineEdit* caixa : {dialogo.NomeObjeto, dialogo.Polimento}) {
        caixa->setText("x,y");
        QFocusEvent saida(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(caixa, &saida);
        QCoreApplication::processEvents();
        EXPECT_TRUE(mensagens().isEmpty());
        EXPECT_EQ(caixa->text(), "x,y");
    }
}

// A text that reaches "OK" unchecked is read by its leading number.
TEST_F(IncluirObjetoTest, LeituraLenienteAoUsarOValor) {
    // Reading stops at the first character that does not fit: "12abc" gives 12 and "x", with no
    // number in front, gives 0. In " -1.5e1z" the leading space is skipped and the exponent
    // counts, so the result is -15.
    digita(dialogo.XPonto, dialogo.YPonto, dialogo.ZPonto, "12abc", "x", " -1.5e1z");
    dialogo.OKClick();
    const Ponto* ponto = ultimoObjeto<Ponto>();
    ASSERT_NE(ponto, nullptr);
    EXPECT_EQ(ponto->getX(), 12.0f);
    EXPECT_EQ(ponto->getY(), 0.0f);
    EXPECT_EQ(ponto->getZ(), -15.0f);
    EXPECT_EQ(ponto->getW(), 1.0f);
}

TEST_F(IncluirObjetoTest, CorDoBotaoCorValeParaOObjetoEAmostra) {
    // Each press of the button takes the next scripted answer, so these two must be queued in the
    // order of the presses. The empty one must leave the first colour in force.
    dialogos.cores.push_back(QColor(10, 20, 30));
    dialogos.cores.push_back(std::nullopt);  // the second choice is cancelled
    dialogo.CorClick();
    dialogo.CorClick();
    // The second chooser opened on the colour picked in the first, which shows that the choice is
    // remembered between presses within one showing.
    EXPECT_EQ(dialogos.coresIniciais.back(), QColor(10, 20, 30));
    EXPECT_EQ(dialogo.PaintBoxCor->getCor(), QColor(10, 20, 30));
    dialogo.OKClick();
    const Ponto* ponto = ultimoObjeto<Ponto>();
    ASSERT_NE(ponto, nullptr);
    // A TColor keeps red in the low byte, green in the next and blue above them, so (10, 20, 30)
    // becomes 0x1E140A.
    EXPECT_EQ(ponto->getCor().paraTColor(), 10 | 20 << 8 | 30 << 16);

    // The colour belongs to one showing; the next one begins at black, in the chooser and in the
    // swatch.
    mostra();
    EXPECT_EQ(dialogo.ColorDialog.getCor(), 0);
    EXPECT_EQ(dialogo.PaintBoxCor->getCor(), QColor(Qt::black));
}

// "OK" only reports the object: it reaches the world when the receiver hands it over, once, even
// if the receiver keeps it past the closing of the dialog and calls its step again.
TEST_F(IncluirObjetoTest, OKEntregaOObjetoSemTocarOMundo) {
    std::vector<TIncluirObjeto::NovoObjeto> recebidos;
    // This dialog has its own receiver, which only stores a copy, so nothing but the test itself
    // can put the object into the world.
    TIncluirObjeto outro(nullptr, dialogos, [&recebidos](const TIncluirObjeto::NovoObjeto& novo) {
        recebidos.push_back(novo);
    });
    outro.setMundo(&mundo);
    outro.show();
    outro.PageControl1->setCurrentIndex(pagReta);
    outro.NomeObjeto->setText("r");
    outro.OKClick();
    EXPECT_FALSE(outro.isVisible());
    ASSERT_EQ(recebidos.size(), 1u);
    EXPECT_EQ(recebidos.front().linha, "Reta: r");
    EXPECT_TRUE(mundo.getObjetos().empty());

    recebidos.front().adicionaAo(mundo);
    // The second call must change nothing: ownership went to the world with the first one, and the
    // size checked below stays at 1.
    recebidos.front().adicionaAo(mundo);
    ASSERT_EQ(mundo.getObjetos().size(), 1u);
    const Reta* reta = ultimoObjeto<Reta>();
    ASSERT_NE(reta, nullptr);
    EXPECT_EQ(reta->getNome(), "r");
}

TEST_F(IncluirObjetoTest, EnterPressionaOKEEscPressionaCancelar) {
    // Key presses and QApplication::focusWidget() depend on the window being active, so the test
    // waits for that before using the keyboard.
    QApplication::setActiveWindow(&dialogo);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    pagina(pagPonto);
    dialogo.XPonto->setFocus();
    dialogo.XPonto->setText("x");  // refused when the box is left: nothing is pressed
    QTest::keyClick(dialogo.XPonto, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_TRUE(mundo.getObjetos().empty());
    // The messages are read directly and left in the list. The single entry shows that one refused
    // Enter gives one message, and the focus check shows the user stays in the box.
    ASSERT_EQ(dialogos.mensagens.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), dialogo.XPonto);

    dialogo.XPonto->setText("250");
    QTest::keyClick(dialogo.XPonto, Qt::Key_Enter);
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    ASSERT_EQ(mundo.getObjetos().size(), 1u);
    EXPECT_EQ(ultimoObjeto<Ponto>()->getX(), 250.0f);

    // Esc closes as "Cancelar" does: the wireframe points collected go with it.
    mostra();
    QApplication::setActiveWindow(&dialogo);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialogo));
    pagina(pagWireFrame);
    adicionaPontoWF("1", "2", "3");
    ASSERT_TRUE(dialogo.temPontosWireFrame());
    // The key goes to a box inside the page, not to the dialog, so this also shows that the box
    // lets Esc through.
    QTest::keyClick(dialogo.XWF, Qt::Key_Escape);
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
    EXPECT_FALSE(dialogo.temPontosWireFrame());
    EXPECT_EQ(mundo.getObjetos().size(), 1u);
}

// ---- Pages "Ponto" and "Reta" ----

TEST_F(IncluirObjetoTest, PontoEPontoDeLuzComNomeVazio) {
    // OK on the untouched first page is valid: an empty name gives the line "Ponto: " with nothing
    // after the space, and an unticked box keeps the point out of the world's lights.
    dialogo.OKClick();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Accepted);
    EXPECT_EQ(linhas(&itens), QStringList{"Ponto: "});
    EXPECT_TRUE(mundo.getPontosDeLuz().empty());

    // A light point shows at once too, as one black pixel.
    mostra();
    dialogo.NomeObjeto->setText("sol");
    dialogo.CBPontoDeLuz->setChecked(true);
    digita(dialogo.XPonto, dialogo.YPonto, dialogo.ZPonto, "300", "700", "3");
    // Counted immediately before OK, so the increase by exactly one can come only from the new
    // light point.
    const int pretosAntes = pixelsDaCor(0);
    dialogo.OKClick();
    EXPECT_EQ(pixelsDaCor(0), pretosAntes + 1);
    EXPECT_EQ(linhas(&itens), (QStringList{"Ponto: ", "Ponto de Luz: sol"}));
    ASSERT_EQ(mundo.getPontosDeLuz().size(), 1u);
    const Ponto* luz = ultimoObjeto<Ponto>();
    ASSERT_NE(luz, nullptr);
    // Compares addresses: the list of lights refers to the very object the world holds, not to a
    // copy of it.
    EXPECT_EQ(mundo.getPontosDeLuz().front(), luz);
    EXPECT_TRUE(luz->ehLuz());
    EXPECT_EQ(luz->getNome(), "sol");

    mostra();
    EXPECT_FALSE(dialogo.CBPontoDeLuz->isChecked());
}

// A light point takes white unless "Cor" gave a colour in this showing; the swatch always shows
// the colour the object of the page will get.
TEST_F(IncluirObjetoTest, PontoDeLuzSemCorEscolhidaEBranco) {
    const QColor escolhida(10, 20, 30);
    const TColor escolhidaT = 10 | 20 << 8 | 30 << 16;
    // An empty optional stands for a chooser closed without a choice.
    const std::optional<QColor> cancelada;
    struct Caso {
        const char* nome;
        std::vector<std::optional<QColor>> antes;   // "Cor" runs before the box is ticked
        std::vector<std::optional<QColor>> depois;  // and after
        bool luz;
        TColor amostraMarcada;  // the swatch once the box is ticked
        TColor cor;             // the new point's colour
    };
    // In "escolhida depois" the swatch is white when the box is ticked and takes the chosen colour
    // afterwards. "escolhida preta" shows that a chosen black differs from no choice, though both
    // look black before ticking. "caixa desmarcada" ticks and then unticks, so the swatch goes
    // from white back to black and the point gets 0.
    const std::vector<Caso> casos = {
        {"sem escolha", {}, {}, true, 0xFFFFFF, 0xFFFFFF},
        {"escolha cancelada", {cancelada}, {cancelada}, true, 0xFFFFFF, 0xFFFFFF},
        {"escolhida antes", {escolhida}, {}, true, escolhidaT, escolhidaT},
        {"escolhida depois", {}, {escolhida}, true, 0xFFFFFF, escolhidaT},
        {"escolhida preta", {QColor(Qt::black)}, {}, true, 0, 0},
        {"caixa desmarcada", {}, {}, false, 0xFFFFFF, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        mostra();
        pagina(pagPonto);
        for (const auto& cor : c.antes) {
            dialogos.cores.push_back(cor);
            dialogo.CorClick();
        }
        dialogo.CBPontoDeLuz->setChecked(true);
        EXPECT_EQ(DialogoCor::paraTColor(dialogo.PaintBoxCor->getCor()), c.amostraMarcada);
        // Earlier choosers of the same case are forgotten here, so front() below is the first one
        // opened after the box was ticked.
        dialogos.coresIniciais.clear();
        for (const auto& cor : c.depois) {
            dialogos.cores.push_back(cor);
            dialogo.CorClick();
        }
        if (!c.depois.empty()) {  // the chooser opens on the colour the swatch showed
            EXPECT_EQ(DialogoCor::paraTColor(dialogos.coresIniciais.front()), c.amostraMarcada);
        }
        // Changes something only in the last case, where it unticks the box; in the others the box
        // is already ticked.
        dialogo.CBPontoDeLuz->setChecked(c.luz);
        EXPECT_EQ(DialogoCor::paraTColor(dialogo.PaintBoxCor->getCor()), c.cor);
        dialogo.OKClick();
        const Ponto* ponto = ultimoObjeto<Ponto>();
        ASSERT_NE(ponto, nullptr);
        EXPECT_EQ(ponto->ehLuz(), c.luz);
        EXPECT_EQ(ponto->getCor().paraTColor(), c.cor);
    }

    // A colour chosen in an earlier showing does not count; the white is the point page's only.
    mostra();
    dialogo.CBPontoDeLuz->setChecked(true);
    EXPECT_EQ(DialogoCor::paraTColor(dialogo.PaintBoxCor->getCor()), 0xFFFFFF);
    pagina(pagReta);
    EXPECT_EQ(dialogo.PaintBoxCor->getCor(), QColor(Qt::black));
    dialogo.OKClick();
    const Reta* reta = ultimoObjeto<Reta>();
    ASSERT_NE(reta, nullptr);
    EXPECT_EQ(reta->getCor().paraTColor(), 0);
}

// A line of zero length is accepted. Its ends have equal coordinates but are two separate objects
// with empty names, while the line itself carries the name typed.
TEST_F(IncluirObjetoTest, RetaComPontasQueCoincidem) {
    pagina(pagReta);
    dialogo.NomeObjeto->setText("r");
    digita(dialogo.X1Reta, dialogo.Y1Reta, dialogo.Z1Reta, "5", "6", "7");
    digita(dialogo.X2Reta, dialogo.Y2Reta, dialogo.Z2Reta, "5", "6", "7");
    dialogo.OKClick();
    EXPECT_EQ(linhas(&itens), QStringList{"Reta: r"});
    const Reta* reta = ultimoObjeto<Reta>();
    ASSERT_NE(reta, nullptr);
    EXPECT_EQ(reta->getNome(), "r");
    EXPECT_EQ(reta->getPontoInicial()->getNome(), "");
    EXPECT_EQ(reta->getPontoFinal()->getX(), 5.0f);
    EXPECT_NE(reta->getPontoInicial(), reta->getPontoFinal());
}

// ---- Page "Wire Frame" ----

TEST_F(IncluirObjetoTest, PontosDoWireFrameNaoReusamNomesAposApagar) {
    // Names come from a counter that deletion does not lower. Three points give P0, P1 and P2;
    // with P1 gone the next is P3, so the counter reads 4 while three rows remain. Edges are named
    // after their points, so a reused name would make them ambiguous.
    pagina(pagWireFrame);
    adicionaPontoWF("10", "2.5", "0");
    EXPECT_EQ(linhas(dialogo.ListaPontosWF), QStringList{"P0- (10,2.5,0)"});
    EXPECT_EQ(dialogo.XWF->text(), "0");
    EXPECT_EQ(dialogo.YWF->text(), "0");
    adicionaPontoWF();
    adicionaPontoWF();
    apagaPontoWF(1);
    adicionaPontoWF("1", "-2", "3e1");
    EXPECT_EQ(opcoes(dialogo.Ponto1), (QStringList{"P0", "P2", "P3"}));
    EXPECT_EQ(opcoes(dialogo.Ponto2), (QStringList{"P0", "P2", "P3"}));
    EXPECT_EQ(linhas(dialogo.ListaPontosWF),
              (QStringList{"P0- (10,2.5,0)", "P2- (0,0,0)", "P3- (1,-2,3e1)"}));
    EXPECT_EQ(dialogo.getContadorPontos(), 4);

    // A new showing starts again at P0.
    mostra();
    adicionaPontoWF();
    EXPECT_EQ(opcoes(dialogo.Ponto1), QStringList{"P0"});
}

TEST_F(IncluirObjetoTest, NovoPontoFicaSelecionadoNasDuasListas) {
    pagina(pagWireFrame);
    // With no points there is nothing to join, so the button and the combo boxes begin disabled;
    // the first point enables them.
    EXPECT_FALSE(dialogo.AdicionaAresta->isEnabled());
    EXPECT_FALSE(dialogo.Ponto1->isEnabled());
    adicionaPontoWF();
    adicionaPontoWF();
    EXPECT_TRUE(dialogo.AdicionaAresta->isEnabled());
    EXPECT_TRUE(dialogo.Ponto2->isEnabled());
    EXPECT_EQ(dialogo.Ponto1->currentText(), "P1");
    EXPECT_EQ(dialogo.Ponto2->currentText(), "P1");
    // Both combo boxes follow the newest point, so pressing the button without choosing joins P1
    // to itself, and such an edge is accepted.
    dialogo.AdicionaArestaClick();
    EXPECT_EQ(linhas(dialogo.ListaArestas), QStringList{"P1-P1"});
}

TEST_F(IncluirObjetoTest, ApagarPontoRemoveTodasAsArestasQueOUsam) {
    pagina(pagWireFrame);
    dialogo.NomeObjeto->setText("casa");
    for (int i = 0; i < 4; ++i) {
        adicionaPontoWF(QByteArray::number(i).constData());
    }
    adicionaAresta(0, 2);
    // Rows 1 to 3 all use P1, as first end or as second. If the deletion walked forward and
    // skipped a row after each removal, one of these neighbours would survive.
    adicionaAresta(1, 0);  // three consecutive edges use P1
    adicionaAresta(1, 2);
    adicionaAresta(3, 1);
    adicionaAresta(2, 3);
    ASSERT_EQ(linhas(dialogo.ListaArestas),
              (QStringList{"P0-P2", "P1-P0", "P1-P2", "P3-P1", "P2-P3"}));

    apagaPontoWF(1);
    EXPECT_EQ(linhas(dialogo.ListaArestas), (QStringList{"P0-P2", "P2-P3"}));
    EXPECT_EQ(linhas(dialogo.ListaPontosWF),
              (QStringList{"P0- (0,0,0)", "P2- (2,0,0)", "P3- (3,0,0)"}));
    // After the deletion both selections go back to the first remaining point.
    EXPECT_EQ(dialogo.Ponto1->currentIndex(), 0);
    EXPECT_EQ(dialogo.Ponto2->currentIndex(), 0);

    // The wireframe gets the remaining points and edges, the edges sharing its points.
    dialogo.OKClick();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(linhas(&itens), QStringList{"WireFrame: casa"});
    const WireFrame* wf = ultimoObjeto<WireFrame>();
    ASSERT_NE(wf, nullptr);
    ASSERT_EQ(wf->getPontos().size(), 3u);
    ASSERT_EQ(wf->getArestas().size(), 2u);
    EXPECT_EQ(wf->getPontos()[1]->getNome(), "P2");
    // Addresses are compared, not coordinates: an edge must use the wireframe's own points. With
    // P1 gone, P2 sits at position 1 and P3 at position 2, so the edge "P2-P3" ends at position 2
    // although its name keeps the old numbers.
    EXPECT_EQ(wf->getArestas()[0]->getPontoInicial(), wf->getPontos()[0].get());
    EXPECT_EQ(wf->getArestas()[0]->getPontoFinal(), wf->getPontos()[1].get());
    EXPECT_EQ(wf->getArestas()[1]->getPontoFinal(), wf->getPontos()[2].get());
    EXPECT_EQ(wf->getArestas()[1]->getNome(), "P2-P3");
}

TEST_F(IncluirObjetoTest, ApagarArestaNaoApagaSeusPontosEMenusSoComLinhaSelecionada) {
    pagina(pagWireFrame);
    // Opening a menu with no row selected must leave its delete command disabled, on the points'
    // list as on the edges' list.
    dialogo.PopupMenuPontosPopup();
    dialogo.PopupMenuArestasPopup();
    EXPECT_FALSE(dialogo.Apagar1->isEnabled());
    EXPECT_FALSE(dialogo.MenuItem1->isEnabled());
    adicionaPontoWF();
    adicionaPontoWF();
    adicionaAresta(0, 1);
    adicionaAresta(1, 0);
    dialogo.ListaArestas->setCurrentRow(0);
    dialogo.PopupMenuArestasPopup();
    ASSERT_TRUE(dialogo.MenuItem1->isEnabled());
    dialogo.MenuItem1Click();
    EXPECT_EQ(linhas(dialogo.ListaArestas), QStringList{"P1-P0"});
    EXPECT_EQ(dialogo.ListaPontosWF->count(), 2);
    // The deleted line leaves no selection behind.
    dialogo.PopupMenuArestasPopup();
    EXPECT_FALSE(dialogo.MenuItem1->isEnabled());

    // The first call removes P0 and with it the edge "P1-P0"; P1 moves up to row 0 and the second
    // call removes it. With no points left, the controls for edges are disabled again.
    apagaPontoWF(0);
    apagaPontoWF(0);
    EXPECT_TRUE(linhas(dialogo.ListaArestas).isEmpty());
    EXPECT_FALSE(dialogo.AdicionaAresta->isEnabled());
    EXPECT_FALSE(dialogo.Ponto1->isEnabled());
    EXPECT_FALSE(dialogo.Ponto2->isEnabled());
}

TEST_F(IncluirObjetoTest, MensagensDoWireFrameDeixamTudoComoEstava) {
    struct Caso {
        const char* descricao;
        int pontos;
        std::vector<std::pair<int, int>> arestas;
        int pontosApagados;
        QString mensagem;
    };
    // The message depends on what is left when OK is pressed. Four points with edges P0-P1 and
    // P1-P2 lose P0 and its edge, leaving three points and one edge, which is below the minimum.
    // With points added and then deleted, the answer is the same as for an empty page. In the last
    // case P2 belongs to no edge but still counts as the third point.
    const Caso casos[] = {
        {"nada adicionado", 0, {}, 0, msgWFAusente},
        {"pontos mas nenhuma aresta", 4, {}, 0, msgWFAusente},
        {"pontos adicionados e apagados", 3, {}, 3, msgWFAusente},
        {"tres pontos e uma aresta", 3, {{0, 1}}, 0, msgWFMinimo},
        {"dois pontos e duas arestas", 2, {{0, 1}, {1, 0}}, 0, msgWFMinimo},
        {"arestas que sumiram com seu ponto", 4, {{0, 1}, {1, 2}}, 1, msgWFMinimo},
        {"ponto sem aresta conta", 3, {{0, 1}, {1, 0}}, 0, QString()},
    };
    for (const Caso& caso : casos) {
        // A refused case leaves the dialog open with its points, so each case needs a new showing
        // to start from an empty page.
        mostra();
        pagina(pagWireFrame);
        for (int i = 0; i < caso.pontos; ++i) {
            adicionaPontoWF();
        }
        for (const auto& [a, b] : caso.arestas) {
            adicionaAresta(a, b);
        }
        for (int i = 0; i < caso.pontosApagados; ++i) {
            apagaPontoWF(0);
        }
        // Taken after the deletions and just before OK, so the comparisons below measure the
        // refusal alone.
        const QStringList pontosAntes = linhas(dialogo.ListaPontosWF);
        const QStringList arestasAntes = linhas(dialogo.ListaArestas);
        const auto objetosAntes = mundo.getObjetos().size();
        const int itensAntes = itens.count();
        dialogo.OKClick();
        if (caso.mensagem.isEmpty()) {
            EXPECT_TRUE(mensagens().isEmpty()) << caso.descricao;
            EXPECT_FALSE(dialogo.isVisible()) << caso.descricao;
            EXPECT_EQ(itens.count(), itensAntes + 1) << caso.descricao;
            continue;
        }
        EXPECT_EQ(mensagens(), QStringList{caso.mensagem}) << caso.descricao;
        EXPECT_TRUE(dialogo.isVisible()) << caso.descricao;
        EXPECT_EQ(linhas(dialogo.ListaPontosWF), pontosAntes) << caso.descricao;
        EXPECT_EQ(linhas(dialogo.ListaArestas), arestasAntes) << caso.descricao;
        EXPECT_EQ(mundo.getObjetos().size(), objetosAntes) << caso.descricao;
        EXPECT_EQ(itens.count(), itensAntes) << caso.descricao;
    }
}

TEST_F(IncluirObjetoTest, WireFrameAceitoDepoisDeUmaRecusa) {
    pagina(pagWireFrame);
    for (int i = 0; i < 3; ++i) {
        adicionaPontoWF();
    }
    adicionaAresta(0, 1);
    dialogo.OKClick();
    EXPECT_EQ(mensagens(), QStringList{msgWFMinimo});
    // Work goes on in the same showing: the refusal kept three points and one edge, so one more
    // edge reaches the minimum of three and two.
    adicionaAresta(1, 2);
    dialogo.OKClick();
    EXPECT_TRUE(mensagens().isEmpty());
    const WireFrame* wf = ultimoObjeto<WireFrame>();
    ASSERT_NE(wf, nullptr);
    EXPECT_EQ(wf->getArestas().size(), 2u);
}

// ---- Page "Curvas" ----

TEST_F(IncluirObjetoTest, ContagemDePontosDasCurvas) {
    const QString bezier = QStringLiteral("Curvas de Bezier precisam de 4 + 3*n pontos");
    const QString hermite = QStringLiteral("Curvas de Hermite precisam de 4 + 2*n valores");
    const QString spline = QStringLiteral("Curvas Spline precisam de 4 ou mais pontos");
    struct Caso {
        QRadioButton* tipo;
        std::uint8_t codigo;
        int pontos;
        QString mensagem;  // empty: accepted
    };
    // The counts lie on both sides of each rule. Bezier takes 4 and 7 but not 3, 5 or 6; Hermite
    // takes 4 and 6 but not 2, 5 or 7; Spline takes any count tried from 4 up. The code is the
    // type number the finished curve must report.
    const Caso casos[] = {
        {dialogo.Bezier, 0, 4, {}},       {dialogo.Bezier, 0, 5, bezier},
        {dialogo.Bezier, 0, 6, bezier},   {dialogo.Bezier, 0, 7, {}},
        {dialogo.Bezier, 0, 3, bezier},   {dialogo.Hermite, 1, 4, {}},
        {dialogo.Hermite, 1, 5, hermite}, {dialogo.Hermite, 1, 6, {}},
        {dialogo.Hermite, 1, 7, hermite}, {dialogo.Hermite, 1, 2, hermite},
        {dialogo.Spline, 2, 3, spline},   {dialogo.Spline, 2, 4, {}},
        {dialogo.Spline, 2, 5, {}},       {dialogo.Spline, 2, 9, {}},
    };
    for (const Caso& caso : casos) {
        mostra();
        pagina(pagCurvas);
        caso.tipo->setChecked(true);
        dialogo.NomeObjeto->setText("arco");
        for (int i = 0; i < caso.pontos; ++i) {
            // Point i lies at x = 10 * i, so with 7 points the last one has x = 60 and the name
            // P6. That proves the order as well as the count.
            adicionaPontoCurva(QByteArray::number(i * 10).constData());
        }
        const int itensAntes = itens.count();
        dialogo.OKClick();
        const auto nome = caso.tipo->text().toStdString() + " " + std::to_string(caso.pontos);
        if (!caso.mensagem.isEmpty()) {
            EXPECT_EQ(mensagens(), QStringList{caso.mensagem}) << nome;
            EXPECT_TRUE(dialogo.isVisible()) << nome;
            EXPECT_EQ(dialogo.ListaPontosCurva->count(), caso.pontos) << nome;
            EXPECT_EQ(itens.count(), itensAntes) << nome;
            continue;
        }
        EXPECT_TRUE(mensagens().isEmpty()) << nome;
        EXPECT_FALSE(dialogo.isVisible()) << nome;
        ASSERT_EQ(itens.count(), itensAntes + 1) << nome;
        EXPECT_EQ(itens.item(itensAntes)->text(), "Curva: arco") << nome;
        const Curva* curva = ultimoObjeto<Curva>();
        ASSERT_NE(curva, nullptr) << nome;
        // The curve stores the whole list line as its name, prefix included, unlike a line, which
        // stores only the name typed.
        EXPECT_EQ(curva->getNome(), "Curva: arco");
        EXPECT_EQ(curva->getTipo(), caso.codigo) << nome;
        ASSERT_EQ(curva->getPontosDeControle().size(), static_cast<std::size_t>(caso.pontos));
        EXPECT_EQ(curva->getPontosDeControle().back()->getX(), (caso.pontos - 1) * 10.0f);
        EXPECT_EQ(curva->getPontosDeControle().back()->getNome(),
                  "P" + std::to_string(caso.pontos - 1));
    }
}

TEST_F(IncluirObjetoTest, CurvaSemPontosEColecaoVaziaDaoMensagensDiferentes) {
    pagina(pagCurvas);
    dialogo.OKClick();
    EXPECT_EQ(mensagens(), QStringList{"Adicione os pontos antes"});

    dialogo.Hermite->setChecked(true);
    adicionaPontoCurva("1", "2");
    EXPECT_EQ(linhas(dialogo.ListaPontosCurva), QStringList{"P0- (1,2,0)"});
    adicionaPontoCurva();
    adicionaPontoCurva();
    dialogo.ListaPontosCurva->setCurrentRow(1);
    dialogo.PopupMenuCurvasPopup();
    ASSERT_TRUE(dialogo.ApagarPonto1->isEnabled());
    dialogo.ApagarPonto1Click();
    // Curve points are named after the current count, not a running counter. Three points less one
    // leaves two, so the new one is called P2 and the list holds that name twice.
    adicionaPontoCurva();  // the name follows the count: P2 again
    EXPECT_EQ(linhas(dialogo.ListaPontosCurva),
              (QStringList{"P0- (1,2,0)", "P2- (0,0,0)", "P2- (0,0,0)"}));
    for (int i = 0; i < 3; ++i) {
        dialogo.ListaPontosCurva->setCurrentRow(0);
        dialogo.ApagarPonto1Click();
    }
    dialogo.PopupMenuCurvasPopup();
    EXPECT_FALSE(dialogo.ApagarPonto1->isEnabled());
    // The page is empty again, but points were added in this showing, so the answer is the count
    // rule of the chosen type and not the message given on an untouched page.
    dialogo.OKClick();
    EXPECT_EQ(mensagens(), QStringList{"Curvas de Hermite precisam de 4 + 2*n valores"});
}

// ---- Page "Superfíces" ----

TEST_F(IncluirObjetoTest, GradeSePreencheLinhaPorLinha) {
    pagina(pagSuperficies);
    QTableWidget* grade = dialogo.StringGrid;
    // The first cell that can hold a point is (1, 1), and a new grid begins there.
    ASSERT_EQ(grade->currentRow(), 1);
    ASSERT_EQ(grade->currentColumn(), 1);
    dialogo.PontoSuperficieX->setText("2.75");
    dialogo.AdicionarClick();
    EXPECT_EQ(grade->item(1, 1)->text(), "(2.75,0,0)");
    ASSERT_NE(dialogo.pontoDaCelula(1, 1), nullptr);
    EXPECT_EQ(dialogo.pontoDaCelula(1, 1)->getX(), 2.75f);
    EXPECT_EQ(dialogo.pontoDaCelula(1, 1)->getNome(), "Ponto");
    EXPECT_EQ(dialogo.PontoSuperficieX->text(), "0");
    // After each point the current cell moves right and then to the start of the next row. For i =
    // 5 the formulas give row 4 / 4 + 1 = 2 and column 4 % 4 + 1 = 1. After the sixteenth point
    // there is nowhere to go and the cell stays at (4, 4).
    for (int i = 2; i <= 16; ++i) {
        const int linha = grade->currentRow();
        const int coluna = grade->currentColumn();
        EXPECT_EQ(linha, (i - 1) / 4 + 1) << i;
        EXPECT_EQ(coluna, (i - 1) % 4 + 1) << i;
        dialogo.PontoSuperficieY->setText(QString::number(i));
        dialogo.AdicionarClick();
        EXPECT_EQ(grade->item(linha, coluna)->text(), QStringLiteral("(0,%1,0)").arg(i));
    }
    EXPECT_EQ(grade->currentRow(), 4);
    EXPECT_EQ(grade->currentColumn(), 4);

    // Adding on a cell that has a point replaces it.
    grade->setCurrentCell(2, 3);
    dialogo.PontoSuperficieZ->setText("-1");
    dialogo.AdicionarClick();
    EXPECT_EQ(grade->item(2, 3)->text(), "(0,0,-1)");
    // The grid's item(2, 3) and pontoDaCelula(3, 2) are the same cell, because the second takes
    // the column first. It held (0,7,0) from the loop, so Y back at 0 proves that the old point
    // was replaced and not merged.
    EXPECT_EQ(dialogo.pontoDaCelula(3, 2)->getZ(), -1.0f);
    EXPECT_EQ(dialogo.pontoDaCelula(3, 2)->getY(), 0.0f);
}

TEST_F(IncluirObjetoTest, CelulasFixasNaoSaoCelulaAtual) {
    pagina(pagSuperficies);
    dialogo.StringGrid->setCurrentCell(2, 2);
    // Row 0 is a heading, so the request is ignored and the earlier cell stays current; a point
    // can then not be added to a heading.
    dialogo.StringGrid->setCurrentCell(0, 3);
    EXPECT_EQ(dialogo.StringGrid->currentRow(), 2);
    EXPECT_EQ(dialogo.StringGrid->currentColumn(), 2);
}

TEST_F(IncluirObjetoTest, AdicionarSuperficieCresceAGradeETravaOTipo) {
    struct Caso {
        QRadioButton* tipo;
        const char* posicao;
        int colunas;
        int linhas;
        std::uint8_t codigo;
    };
    // Sizes include the heading row or column. From 5 by 5, a Bezier patch adds three rows or
    // columns, reaching 7 points in that direction, and a Spline patch adds one, reaching 5.
    // "Abaixo" grows the rows and "Lado" the columns.
    const Caso casos[] = {{dialogo.RadioButtonBezier, "Abaixo", 5, 8, 0},
                          {dialogo.RadioButtonSpline, "Lado", 6, 5, 2},
                          {dialogo.RadioButtonBezier, "Lado", 8, 5, 0},
                          {dialogo.RadioButtonSpline, "Abaixo", 5, 6, 2}};
    for (const Caso& caso : casos) {
        mostra();
        pagina(pagSuperficies);
        // Chosen before the patch is added, because adding one disables both type buttons for the
        // rest of the showing.
        caso.tipo->setChecked(true);
        dialogo.ComboPosicao->setCurrentText(caso.posicao);
        dialogo.NomeObjeto->setText("manto");
        preencheGrade();
        dialogo.AdicionarSuperficieClick();
        EXPECT_EQ(dialogo.StringGrid->columnCount(), caso.colunas) << caso.posicao;
        EXPECT_EQ(dialogo.StringGrid->rowCount(), caso.linhas) << caso.posicao;
        EXPECT_FALSE(dialogo.RadioButtonBezier->isEnabled());
        EXPECT_FALSE(dialogo.RadioButtonSpline->isEnabled());

        // The new cells are empty.
        dialogo.OKClick();
        EXPECT_EQ(mensagens(), QStringList{"Adicione TODOS os pontos antes"}) << caso.posicao;
        EXPECT_TRUE(dialogo.isVisible());

        // Fills just the cells the patch added; the points from before keep their values, which
        // the loop below checks across the whole grid.
        preencheGrade();
        const int itensAntes = itens.count();
        dialogo.OKClick();
        EXPECT_TRUE(mensagens().isEmpty());
        EXPECT_FALSE(dialogo.isVisible());
        ASSERT_EQ(itens.count(), itensAntes + 1);
        EXPECT_EQ(itens.item(itensAntes)->text(), "Superfície: manto");
        const Superficie* superficie = ultimoObjeto<Superficie>();
        ASSERT_NE(superficie, nullptr);
        EXPECT_EQ(superficie->getNome(), "Superfície: manto");
        EXPECT_EQ(superficie->getTipo(), caso.codigo);
        // One list per grid column, one point per row.
        ASSERT_EQ(superficie->getNumeroDeListas(), caso.colunas - 1);
        ASSERT_EQ(superficie->getPontosPorLista(), caso.linhas - 1);
        // List c and point l count from 0 and the grid from 1, so list 0, point 0 is cell (1, 1)
        // with the value (100, 100). Swapped rows and columns would show at once in unequal
        // coordinates.
        for (int c = 0; c < caso.colunas - 1; ++c) {
            for (int l = 0; l < caso.linhas - 1; ++l) {
                EXPECT_EQ(superficie->getPonto(c, l).getX(), (c + 1) * 100.0f);
                EXPECT_EQ(superficie->getPonto(c, l).getY(), (l + 1) * 100.0f);
            }
        }
    }
}

TEST_F(IncluirObjetoTest, CelulaVaziaRecusaASuperficie) {
    pagina(pagSuperficies);
    for (int l = 1; l < 5; ++l) {
        for (int c = 1; c < 5; ++c) {
            // One gap in the middle of the grid is enough for a refusal; the points already
            // placed, and their texts, must survive it.
            if (l == 3 && c == 2) {
                continue;
            }
            dialogo.StringGrid->setCurrentCell(l, c);
            dialogo.AdicionarClick();
        }
    }
    dialogo.OKClick();
    EXPECT_EQ(mensagens(), QStringList{"Adicione TODOS os pontos antes"});
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_NE(dialogo.pontoDaCelula(1, 1), nullptr);
    EXPECT_EQ(dialogo.StringGrid->item(1, 1)->text(), "(0,0,0)");
}

// ---- Page "Objeto Triangularizado" ----

TEST_F(IncluirObjetoTest, ObjetoTriangularizadoPrecisaDeUmTriangulo) {
    pagina(pagTriangulos);
    dialogo.OKClick();
    EXPECT_EQ(mensagens(), QStringList{"Entre com pelo menos um triangulo"});
    EXPECT_TRUE(dialogo.isVisible());
    EXPECT_TRUE(mundo.getObjetos().empty());
    EXPECT_EQ(itens.count(), 0);
}

TEST_F(IncluirObjetoTest, TrianguloZeraOsVerticesEMantemOVetor) {
    pagina(pagTriangulos);
    // Set before the triangle is added, because the triangle takes the vector from these boxes at
    // that moment.
    digita(dialogo.VetorXTriangulo, dialogo.VetorYTriangulo, dialogo.VetorZTriangulo, "0", "0",
           "1");
    adicionaTriangulo("0 0 0", "1 0 0", "0 1 0");
    EXPECT_EQ(linhas(dialogo.ListBoxTriangulos), QStringList{"(0,0,0)-(1,0,0)-(0,1,0)"});
    for (QLineEdit* caixa : {dialogo.X1Triangulo, dialogo.Y1Triangulo, dialogo.Z1Triangulo,
                             dialogo.X2Triangulo, dialogo.Y2Triangulo, dialogo.Z2Triangulo,
                             dialogo.X3Triangulo, dialogo.Y3Triangulo, dialogo.Z3Triangulo}) {
        EXPECT_EQ(caixa->text(), "0") << caixa->objectName().toStdString();
    }
    // Vertices go back to "0" but the vector stays, so several triangles in a row can share one
    // vector without typing it again.
    EXPECT_EQ(dialogo.VetorXTriangulo->text(), "0");
    EXPECT_EQ(dialogo.VetorZTriangulo->text(), "1");
}

TEST_F(IncluirObjetoTest, CoresEPolimentoPassamAoObjeto) {
    pagina(pagTriangulos);
    dialogo.NomeObjeto->setText("piramide");
    digita(dialogo.VetorXTriangulo, dialogo.VetorYTriangulo, dialogo.VetorZTriangulo, "0", "0",
           "-1");
    adicionaTriangulo("100 100 0", "300 100 0", "100 300 0");
    // Relies on the kept vector: it is not typed again, and the Z of -1 checked on this second
    // triangle comes from the first entry.
    adicionaTriangulo("300 100 0", "300 300 0", "100 300 0");

    dialogos.cores.push_back(QColor(255, 0, 0));
    dialogos.cores.push_back(std::nullopt);  // a second choice, cancelled
    // The two presses use up the red and the cancelled choice, so the blue queued next goes to the
    // ambient button. The cancelled choice must leave red in place.
    dialogo.ReflDifusaButtonClick();
    dialogo.ReflDifusaButtonClick();
    dialogos.cores.push_back(QColor(0, 0, 255));
    dialogo.ReflAmbienteButtonClick();
    EXPECT_EQ(dialogo.PaintBoxCorDifusa->getCor(), QColor(255, 0, 0));
    EXPECT_EQ(dialogo.PaintBoxCorAmbiente->getCor(), QColor(0, 0, 255));
    EXPECT_EQ(dialogo.PaintBoxCorEspecular->getCor(), QColor(Qt::black));
    dialogos.cores.push_back(QColor(0, 128, 0));
    dialogo.CorClick();
    dialogo.Polimento->setText("12.5");

    dialogo.OKClick();
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(linhas(&itens), QStringList{"Objeto Tiangularizado: piramide"});
    const auto* objeto = ultimoObjeto<ObjetoTriangularizado>();
    ASSERT_NE(objeto, nullptr);
    // The object's own name is a single space; the name typed appears in the list line only.
    EXPECT_EQ(objeto->getNome(), " ");
    // With red in the low byte, 0x0000FF is the red chosen for the diffuse colour and 0xFF0000
    // below is the blue chosen for the ambient one. The specular colour was never chosen and stays
    // black.
    EXPECT_EQ(objeto->getReflexaoDifusa(), ::Cor(0x0000FF));
    EXPECT_EQ(objeto->getReflexaoAmbiente(), ::Cor(0xFF0000));
    EXPECT_EQ(objeto->getReflexaoEspecular(), ::Cor(0));
    EXPECT_EQ(objeto->getBrilho(), 12.5f);
    EXPECT_EQ(objeto->getCor().paraTColor(), 0x008000);
    ASSERT_EQ(objeto->getTriangulos().size(), 2u);
    const VistaDoTriangulo t = objeto->getTriangulos()[1];
    EXPECT_EQ(t.getNome(), "");
    EXPECT_EQ(t.getPonto1()->getNome(), "p1");
    EXPECT_EQ(t.getPonto2()->getX(), 300.0f);
    EXPECT_EQ(t.getPonto3()->getY(), 300.0f);
    EXPECT_EQ(t.getVetor()->getZ(), -1.0f);
    EXPECT_EQ(t.getVetor()->getNome(), "p1");

    // A new showing brings the reflection colours and the shine back to black and "0".
    mostra();
    EXPECT_EQ(dialogo.ColorDialogDifusa.getCor(), 0);
    EXPECT_EQ(dialogo.PaintBoxCorDifusa->getCor(), QColor(Qt::black));
    EXPECT_EQ(dialogo.Polimento->text(), "0");
}

TEST_F(IncluirObjetoTest, PolimentoIlegivelVale0) {
    pagina(pagTriangulos);
    adicionaTriangulo("0 0 0", "1 0 0", "0 1 0");
    // With no number in front the text reads as 0, although digits follow. The object is still
    // accepted and no colour has to be chosen for it.
    dialogo.Polimento->setText("x12");
    dialogo.OKClick();
    const auto* objeto = ultimoObjeto<ObjetoTriangularizado>();
    ASSERT_NE(objeto, nullptr);
    EXPECT_EQ(objeto->getBrilho(), 0.0f);
    EXPECT_EQ(objeto->getReflexaoDifusa(), ::Cor(0));
}

TEST_F(IncluirObjetoTest, MudarDePaginaPintaAsAmostras) {
    pagina(pagTriangulos);
    // Set directly on the chooser, past the button that would repaint the swatch, so that only the
    // page change can bring the new colour to it.
    dialogo.ColorDialogEspecular.setCor(0x00FF00);
    // Leaving the page and returning is needed because selecting the current page again gives no
    // change signal.
    pagina(pagPonto);
    pagina(pagTriangulos);
    EXPECT_EQ(dialogo.PaintBoxCorEspecular->getCor(), QColor(0, 255, 0));
}

// ---- Showing, "Cancelar" and every page together ----

TEST_F(IncluirObjetoTest, CadaExibicaoRecomeca) {
    // Leaves something behind on each page, so that the next showing has lists, boxes, choices and
    // a grown grid to reset or keep.
    dialogo.NomeObjeto->setText("x");
    digita(dialogo.XPonto, dialogo.YPonto, dialogo.ZPonto, "1", "2", "3");
    digita(dialogo.X2Reta, dialogo.Y2Reta, dialogo.Z2Reta, "1", "2", "3");
    pagina(pagWireFrame);
    adicionaPontoWF();
    adicionaPontoWF();
    adicionaAresta(0, 1);
    dialogo.XWF->setText("9");
    pagina(pagCurvas);
    dialogo.Spline->setChecked(true);
    adicionaPontoCurva();
    dialogo.XCurva->setText("4");
    pagina(pagTriangulos);
    adicionaTriangulo("1 1 1", "2 2 2", "3 3 3");
    dialogo.VetorYTriangulo->setText("5");
    dialogo.Polimento->setText("3");
    pagina(pagSuperficies);
    dialogo.RadioButtonSpline->setChecked(true);
    dialogo.ComboPosicao->setCurrentText("Lado");
    dialogo.AdicionarClick();
    // With Spline and "Lado" the grid grows to six columns, so finding five after the new showing
    // proves that it shrank back.
    dialogo.AdicionarSuperficieClick();
    // This cell exists in the grown grid and in the reset one, so it can still be the current cell
    // after the reset.
    dialogo.StringGrid->setCurrentCell(2, 3);
    dialogo.PontoSuperficieX->setText("8");

    mostra();
    EXPECT_EQ(dialogo.NomeObjeto->text(), "");
    for (QLineEdit* caixa :
         {dialogo.XPonto, dialogo.YPonto, dialogo.X2Reta, dialogo.Z2Reta, dialogo.XWF,
          dialogo.XCurva, dialogo.VetorYTriangulo, dialogo.Polimento}) {
        EXPECT_EQ(caixa->text(), "0") << caixa->objectName().toStdString();
    }
    for (const QListWidget* lista : {dialogo.ListaPontosWF, dialogo.ListaArestas,
                                     dialogo.ListaPontosCurva, dialogo.ListBoxTriangulos}) {
        EXPECT_EQ(lista->count(), 0);
    }
    EXPECT_EQ(dialogo.Ponto1->count(), 0);
    EXPECT_FALSE(dialogo.Ponto1->isEnabled());
    EXPECT_FALSE(dialogo.AdicionaAresta->isEnabled());
    EXPECT_FALSE(dialogo.temPontosWireFrame());
    EXPECT_FALSE(dialogo.temArestasWireFrame());
    EXPECT_FALSE(dialogo.temPontosCurva());
    EXPECT_FALSE(dialogo.temTriangulosObjeto());
    EXPECT_EQ(dialogo.getContadorPontos(), 0);
    EXPECT_EQ(dialogo.StringGrid->columnCount(), 5);
    EXPECT_EQ(dialogo.StringGrid->rowCount(), 5);
    EXPECT_EQ(dialogo.StringGrid->item(1, 1)->text(), "");
    EXPECT_EQ(dialogo.pontoDaCelula(1, 1), nullptr);
    EXPECT_TRUE(dialogo.RadioButtonBezier->isEnabled());
    EXPECT_TRUE(dialogo.RadioButtonSpline->isEnabled());
    // Kept: the page, the types, the patch position, the surface boxes and the current cell.
    EXPECT_EQ(dialogo.PageControl1->currentIndex(), pagSuperficies);
    EXPECT_TRUE(dialogo.Spline->isChecked());
    EXPECT_TRUE(dialogo.RadioButtonSpline->isChecked());
    EXPECT_EQ(dialogo.ComboPosicao->currentText(), "Lado");
    EXPECT_EQ(dialogo.PontoSuperficieX->text(), "8");
    EXPECT_EQ(dialogo.StringGrid->currentRow(), 2);
    EXPECT_EQ(dialogo.StringGrid->currentColumn(), 3);
}

TEST_F(IncluirObjetoTest, CancelarDescartaOQueAsPaginasJuntaram) {
    pagina(pagWireFrame);
    for (int i = 0; i < 4; ++i) {
        adicionaPontoWF();
    }
    adicionaAresta(0, 1);
    adicionaAresta(1, 2);
    adicionaAresta(2, 3);
    adicionaAresta(3, 0);
    // An edge from a point to itself is collected with the others, so discarding has to cope with
    // both ends being the same point.
    adicionaAresta(3, 3);
    pagina(pagCurvas);
    adicionaPontoCurva();
    adicionaPontoCurva();
    pagina(pagTriangulos);
    adicionaTriangulo("0 0 0", "1 0 0", "0 1 0");
    pagina(pagSuperficies);
    dialogo.AdicionarClick();

    // Calls the handler of the button; the same result by way of the Esc key is checked in the
    // keyboard test.
    dialogo.CancelarClick();
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.result(), QDialog::Rejected);
    EXPECT_FALSE(dialogo.temPontosWireFrame());
    EXPECT_FALSE(dialogo.temArestasWireFrame());
    EXPECT_FALSE(dialogo.temPontosCurva());
    EXPECT_FALSE(dialogo.temTriangulosObjeto());
    // The grid's points are not the business of "Cancelar".
    EXPECT_NE(dialogo.pontoDaCelula(1, 1), nullptr);
    EXPECT_TRUE(mundo.getObjetos().empty());
    EXPECT_EQ(itens.count(), 0);
}

TEST_F(IncluirObjetoTest, UmObjetoDeCadaPaginaNaImagemENaLista) {
    // Six different colours, so pixels drawn for one page's object are not counted as another's.
    // The table is indexed by page number and needs one entry for each page.
    const TColor cores[] = {0x00C000, 0xC0C000, 0x00C0C0, 0xC000C0, 0x808000, 0x008080};
    // The pages run in tab order, and p is also the number of objects already added; hence p + 1
    // rows and objects after each OK, and row p for the newest line.
    for (int p = pagPonto; p <= pagTriangulos; ++p) {
        mostra();
        pagina(static_cast<Pagina>(p));
        dialogos.cores.push_back(DialogoCor::paraQColor(cores[p]));
        dialogo.CorClick();
        dialogo.NomeObjeto->setText(QStringLiteral("obj%1").arg(p));
        // A point is drawn as one black pixel whatever its colour.
        const TColor corDesenhada = p == pagPonto ? 0 : cores[p];
        // Counted before OK, so the increase checked below comes from the object of this round.
        const int pixelsAntes = pixelsDaCor(corDesenhada);
        switch (p) {
            case pagPonto:
                digita(dialogo.XPonto, dialogo.YPonto, dialogo.ZPonto, "500", "500", "0");
                break;
            case pagReta:
                digita(dialogo.X1Reta, dialogo.Y1Reta, dialogo.Z1Reta, "100", "100", "0");
                digita(dialogo.X2Reta, dialogo.Y2Reta, dialogo.Z2Reta, "900", "800", "0");
                break;
            case pagWireFrame:
                adicionaPontoWF("200", "200", "0");
                adicionaPontoWF("800", "200", "0");
                adicionaPontoWF("500", "700", "0");
                adicionaAresta(0, 1);
                adicionaAresta(1, 2);
                adicionaAresta(2, 0);
                break;
            case pagCurvas:
                // Four control points satisfy the default curve type. The second one, at x = 300,
                // is lifted to y = 900 while the others stay at 300, so the control points do not
                // lie on one line.
                for (const char* x : {"100", "300", "600", "900"}) {
                    adicionaPontoCurva(x, x[0] == '3' ? "900" : "300");
                }
                break;
            case pagSuperficies:
                preencheGrade();
                break;
            case pagTriangulos:
                digita(dialogo.VetorXTriangulo, dialogo.VetorYTriangulo, dialogo.VetorZTriangulo,
                       "0", "0", "-1");
                adicionaTriangulo("150 150 0", "850 150 0", "500 850 0");
                break;
        }
        dialogo.OKClick();
        EXPECT_TRUE(mensagens().isEmpty()) << p;
        EXPECT_FALSE(dialogo.isVisible()) << p;
        EXPECT_EQ(itens.count(), p + 1) << p;
        EXPECT_EQ(mundo.getObjetos().size(), static_cast<std::size_t>(p + 1)) << p;
        EXPECT_TRUE(itens.item(p)->text().endsWith(QStringLiteral("obj%1").arg(p))) << p;
        // The object keeps the colour chosen even for a point, whose pixel is drawn black; that is
        // why this line uses the table and the pixel count uses corDesenhada.
        EXPECT_EQ(mundo.getObjetos().back()->getCor().paraTColor(), cores[p]) << p;
        EXPECT_GT(pixelsDaCor(corDesenhada), pixelsAntes) << p;
    }
}

}  // namespace
