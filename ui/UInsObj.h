#pragma once
// TIncluirObjeto ("Incluir Objeto"): the modal dialog in which the user builds one graphic object
// by hand, one page per kind: "Ponto", "Reta", "Wire Frame", "Curvas", "Superfíces" and
// "Objeto Triangularizado" (the page index is what "OK" dispatches on). "OK" builds the object of
// the page showing, gives it the colour of "Cor" and reports it, with the line of the main
// window's object list, to the action given at construction, which puts it into the world; a
// page that rejects its input shows a message and the dialog stays open with everything as it
// was. "OK" builds nothing until setMundo has named a display file. "Cancelar" destroys what the
// pages collected and closes.
//
// Until an object takes them, the dialog owns what the pages collect: the wireframe points, the
// curve points, the triangles and the points attached to the surface grid's cells. Wireframe
// edges refer to the very points of the wireframe point list. A collection is absent (not merely
// empty) from each showing until its first element is added.
//
// A point marked "Ponto de luz" whose colour was not chosen with "Cor" in this showing is a
// white light; the colour swatch shows white while the box is ticked on the point page.
//
// One instance lives for the whole run; it is hidden, not destroyed, when it closes. Every
// showing resets the pages (FormShow); the page last shown, the curve and surface types, the
// patch position, the surface coordinate boxes and the grid's current cell are kept.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/DialogoCor.h"

class AmostraCor;
class Dialogos;
class Lumivar;
class Ponto;
class Reta;
class Triangulo;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

class TIncluirObjeto : public QDialog {
    Q_OBJECT
  public:
    // One object built by "OK": the line that the object list shows for it, and the step that
    // hands it to a display file through the adding operation of its kind (a light point and a
    // triangulated object are normalised there as well, so that they show at once). The object
    // leaves with the first call of adicionaAo; a later call adds nothing.
    struct NovoObjeto {
        QString linha;
        std::function<void(Lumivar& mundo)> adicionaAo;
    };
    // Receives each object that "OK" builds, before the dialog closes.
    using Inclusao = std::function<void(const NovoObjeto& novo)>;

    TIncluirObjeto(QWidget* pai, Dialogos& dialogos, Inclusao inclui);
    ~TIncluirObjeto() override;

    // The display file the objects are built for ("OK" builds nothing without one); also restarts
    // the wireframe point names.
    void setMundo(Lumivar* novo);
    Lumivar* getMundo() const { return mundo; }

    // Handlers, named after their controls and events.
    void FormShow();
    void FormPaint();
    void PageControl1Change();
    void OKClick();
    void CancelarClick();
    void CorClick();
    void CBPontoDeLuzClick();
    // The colour the object of the page showing gets, as the swatch shows it.
    TColor corDoObjeto() const;
    void XPontoExit(QLineEdit* caixa);
    void AdicionaPontoWFClick();
    void AdicionaArestaClick();
    void PopupMenuPontosPopup();
    void Apagar1Click();
    void PopupMenuArestasPopup();
    void MenuItem1Click();
    void AdicionaPontoCurvaClick();
    void PopupMenuCurvasPopup();
    void ApagarPonto1Click();
    void AdicionarClick();
    void AdicionarSuperficieClick();
    void AdicionaTrianguloButtonClick();
    void ReflDifusaButtonClick();
    void ReflAmbienteButtonClick();
    void ReflEspecularButtonClick();

    // Whether a collection exists (it is absent until its first element after a showing).
    bool temPontosWireFrame() const { return pontosWireFrame.has_value(); }
    bool temArestasWireFrame() const { return arestasWireFrame.has_value(); }
    bool temPontosCurva() const { return pontosCurva.has_value(); }
    bool temTriangulosObjeto() const { return triangulosObjeto.has_value(); }
    int getContadorPontos() const { return contadorPontos; }
    // The point attached to a grid cell, or none.
    const Ponto* pontoDaCelula(int coluna, int linha) const;

    // Frame.
    QLabel* Label1;
    QLineEdit* NomeObjeto;
    QTabWidget* PageControl1;
    QPushButton* Cor;
    AmostraCor* PaintBoxCor;
    QPushButton* OK;
    QPushButton* Cancelar;
    DialogoCor ColorDialog;

    // Page "Ponto".
    QWidget* TabSheet1;
    QGroupBox* GroupBoxPonto;
    QLineEdit* XPonto;
    QLineEdit* YPonto;
    QLineEdit* ZPonto;
    QCheckBox* CBPontoDeLuz;

    // Page "Reta".
    QWidget* TabSheet2;
    QGroupBox* GroupBoxReta;
    QLineEdit* X1Reta;
    QLineEdit* Y1Reta;
    QLineEdit* Z1Reta;
    QGroupBox* GroupBox3;
    QLineEdit* X2Reta;
    QLineEdit* Y2Reta;
    QLineEdit* Z2Reta;

    // Page "Wire Frame".
    QWidget* TabSheet3;
    QGroupBox* GroupBox4;
    QLineEdit* XWF;
    QLineEdit* YWF;
    QLineEdit* ZWF;
    QPushButton* AdicionaPontoWF;
    QGroupBox* GroupBox7;
    QLabel* Label26;
    QComboBox* Ponto1;
    QLabel* Label27;
    QComboBox* Ponto2;
    QPushButton* AdicionaAresta;
    QGroupBox* GroupBox5;
    QListWidget* ListaPontosWF;
    QGroupBox* GroupBox6;
    QListWidget* ListaArestas;
    QMenu* PopupMenuPontos;
    QAction* Apagar1;
    QMenu* PopupMenuArestas;
    QAction* MenuItem1;

