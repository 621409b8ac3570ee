/*
 * Builds the main window and turns its controls, menus and mouse drags into calls on the current
 * world, lumivar. The world draws into figuraViewport and reports back through the callbacks set
 * by avisaFiguras, which lead to figuraPronta, the status text and the viewport. Worlds read from
 * files are built on a bitmap of their own and take the place of lumivar once complete; the list,
 * the insertion dialog and the undo stack must then follow, since they refer to the world's
 * objects. The clean state of pilhaDesfazer drives the window's modified mark. While trabalho is
 * set, paints and animation steps leave the world alone.
 */
#include "ui/UGer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <new>

#include "base/Cancelamento.h"
#include "base/NumeroLeniente.h"
#include "base/Progresso.h"
#include "base/Truncamento.h"
#include "commands/ComandosDeArquivo.h"
#include "core/EstatisticasDoDesenho.h"
#include "core/PassoDaVista.h"
#include "core/Ulumivar.h"
#include "objects/MensagensDeArquivo.h"
#include "objects/Objetotriangularizado.h"
#include "objects/TipoDeObjeto.h"
#include "tools/FiguraPNG.h"
#include "ui/AmostraCor.h"
#include "ui/CampoReal.h"
#include "ui/Formulario.h"
#include "ui/Icones.h"
#include "ui/Numeros.h"
#include "ui/QuadroViewport.h"
#include "ui/RecuperacaoDoMundo.h"
#include "ui/Sobre.h"
#include "ui/UInsObj.h"
#include "ui/UTrans.h"

namespace {

constexpr int larguraArea = 660;
constexpr int alturaArea = 493;
constexpr float grausPorGiro = 15.0f;

// 1234567 -> "1.234.567"
QString comMilhares(long long n) {
    QString digitos = QString::number(n < 0 ? -n : n);
    // Dots go in from the right, so the positions still to come do not shift: for 1234567 (7
    // digits) i is 4, giving "1234.567", then 1, giving "1.234.567". Up to three digits i starts
    // at 0 or below and nothing is inserted.
    for (int i = static_cast<int>(digitos.size()) - 3; i > 0; i -= 3) {
        digitos.insert(i, QLatin1Char('.'));
    }
    return n < 0 ? QStringLiteral("-") + digitos : digitos;
}

QString comoQString(std::string_view texto) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

QString quantidade(long long n, const QString& singular, const QString& plural) {
    // Just 1 takes the singular: 0 gives "0 objetos" and 1200 gives "1.200 objetos".
    return comMilhares(n) + QLatin1Char(' ') + (n == 1 ? singular : plural);
}

QString prefixoNaLista(const ObjetoGrafico& objeto) {
    const auto tipo = tipoDoObjeto(objeto);
    // An object whose type is not recognised is listed by its name alone, like the surfaces.
    if (!tipo) {
        return {};
    }
    switch (*tipo) {
        case TipoDeObjeto::ponto:
            return QStringLiteral("Ponto: ");
        case TipoDeObjeto::reta:
            return QStringLiteral("Reta: ");
        case TipoDeObjeto::wireFrame:
            return QStringLiteral("WireFrame: ");
        case TipoDeObjeto::curva:
            return QStringLiteral("Curva: ");
        case TipoDeObjeto::superficie:
        case TipoDeObjeto::objetoTriangularizado:
            break;
    }
    // Surfaces and triangulated objects are listed by their name alone.
    return {};
}

}  // namespace

TGerente::TGerente(Dialogos& dialogosDoPrograma, QWidget* pai)
    : QMainWindow(pai, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                           Qt::WindowCloseButtonHint),
      dialogos(dialogosDoPrograma),
      figuraViewport(GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao),
      ColorDialog(dialogosDoPrograma) {
    // The colour must be in the dialog before criaRayTracing runs, because the swatch made there
    // is painted from it.
    ColorDialog.setCor(0xFFFFFF);
    setObjectName(QStringLiteral("Gerente"));
    setAcceptDrops(true);
    // Created before criaMenus, which asks the stack for the undo and redo actions.
    pilhaDesfazer = new QUndoStack(this);
    atualizaTitulo();
    aplicaFonteDoFormulario(*this);

    auto* area = new QWidget(this);
    // The start-up size is the least; the window grows, and the viewport with it.
    area->setMinimumSize(larguraArea, alturaArea);
    area->resize(larguraArea, alturaArea);
    setCentralWidget(area);
    criaLista(area);
    criaWindow(area);
    criaRayTracing(area);
    criaProjecao(area);
    criaViewport(area);
    // The captions can be widened once the groups above are built, since alargaLegendas
    // dereferences controls made by three of them.
    alargaLegendas();
    criaMenus();
    criaPopup();
    criaNavegacao();
    Estado = new QLabel(this);
    statusBar()->addWidget(Estado, 1);
    statusBar()->setSizeGripEnabled(false);
    criaBarraDeTrabalho();
    criaAjusteDoTamanho(*area);

    Timer = new QTimer(this);
    Timer->setInterval(100);
    // Comes after every control has been created and given its first state. The handlers use
    // lumivar, which is still null here; no event is delivered until the constructor has returned
    // to the event loop.
    ligaEventos();

    lumivar = criaLumivar();
    // Called by hand because the picture was drawn while the world was being constructed, before
    // avisaFiguras had given it a callback. lumivar has to be set first: the status text is read
    // from it.
    figuraPronta();  // the new display file has drawn the empty world
    Timer->start();
}

TGerente::~TGerente() {
    // The undo stack, a child destroyed after this window's own part, reports its clearing to
    // nobody.
    pilhaDesfazer->disconnect(this);
}

// --- Layout -----------------------------------------------------------------------------------

void TGerente::criaLista(QWidget* area) {
    Objetos = criaRotulo(area, QStringLiteral("Objetos"), 10, 0);
    Itens = new QListWidget(area);
    posiciona(*Itens, 6, 13, 193, 97);
    Itens->setUniformItemSizes(true);
    Itens->setToolTip(QStringLiteral(
        "Clique com o botão direito do mouse em um objeto para aplicar as transformações"));
    // With this policy Qt emits customContextMenuRequested instead of handling the right click
    // itself; ligaEventos opens PopupMenu1 from that signal.
    Itens->setContextMenuPolicy(Qt::CustomContextMenu);
    Objetos->setBuddy(Itens);
}

