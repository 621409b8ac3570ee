/*
 * Gathers what the user types on six tabbed pages and turns the page in front into a new object,
 * handed over through the inclui function given at construction. Points, edges and triangles wait
 * in optional collections, and surface points in a grid, while the list boxes show them row for
 * row; an index in a list is therefore an index in its collection, and both must change together.
 * FormShow empties this state at a new showing, the click handlers fill it, and OKClick passes it
 * to the page's inclui method, closing the dialog if that succeeds. A world must be set first, or
 * OK does nothing.
 */
#include "ui/UInsObj.h"

#include "ui/Formulario.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>
#include <utility>

#include "objects/Ponto.h"
#include "objects/Reta.h"
#include "objects/Triangulo.h"
#include "ui/AmostraCor.h"
#include "ui/CampoReal.h"
#include "ui/Dialogos.h"
#include "ui/Formulario.h"

namespace {

// Constructing the item with the list as parent appends it and gives the list its ownership. The
// size hint fixes the row height at 13 pixels.
void adicionaLinha(QListWidget* lista, const QString& texto) {
    auto* item = new QListWidgetItem(texto, lista);
    item->setSizeHint(QSize(lista->viewport()->width(), 13));
}

// The selected line of a list box, or -1 when none is selected.
int linhaSelecionada(const QListWidget* lista) {
    // Goes by the selection, not the current row, since a list can have a current row with nothing
    // selected.
    const auto selecionadas = lista->selectedItems();
    return selecionadas.isEmpty() ? -1 : lista->row(selecionadas.front());
}

// takeItem hands ownership back to the caller, hence the delete. Qt may then make a neighbouring
// row current; clearing selection and current item makes linhaSelecionada answer -1 until the user
// picks again, so a repeated delete command does not hit the next row.
void removeLinha(QListWidget* lista, int linha) {
    delete lista->takeItem(linha);
    lista->clearSelection();
    lista->setCurrentItem(nullptr);
}

void selecionaUltimo(QComboBox* combo) {
    combo->setCurrentIndex(combo->count() - 1);
}

bool ehCelulaFixa(int linha, int coluna) {
    return linha == 0 || coluna == 0;
}

}  // namespace

// The pages are built first because fitting the texts and connecting the signals work on their
// controls. The tabs are widened after the texts are fitted.
TIncluirObjeto::TIncluirObjeto(QWidget* pai, Dialogos& dialogos, Inclusao inclui)
    : QDialog(pai),
      ColorDialog(dialogos),
      ColorDialogDifusa(dialogos),
      ColorDialogAmbiente(dialogos),
      ColorDialogEspecular(dialogos),
      dialogos(dialogos),
      inclui(std::move(inclui)) {
    montaMoldura();
    montaPaginaPonto();
    montaPaginaReta();
    montaPaginaWireFrame();
    montaPaginaCurvas();
    montaPaginaSuperficies();
    montaPaginaTriangulos();
    ajustaAosTextos(*this);
    alargaParaAsAbas();
    ligaSinais();
    ligaMenusDeContexto();
    for (QLineEdit* caixa : caixasDeCoordenada) {
        // A box left while the dialog closes is no longer checked.
        new AoSairDoCampo(*caixa, [this, caixa] {
            if (isVisible()) {
                XPontoExit(caixa);
            }
        });
    }
    PageControl1->setCurrentIndex(0);
}

// Defaulted here, where Ponto, Reta and Triangulo are complete types, as smart pointers need in
// order to delete what they hold.
TIncluirObjeto::~TIncluirObjeto() = default;

void TIncluirObjeto::setMundo(Lumivar* novo) {
    mundo = novo;
    contadorPontos = 0;
}

// Returns null both for a position outside the grid and for a cell without a point. The column
// comes first, here and in pontosDaGrade, while the table widget takes the row first.
const Ponto* TIncluirObjeto::pontoDaCelula(int coluna, int linha) const {
    if (coluna < 0 || linha < 0 || coluna >= static_cast<int>(pontosDaGrade.size()) ||
        linha >= static_cast<int>(pontosDaGrade[coluna].size())) {
        return nullptr;
    }
    return pontosDaGrade[coluna][linha].get();
}

// ---- Frame ----

void TIncluirObjeto::showEvent(QShowEvent* evento) {
    // A window brought back from the task bar is no new showing.
    if (!evento->spontaneous()) {
        FormShow();
    }
    QDialog::showEvent(evento);
}