    // Page "Curvas".
    QWidget* TabSheet4;
    QGroupBox* GroupBox8;
    QLineEdit* XCurva;
    QLineEdit* YCurva;
    QLineEdit* ZCurva;
    QPushButton* AdicionaPontoCurva;
    QGroupBox* GroupBoxTipoCurva;
    QRadioButton* Bezier;
    QRadioButton* Hermite;
    QRadioButton* Spline;
    QGroupBox* GroupBox9;
    QListWidget* ListaPontosCurva;
    QMenu* PopupMenuCurvas;
    QAction* ApagarPonto1;

    // Page "Superfíces".
    QWidget* Superfices;
    QGroupBox* GroupBox2;
    QLineEdit* PontoSuperficieX;
    QLineEdit* PontoSuperficieY;
    QLineEdit* PontoSuperficieZ;
    QPushButton* Adicionar;
    QTableWidget* StringGrid;
    QPushButton* AdicionarSuperficie;
    QComboBox* ComboPosicao;
    QGroupBox* GBTipoDaCurva;
    QRadioButton* RadioButtonBezier;
    QRadioButton* RadioButtonSpline;

    // Page "Objeto Triangularizado".
    QWidget* TabSheet5;
    QGroupBox* GroupBox1;
    QLineEdit* X1Triangulo;
    QLineEdit* Y1Triangulo;
    QLineEdit* Z1Triangulo;
    QGroupBox* GroupBox10;
    QLineEdit* X2Triangulo;
    QLineEdit* Y2Triangulo;
    QLineEdit* Z2Triangulo;
    QGroupBox* GroupBox11;
    QLineEdit* X3Triangulo;
    QLineEdit* Y3Triangulo;
    QLineEdit* Z3Triangulo;
    QGroupBox* GroupBox14;
    QLineEdit* VetorXTriangulo;
    QLineEdit* VetorYTriangulo;
    QLineEdit* VetorZTriangulo;
    QPushButton* AdicionaTrianguloButton;
    QGroupBox* GroupBox12;
    QListWidget* ListBoxTriangulos;
    QGroupBox* GroupBox13;
    QPushButton* ReflDifusaButton;
    AmostraCor* PaintBoxCorDifusa;
    QPushButton* ReflAmbienteButton;
    AmostraCor* PaintBoxCorAmbiente;
    QPushButton* ReflEspecularButton;
    AmostraCor* PaintBoxCorEspecular;
    QLabel* Label42;
    QLineEdit* Polimento;
    DialogoCor ColorDialogDifusa;
    DialogoCor ColorDialogAmbiente;
    DialogoCor ColorDialogEspecular;

  protected:
    void showEvent(QShowEvent* evento) override;
    // Enter presses "OK", Esc presses "Cancelar".
    void keyPressEvent(QKeyEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

  private:
    using Pontos = std::vector<std::unique_ptr<Ponto>>;
    using Arestas = std::vector<std::unique_ptr<Reta>>;
    using Triangulos = std::vector<std::unique_ptr<Triangulo>>;
    // Grid points by column, then row, over the whole grid (fixed cells never get one).
    using PontosDaGrade = std::vector<std::vector<std::unique_ptr<Ponto>>>;

    void montaMoldura();
    void montaPaginaPonto();
    void montaPaginaReta();
    void montaPaginaWireFrame();
    void montaPaginaCurvas();
    void montaPaginaSuperficies();
    void montaPaginaTriangulos();
    // Widens the page control (and the dialog, OK and Cancelar keeping their places at the
    // right) until every tab title shows whole, without scroll arrows.
    void alargaParaAsAbas();
    void montaGrade();
    void ligaSinais();
    void ligaMenusDeContexto();

    // A coordinate box (default "0", number check on exit) at the usual place in a group.
    QLineEdit* caixaDeCoordenada(QGroupBox* grupo, int esquerda, int topo);
    // The labels "X:", "Y:", "Z:" and three coordinate boxes of a group.
    void grupoDeCoordenadas(QGroupBox* grupo, int topo, QLineEdit*& x, QLineEdit*& y,
                            QLineEdit*& z);
    QString linhaDePonto(const QString& nome, const QLineEdit* x, const QLineEdit* y,
                         const QLineEdit* z) const;
    std::unique_ptr<Ponto> pontoDasCaixas(const QString& nome, const QLineEdit* x,
                                          const QLineEdit* y, const QLineEdit* z) const;
    void mensagem(const QString& texto);
    void apagaArestasDoPonto(const Ponto* ponto);
    void removeAresta(int indice);

    // The steps of "OK", one per page; false when the page rejects its input.
    bool incluiPonto();
    bool incluiReta();
    bool incluiWireFrame();
    bool incluiCurva();
    bool incluiSuperficie();
    bool incluiObjetoTriangularizado();
    void entrega(const QString& linha, std::function<void(Lumivar&)> adicionaAo);

    void limpaGrade();
    void ajustaPontosDaGrade();
    void celulaAtualMudou(int linha, int coluna, int linhaAnterior, int colunaAnterior);

    // The size of the surface grid at every showing, its fixed first row and column included.
    static constexpr int colunasIniciais = 5;
    static constexpr int linhasIniciais = 5;
    // The text of a number box at every showing.
    static inline const QString textoZero = QStringLiteral("0");

    Dialogos& dialogos;
    Inclusao inclui;
    Lumivar* mundo = nullptr;
    std::optional<Pontos> pontosWireFrame;
    std::optional<Pontos> pontosCurva;
    std::optional<Arestas> arestasWireFrame;
    std::optional<Triangulos> triangulosObjeto;
    PontosDaGrade pontosDaGrade;
    int contadorPontos = 0;
    bool corEscolhida = false;  // "Cor" gave a colour in this showing
    std::vector<QLineEdit*> caixasDeCoordenada;
};