void TGerente::criaWindow(QWidget* area) {
    Window = new QGroupBox(QStringLiteral("Window"), area);
    posiciona(*Window, 6, 111, 193, 183);

    // Makes a flat tool button as a child of the Window group, so the coordinates given count from
    // the corner of the group and not of the window.
    auto botaoRapido = [this](Icone icone, const QString& dica, int x, int y, int l, int a) {
        auto* botao = new QToolButton(Window);
        posiciona(*botao, x, y, l, a);
        botao->setIcon(criaIcone(icone));
        botao->setToolTip(dica);
        botao->setAutoRaise(true);
        return botao;
    };
    auto botaoComFigura = [this](Icone icone, const QString& dica, int x, int y, int l, int a) {
        auto* botao = new QPushButton(Window);
        posiciona(*botao, x, y, l, a);
        botao->setIcon(criaIcone(icone));
        botao->setToolTip(dica);
        return botao;
    };
    Cima = botaoRapido(Icone::cima, QStringLiteral("Cima"), 40, 13, 34, 34);
    Esq = botaoRapido(Icone::esquerda, QStringLiteral("Esquerda"), 9, 37, 29, 36);
    Dir = botaoRapido(Icone::direita, QStringLiteral("Direita"), 76, 36, 30, 36);
    Baixo = botaoRapido(Icone::baixo, QStringLiteral("Baixo"), 40, 49, 34, 34);
    Frente = botaoComFigura(Icone::frente, QStringLiteral("Frente"), 115, 35, 34, 37);
    Traz = new QToolButton(Window);
    posiciona(*Traz, 151, 35, 34, 37);
    Traz->setIcon(criaIcone(Icone::tras));
    Traz->setToolTip(QStringLiteral("Trás"));
    // A tool button by default takes the focus from the Tab key but not from a click. With
    // StrongFocus a click here takes the focus away from the step box, as a click on a button that
    // accepts the focus does.
    Traz->setFocusPolicy(Qt::StrongFocus);
    ZoomIn = botaoComFigura(Icone::zoomIn, QStringLiteral("Aproximar (zoom in)"), 8, 84, 32, 31);
    ZoomOut = botaoComFigura(Icone::zoomOut, QStringLiteral("Afastar (zoom out)"), 46, 84, 32, 31);

    Label1 = criaRotulo(Window, QStringLiteral("Passo"), 129, 79);
    PassoEB = new QLineEdit(QStringLiteral("10"), Window);
    posiciona(*PassoEB, 126, 92, 42, 21);
    Label1->setBuddy(PassoEB);
    Label2 = criaRotulo(Window, QStringLiteral("%"), 172, 95);

    RotacionaDireita =
        botaoComFigura(Icone::rotacionaDireita, QStringLiteral("Girar +15°"), 46, 119, 33, 35);
    RotacionaEsquerda =
        botaoComFigura(Icone::rotacionaEsquerda, QStringLiteral("Girar -15°"), 82, 119, 33, 35);
    Label6 = criaRotulo(Window, QStringLiteral("Eixo"), 122, 115);
    ComboBoxEixo = new QComboBox(Window);
    posiciona(*ComboBoxEixo, 117, 130, 36, 22);
    // The order is a rule: rotaciona reads the index, 0 for X, 1 for Y and anything else for Z.
    ComboBoxEixo->addItems({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")});
    ComboBoxEixo->setCurrentIndex(0);
    Label6->setBuddy(ComboBoxEixo);

    AtivaClipping = new QCheckBox(QStringLiteral("Ativar Clipping"), Window);
    posiciona(*AtivaClipping, 47, 158, 91, 17);
}

void TGerente::criaRayTracing(QWidget* area) {
    RayTracing = new QCheckBox(QStringLiteral("Modo Ray-Tracing"), area);
    posiciona(*RayTracing, 48, 301, 113, 17);

    GBRayTracing = new QGroupBox(QStringLiteral("Ray Tracing"), area);
    posiciona(*GBRayTracing, 8, 321, 191, 125);
    Label3 = criaRotulo(GBRayTracing, QStringLiteral("Componentes de luz:"), 8, 15);
    // Light components start checked; CBSuave is unchecked again below. setChecked does not emit
    // clicked, the signal these boxes are later connected to, so setting a mark from code does not
    // reach the world.
    auto caixa = [this](const QString& texto, int x, int y, int l) {
        auto* c = new QCheckBox(texto, GBRayTracing);
        posiciona(*c, x, y, l, 17);
        c->setChecked(true);
        return c;
    };
    CBAmbiente = caixa(QStringLiteral("Ambiente"), 9, 30, 65);
    CBDifusa = caixa(QStringLiteral("Difusa"), 92, 30, 53);
    CBEspecular = caixa(QStringLiteral("Especular"), 9, 54, 68);
    CBSombra = caixa(QStringLiteral("Sombra"), 92, 54, 68);
    CBSuave = caixa(QStringLiteral("Sombreamento suave"), 9, 78, 120);
    CBSuave->setChecked(false);
    CorLuzAmbiente = new QPushButton(QStringLiteral("Cor da luz ambiente"), GBRayTracing);
    posiciona(*CorLuzAmbiente, 9, 100, 103, 21);
    PaintBoxCor = new AmostraCor(GBRayTracing);
    posiciona(*PaintBoxCor, 118, 99, 26, 19);
    // Gives the swatch its first colour, taken from ColorDialog, which the constructor has already
    // set to white.
    PaintBoxCorPaint();

    Label5 = criaRotulo(GBRayTracing, QStringLiteral("K"), 141, 12);
    Label5->hide();
    ValorK = new QLineEdit(QStringLiteral("0.01"), GBRayTracing);
    posiciona(*ValorK, 152, 12, 33, 21);
    ValorK->hide();
}

void TGerente::criaProjecao(QWidget* area) {
    GroupBoxProjecao = new QGroupBox(QStringLiteral("Projeção"), area);
    posiciona(*GroupBoxProjecao, 6, 450, 193, 40);
    RadioButton1 = new QRadioButton(QStringLiteral("Paralela"), GroupBoxProjecao);
    posiciona(*RadioButton1, 10, 16, 65, 17);
    // Done before ligaEventos connects toggled: with the connection in place this would call
    // RadioButton1Click while there is no world yet.
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Perspectiva"), GroupBoxProjecao);
    posiciona(*RadioButton2, 92, 16, 81, 17);
}

void TGerente::criaViewport(QWidget* area) {
    ViewportGB = new QGroupBox(QStringLiteral("Viewport"), area);
    posiciona(*ViewportGB, 204, 8, 453, 462);
    // The widget keeps a reference to figuraViewport and takes its size from it. Whatever world is
    // current therefore has to draw into this same bitmap, which is why a loaded world is moved
    // onto it with mudaViewport.
    Viewport = new QuadroViewport(figuraViewport, ViewportGB);
    Viewport->move(7, 15);
}

void TGerente::alargaLegendas() {
    // The element type is written out because check boxes and radio buttons are different pointer
    // types, from which a plain braced list could not deduce one.
    for (QWidget* controle : std::initializer_list<QWidget*>{AtivaClipping, RayTracing, CBAmbiente,
                                                             CBDifusa, CBEspecular, CBSombra,
                                                             CBSuave, RadioButton1, RadioButton2}) {
        alargaParaOTexto(*controle);
    }
}

void TGerente::criaMenus() {
    Arquivo1 = menuBar()->addMenu(QStringLiteral("&Arquivo"));
    Novo1 = Arquivo1->addAction(QStringLiteral("&Novo"));
    Novo1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    Abrir1 = Arquivo1->addAction(QStringLiteral("&Abrir..."));
    Abrir1->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_A), QKeySequence(Qt::CTRL | Qt::Key_O)});
    Adiciona1 = Arquivo1->addAction(QStringLiteral("A&dicionar objetos do arquivo..."));
    Adiciona1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    ImportaMalha = Arquivo1->addAction(QStringLiteral("Importar malha..."));
    ImportaMalha->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    A1 = Arquivo1->addAction(QStringLiteral("Abrir descrição do ray tracing..."));
    A1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    Salvar2 = Arquivo1->addAction(QStringLiteral("&Salvar"));
    Salvar2->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    Salvar1 = Arquivo1->addAction(QStringLiteral("Salvar &Como..."));
    Salvar1->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    ExportarImagem = Arquivo1->addAction(QStringLiteral("Exportar imagem..."));
    ExportarAnimacao = Arquivo1->addAction(QStringLiteral("Exportar animação..."));
    Sair1 = Arquivo1->addAction(QStringLiteral("Sai&r"));
    Sair1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    criaRecentes();

    Editar1 = menuBar()->addMenu(QStringLiteral("&Editar"));
    // The action made by the stack enables and disables itself and adds the text of the next
    // command to the caption, as in "Desfazer mudar a cor da luz ambiente". The commands' texts
    // are therefore written to follow this word.
    Desfazer1 = pilhaDesfazer->createUndoAction(this, QStringLiteral("Desfazer"));
    Desfazer1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Refazer1 = pilhaDesfazer->createRedoAction(this, QStringLiteral("Refazer"));
    Refazer1->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    Editar1->addAction(Desfazer1);
    Editar1->addAction(Refazer1);

    Objetos1 = menuBar()->addMenu(QStringLiteral("&Objetos"));
    Inserir1 = Objetos1->addAction(QStringLiteral("&Inserir"));
    Inserir1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));

    Ajuda1 = menuBar()->addMenu(QStringLiteral("A&juda"));
    Sobre1 = Ajuda1->addAction(QStringLiteral("&Sobre"));
}