void TIncluirObjeto::paintEvent(QPaintEvent* evento) {
    QDialog::paintEvent(evento);
    FormPaint();
}

// Brings the dialog back to its empty state. The edges are dropped before the points they refer
// to, and collections and list boxes are emptied together so that their indices still agree.
void TIncluirObjeto::FormShow() {
    arestasWireFrame.reset();
    pontosWireFrame.reset();
    pontosCurva.reset();
    triangulosObjeto.reset();
    contadorPontos = 0;

    NomeObjeto->clear();
    for (QLineEdit* caixa : caixasDeCoordenada) {
        // The coordinate boxes inside GroupBox2 keep their text from one showing to the next; the
        // others return to zero.
        const bool daSuperficie = caixa->parent() == GroupBox2;
        if (!daSuperficie) {
            caixa->setText(textoZero);
        }
    }
    Polimento->setText(textoZero);
    CBPontoDeLuz->setChecked(false);
    // Reset together with the colours below: while it is false, a point of light counts as having
    // no colour of its own and shows white.
    corEscolhida = false;
    for (DialogoCor* dialogo :
         {&ColorDialog, &ColorDialogDifusa, &ColorDialogAmbiente, &ColorDialogEspecular}) {
        dialogo->setCor(0);
    }

    ListaPontosWF->clear();
    ListaArestas->clear();
    Ponto1->clear();
    Ponto2->clear();
    ListaPontosCurva->clear();
    ListBoxTriangulos->clear();
    Ponto1->setEnabled(false);
    Ponto2->setEnabled(false);
    AdicionaAresta->setEnabled(false);

    limpaGrade();
    // AdicionarSuperficieClick locks this choice once the surface grows. With the grid back at its
    // initial size, the kind of surface may be chosen again.
    RadioButtonBezier->setEnabled(true);
    RadioButtonSpline->setEnabled(true);
    FormPaint();
}

void TIncluirObjeto::FormPaint() {
    PaintBoxCor->pinta(DialogoCor::paraQColor(corDoObjeto()));
    PaintBoxCorDifusa->pinta(ColorDialogDifusa.getQColor());
    PaintBoxCorAmbiente->pinta(ColorDialogAmbiente.getQColor());
    PaintBoxCorEspecular->pinta(ColorDialogEspecular.getQColor());
}

void TIncluirObjeto::PageControl1Change() {
    FormPaint();
}

void TIncluirObjeto::OKClick() {
    if (mundo == nullptr) {
        return;
    }
    bool fecha = true;
    // The numbers are tab positions, so they must follow the order in which the pages were added.
    // A page method that returns false keeps the dialog open with its data; an index outside 0 to
    // 5 just closes it.
    switch (PageControl1->currentIndex()) {
        case 0:
            fecha = incluiPonto();
            break;
        case 1:
            fecha = incluiReta();
            break;
        case 2:
            fecha = incluiWireFrame();
            break;
        case 3:
            fecha = incluiCurva();
            break;
        case 4:
            fecha = incluiSuperficie();
            break;
        case 5:
            fecha = incluiObjetoTriangularizado();
            break;
        default:
            break;
    }
    if (fecha) {
        accept();
    }
}

void TIncluirObjeto::CancelarClick() {
    // The edges only refer to their ends; the points and triangles are destroyed with their
    // collections, each exactly once.
    arestasWireFrame.reset();
    pontosWireFrame.reset();
    pontosCurva.reset();
    triangulosObjeto.reset();
    reject();
}

void TIncluirObjeto::CorClick() {
    // The chooser opens on the colour the swatch shows; cancelled, it leaves "Cor" as it was.
    const TColor antes = ColorDialog.getCor();
    ColorDialog.setCor(corDoObjeto());
    if (ColorDialog.executa(this)) {
        // Remembers that the colour was picked by hand, even if it is black, so that corDoObjeto
        // stops replacing it with white.
        corEscolhida = true;
    } else {
        ColorDialog.setCor(antes);
    }
    PaintBoxCor->pinta(DialogoCor::paraQColor(corDoObjeto()));
}

void TIncluirObjeto::CBPontoDeLuzClick() {
    PaintBoxCor->pinta(DialogoCor::paraQColor(corDoObjeto()));
}

