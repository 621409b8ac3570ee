// The controls of TIncluirObjeto: the frame and the six pages, with their names, captions,
// places and defaults, and the connections of their events to the handlers.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <utility>

#include "ui/AmostraCor.h"
#include "ui/Formulario.h"
#include "ui/UInsObj.h"

namespace {

// Makes a control of type T as a child of pai, which then owns and deletes it, so the raw pointers
// kept in the dialog's fields need no delete. The position is relative to pai's top left corner,
// and T must have a constructor that takes just the parent. The name is read as Latin-1, so keep
// it to plain ASCII.
template <class T>
T* cria(QWidget* pai, const char* nome, int esquerda, int topo, int largura, int altura) {
    auto* controle = new T(pai);
    controle->setObjectName(QString::fromLatin1(nome));
    controle->setGeometry(esquerda, topo, largura, altura);
    return controle;
}

// Makes a titled group box. Controls placed in it count their coordinates from the corner of the
// whole box, title and frame included, so a child's topo has to leave room for the title.
QGroupBox* grupo(QWidget* pai, const char* nome, const QString& titulo, int esquerda, int topo,
                 int largura, int altura) {
    auto* g = cria<QGroupBox>(pai, nome, esquerda, topo, largura, altura);
    g->setTitle(titulo);
    return g;
}

// Makes a push button. Inside a QDialog a button is auto-default unless told otherwise, so a
// button made without this helper would start to take Enter when focused.
QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, int esquerda, int topo,
                   int largura, int altura) {
    auto* b = cria<QPushButton>(pai, nome, esquerda, topo, largura, altura);
    b->setText(texto);
    // A focused button does not take Enter for itself: Enter presses "OK" (keyPressEvent).
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto, int esquerda, int topo,
               int largura, int altura) {
    auto* r = cria<QLabel>(pai, nome, esquerda, topo, largura, altura);
    r->setText(texto);
    return r;
}

// Makes a single-selection list. ClickFocus leaves it out of the Tab order, and uniform item sizes
// let the view measure one line for all of them, so every line added must have the same height.
QListWidget* listaDeLinhas(QWidget* pai, const char* nome, int esquerda, int topo, int largura,
                           int altura) {
    auto* lista = cria<QListWidget>(pai, nome, esquerda, topo, largura, altura);
    lista->setFocusPolicy(Qt::ClickFocus);
    lista->setSelectionMode(QAbstractItemView::SingleSelection);
    lista->setUniformItemSizes(true);
    return lista;
}

// Makes a drop-down that accepts no typed text: its value is one of its items, or none while it is
// empty.
QComboBox* listaSuspensa(QWidget* pai, const char* nome, int esquerda, int topo, int largura,
                         int altura) {
    auto* combo = cria<QComboBox>(pai, nome, esquerda, topo, largura, altura);
    combo->setEditable(false);
    return combo;
}

// Makes a radio button. Radio buttons with the same parent exclude one another, so the group
// passed as pai decides which options belong together.
QRadioButton* opcao(QWidget* pai, const char* nome, const QString& texto, int esquerda, int topo,
                    int largura, int altura) {
    auto* r = cria<QRadioButton>(pai, nome, esquerda, topo, largura, altura);
    r->setText(texto);
    return r;
}

}  // namespace

// Builds what surrounds the pages. It has to run before any of the montaPagina methods, because
// each of them adds its tab to PageControl1.
void TIncluirObjeto::montaMoldura() {
    setObjectName(QStringLiteral("IncluirObjeto"));
    setWindowTitle(QStringLiteral("Incluir Objeto"));
    // setWindowFlags replaces the whole set of flags, and CustomizeWindowHint switches off the
    // default title bar hints. Only the buttons listed here are therefore asked for: minimise and
    // close, with no maximise to go against the fixed size.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    // A starting size: alargaParaAsAbas may widen it. The page control ends at 12 + 390 = 402, and
    // so does Cancelar at 327 + 75, which leaves a margin of 10 on the right.
    setFixedSize(412, 355);
    aplicaFonteDoFormulario(*this);

    Label1 = rotulo(this, "Label1", QStringLiteral("Nome"), 14, 16, 28, 13);
    NomeObjeto = cria<QLineEdit>(this, "NomeObjeto", 46, 14, 233, 21);
    PageControl1 = cria<QTabWidget>(this, "PageControl1", 12, 43, 390, 278);
    Cor = botao(this, "Cor", QStringLiteral("Cor"), 12, 328, 75, 24);
    PaintBoxCor = cria<AmostraCor>(this, "PaintBoxCor", 100, 327, 25, 25);
    OK = botao(this, "OK", QStringLiteral("OK"), 247, 325, 75, 25);
    Cancelar = botao(this, "Cancelar", QStringLiteral("Cancelar"), 327, 325, 75, 25);
}