// The entries that need an object start disabled; PopupMenu1Popup sets them, and Animar, by the
// selection. Inserir needs no object and stays enabled.
void TGerente::criaPopup() {
    PopupMenu1 = new QMenu(this);
    Animar = PopupMenu1->addAction(QStringLiteral("Animar"));
    AplicTrans2D = PopupMenu1->addAction(QStringLiteral("Aplicar transformação 2D"));
    AplicTrans2D->setEnabled(false);
    Apaga1 = PopupMenu1->addAction(QStringLiteral("Apaga"));
    Apaga1->setEnabled(false);
    Incluir1 = PopupMenu1->addAction(QStringLiteral("&Inserir"));
}

void TGerente::ligaEventos() {
    connect(Dir, &QToolButton::clicked, this, [this] { DirClick(); });
    connect(Esq, &QToolButton::clicked, this, [this] { EsqClick(); });
    connect(Cima, &QToolButton::clicked, this, [this] { CimaClick(); });
    connect(Baixo, &QToolButton::clicked, this, [this] { BaixoClick(); });
    connect(Frente, &QPushButton::clicked, this, [this] { FrenteClick(); });
    connect(Traz, &QToolButton::clicked, this, [this] { TrazClick(); });
    connect(ZoomIn, &QPushButton::clicked, this, [this] { ZoomInClick(); });
    connect(ZoomOut, &QPushButton::clicked, this, [this] { ZoomOutClick(); });
    connect(RotacionaDireita, &QPushButton::clicked, this, [this] { RotacionaDireitaClick(); });
    connect(RotacionaEsquerda, &QPushButton::clicked, this, [this] { RotacionaEsquerdaClick(); });
    // clicked comes from the user and not from setChecked, so a mark can be made to follow the
    // world without calling the handler back. The radio buttons below use toggled and do react to
    // changes made by code.
    connect(AtivaClipping, &QCheckBox::clicked, this, [this] { AtivaClippingClick(); });
    // toggled, not clicked: a click on the button already chosen changes nothing.
    connect(RadioButton1, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) {
            RadioButton1Click();
        }
    });
    connect(RadioButton2, &QRadioButton::toggled, this, [this](bool marcado) {
        if (marcado) {
            RadioButton2Click();
        }
    });
    new AoSairDoCampo(*PassoEB, [this] { PassoEBExit(); });
    // These callbacks run inside the viewport's own event handlers; ViewportPaint in particular
    // runs in the middle of a paint.
    Viewport->aoPintar = [this] { ViewportPaint(); };
    Viewport->aoPressionar = [this](int x, int y) { ViewportMouseDown(x, y); };
    Viewport->aoMover = [this](Qt::MouseButtons b, int x, int y) { ViewportMouseMove(b, x, y); };

    connect(RayTracing, &QCheckBox::clicked, this, [this] { RayTracingClick(); });
    connect(CBAmbiente, &QCheckBox::clicked, this, [this] { CBAmbienteClick(); });
    connect(CBDifusa, &QCheckBox::clicked, this, [this] { CBDifusaClick(); });
    connect(CBEspecular, &QCheckBox::clicked, this, [this] { CBEspecularClick(); });
    connect(CBSombra, &QCheckBox::clicked, this, [this] { CBSombraClick(); });
    connect(CBSuave, &QCheckBox::clicked, this, [this] { CBSuaveClick(); });
    connect(CorLuzAmbiente, &QPushButton::clicked, this, [this] { CorLuzAmbienteClick(); });
    new AoSairDoCampo(*ValorK, [this] { ValorKExit(); });

    connect(Novo1, &QAction::triggered, this, [this] { Novo1Click(); });
    connect(Abrir1, &QAction::triggered, this, [this] { Abrir1Click(); });
    connect(Adiciona1, &QAction::triggered, this, [this] { Adiciona1Click(); });
    connect(ImportaMalha, &QAction::triggered, this, [this] { ImportaMalhaClick(); });
    connect(A1, &QAction::triggered, this, [this] { A1Click(); });
    connect(Salvar2, &QAction::triggered, this, [this] { Salvar2Click(); });
    connect(Salvar1, &QAction::triggered, this, [this] { Salvar1Click(); });
    connect(ExportarImagem, &QAction::triggered, this, [this] { ExportarImagemClick(); });
    connect(ExportarAnimacao, &QAction::triggered, this, [this] { ExportarAnimacaoClick(); });
    connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });
    connect(Inserir1, &QAction::triggered, this, [this] { Inserir1Click(); });
    connect(Sobre1, &QAction::triggered, this, [this] { Sobre1Click(); });

    connect(Itens, &QListWidget::itemSelectionChanged, this, [this] { atualizaDestaque(); });
    // Saving, undoing back to the saved state or leaving it changes the modified mark through this
    // signal. It is emitted when the clean state changes, so code that needs a given mark whatever
    // the state was before sets it directly as well.
    connect(pilhaDesfazer, &QUndoStack::cleanChanged, this,
            [this](bool limpo) { setWindowModified(!limpo); });
    // The menu entries are settled before the menu opens. The position comes in the coordinates of
    // the list's inner viewport, hence the mapping through Itens->viewport().
    connect(Itens, &QListWidget::customContextMenuRequested, this, [this](const QPoint& onde) {
        ItensContextPopup(onde);
        PopupMenu1->popup(Itens->viewport()->mapToGlobal(onde));
    });
    connect(Animar, &QAction::triggered, this, [this] { AnimarClick(); });
    connect(AplicTrans2D, &QAction::triggered, this, [this] { AplicTrans2DClick(); });
    connect(Apaga1, &QAction::triggered, this, [this] { Apaga1Click(); });
    connect(Incluir1, &QAction::triggered, this, [this] { Incluir1Click(); });

    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