// The colour the object will have: white for a point of light on the first page while no colour
// was chosen, otherwise the chooser's. Black (0) picked by hand stays black, because corEscolhida
// is then true; without that flag it would look like the reset value.
TColor TIncluirObjeto::corDoObjeto() const {
    constexpr TColor branco = 0xFFFFFF;
    const bool luzSemCor =
        PageControl1->currentIndex() == 0 && CBPontoDeLuz->isChecked() && !corEscolhida;
    return luzSemCor ? branco : ColorDialog.getCor();
}

void TIncluirObjeto::mensagem(const QString& texto) {
    dialogos.mensagem(this, texto, QStringLiteral("ATENÇÃO"));
}

void TIncluirObjeto::XPontoExit(QLineEdit* caixa) {
    verificaCampoReal(*caixa, dialogos, this);
}

// Shows the coordinates as typed, not as parsed: name P2 with boxes 1, 0 and 3 gives "P2-
// (1,0,3)". It must run before the boxes are set back to zero.
QString TIncluirObjeto::linhaDePonto(const QString& nome, const QLineEdit* x, const QLineEdit* y,
                                     const QLineEdit* z) const {
    return nome + QStringLiteral("- (") + x->text() + QLatin1Char(',') + y->text() +
           QLatin1Char(',') + z->text() + QLatin1Char(')');
}

std::unique_ptr<Ponto> TIncluirObjeto::pontoDasCaixas(const QString& nome, const QLineEdit* x,
                                                      const QLineEdit* y,
                                                      const QLineEdit* z) const {
    return std::make_unique<Ponto>(nome.toStdString(), leCampoReal(*x), leCampoReal(*y),
                                   leCampoReal(*z), 1.0f);
}

// ---- Page "Wire Frame" ----

void TIncluirObjeto::AdicionaPontoWFClick() {
    if (!pontosWireFrame) {
        pontosWireFrame.emplace();
    }
    // The number comes from a counter that deletions do not lower, so names stay unique within a
    // showing. After P0, P1 and P2, deleting P1 makes the next point P3; counting the collection
    // would give a second P2, and Apagar1Click, which looks names up in the combo boxes, could
    // remove the wrong entry.
    const QString nome = QStringLiteral("P") + QString::number(contadorPontos);
    ++contadorPontos;
    pontosWireFrame->push_back(pontoDasCaixas(nome, XWF, YWF, ZWF));

    adicionaLinha(ListaPontosWF, linhaDePonto(nome, XWF, YWF, ZWF));
    // Both combo boxes receive the points in the order of pontosWireFrame, which lets
    // AdicionaArestaClick use their indices directly on the collection.
    for (QComboBox* combo : {Ponto1, Ponto2}) {
        combo->addItem(nome);
        combo->setEnabled(true);
        selecionaUltimo(combo);
    }
    for (QLineEdit* caixa : {XWF, YWF, ZWF}) {
        caixa->setText(textoZero);
    }
    AdicionaAresta->setEnabled(true);
}

void TIncluirObjeto::AdicionaArestaClick() {
    const int indice1 = Ponto1->currentIndex();
    const int indice2 = Ponto2->currentIndex();
    const int total = pontosWireFrame ? static_cast<int>(pontosWireFrame->size()) : 0;
    // Covers a combo box without a choice (-1) and a collection not yet created, which counts as
    // empty.
    if (indice1 < 0 || indice2 < 0 || indice1 >= total || indice2 >= total) {
        return;
    }
    if (!arestasWireFrame) {
        arestasWireFrame.emplace();
    }
    // The edge keeps plain pointers to points owned by pontosWireFrame. The points are held
    // through smart pointers, so they stay at their address when the collection grows, but a point
    // must not be destroyed while an edge still names it.
    Ponto* inicial = (*pontosWireFrame)[indice1].get();
    Ponto* final_ = (*pontosWireFrame)[indice2].get();
    auto aresta = std::make_unique<Reta>(inicial->getNome() + "-" + final_->getNome());
    aresta->setPontoInicial(inicial);
    aresta->setPontoFinal(final_);
    adicionaLinha(ListaArestas, QString::fromStdString(aresta->getNome()));
    arestasWireFrame->push_back(std::move(aresta));
}

void TIncluirObjeto::PopupMenuPontosPopup() {
    Apagar1->setEnabled(linhaSelecionada(ListaPontosWF) >= 0);
}