// Besides making the box, enters it in caixasDeCoordenada, so that code which treats all
// coordinate boxes alike reaches it. That list only points at the boxes; the group owns them. A
// coordinate box created any other way would be missed there.
QLineEdit* TIncluirObjeto::caixaDeCoordenada(QGroupBox* grupo, int esquerda, int topo) {
    auto* caixa = new QLineEdit(textoZero, grupo);
    caixa->setGeometry(esquerda, topo, 57, 21);
    caixasDeCoordenada.push_back(caixa);
    return caixa;
}

// Makes one row of three labelled boxes and stores them in the caller's pointers, which need no
// value beforehand. The boxes get no object name here, because the same row serves several groups;
// each page names its own afterwards.
void TIncluirObjeto::grupoDeCoordenadas(QGroupBox* grupo, int topo, QLineEdit*& x, QLineEdit*& y,
                                        QLineEdit*& z) {
    // Boxes are 57 wide, so they end at 77, 157 and 238, inside a group 244 wide. Each label is 14
    // wide and ends just before its box, for example 5 + 14 = 19 against 20.
    const int esquerdas[] = {20, 100, 181};
    const int rotulos[] = {5, 84, 164};
    const QString textos[] = {QStringLiteral("X:"), QStringLiteral("Y:"), QStringLiteral("Z:")};
    // Holds the addresses of the caller's pointers, so that the loop assigns the dialog's own
    // fields and not copies of them.
    QLineEdit** caixas[] = {&x, &y, &z};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QLabel(textos[i], grupo);
        // A label is 13 high and a box 21, so 4 pixels down centres the label on its box: with
        // topo 18 the box covers 18 to 39 and the label 22 to 35.
        r->setGeometry(rotulos[i], topo + 4, 14, 13);
        *caixas[i] = caixaDeCoordenada(grupo, esquerdas[i], topo);
    }
}

void TIncluirObjeto::montaPaginaPonto() {
    // Created without a parent: addTab hands the page to the tab widget, which owns it from then
    // on.
    TabSheet1 = new QWidget;
    TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
    // addTab appends, so the order in which the montaPagina methods run fixes the page indices
    // that "OK" relies on. Calling them in another order, or inserting a page between them, means
    // adapting that dispatch too.
    PageControl1->addTab(TabSheet1, QStringLiteral("Ponto"));
    GroupBoxPonto =
        grupo(TabSheet1, "GroupBoxPonto", QStringLiteral("Coordenadas do ponto"), 3, 5, 244, 50);
    grupoDeCoordenadas(GroupBoxPonto, 18, XPonto, YPonto, ZPonto);
    XPonto->setObjectName(QStringLiteral("XPonto"));
    YPonto->setObjectName(QStringLiteral("YPonto"));
    ZPonto->setObjectName(QStringLiteral("ZPonto"));
    CBPontoDeLuz = cria<QCheckBox>(TabSheet1, "CBPontoDeLuz", 3, 64, 86, 17);
    CBPontoDeLuz->setText(QStringLiteral("Ponto de luz"));
}