// --- The display file and its pictures --------------------------------------------------------

std::unique_ptr<Lumivar> TGerente::criaLumivar() {
    // The world draws itself as it is constructed, before avisaFiguras gives it callbacks, so
    // whoever calls this announces the first picture.
    auto novo = std::make_unique<Lumivar>(figuraViewport);
    avisaFiguras(*novo);
    return novo;
}

// k is a copy taken on this thread, so the function returned does not read the window's member
// while the work runs.
std::function<void(Lumivar&)> TGerente::preparoDoMundoNovo() const {
    // Set on the work's thread, before the new world's first picture; avisaFiguras does the rest
    // once the world is back on this thread.
    return [k = suavizacaoDaVista](Lumivar& mundo) { mundo.setSuavizacao(k); };
}

// The callbacks hold the world's address and compare it with lumivar at the time of the call.
// Moving the unique_ptr into lumivar leaves the object where it is, so the same callbacks come
// into force when the world becomes the current one, with nothing to set again.
void TGerente::avisaFiguras(Lumivar& mundo) {
    mundo.setSuavizacao(suavizacaoDaVista);
    // A world that is not (yet) the current one draws only while it is being built, and the
    // picture it draws is not announced.
    mundo.setAvisoNovaImagem([this, &mundo] {
        if (&mundo == lumivar.get()) {
            figuraPronta();
        }
    });
    // The current world traces its pictures away from this thread (see executaDesenho).
    mundo.setExecutorDoTracado([this, &mundo](const std::function<void(Progresso&)>& passe) {
        if (&mundo == lumivar.get()) {
            executaDesenho(passe);
        } else {
            // The pass runs at once on the calling thread, with a progress object that nobody
            // reads.
            Progresso semRelato;
            passe(semRelato);
        }
    });
}

// lumivar must already hold the world that drew the picture, since the duration and the counts are
// read from it. The highlight is brought up to date before the viewport is told, so the paint that
// follows has both.
void TGerente::figuraPronta() {
    ++figurasProntas;
    atualizaDestaque();
    Viewport->novaFigura();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(lumivar->getDuracaoDoUltimoDesenho())
            .count();
    // The text reads, for example, "Vetorial: 1 objeto, 12 ms" or "Ray tracing: 1.234 triângulos,
    // 2 luzes, 2.500 ms". It replaces whatever the label showed, such as the summary of an import.
    Estado->setText(descricaoDoDesenho() + QStringLiteral(", ") + comMilhares(ms) +
                    QStringLiteral(" ms"));
}

QString TGerente::descricaoDoDesenho() const {
    const auto e = estatisticasDoDesenho(*lumivar);
    const auto n = [](std::size_t v) { return static_cast<long long>(v); };
    if (!e.rayTracing) {
        return QStringLiteral("Vetorial: ") +
               quantidade(n(e.objetos), QStringLiteral("objeto"), QStringLiteral("objetos"));
    }
    return QStringLiteral("Ray tracing: ") +
           quantidade(n(e.triangulos), QStringLiteral("triângulo"), QStringLiteral("triângulos")) +
           QStringLiteral(", ") +
           quantidade(n(e.luzes), QStringLiteral("luz"), QStringLiteral("luzes"));
}

// --- Viewing controls -------------------------------------------------------------------------

int TGerente::passo() const {
    // Buttons use the integer part of the box: "12.9" gives 12 and a text that starts with no
    // number gives 0. Dragging reads the same box as a real number.
    return leInteiroInicial(PassoEB->text().toStdString());
}

void TGerente::DirClick() {
    lumivar->move(passo(), Direcao::direita);
}
void TGerente::EsqClick() {
    lumivar->move(passo(), Direcao::esquerda);
}
void TGerente::CimaClick() {
    lumivar->move(passo(), Direcao::cima);
}
void TGerente::BaixoClick() {
    lumivar->move(passo(), Direcao::baixo);
}
void TGerente::FrenteClick() {
    lumivar->move(passo(), Direcao::frente);
}
void TGerente::TrazClick() {
    lumivar->move(passo(), Direcao::traz);
}
void TGerente::ZoomInClick() {
    lumivar->zoomIn(passo());
}
void TGerente::ZoomOutClick() {
    lumivar->zoomOut(passo());
}