void TIncluirObjeto::PopupMenuArestasPopup() {
    MenuItem1->setEnabled(linhaSelecionada(ListaArestas) >= 0);
}

void TIncluirObjeto::Apagar1Click() {
    const int indice = linhaSelecionada(ListaPontosWF);
    if (indice < 0 || !pontosWireFrame || indice >= static_cast<int>(pontosWireFrame->size())) {
        return;
    }
    // The pointer and a copy of the name are taken while the point still exists: the name finds
    // the combo entries, the pointer finds the edges.
    const Ponto* ponto = (*pontosWireFrame)[indice].get();
    const QString nome = QString::fromStdString(ponto->getNome());
    for (QComboBox* combo : {Ponto1, Ponto2}) {
        combo->removeItem(combo->findText(nome));
    }
    // Must come before the erase, or the edges would be left pointing at a destroyed point.
    apagaArestasDoPonto(ponto);
    pontosWireFrame->erase(pontosWireFrame->begin() + indice);
    removeLinha(ListaPontosWF, indice);

    for (QComboBox* combo : {Ponto1, Ponto2}) {
        // Both boxes go back to the first remaining point, or to no choice when the last one is
        // gone.
        combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
    }
    if (ListaPontosWF->count() == 0) {
        AdicionaAresta->setEnabled(false);
        Ponto1->setEnabled(false);
        Ponto2->setEnabled(false);
    }
}

// Removes the edges that start or end at this point, comparing addresses rather than names. It
// does nothing while no edge was ever added.
void TIncluirObjeto::apagaArestasDoPonto(const Ponto* ponto) {
    if (!arestasWireFrame) {
        return;
    }
    int j = 0;
    // A removal shifts the next edge into place j, so j advances past kept edges alone. With
    // P0-P1, P1-P2, P2-P0 and P1 going, two removals happen at j = 0, then P2-P0 is kept and the
    // loop ends at j = 1.
    while (j < static_cast<int>(arestasWireFrame->size())) {
        const Reta& aresta = *(*arestasWireFrame)[j];
        if (aresta.getPontoInicial() == ponto || aresta.getPontoFinal() == ponto) {
            removeAresta(j);
        } else {
            ++j;
        }
    }
}

// Takes the edge out of the collection and its row out of the list box, which share the index. The
// caller checks the range.
void TIncluirObjeto::removeAresta(int indice) {
    arestasWireFrame->erase(arestasWireFrame->begin() + indice);
    removeLinha(ListaArestas, indice);
}

void TIncluirObjeto::MenuItem1Click() {
    const int indice = linhaSelecionada(ListaArestas);
    if (indice < 0 || !arestasWireFrame || indice >= static_cast<int>(arestasWireFrame->size())) {
        return;
    }
    removeAresta(indice);
}

// ---- Page "Curvas" ----

void TIncluirObjeto::AdicionaPontoCurvaClick() {
    if (!pontosCurva) {
        pontosCurva.emplace();
    }
    const QString nome = QStringLiteral("P") + QString::number(pontosCurva->size());
    pontosCurva->push_back(pontoDasCaixas(nome, XCurva, YCurva, ZCurva));
    adicionaLinha(ListaPontosCurva, linhaDePonto(nome, XCurva, YCurva, ZCurva));
    for (QLineEdit* caixa : {XCurva, YCurva, ZCurva}) {
        caixa->setText(textoZero);
    }
}

void TIncluirObjeto::PopupMenuCurvasPopup() {
    ApagarPonto1->setEnabled(linhaSelecionada(ListaPontosCurva) >= 0);
}

void TIncluirObjeto::ApagarPonto1Click() {
    const int indice = linhaSelecionada(ListaPontosCurva);
    if (indice < 0 || !pontosCurva || indice >= static_cast<int>(pontosCurva->size())) {
        return;
    }
    // No edge refers to a curve's points, so erasing the point and its list row is enough here.
    pontosCurva->erase(pontosCurva->begin() + indice);
    removeLinha(ListaPontosCurva, indice);
}

// ---- Page "Superfíces" ----