// Builds the page with the two end points of a line. incluiReta passes the first group as the
// first point of the Reta and GroupBox3 as the second.
void TIncluirObjeto::montaPaginaReta() {
    TabSheet2 = new QWidget;
    TabSheet2->setObjectName(QStringLiteral("TabSheet2"));
    PageControl1->addTab(TabSheet2, QStringLiteral("Reta"));
    GroupBoxReta = grupo(TabSheet2, "GroupBoxReta", QStringLiteral("Coordenadas do ponto inicial"),
                         3, 5, 244, 50);
    grupoDeCoordenadas(GroupBoxReta, 18, X1Reta, Y1Reta, Z1Reta);
    GroupBox3 =
        grupo(TabSheet2, "GroupBox3", QStringLiteral("Coordenadas do ponto final"), 3, 58, 244, 50);
    grupoDeCoordenadas(GroupBox3, 18, X2Reta, Y2Reta, Z2Reta);
    X1Reta->setObjectName(QStringLiteral("X1Reta"));
    Y1Reta->setObjectName(QStringLiteral("Y1Reta"));
    Z1Reta->setObjectName(QStringLiteral("Z1Reta"));
    X2Reta->setObjectName(QStringLiteral("X2Reta"));
    Y2Reta->setObjectName(QStringLiteral("Y2Reta"));
    Z2Reta->setObjectName(QStringLiteral("Z2Reta"));
}