// The axis comes from the position in the combo box, not from its text. The default branch takes
// index 2, Z, and also -1, which Qt gives when nothing is chosen.
void TGerente::rotaciona(float graus) {
    switch (ComboBoxEixo->currentIndex()) {
        case 0:
            lumivar->rotacionaX(graus);
            break;
        case 1:
            lumivar->rotacionaY(graus);
            break;
        default:
            lumivar->rotacionaZ(graus);
            break;
    }
}

void TGerente::RotacionaDireitaClick() {
    rotaciona(grausPorGiro);
}
void TGerente::RotacionaEsquerdaClick() {
    rotaciona(-grausPorGiro);
}

void TGerente::AtivaClippingClick() {
    // The box has already flipped when clicked is emitted, so isChecked is the state just asked
    // for. The switch is set first so that the redraw can use it.
    lumivar->setClipping(AtivaClipping->isChecked());
    lumivar->redesenha();
}

void TGerente::RadioButton1Click() {
    lumivar->setParalela(true);
}
void TGerente::RadioButton2Click() {
    lumivar->setParalela(false);
}

void TGerente::ViewportPaint() {
    if (trabalho != nullptr) {
        return;  // the world is not drawn while work runs: the picture stays as it is
    }
    if (TimerDoTamanho != nullptr && TimerDoTamanho->isActive()) {
        return;  // the window is being resized: drawn once at the new side when it stops
    }
    if (!lumivar->getModoRayTracing()) {
        // Drawn within the paint: the world's callback reaches novaFigura while the viewport is
        // still in paintEvent, which then puts this new picture on the screen.
        lumivar->redesenha();
        return;
    }
    // A traced picture may take long and runs its pass off this thread, which a paint must not
    // wait for: this paint shows the picture the viewport has, and the world is traced again
    // right after it (once for any number of paints meanwhile).
    if (!redesenhoAdiado) {
        redesenhoAdiado = true;
        QTimer::singleShot(0, this, [this] {
            // Lowered before the redraw, so that a later paint can ask for another one. trabalho
            // is tested again because work may have begun between the paint and this call. The
            // picture traced here arrives as a new one, so the paint that shows it does not come
            // back to ViewportPaint.
            redesenhoAdiado = false;
            if (trabalho == nullptr) {
                lumivar->redesenha();
            }
        });
    }
}

void TGerente::ViewportMouseDown(int x, int y) {
    // The press becomes the starting point, so the first move of a drag is measured from where the
    // button went down.
    ultimoX = x;
    ultimoY = y;
}

void TGerente::ViewportMouseMove(Qt::MouseButtons botoes, int x, int y) {
    if (botoes & Qt::MiddleButton) {
        ViewportMiddleMove(x, y);
    }
    // The step is a percentage taken six times per pixel: with 10 in the box the factor is 10 *
    // 0.01 * 6 = 0.6, so 20 pixels give 12. Unlike passo, this keeps the decimals: "2.5" gives
    // 0.15, where the buttons would use 2.
    const float fator = static_cast<float>(
        static_cast<double>(leNumeroLeniente(PassoEB->text().toStdString())) * 0.01 * 6.0);
    auto passoDoArraste = [fator](int delta) {
        return truncaParaInteiro<int>(static_cast<double>(delta) * static_cast<double>(fator));
    };
    // A previous coordinate of 0 gives no movement on that axis. A drag the opposite way gives a
    // negative step in the same direction constant, so no second constant is needed.
    if ((botoes & Qt::RightButton) && ultimoY != 0) {
        lumivar->move(passoDoArraste(y - ultimoY), Direcao::traz);
    }
    if (botoes & Qt::LeftButton) {
        // The two axes are separate steps: a slanted drag calls move twice for one event.
        if (ultimoX != 0) {
            lumivar->move(passoDoArraste(x - ultimoX), Direcao::direita);
        }
        if (ultimoY != 0) {
            lumivar->move(passoDoArraste(y - ultimoY), Direcao::baixo);
        }
    }
    // Kept on moves without a button too, so the difference is between two neighbouring events and
    // not the distance from the press.
    ultimoX = x;
    ultimoY = y;
}

void TGerente::PassoEBExit() {
    // A text that is not one whole number, such as "12abc", ends here with the box left to
    // verificaCampoReal.
    if (!verificaCampoReal(*PassoEB, dialogos, this)) {
        return;
    }
    // The range is checked on the integer part, the value the buttons use: "12.9" is judged as 12.
    // A value refused is replaced by 10, the step the window starts with.
    const int valor = passo();
    if (!passoDaVista::aceito(valor)) {
        dialogos.mensagem(nullptr, comoQString(passoDaVista::foraDaFaixa),
                          QStringLiteral("ATENÇÃO"));
        PassoEB->setText(QStringLiteral("10"));
    }
}

// --- Menus, object list, popup menu and animation ---------------------------------------------

void TGerente::Inserir1Click() {
    // The dialog works on a plain pointer to the world, so it gets the current one each time
    // before it opens.
    entregaMundoAoIncluirObjeto();
    IncluirObjeto->exec();
}

void TGerente::entregaMundoAoIncluirObjeto() {
    if (!IncluirObjeto) {
        IncluirObjeto =
            new TIncluirObjeto(this, dialogos, [this](const TIncluirObjeto::NovoObjeto& novo) {
                incluiObjeto(novo.linha, novo.adicionaAo);
            });
    }
    // Outside the test on purpose: the dialog is made once and kept, while lumivar is replaced by
    // New, Open and scenes. Without this call it would go on pointing to a world already
    // destroyed.
    IncluirObjeto->setMundo(lumivar.get());
}

void TGerente::Incluir1Click() {
    Inserir1Click();
}

void TGerente::AplicTrans2DClick() {
    // Made on first use and kept. The function it is given captures the window alone, so the
    // object to transform is not fixed when the dialog is created.
    if (!Transformacao) {
        Transformacao =
            new TTransformacao(this, dialogos,
                               [this](const TriplaOpcional& translacao,
                                      const TriplaOpcional& escala, const TriplaOpcional& rotacao) {
                                   transformaSelecionado(translacao, escala, rotacao);
                               });
    }
    Transformacao->exec();
}