void TIncluirObjeto::ajustaPontosDaGrade() {
    // Makes pontosDaGrade and the table's items match the table's present size; call it after
    // changing the column or row count. Points and items already there are kept, and new places
    // hold a null point. Afterwards each cell has an item, which limpaGrade and AdicionarClick
    // rely on when they use item() without a null check.
    const int colunas = StringGrid->columnCount();
    const int linhas = StringGrid->rowCount();
    pontosDaGrade.resize(colunas);
    for (auto& coluna : pontosDaGrade) {
        coluna.resize(linhas);
    }
    for (int l = 0; l < linhas; ++l) {
        for (int c = 0; c < colunas; ++c) {
            if (StringGrid->item(l, c) != nullptr) {
                continue;
            }
            auto* item = new QTableWidgetItem;
            // Header cells can be neither selected nor edited. The others can be selected but not
            // edited in place, so a cell's text and its point change together in AdicionarClick.
            if (ehCelulaFixa(l, c)) {
                item->setFlags(Qt::NoItemFlags);
                item->setBackground(StringGrid->palette().button());
            } else {
                item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            }
            StringGrid->setItem(l, c, item);
        }
    }
}

void TIncluirObjeto::celulaAtualMudou(int linha, int coluna, int linhaAnterior,
                                      int colunaAnterior) {
    // A cell outside the header ends the call at once, so setting the current cell below cannot go
    // round in a loop.
    if (linha < 0 || coluna < 0 || !ehCelulaFixa(linha, coluna)) {
        return;
    }
    // The fixed first row and column never become the current cell.
    const bool anteriorValida = linhaAnterior >= 1 && colunaAnterior >= 1 &&
                                linhaAnterior < StringGrid->rowCount() &&
                                colunaAnterior < StringGrid->columnCount();
    // Going from (2,2) to the header cell (0,3) returns to (2,2). With no valid earlier cell,
    // (0,3) becomes (1,3), the nearest cell that holds a point.
    if (anteriorValida) {
        StringGrid->setCurrentCell(linhaAnterior, colunaAnterior);
    } else {
        StringGrid->setCurrentCell(std::max(linha, 1), std::max(coluna, 1));
    }
}

void TIncluirObjeto::limpaGrade() {
    // Cells within the initial size survive the shrinking below, so their text and points must be
    // cleared by hand; the header row and column are skipped.
    for (int c = 1; c < StringGrid->columnCount(); ++c) {
        for (int l = 1; l < StringGrid->rowCount(); ++l) {
            StringGrid->item(l, c)->setText(QString());
            pontosDaGrade[c][l].reset();
        }
    }
    // Read before the table shrinks, since removing rows or columns can move the current cell.
    // With no current cell these are -1, which the clamp turns into 1.
    const int linhaAtual = StringGrid->currentRow();
    const int colunaAtual = StringGrid->currentColumn();
    StringGrid->setColumnCount(colunasIniciais);
    StringGrid->setRowCount(linhasIniciais);
    ajustaPontosDaGrade();
    // The current cell stays where it was, drawn back into the grid if it lay beyond it.
    StringGrid->setCurrentCell(std::clamp(linhaAtual, 1, linhasIniciais - 1),
                               std::clamp(colunaAtual, 1, colunasIniciais - 1));
}

// Stores the typed point in the current cell, replacing one already there, and moves on so that a
// grid can be filled without the mouse. Without a current cell, or on the header, nothing changes.
void TIncluirObjeto::AdicionarClick() {
    const int linha = StringGrid->currentRow();
    const int coluna = StringGrid->currentColumn();
    if (linha < 1 || coluna < 1) {
        return;
    }
    const QString texto = QLatin1Char('(') + PontoSuperficieX->text() + QLatin1Char(',') +
                          PontoSuperficieY->text() + QLatin1Char(',') + PontoSuperficieZ->text() +
                          QLatin1Char(')');
    StringGrid->item(linha, coluna)->setText(texto);
    pontosDaGrade[coluna][linha] = pontoDasCaixas(QStringLiteral("Ponto"), PontoSuperficieX,
                                                  PontoSuperficieY, PontoSuperficieZ);

    // Moves right, then to the first column of the next row: in a table of five columns, header
    // included, (1,4) leads to (2,1). On the last cell it stays put, so another click overwrites
    // that cell.
    if (coluna < StringGrid->columnCount() - 1) {
        StringGrid->setCurrentCell(linha, coluna + 1);
    } else if (linha < StringGrid->rowCount() - 1) {
        StringGrid->setCurrentCell(linha + 1, 1);
    }
    for (QLineEdit* caixa : {PontoSuperficieX, PontoSuperficieY, PontoSuperficieZ}) {
        caixa->setText(textoZero);
    }
}