// Builds the page that collects points and the edges joining them. The two lists only show text;
// the objects themselves are kept in pontosWireFrame and arestasWireFrame, and those are what
// incluiWireFrame checks and moves out.
void TIncluirObjeto::montaPaginaWireFrame() {
    TabSheet3 = new QWidget;
    TabSheet3->setObjectName(QStringLiteral("TabSheet3"));
    PageControl1->addTab(TabSheet3, QStringLiteral("Wire Frame"));
    GroupBox4 =
        grupo(TabSheet3, "GroupBox4", QStringLiteral("Coordenadas do ponto"), 3, 5, 244, 50);
    grupoDeCoordenadas(GroupBox4, 18, XWF, YWF, ZWF);
    XWF->setObjectName(QStringLiteral("XWF"));
    YWF->setObjectName(QStringLiteral("YWF"));
    ZWF->setObjectName(QStringLiteral("ZWF"));
    AdicionaPontoWF =
        botao(TabSheet3, "AdicionaPontoWF", QStringLiteral("Adiciona Ponto"), 80, 63, 91, 25);

    GroupBox7 = grupo(TabSheet3, "GroupBox7", QStringLiteral("Arestas"), 3, 91, 244, 49);
    Label26 = rotulo(GroupBox7, "Label26", QStringLiteral("Ponto 1:"), 5, 22, 40, 13);
    Ponto1 = listaSuspensa(GroupBox7, "Ponto1", 57, 19, 62, 19);
    Label27 = rotulo(GroupBox7, "Label27", QStringLiteral("Ponto 2:"), 124, 23, 40, 13);
    Ponto2 = listaSuspensa(GroupBox7, "Ponto2", 176, 19, 63, 19);
    // Both drop-downs start empty, so there is nothing to join yet; they and the button that adds
    // an edge start disabled.
    Ponto1->setEnabled(false);
    Ponto2->setEnabled(false);
    AdicionaAresta =
        botao(TabSheet3, "AdicionaAresta", QStringLiteral("Adiciona Aresta"), 81, 144, 91, 25);
    AdicionaAresta->setEnabled(false);

    GroupBox5 = grupo(TabSheet3, "GroupBox5", QStringLiteral("Pontos"), 249, 5, 134, 119);
    ListaPontosWF = listaDeLinhas(GroupBox5, "ListaPontosWF", 5, 16, 121, 97);
    GroupBox6 = grupo(TabSheet3, "GroupBox6", QStringLiteral("Arestas"), 250, 125, 133, 124);
    ListaArestas = listaDeLinhas(GroupBox6, "ListaArestas", 5, 16, 121, 101);

    // The menus belong to the dialog and not to the lists. They are attached to their lists only
    // in ligaMenusDeContexto, which therefore has to run after this page is built.
    PopupMenuPontos = new QMenu(this);
    PopupMenuPontos->setObjectName(QStringLiteral("PopupMenuPontos"));
    Apagar1 = PopupMenuPontos->addAction(QStringLiteral("&Apagar Ponto"));
    Apagar1->setObjectName(QStringLiteral("Apagar1"));
    PopupMenuArestas = new QMenu(this);
    PopupMenuArestas->setObjectName(QStringLiteral("PopupMenuArestas"));
    MenuItem1 = PopupMenuArestas->addAction(QStringLiteral("&Apagar Aresta"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
}

// Builds the page for curves. Its points are kept in pontosCurva, while the radio buttons are read
// only when "OK" runs incluiCurva, so the type can still be changed after points have been added.
void TIncluirObjeto::montaPaginaCurvas() {
    TabSheet4 = new QWidget;
    TabSheet4->setObjectName(QStringLiteral("TabSheet4"));
    PageControl1->addTab(TabSheet4, QStringLiteral("Curvas"));
    GroupBox8 =
        grupo(TabSheet4, "GroupBox8", QStringLiteral("Coordenadas do ponto"), 3, 5, 244, 50);
    grupoDeCoordenadas(GroupBox8, 18, XCurva, YCurva, ZCurva);
    XCurva->setObjectName(QStringLiteral("XCurva"));
    YCurva->setObjectName(QStringLiteral("YCurva"));
    ZCurva->setObjectName(QStringLiteral("ZCurva"));
    AdicionaPontoCurva =
        botao(TabSheet4, "AdicionaPontoCurva", QStringLiteral("Adiciona Ponto"), 80, 63, 91, 25);

    GroupBoxTipoCurva =
        grupo(TabSheet4, "GroupBoxTipoCurva", QStringLiteral("Tipo da curva"), 3, 96, 244, 45);
    Bezier = opcao(GroupBoxTipoCurva, "Bezier", QStringLiteral("Bézier"), 13, 16, 60, 23);
    Hermite = opcao(GroupBoxTipoCurva, "Hermite", QStringLiteral("Hermite"), 96, 16, 60, 23);
    Spline = opcao(GroupBoxTipoCurva, "Spline", QStringLiteral("Spline"), 180, 16, 56, 23);
    // Matches the fallback in incluiCurva, which tests only Hermite and Spline and takes any other
    // state as Bézier. A further type needs a test there as well as a button here.
    Bezier->setChecked(true);

    GroupBox9 = grupo(TabSheet4, "GroupBox9", QStringLiteral("Pontos"), 249, 5, 133, 136);
    ListaPontosCurva = listaDeLinhas(GroupBox9, "ListaPontosCurva", 5, 16, 121, 117);
    PopupMenuCurvas = new QMenu(this);
    PopupMenuCurvas->setObjectName(QStringLiteral("PopupMenuCurvas"));
    ApagarPonto1 = PopupMenuCurvas->addAction(QStringLiteral("&Apagar Ponto"));
    ApagarPonto1->setObjectName(QStringLiteral("ApagarPonto1"));
}

// Builds the page for surfaces. The coordinate boxes feed the points of the grid's cells, and
// incluiSuperficie accepts the grid only when every cell outside the first row and column has its
// point.
void TIncluirObjeto::montaPaginaSuperficies() {
    Superfices = new QWidget;
    Superfices->setObjectName(QStringLiteral("Superfices"));
    PageControl1->addTab(Superfices, QStringLiteral("Superfíces"));
    GroupBox2 =
        grupo(Superfices, "GroupBox2", QStringLiteral("Coordenadas do ponto"), 28, 3, 244, 44);
    const QString textos[] = {QStringLiteral("X:"), QStringLiteral("Y:"), QStringLiteral("Z:")};
    const int rotulos[] = {5, 84, 164};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QLabel(textos[i], GroupBox2);
        r->setGeometry(rotulos[i], 20, 14, 13);
    }
    // Placed one by one because the spots differ slightly from those of grupoDeCoordenadas: X sits
    // one pixel lower than Y and Z, and Y starts at 101 instead of 100. They still go through
    // caixaDeCoordenada and so are listed with the other coordinate boxes.
    PontoSuperficieX = caixaDeCoordenada(GroupBox2, 20, 17);
    PontoSuperficieY = caixaDeCoordenada(GroupBox2, 101, 16);
    PontoSuperficieZ = caixaDeCoordenada(GroupBox2, 181, 16);
    PontoSuperficieX->setObjectName(QStringLiteral("PontoSuperficieX"));
    PontoSuperficieY->setObjectName(QStringLiteral("PontoSuperficieY"));
    PontoSuperficieZ->setObjectName(QStringLiteral("PontoSuperficieZ"));
    Adicionar = botao(Superfices, "Adicionar", QStringLiteral("Adicionar"), 280, 16, 73, 25);

    StringGrid = cria<QTableWidget>(Superfices, "StringGrid", 27, 50, 328, 159);
    montaGrade();

    AdicionarSuperficie = botao(Superfices, "AdicionarSuperficie",
                                QStringLiteral("Adicionar Superfície"), 27, 214, 115, 25);
    ComboPosicao = listaSuspensa(Superfices, "ComboPosicao", 147, 217, 65, 22);
    // The item order gives the index its meaning: 0 is "Abaixo" and 1 is "Lado". Code that reads
    // the index depends on this order.
    ComboPosicao->addItems({QStringLiteral("Abaixo"), QStringLiteral("Lado")});
    ComboPosicao->setCurrentIndex(0);

    GBTipoDaCurva =
        grupo(Superfices, "GBTipoDaCurva", QStringLiteral("Tipo da curva"), 226, 210, 150, 37);
    RadioButtonBezier =
        opcao(GBTipoDaCurva, "RadioButtonBezier", QStringLiteral("Bézier"), 13, 12, 60, 23);
    RadioButtonSpline =
        opcao(GBTipoDaCurva, "RadioButtonSpline", QStringLiteral("Spline"), 82, 12, 56, 23);
    // incluiSuperficie looks only at the Spline button: ticked gives type 2, anything else type 0.
    // These two buttons have their own group box, so they do not affect the choice on the curve
    // page.
    RadioButtonBezier->setChecked(true);
}

// Sets up the grid of a single patch. Row 0 and column 0 are ordinary table cells that play the
// part of fixed headings, which is why the real headers are hidden and point indices start at 1.
void TIncluirObjeto::montaGrade() {
    StringGrid->horizontalHeader()->hide();
    StringGrid->verticalHeader()->hide();
    // Cells of the usual grid size, so that the 5 x 5 grid of one patch fits without scrolling.
    StringGrid->horizontalHeader()->setDefaultSectionSize(64);
    // With 64 by 24 cells, five columns take 320 of the 328 pixels available and five rows take
    // 120 of 159.
    StringGrid->verticalHeader()->setDefaultSectionSize(24);
    // Cells cannot be typed into, so their text cannot drift away from the points held in
    // pontosDaGrade.
    StringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    StringGrid->setShowGrid(true);
    // Five by five with the fixed row and column leaves 4 x 4 = 16 cells that need a point.
    StringGrid->setColumnCount(colunasIniciais);
    StringGrid->setRowCount(linhasIniciais);
    // Has to follow the two counts: incluiSuperficie indexes pontosDaGrade by column and row up to
    // the last ones of the table, so the two must agree in size.
    ajustaPontosDaGrade();
    // The first cell that can hold a point. celulaAtualMudou does not run for this change, since
    // ligaSinais can connect the grid only once it exists.
    StringGrid->setCurrentCell(1, 1);
}

// Builds the page that collects triangles, each entered as three corner points and a vector,
// together with the colours and the polish that apply to the object as a whole.
void TIncluirObjeto::montaPaginaTriangulos() {
    TabSheet5 = new QWidget;
    TabSheet5->setObjectName(QStringLiteral("TabSheet5"));
    PageControl1->addTab(TabSheet5, QStringLiteral("Objeto Triangularizado"));
    GroupBox1 =
        grupo(TabSheet5, "GroupBox1", QStringLiteral("Coordenadas do 1º ponto"), 3, 0, 244, 41);
    grupoDeCoordenadas(GroupBox1, 16, X1Triangulo, Y1Triangulo, Z1Triangulo);
    GroupBox10 =
        grupo(TabSheet5, "GroupBox10", QStringLiteral("Coordenadas do 2º ponto"), 3, 41, 244, 41);
    grupoDeCoordenadas(GroupBox10, 16, X2Triangulo, Y2Triangulo, Z2Triangulo);
    GroupBox11 =
        grupo(TabSheet5, "GroupBox11", QStringLiteral("Coordenadas do 3º ponto"), 3, 83, 244, 40);
    grupoDeCoordenadas(GroupBox11, 15, X3Triangulo, Y3Triangulo, Z3Triangulo);
    GroupBox14 =
        grupo(TabSheet5, "GroupBox14", QStringLiteral("Coordenadas do vetor"), 3, 123, 244, 40);
    grupoDeCoordenadas(GroupBox14, 15, VetorXTriangulo, VetorYTriangulo, VetorZTriangulo);
    // The table copies the pointers as they are now, so it must stay below the four
    // grupoDeCoordenadas calls that fill them in.
    const std::pair<QLineEdit*, const char*> nomes[] = {
        {X1Triangulo, "X1Triangulo"},         {Y1Triangulo, "Y1Triangulo"},
        {Z1Triangulo, "Z1Triangulo"},         {X2Triangulo, "X2Triangulo"},
        {Y2Triangulo, "Y2Triangulo"},         {Z2Triangulo, "Z2Triangulo"},
        {X3Triangulo, "X3Triangulo"},         {Y3Triangulo, "Y3Triangulo"},
        {Z3Triangulo, "Z3Triangulo"},         {VetorXTriangulo, "VetorXTriangulo"},
        {VetorYTriangulo, "VetorYTriangulo"}, {VetorZTriangulo, "VetorZTriangulo"}};
    for (const auto& [caixa, nome] : nomes) {
        caixa->setObjectName(QString::fromLatin1(nome));
    }
    AdicionaTrianguloButton = botao(TabSheet5, "AdicionaTrianguloButton",
                                    QStringLiteral("Adiciona Triângulo"), 74, 165, 105, 20);

    GroupBox12 = grupo(TabSheet5, "GroupBox12", QStringLiteral("Triângulos"), 249, 0, 133, 186);
    ListBoxTriangulos = listaDeLinhas(GroupBox12, "ListBoxTriangulos", 5, 16, 121, 164);

    GroupBox13 =
        grupo(TabSheet5, "GroupBox13", QStringLiteral("Coeficientes do Objeto"), 5, 187, 376, 63);
    ReflDifusaButton = botao(GroupBox13, "ReflDifusaButton",
                             QStringLiteral("Reflexao da luz difusa"), 8, 14, 145, 20);
    PaintBoxCorDifusa = cria<AmostraCor>(GroupBox13, "PaintBoxCorDifusa", 157, 14, 25, 20);
    ReflAmbienteButton = botao(GroupBox13, "ReflAmbienteButton",
                               QStringLiteral("Reflexao luz ambiente"), 8, 38, 145, 20);
    PaintBoxCorAmbiente = cria<AmostraCor>(GroupBox13, "PaintBoxCorAmbiente", 157, 38, 25, 20);
    ReflEspecularButton = botao(GroupBox13, "ReflEspecularButton",
                                QStringLiteral("Reflexao luz especular"), 196, 14, 145, 20);
    PaintBoxCorEspecular = cria<AmostraCor>(GroupBox13, "PaintBoxCorEspecular", 345, 14, 25, 20);
    Label42 = rotulo(GroupBox13, "Label42", QStringLiteral("Polimento"), 198, 42, 46, 13);
    // Not made by caixaDeCoordenada, so it is absent from caixasDeCoordenada: whatever is done to
    // all boxes through that list has to be done separately for this one.
    Polimento = cria<QLineEdit>(GroupBox13, "Polimento", 276, 38, 65, 21);
    Polimento->setText(textoZero);
}

// Must run after all six tabs have been added, since it measures the tab bar as a whole. It only
// ever widens, and a second call with the same tabs finds nothing missing and changes nothing.
void TIncluirObjeto::alargaParaAsAbas() {
    // Applies the style and font now; before that the size hint of the tab bar might not match
    // what is shown on screen.
    ensurePolished();
    QTabBar* abas = PageControl1->tabBar();
    // The tab bar starts a couple of pixels in from the page control's edge.
    const int folga = 4;
    // The pixels still needed. If the tabs ask for 430, then 430 + 4 - 390 = 44: the page control
    // grows to 434, OK moves from 247 to 291, Cancelar from 327 to 371, and the dialog goes from
    // 412 to 456.
    const int falta = abas->sizeHint().width() + folga - PageControl1->width();
    if (falta <= 0) {
        return;
    }
    PageControl1->resize(PageControl1->width() + falta, PageControl1->height());
    // Only these two move, which keeps their right-hand alignment with the page control; Cor and
    // its swatch stay at the left.
    for (QWidget* aDireita : {static_cast<QWidget*>(OK), static_cast<QWidget*>(Cancelar)}) {
        aDireita->move(aDireita->x() + falta, aDireita->y());
    }
    // The size is fixed, so the dialog cannot simply be resized: the fixed size itself has to be
    // set anew.
    setFixedSize(width() + falta, height());
}

// Connects the controls to their handlers. It runs after every page is built, because connect
// needs the real controls. The lambdas drop the arguments of the signals, so the handlers read the
// state from the controls and can also be called directly.
void TIncluirObjeto::ligaSinais() {
    // The first addTab already changes the current page, from none to 0. Connecting only after the
    // pages are in place keeps PageControl1Change from running on a half-built dialog.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    connect(OK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(Cancelar, &QPushButton::clicked, this, [this] { CancelarClick(); });
    connect(Cor, &QPushButton::clicked, this, [this] { CorClick(); });
    // toggled, unlike clicked, also fires when code changes the tick, so a setChecked that alters
    // the state runs the handler too.
    connect(CBPontoDeLuz, &QCheckBox::toggled, this, [this] { CBPontoDeLuzClick(); });
    connect(AdicionaPontoWF, &QPushButton::clicked, this, [this] { AdicionaPontoWFClick(); });
    connect(AdicionaAresta, &QPushButton::clicked, this, [this] { AdicionaArestaClick(); });
    connect(AdicionaPontoCurva, &QPushButton::clicked, this, [this] { AdicionaPontoCurvaClick(); });
    connect(Adicionar, &QPushButton::clicked, this, [this] { AdicionarClick(); });
    connect(AdicionarSuperficie, &QPushButton::clicked, this,
            [this] { AdicionarSuperficieClick(); });
    connect(AdicionaTrianguloButton, &QPushButton::clicked, this,
            [this] { AdicionaTrianguloButtonClick(); });
    connect(ReflDifusaButton, &QPushButton::clicked, this, [this] { ReflDifusaButtonClick(); });
    connect(ReflAmbienteButton, &QPushButton::clicked, this, [this] { ReflAmbienteButtonClick(); });
    connect(ReflEspecularButton, &QPushButton::clicked, this,
            [this] { ReflEspecularButtonClick(); });
    // Connected directly because the parameters match the signal: row before column, new cell
    // before old. Mind that pontosDaGrade is indexed the other way round, column first. The old
    // row and column are -1 when there was no current cell.
    connect(StringGrid, &QTableWidget::currentCellChanged, this, &TIncluirObjeto::celulaAtualMudou);
}

// Gives each of the three point and edge lists its right-click menu with a single action.
void TIncluirObjeto::ligaMenusDeContexto() {
    // Wires one list. aoAbrir and aoEscolher are pointers to methods of the dialog. The inner
    // lambdas capture by value because they outlive this call and its parameters.
    const auto liga = [this](QListWidget* lista, QMenu* menu, QAction* acao, auto aoAbrir,
                             auto aoEscolher) {
        // Without this policy the list would not emit customContextMenuRequested and the menu
        // would not open.
        lista->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(lista, &QWidget::customContextMenuRequested, this,
                [this, lista, menu, aoAbrir](const QPoint& onde) {
                    (this->*aoAbrir)();
                    // Runs after aoAbrir, so the handler can adjust the menu before it shows. For
                    // a scrolling view the position is given relative to the viewport, hence the
                    // mapping from there. exec waits until the menu closes; its result is not
                    // needed, as the chosen action fires triggered.
                    menu->exec(lista->viewport()->mapToGlobal(onde));
                });
        connect(acao, &QAction::triggered, this, [this, aoEscolher] { (this->*aoEscolher)(); });
    };
    liga(ListaPontosWF, PopupMenuPontos, Apagar1, &TIncluirObjeto::PopupMenuPontosPopup,
         &TIncluirObjeto::Apagar1Click);
    liga(ListaArestas, PopupMenuArestas, MenuItem1, &TIncluirObjeto::PopupMenuArestasPopup,
         &TIncluirObjeto::MenuItem1Click);
    liga(ListaPontosCurva, PopupMenuCurvas, ApagarPonto1, &TIncluirObjeto::PopupMenuCurvasPopup,
         &TIncluirObjeto::ApagarPonto1Click);
}