void TGerente::Sobre1Click() {
    if (!AboutBox) {
        AboutBox = new TAboutBox(this);
    }
    AboutBox->exec();
}

int TGerente::linhaSelecionada() const {
    // The selection is asked for, not the current row, because a QListWidget can have a current
    // row with nothing selected. -1 means no selection, and PopupMenu1Popup relies on that.
    const auto selecionados = Itens->selectedItems();
    if (selecionados.isEmpty()) {
        return -1;
    }
    return Itens->row(selecionados.front());
}

void TGerente::PopupMenu1Popup() {
    const bool haSelecao = linhaSelecionada() >= 0;
    Animar->setEnabled(haSelecao);
    AplicTrans2D->setEnabled(haSelecao);
    Apaga1->setEnabled(haSelecao);
}

void TGerente::TimerTimer() {
    if (trabalho != nullptr) {
        return;  // a step of the animation comes due while a drawing has not yet shown its bar
    }
    lumivar->anima();
}

void TGerente::atualizaListaObjetos() {
    // The rows are rebuilt in the order of getObjetos, so row n stands for object n: a list
    // position can serve as an object index. Clearing also drops the selection.
    Itens->clear();
    for (const auto& objeto : lumivar->getObjetos()) {
        Itens->addItem(prefixoNaLista(*objeto) + QString::fromStdString(objeto->getNome()));
    }
}

// --- Ray-tracing controls ---------------------------------------------------------------------

void TGerente::RayTracingClick() {
    // This handler and the ones for the light boxes below share a shape: copy the state of one box
    // into the world, then draw once. The drawing comes from the separate redesenha call.
    lumivar->setModoRayTracing(RayTracing->isChecked());
    lumivar->redesenha();
}

void TGerente::CBAmbienteClick() {
    lumivar->setLuzAmbiente(CBAmbiente->isChecked());
    lumivar->redesenha();
}

void TGerente::CBDifusaClick() {
    lumivar->setLuzDifusa(CBDifusa->isChecked());
    lumivar->redesenha();
}

void TGerente::CBEspecularClick() {
    lumivar->setLuzEspecular(CBEspecular->isChecked());
    lumivar->redesenha();
}

void TGerente::CBSombraClick() {
    lumivar->setSombra(CBSombra->isChecked());
    lumivar->redesenha();
}

void TGerente::CBSuaveClick() {
    lumivar->setSombreamentoSuave(CBSuave->isChecked());
    lumivar->redesenha();
}

void TGerente::CorLuzAmbienteClick() {
    // Both colours are kept before the dialog runs: executa may change the dialog's own, and
    // undoing has to put back the dialog's and the world's. After a cancel neither the world nor
    // the undo stack has been touched.
    const TColor antes = ColorDialog.getCor();
    const Cor corAntes = lumivar->getCorLuzAmbiente();
    if (!ColorDialog.executa(this)) {
        return;
    }
    PaintBoxCorPaint();
    const TColor depois = ColorDialog.getCor();
    lumivar->setCorLuzAmbiente(Cor(depois));
    lumivar->redesenha();
    // The world file keeps the colour, so the change is one of the world: undone, the swatch,
    // the dialog and the light go back to the colour before.
    const auto poe = [this](TColor dialogo, const Cor& cor) {
        // The dialog comes first because PaintBoxCorPaint reads the colour from it; in the other
        // order the swatch would show the colour before.
        ColorDialog.setCor(dialogo);
        PaintBoxCorPaint();
        lumivar->setCorLuzAmbiente(cor);
        lumivar->redesenha();
    };
    // Taken after the change, which touches no object, so the list is the same on both sides of
    // the command.
    const auto lista = ComandoMundo::Lista::de(*Itens);
    // The functions hold their colours by value, since the command stays on the stack long after
    // this method has returned.
    registra(
        QStringLiteral("mudar a cor da luz ambiente"), lista,
        [poe, depois] { poe(depois, Cor(depois)); },
        [poe, antes, corAntes] { poe(antes, corAntes); });
}

void TGerente::PaintBoxCorPaint() {
    // The swatch shows the dialog's colour, not the world's, so code that changes the light must
    // set ColorDialog first.
    PaintBoxCor->pinta(ColorDialog.getQColor());
}

void TGerente::ValorKExit() {
    lumivar->setValorK(leNumeroLeniente(ValorK->text().toStdString()));
}

// --- File commands ----------------------------------------------------------------------------

void TGerente::trocaMundo(std::unique_ptr<Lumivar> novo, const QString& nomeArquivo) {
    // A new display file starts with parallel projection and clipping off, as New and Open
    // leave them, and has drawn itself while it was built: that picture is announced once and
    // the controls are made to show its switches, with no further redraw.
    lumivar = std::move(novo);
    // Reads the new world through lumivar, so it can come only after the assignment.
    figuraPronta();
    arquivoAtual = nomeArquivo;
    // The steps recorded belong to the objects of the world just replaced, so they cannot be kept
    // for the new one.
    pilhaDesfazer->clear();
    // The new world is the one saved (an empty stack after a scene is not clean until then).
    pilhaDesfazer->setClean();
    // Set directly too, because setClean emits cleanChanged only if the stack was not clean
    // already.
    setWindowModified(false);
    retiraRecuperacao();
    atualizaTitulo();
    mostraChavesDoMundo();
    atualizaListaObjetos();
    // The insertion dialog may still hold the world destroyed above; this gives it the new one.
    entregaMundoAoIncluirObjeto();
}

void TGerente::Novo1Click() {
    if (!confirmaDescarte()) {
        return;
    }
    // The old world goes before the new one is built on the same figuraViewport. Meanwhile lumivar
    // is null, so callbacks that compare against it announce nothing until trocaMundo. The empty
    // name passed there makes the next save ask for one.
    lumivar.reset();
    trocaMundo(criaLumivar(), QString());
}

void TGerente::Abrir1Click() {
    if (!confirmaDescarte()) {
        return;
    }
    if (const auto nome = dialogos.abreArquivo(this, filtroMundo)) {
        abreMundo(*nome);
    }
}