void TIncluirObjeto::AdicionarSuperficieClick() {
    // A further cubic Bézier patch shares its border points with its neighbour and needs three new
    // rows or columns: 4 points across become 7. A spline grows by one at a time.
    const int k = RadioButtonBezier->isChecked() ? 3 : 1;
    const QString posicao = ComboPosicao->currentText();
    if (posicao == QStringLiteral("Lado")) {
        StringGrid->setColumnCount(StringGrid->columnCount() + k);
    } else if (posicao == QStringLiteral("Abaixo")) {
        StringGrid->setRowCount(StringGrid->rowCount() + k);
    }
    ajustaPontosDaGrade();
    // The growth step depends on this choice, so it is locked until limpaGrade has brought the
    // grid back to its initial size.
    RadioButtonBezier->setEnabled(false);
    RadioButtonSpline->setEnabled(false);
}

// ---- Page "Objeto Triangularizado" ----

void TIncluirObjeto::AdicionaTrianguloButtonClick() {
    const QString nome = QStringLiteral("p1");
    // The triangle receives four points made from the boxes: its three vertices and, last, the one
    // read from the vector boxes. They share a name and the triangle's own is empty.
    auto triangulo = std::make_unique<Triangulo>(
        std::string(), pontoDasCaixas(nome, X1Triangulo, Y1Triangulo, Z1Triangulo),
        pontoDasCaixas(nome, X2Triangulo, Y2Triangulo, Z2Triangulo),
        pontoDasCaixas(nome, X3Triangulo, Y3Triangulo, Z3Triangulo),
        pontoDasCaixas(nome, VetorXTriangulo, VetorYTriangulo, VetorZTriangulo));
    if (!triangulosObjeto) {
        triangulosObjeto.emplace();
    }
    triangulosObjeto->push_back(std::move(triangulo));

    const auto vertice = [](const QLineEdit* x, const QLineEdit* y, const QLineEdit* z) {
        return QLatin1Char('(') + x->text() + QLatin1Char(',') + y->text() + QLatin1Char(',') +
               z->text() + QLatin1Char(')');
    };
    adicionaLinha(ListBoxTriangulos,
                  vertice(X1Triangulo, Y1Triangulo, Z1Triangulo) + QLatin1Char('-') +
                      vertice(X2Triangulo, Y2Triangulo, Z2Triangulo) + QLatin1Char('-') +
                      vertice(X3Triangulo, Y3Triangulo, Z3Triangulo));
    // The vector boxes are left out, so their values carry over to the next triangle.
    for (QLineEdit* caixa : {X1Triangulo, Y1Triangulo, Z1Triangulo, X2Triangulo, Y2Triangulo,
                             Z2Triangulo, X3Triangulo, Y3Triangulo, Z3Triangulo}) {
        caixa->setText(textoZero);
    }
}

void TIncluirObjeto::ReflDifusaButtonClick() {
    ColorDialogDifusa.executa(this);
    PaintBoxCorDifusa->pinta(ColorDialogDifusa.getQColor());
}

void TIncluirObjeto::ReflAmbienteButtonClick() {
    ColorDialogAmbiente.executa(this);
    PaintBoxCorAmbiente->pinta(ColorDialogAmbiente.getQColor());
}

void TIncluirObjeto::ReflEspecularButtonClick() {
    ColorDialogEspecular.executa(this);
    PaintBoxCorEspecular->pinta(ColorDialogEspecular.getQColor());
}

// Pairs the line of text with a function that adds the object to a Lumivar and hands both to the
// owner of the dialog, instead of changing the world here. When no receiver was given, the object
// is dropped.
void TIncluirObjeto::entrega(const QString& linha, std::function<void(Lumivar&)> adicionaAo) {
    if (inclui) {
        inclui(NovoObjeto{linha, std::move(adicionaAo)});
    }
}

void TIncluirObjeto::keyPressEvent(QKeyEvent* evento) {
    // Keys that press neither OK nor Cancelar go on to QDialog, which keeps its usual handling of
    // them.
    if (!pressionaPorTecla(*evento, *OK, *Cancelar)) {
        QDialog::keyPressEvent(evento);
    }
}