bool TGerente::abreMundo(const QString& nomeArquivo) {
    // The file is read whole into a new world, drawn on a viewport of its own, away from this
    // thread; only a world read in full replaces the current one.
    const std::string nome = nomeArquivo.toStdString();
    Bitmap figuraNova(figuraViewport.getLargura(), figuraViewport.getAltura());
    // Starts as a cancellation: if the work ends without storing a result, the current world stays
    // and no message is shown.
    std::variant<std::unique_ptr<Lumivar>, ErroMundo, Cancelamento> lido = Cancelamento{};
    executa(true, [&](Progresso& progresso) {
        lido = ::abreMundo(nome, figuraNova, progresso, preparoDoMundoNovo());
    });
    if (const auto* erro = std::get_if<ErroMundo>(&lido)) {
        mostraErroDeArquivo(*erro);
        return false;
    }
    if (std::holds_alternative<Cancelamento>(lido)) {
        return false;
    }
    // A file that keeps the ambient light colour brought it; an older file left the new world's
    // white. The swatch shows the world's colour either way (trocaMundo).
    auto& novo = std::get<std::unique_ptr<Lumivar>>(lido);
    // The world was built on figuraNova, a local that dies with this call, so it must be moved to
    // the window's bitmap before it is kept.
    novo->mudaViewport(figuraViewport);
    avisaFiguras(*novo);
    trocaMundo(std::move(novo), nomeArquivo);
    lembraRecente(nomeArquivo);
    return true;
}

void TGerente::Adiciona1Click() {
    if (const auto nome = dialogos.abreArquivo(this, filtroMundo)) {
        adicionaMundo(*nome);
    }
}

bool TGerente::adicionaMundo(const QString& nomeArquivo) {
    const auto antes = ComandoMundo::Lista::de(*Itens);
    // The number of objects before the reading is the index of the first new one: with 3 objects
    // and 2 added, the new ones are at 3 and 4. It must be taken before the call that appends
    // them.
    const int inicio = static_cast<int>(lumivar->getObjetos().size());
    // The objects come with their colours; the ambient light of the world stays as it is.
    const auto resultado =
        ::adicionaMundo(*lumivar, nomeArquivo.toStdString(), executorDeLeitura());
    if (const auto* erro = std::get_if<ErroMundo>(&resultado)) {
        mostraErroDeArquivo(*erro);
        return false;
    }
    if (std::holds_alternative<Cancelamento>(resultado)) {
        return false;
    }
    // The rows are brought up to date before the command is recorded, so the widget already holds
    // the new objects at that point; antes keeps how it was. An error or a cancel has returned
    // earlier and records no command.
    atualizaListaObjetos();
    registraAcrescimo(QStringLiteral("adicionar objetos do arquivo"), antes, inicio);
    lembraRecente(nomeArquivo);
    return true;
}

void TGerente::ImportaMalhaClick() {
    if (const auto nome = dialogos.abreArquivo(this, filtroMalha)) {
        importaMalha(*nome);
    }
}

bool TGerente::importaMalha(const QString& nomeArquivo) {
    // The mesh is read and fitted into the window as it is now, away from this thread; the
    // objects are appended here.
    const auto antes = ComandoMundo::Lista::de(*Itens);
    const int inicio = static_cast<int>(lumivar->getObjetos().size());
    // A world without light points also gets a white one, in the same command.
    const auto feito =
        importaMalhaNoMundo(*lumivar, nomeArquivo.toStdString(), true, true, executorDeLeitura());
    if (const auto* erro = std::get_if<ErroMalha>(&feito)) {
        // A mesh error brings its message ready, whereas an ErroMundo is turned into text by
        // mensagensDeArquivo.
        dialogos.mensagem(this, QString::fromStdString(erro->mensagem),
                          comoQString(mensagensDeArquivo::titulo));
        return false;
    }
    if (std::holds_alternative<Cancelamento>(feito)) {
        return false;
    }
    const auto& resumo = std::get<ResumoImportacao>(feito);
    atualizaListaObjetos();
    registraAcrescimo(QStringLiteral("importar malha"), antes, inicio);
    lembraRecente(nomeArquivo);
    // Written last, so that it is what stays in the status bar until the next picture is
    // announced. With 1200 facets read and 3 dropped it begins "1.200 faces importadas, 3
    // degeneradas descartadas".
    Estado->setText(comMilhares(static_cast<long long>(resumo.facetas)) +
                    QStringLiteral(" faces importadas, ") +
                    comMilhares(static_cast<long long>(resumo.degeneradas)) +
                    QStringLiteral(" degeneradas descartadas") +
                    (resumo.luzPadrao ? QStringLiteral("; o mundo não tinha luzes: acrescentado "
                                                       "um ponto de luz branco")
                                      : QString()));
    return true;
}

void TGerente::Salvar2Click() {
    salva();
}

bool TGerente::salva() {
    if (arquivoAtual.isEmpty()) {
        const auto nome = dialogos.salvaArquivo(this, filtroMundo, arquivoAtual);
        // Closing the dialog without a name counts as not saved, just like a failed write, so a
        // caller can tell from the result whether the world is on disk.
        return nome && salvaEm(*nome);
    }
    return salvaEm(arquivoAtual);
}

void TGerente::Salvar1Click() {
    const auto nome = dialogos.salvaArquivo(this, filtroMundo, arquivoAtual);
    if (!nome) {
        return;
    }
    salvaEm(*nome);
}

bool TGerente::salvaEm(const QString& nomeArquivo) {
    // Saving reads the world on another thread while this one leaves it alone; it cannot be
    // cancelled (a half-written file never replaces the old one anyway).
    const std::string nome = nomeArquivo.toStdString();
    // Empty until the work has run, because the result is first made inside it; the test below
    // treats an empty one as not saved.
    std::optional<Resultado<std::size_t>> salvo;
    const bool feito = executa(false, [&](Progresso& progresso) {
        progresso.etapa("Salvando...");
        salvo.emplace(lumivar->salvaMundo(nome));
    });
    if (!feito || !salvo) {
        return false;
    }
    const auto& resultado = *salvo;
    if (!resultado) {
        mostraErroDeArquivo(resultado.erro());
        return false;
    }
    // From here on the file is written. The name, the clean mark, the recovery files and the
    // recent list change after success alone: a failed save leaves the world modified, with its
    // old name and its recovery files. After setClean, undoing a step marks the window modified
    // again.
    arquivoAtual = nomeArquivo;
    pilhaDesfazer->setClean();
    setWindowModified(false);
    retiraRecuperacao();
    atualizaTitulo();
    lembraRecente(nomeArquivo);
    return true;
}

std::optional<int> TGerente::ladoDaImagem() {
    const int padrao = figuraViewport.getLargura();
    // The viewport's own side, its double and its quadruple: 439 offers 439, 878 and 1756. Other
    // sizes are accepted as long as they are in range.
    const QStringList oferecidos{QString::number(padrao), QString::number(2 * padrao),
                                 QString::number(4 * padrao)};
    // A size out of range is said and asked again, until one fits or the dialog is cancelled.
    for (;;) {
        const auto texto =
            dialogos.escolheTexto(this, QStringLiteral("Exportar imagem"),
                                  QStringLiteral("Tamanho da imagem em pixels (de %1 a %2):")
                                      .arg(GeometriaViewport::ladoMinimo)
                                      .arg(GeometriaViewport::ladoMaximo),
                                  oferecidos);
        if (!texto) {
            return std::nullopt;
        }
        bool numero = false;
        const int lado = texto->trimmed().toInt(&numero);
        // toInt gives 0 and clears numero for a text such as "12.5", "abc" or a number too large
        // for an int, so the flag has to be tested along with the range.
        if (numero && lado >= GeometriaViewport::ladoMinimo &&
            lado <= GeometriaViewport::ladoMaximo) {
            return lado;
        }
        dialogos.mensagem(
            this,
            QStringLiteral("O tamanho da imagem deve ser um número inteiro de %1 a %2")
                .arg(GeometriaViewport::ladoMinimo)
                .arg(GeometriaViewport::ladoMaximo),
            QStringLiteral("ATENÇÃO"));
    }
}

void TGerente::ExportarImagemClick() {
    const auto lado = ladoDaImagem();
    if (!lado) {
        return;
    }
    const auto amostras = suavizacaoDaImagem(*lado);
    if (!amostras) {
        return;
    }
    const auto nome = dialogos.salvaArquivo(this, filtroImagem, QString());
    if (!nome) {
        return;
    }
    // The viewport's own size is the picture it shows; any other is drawn afresh at that size.
    std::optional<Bitmap> outra;
    // The number of samples counts as well: the viewport's side with another smoothing is still
    // drawn afresh. outra stays empty when the picture on the screen will do.
    if (*lado != figuraViewport.getLargura() || *amostras != lumivar->getSuavizacao()) {
        bool semMemoria = false;
        try {
            outra.emplace(*lado, *lado);
            executaDesenho([&](Progresso& progresso) {
                progresso.etapa("Desenhando...");
                // A lack of memory during the drawing is caught where it happens, inside the pass,
                // which may be on another thread, and carried out by the flag. The outer handler
                // takes the one raised when the bitmap itself is allocated; both end in the same
                // message.
                try {
                    lumivar->desenhaSuavizadoEm(*outra, *amostras, &progresso);
                } catch (const std::bad_alloc&) {
                    semMemoria = true;
                }
            });
        } catch (const Cancelamento&) {
            return;  // nothing is written
        } catch (const std::bad_alloc&) {
            semMemoria = true;
        }
        if (semMemoria) {
            mostraFaltaDeMemoria();
            return;
        }
    }
    // Writes the fresh bitmap if there is one, otherwise the viewport's, which does not contain
    // the highlight.
    const auto resultado = figuraPNG::grava(outra ? *outra : figuraViewport, nome->toStdString());
    if (!resultado) {
        mostraErroDeArquivo(resultado.erro());
    }
}

void TGerente::mostraErroDeArquivo(const ErroMundo& erro) {
    dialogos.mensagem(this, QString::fromStdString(mensagensDeArquivo::texto(erro)),
                      comoQString(mensagensDeArquivo::titulo));
}

void TGerente::Sair1Click() {
    if (confirmaDescarte()) {
        // exit ends the event loop without sending this window a close event, so the question
        // about unsaved changes is not asked a second time that way.
        QCoreApplication::exit(0);
    }
}

// --- Ray-tracing scenes -----------------------------------------------------------------------

void TGerente::A1Click() {
    // Asked before the file is chosen, as in Abrir1Click; refusing leaves everything as it is.
    if (!confirmaDescarte()) {
        return;
    }
    const auto nome = dialogos.abreArquivo(this, filtroCena);
    if (nome) {
        carregaCenaXML(*nome);
    }
}

void TGerente::carregaCenaXML(const QString& nomeArquivo) {
    // The scene is read and its world built, on a viewport of its own, away from this thread.
    const std::string nome = nomeArquivo.toStdString();
    Bitmap figuraNova(figuraViewport.getLargura(), figuraViewport.getAltura());
    // As in abreMundo, a work that stores nothing is read as a cancellation.
    std::variant<std::unique_ptr<Lumivar>, ErroCena, Cancelamento> resultado = Cancelamento{};
    executa(true, [&](Progresso& progresso) {
        resultado = leCenaXML(nome, figuraNova, progresso, preparoDoMundoNovo());
    });
    if (std::holds_alternative<Cancelamento>(resultado)) {
        return;
    }
    if (const auto* erro = std::get_if<ErroCena>(&resultado)) {
        dialogos.mensagem(this, QString::fromStdString(erro->mensagem),
                          QString::fromStdString(erro->titulo));
        // After a reading failure the controls are brought back to their starting state on
        // the current world; after a check that stopped the load nothing changes.
        if (erro->falhaDeLeitura) {
            atualizaListaObjetos();
            // The world's switches go back first and the controls are then made to show them.
            lumivar->interruptoresDeMundoNovo();
            mostraChavesDoMundo();
        }
        return;
    }
    lumivar = std::move(std::get<std::unique_ptr<Lumivar>>(resultado));
    // lumivar already owns the new world here, and the old one is gone. The move off figuraNova
    // has to happen within this method, because that bitmap is a local.
    lumivar->mudaViewport(figuraViewport);
    avisaFiguras(*lumivar);
    figuraPronta();
    if (IncluirObjeto) {
        // The dialog, if it has been created, still has the pointer to the old world. Unlike
        // trocaMundo, this does not create it.
        IncluirObjeto->setMundo(lumivar.get());
    }
    // The scene's world is saved nowhere yet: it stays modified whatever is undone after it.
    pilhaDesfazer->clear();
    // clear alone would leave an empty stack that counts as clean. resetClean removes the clean
    // mark, so undoing all later steps does not make the window look saved.
    pilhaDesfazer->resetClean();
    // Must follow the two calls above, since clear may emit cleanChanged and take the modified
    // mark off.
    setWindowModified(true);
    agendaRecuperacao();
    atualizaListaObjetos();
    mostraChavesDoMundo();
    lembraRecente(nomeArquivo);
}
