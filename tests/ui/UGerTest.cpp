/*
 * Drives the main window through the GerenteTest fixture and checks its layout, defaults, menus,
 * navigation, step box, switches, repaints, object list and dialogs. Many tests call a handler
 * directly after setting the controls it reads; others send QTest events to a window shown by
 * mostra(), so the wiring from widget to handler is checked too. Results are read back from the
 * world through mundo(), from the picture through pixel() and from the labels. Message and colour
 * dialogs are answered and recorded by dialogos, while modal forms are filled by a zero-delay
 * timer that must be queued before the command that opens them.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "GerenteFixture.h"
#include "objects/Curva.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Superficies.h"
#include "ui/AmostraCor.h"
#include "ui/QuadroViewport.h"
#include "ui/UInsObj.h"
#include "ui/UTrans.h"

namespace {

// --- Form -------------------------------------------------------------------------------------

TEST_F(GerenteTest, FormularioTemTituloAreaEControlesNosLugares) {
    // The [*] is Qt's placeholder for the modified mark; windowTitle() returns it as set, so it
    // stays in the expected text.
    EXPECT_EQ(gerente.windowTitle(), "Lumivar - sem título[*]");
    EXPECT_EQ(gerente.centralWidget()->size(), QSize(660, 493));
    // Positions are relative to each control's parent, not to the window, so the values of
    // different groups overlap. The viewport, for example, sits at (7, 15) inside ViewportGB, and
    // 7 + 439 + 7 fills that box's width of 453.
    const std::pair<QWidget*, QRect> lugares[] = {
        {gerente.Itens, {6, 13, 193, 97}},
        {gerente.Window, {6, 111, 193, 183}},
        {gerente.Cima, {40, 13, 34, 34}},
        {gerente.Esq, {9, 37, 29, 36}},
        {gerente.Dir, {76, 36, 30, 36}},
        {gerente.Baixo, {40, 49, 34, 34}},
        {gerente.Frente, {115, 35, 34, 37}},
        {gerente.Traz, {151, 35, 34, 37}},
        {gerente.ZoomIn, {8, 84, 32, 31}},
        {gerente.ZoomOut, {46, 84, 32, 31}},
        {gerente.PassoEB, {126, 92, 42, 21}},
        {gerente.RotacionaDireita, {46, 119, 33, 35}},
        {gerente.RotacionaEsquerda, {82, 119, 33, 35}},
        {gerente.ComboBoxEixo, {117, 130, 36, 22}},
        {gerente.AtivaClipping, {47, 158, 91, 17}},
        {gerente.RayTracing, {48, 301, 113, 17}},
        {gerente.GBRayTracing, {8, 321, 191, 125}},
        {gerente.CBAmbiente, {9, 30, 65, 17}},
        {gerente.CBDifusa, {92, 30, 53, 17}},
        {gerente.CBEspecular, {9, 54, 68, 17}},
        {gerente.CBSombra, {92, 54, 68, 17}},
        {gerente.CBSuave, {9, 78, 120, 17}},
        {gerente.CorLuzAmbiente, {9, 100, 103, 21}},
        {gerente.ValorK, {152, 12, 33, 21}},
        {gerente.GroupBoxProjecao, {6, 450, 193, 40}},
        {gerente.RadioButton1, {10, 16, 65, 17}},
        {gerente.RadioButton2, {92, 16, 81, 17}},
        {gerente.ViewportGB, {204, 8, 453, 462}},
        {gerente.Viewport, {7, 15, 439, 439}},
    };
    // Check boxes, radio buttons and push buttons may be wider, when their caption needs it in
    // the font at hand; the ambient colour's swatch then stays right of its button.
    for (const auto& [controle, lugar] : lugares) {
        const char* tipo = controle->metaObject()->className();
        EXPECT_EQ(controle->pos(), lugar.topLeft()) << tipo;
        EXPECT_EQ(controle->height(), lugar.height()) << tipo;
        // These captioned controls get their listed width as a lower bound, because the font
        // decides how much room the text needs. The remaining controls in the table must match
        // exactly.
        if (qobject_cast<QCheckBox*>(controle) || qobject_cast<QRadioButton*>(controle) ||
            controle == gerente.CorLuzAmbiente) {
            EXPECT_GE(controle->width(), lugar.width()) << tipo;
        } else {
            EXPECT_EQ(controle->width(), lugar.width()) << tipo;
        }
    }
    EXPECT_EQ(gerente.PaintBoxCor->y(), 99);
    EXPECT_GE(gerente.PaintBoxCor->x(), 118);
    // QRect::right() is the last column covered: at the listed width the button ends at 9 + 103 -
    // 1 = 111, and the swatch starts at 118 or later. A wider button must push the swatch along
    // instead of running under it.
    EXPECT_GT(gerente.PaintBoxCor->x(), gerente.CorLuzAmbiente->geometry().right());
    EXPECT_EQ(gerente.PaintBoxCor->size(), QSize(26, 19));
    EXPECT_EQ(gerente.Enquadrar->geometry(), QRect(84, 84, 32, 31));
    EXPECT_EQ(gerente.Viewport->cursor().shape(), Qt::CrossCursor);
}

// Besides the look of the controls, this pins the state that handlers start from: step 10, axis X,
// parallel projection and the timer already running although nothing is animated yet.
TEST_F(GerenteTest, ControlesComecamComSeusValoresPadrao) {
    EXPECT_EQ(gerente.Objetos->text(), "Objetos");
    EXPECT_EQ(gerente.Itens->count(), 0);
    EXPECT_EQ(gerente.PassoEB->text(), "10");
    ASSERT_EQ(gerente.ComboBoxEixo->count(), 3);
    EXPECT_EQ(gerente.ComboBoxEixo->itemText(0), "X");
    EXPECT_EQ(gerente.ComboBoxEixo->itemText(2), "Z");
    EXPECT_EQ(gerente.ComboBoxEixo->currentIndex(), 0);
    EXPECT_FALSE(gerente.AtivaClipping->isChecked());
    EXPECT_FALSE(gerente.RayTracing->isChecked());
    for (QCheckBox* caixa :
         {gerente.CBAmbiente, gerente.CBDifusa, gerente.CBEspecular, gerente.CBSombra}) {
        EXPECT_TRUE(caixa->isChecked()) << caixa->text().toStdString();
    }
    EXPECT_TRUE(gerente.RadioButton1->isChecked());
    EXPECT_FALSE(gerente.RadioButton2->isChecked());
    // isHidden() tells whether the widget itself was hidden, whereas isVisible() would also be
    // false for a child of a window that is not shown yet.
    EXPECT_TRUE(gerente.ValorK->isHidden());
    EXPECT_TRUE(gerente.Label5->isHidden());
    EXPECT_EQ(gerente.ValorK->text(), "0.01");
    EXPECT_EQ(gerente.getCorDoDialogo(), QColor(Qt::white));
    EXPECT_EQ(gerente.PaintBoxCor->getCor(), QColor(Qt::white));
    EXPECT_EQ(gerente.Timer->interval(), 100);
    EXPECT_TRUE(gerente.Timer->isActive());
    EXPECT_TRUE(gerente.getArquivoAtual().isEmpty());
    // The position (0, 0) also stands for "no previous position": a first drag that starts from it
    // moves nothing.
    EXPECT_EQ(gerente.getUltimoX(), 0);
    EXPECT_EQ(gerente.getUltimoY(), 0);
}

TEST_F(GerenteTest, MenusTemLegendasEAtalhos) {
    // One row per action: its caption with the & mnemonic marks, and its main shortcut. An empty
    // QKeySequence means that the action must have none.
    struct Item {
        QAction* acao;
        const char* legenda;
        QKeySequence atalho;
    };
    const Item itens[] = {
        {gerente.Novo1, "&Novo", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {gerente.Abrir1, "&Abrir...", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {gerente.Adiciona1, "A&dicionar objetos do arquivo...", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {gerente.ImportaMalha, "Importar malha...", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {gerente.A1, "Abrir descrição do ray tracing...", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {gerente.Salvar2, "&Salvar", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {gerente.Salvar1, "Salvar &Como...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {gerente.ExportarImagem, "Exportar imagem...", QKeySequence()},
        {gerente.Sair1, "Sai&r", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {gerente.Desfazer1, "Desfazer", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {gerente.Refazer1, "Refazer", QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {gerente.Inserir1, "&Inserir", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
        {gerente.Sobre1, "&Sobre", QKeySequence()},
        {gerente.Enquadrar1, "&Enquadrar", QKeySequence(Qt::Key_Home)},
        {gerente.VistaInicial1, "&Vista inicial", QKeySequence(Qt::CTRL | Qt::Key_Home)},
    };
    for (const auto& item : itens) {
        // The captions hold accented letters, so the bytes are decoded explicitly as UTF-8 before
        // the comparison.
        EXPECT_EQ(item.acao->text(), QString::fromUtf8(item.legenda));
        EXPECT_EQ(item.acao->shortcut(), item.atalho) << item.legenda;
    }
    const auto menus = gerente.menuBar()->actions();
    // ASSERT rather than EXPECT, since the lines below index the list and would read past its end
    // if a menu were gone.
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(menus[0]->text(), "&Arquivo");
    EXPECT_EQ(menus[1]->text(), "&Editar");
    EXPECT_EQ(menus[2]->text(), "&Objetos");
    EXPECT_EQ(menus[3]->text(), "E&xibir");
    EXPECT_EQ(menus[4]->text(), "A&juda");
    EXPECT_EQ(
        gerente.Exibir1->actions(),
        (QList<QAction*>{gerente.Enquadrar1, gerente.VistaInicial1, gerente.SuavizarSerrilhado}));
    EXPECT_TRUE(gerente.SuavizarSerrilhado->isCheckable());
    EXPECT_FALSE(gerente.SuavizarSerrilhado->isChecked());
    EXPECT_EQ(gerente.Editar1->actions(), (QList<QAction*>{gerente.Desfazer1, gerente.Refazer1}));
    // shortcut() in the table above gives just the first key sequence, so the second one of
    // Refazer, Ctrl+Shift+Z, has to be checked through the whole list. The order matters: Ctrl+Y
    // must stay first.
    EXPECT_EQ(gerente.Refazer1->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    // A fresh window has no step to undo or redo, so both entries start disabled.
    EXPECT_FALSE(gerente.Desfazer1->isEnabled());
    EXPECT_FALSE(gerente.Refazer1->isEnabled());
    const auto arquivo = gerente.Arquivo1->actions();
    // The positions below count from zero over all the actions of the menu. Inserting an entry
    // shifts those after it, so the count and the indexes have to be updated together.
    ASSERT_EQ(arquivo.size(), 11);
    EXPECT_EQ(arquivo[3], gerente.ImportaMalha);    // after "Adicionar objetos do arquivo..."
    EXPECT_EQ(arquivo[4], gerente.A1);              // after "Importar malha..."
    EXPECT_EQ(arquivo[7], gerente.ExportarImagem);  // after "Salvar Como..."
    EXPECT_EQ(arquivo[8], gerente.ExportarAnimacao);
    // A submenu appears in its parent's list as its menuAction(), not as the QMenu itself.
    EXPECT_EQ(arquivo[9], gerente.Recentes1->menuAction());  // before "Sair"

    const auto popup = gerente.PopupMenu1->actions();
    ASSERT_EQ(popup.size(), 4);
    EXPECT_EQ(popup[0]->text(), "Animar");
    EXPECT_EQ(popup[1]->text(), "Aplicar transformação 2D");
    EXPECT_EQ(popup[2]->text(), "Apaga");
    EXPECT_EQ(popup[3]->text(), "&Inserir");
    // These are the states before the menu is first opened: Animar starts enabled and is disabled
    // when PopupMenu1Popup() finds no selected line.
    EXPECT_TRUE(popup[0]->isEnabled());
    EXPECT_FALSE(popup[1]->isEnabled());
    EXPECT_FALSE(popup[2]->isEnabled());
    EXPECT_TRUE(popup[3]->isEnabled());
}

TEST_F(GerenteTest, ViewportMostraOMundoVazioComAMolduraVermelha) {
    EXPECT_EQ(gerente.Viewport->imagem().size(), QSize(439, 439));
    // The red frame has corners at 15 and 425, so it spans 410 pixels; the points tested at the
    // centre and outside the frame must be white.
    EXPECT_EQ(pixel(15, 15), QColor(Qt::red));
    EXPECT_EQ(pixel(425, 425), QColor(Qt::red));
    EXPECT_EQ(pixel(220, 220), QColor(Qt::white));
    EXPECT_EQ(pixel(5, 5), QColor(Qt::white));
    // The drawing time varies from run to run, so the pattern accepts any number of milliseconds
    // but fixes the rest of the status text.
    EXPECT_TRUE(QRegularExpression("^Vetorial: 0 objetos, \\d+ ms$")
                    .match(gerente.Estado->text())
                    .hasMatch())
        << gerente.Estado->text().toStdString();
}

// --- Navigation -------------------------------------------------------------------------------

TEST_F(GerenteTest, BotoesDeNavegacaoMovemAWindowPeloPasso) {
    // Pairs each handler with the move it must cause. The default step of 10% on a window 1000
    // units wide gives 100 units along one axis, and the zeros check that the other two axes stay
    // put.
    struct Caso {
        const char* nome;
        void (TGerente::*handler)();
        Tripla deslocamento;
    };
    const Caso casos[] = {
        {"Dir", &TGerente::DirClick, {100, 0, 0}},
        {"Esq", &TGerente::EsqClick, {-100, 0, 0}},
        {"Cima", &TGerente::CimaClick, {0, 100, 0}},
        {"Baixo", &TGerente::BaixoClick, {0, -100, 0}},
        {"Frente", &TGerente::FrenteClick, {0, 0, 100}},
        {"Traz", &TGerente::TrazClick, {0, 0, -100}},
    };
    for (const auto& caso : casos) {
        // The moves add up over the loop, so the centre is read again before each click and the
        // difference compared, not the absolute position.
        const Tripla antes = centroDaWindow();
        (gerente.*caso.handler)();
        const Tripla depois = centroDaWindow();
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(depois[i] - antes[i], caso.deslocamento[i], 1e-3) << caso.nome << " " << i;
        }
    }
}

TEST_F(GerenteTest, CliqueEmDirComPasso10MoveAWindowEOPonto) {
    mostra();
    adicionaPonto("P", 500, 500);
    // The point (500, 500) lies at the centre of the starting window and falls on the middle
    // pixel, (220, 220).
    EXPECT_EQ(gerente.getFiguraViewport().getPixel(220, 220), 0x000000);
    const Tripla antes = centroDaWindow();
    QTest::mouseClick(gerente.Dir, Qt::LeftButton);
    EXPECT_NEAR(centroDaWindow()[0] - antes[0], 100.0f, 1e-3);
    // The point now sits 10% of the window left of the centre: 41 pixels.
    EXPECT_EQ(pixel(220, 220), QColor(Qt::white));
    // The frame shows 1000 units in 410 pixels, or 0.41 pixel per unit. Moving the window 100
    // units right shifts the picture 41 pixels left: 220 - 41 = 179.
    EXPECT_EQ(pixel(179, 220), QColor(Qt::black));
}

TEST_F(GerenteTest, PassoEhAParteInteiraDoTexto) {
    // The buttons drop the fraction: 12.5 counts as 12 and moves 120 units. Text that is no number
    // counts as 0, and a negative step reverses the move, because the range is checked when the
    // box is left and not by DirClick().
    const std::pair<const char*, float> casos[] = {{"12.5", 120.0f}, {"abc", 0.0f}, {"-5", -50.0f}};
    for (const auto& [texto, deslocamento] : casos) {
        gerente.PassoEB->setText(texto);
        const Tripla antes = centroDaWindow();
        gerente.DirClick();
        EXPECT_NEAR(centroDaWindow()[0] - antes[0], deslocamento, 1e-3) << texto;
    }
}

TEST_F(GerenteTest, ZoomMudaAsDimensoesDaWindow) {
    const float largura = mundo().getWindow().getXMax() - mundo().getWindow().getXMin();
    gerente.ZoomInClick();
    const float menor = mundo().getWindow().getXMax() - mundo().getWindow().getXMin();
    EXPECT_LT(menor, largura);
    gerente.ZoomOutClick();
    // One zoom-in followed by two zoom-outs must end wider than the start, which holds without the
    // two factors being exact inverses.
    gerente.ZoomOutClick();
    EXPECT_GT(mundo().getWindow().getXMax() - mundo().getWindow().getXMin(), largura);
}

TEST_F(GerenteTest, GirosSaoDe15GrausEmTornoDoEixoEscolhido) {
    struct Caso {
        int eixo;
        bool direita;
        float x, y, z;
    };
    // The window starts at angles (90, 90, 0). A right turn adds 15 to the chosen axis and a left
    // turn subtracts 15, so axis 0 gives 105 or 75 and axis 2 gives 15 or -15.
    const Caso casos[] = {
        {0, true, 105, 90, 0},   {1, true, 90, 105, 0}, {2, true, 90, 90, 15},
        {2, false, 90, 90, -15}, {0, false, 75, 90, 0},
    };
    for (const auto& caso : casos) {
        // A new world puts the angles back to their starting values; without it the turns of
        // earlier cases would add up.
        gerente.Novo1Click();
        gerente.ComboBoxEixo->setCurrentIndex(caso.eixo);
        if (caso.direita) {
            gerente.RotacionaDireitaClick();
        } else {
            gerente.RotacionaEsquerdaClick();
        }
        const auto& w = mundo().getWindow();
        EXPECT_FLOAT_EQ(w.getAnguloX(), caso.x) << caso.eixo << caso.direita;
        EXPECT_FLOAT_EQ(w.getAnguloY(), caso.y) << caso.eixo << caso.direita;
        EXPECT_FLOAT_EQ(w.getAnguloZ(), caso.z) << caso.eixo << caso.direita;
    }
}

TEST_F(GerenteTest, ArrasteComOBotaoEsquerdoMoveAWindow) {
    // f = 10 * 0.06 = 0.6: one pixel truncates to no step, two pixels give 1%.
    gerente.ViewportMouseDown(100, 100);
    Tripla antes = centroDaWindow();
    // One pixel gives 1 * 0.6, which truncates to 0, so the window must stay still.
    gerente.ViewportMouseMove(Qt::LeftButton, 101, 100);
    EXPECT_NEAR(centroDaWindow()[0], antes[0], 1e-3);
    // Two more pixels give 2 * 0.6 = 1.2, truncated to 1%, which is 10 units of a width of 1000.
    gerente.ViewportMouseMove(Qt::LeftButton, 103, 100);
    EXPECT_NEAR(centroDaWindow()[0] - antes[0], 10.0f, 1e-3);
    EXPECT_EQ(gerente.getUltimoX(), 103);

    // Dragging down moves the window down.
    antes = centroDaWindow();
    // Ten pixels give 10 * 0.6 = 6%, or 60 units. Pixel rows grow downwards while the world's Y
    // grows upwards, hence the negative sign.
    gerente.ViewportMouseMove(Qt::LeftButton, 103, 110);
    EXPECT_NEAR(centroDaWindow()[1] - antes[1], -60.0f, 1e-3);

    // The right button moves it forward when dragging up, back when dragging down.
    antes = centroDaWindow();
    // The pointer also goes 17 pixels to the right here, which the right button must ignore: the
    // 10 pixels upwards give 60 units in Z, and X stays as it was.
    gerente.ViewportMouseMove(Qt::RightButton, 120, 100);
    EXPECT_NEAR(centroDaWindow()[2] - antes[2], 60.0f, 1e-3);
    EXPECT_NEAR(centroDaWindow()[0], antes[0], 1e-3);

    // A move without a button only keeps the position.
    antes = centroDaWindow();
    gerente.ViewportMouseMove(Qt::NoButton, 300, 300);
    EXPECT_EQ(centroDaWindow(), antes);
    // The position has to follow the pointer even without a button; otherwise the next drag would
    // start with a jump from an old place.
    EXPECT_EQ(gerente.getUltimoX(), 300);
    EXPECT_EQ(gerente.getUltimoY(), 300);
}

// Unlike the navigation buttons, dragging keeps the fraction of the step.
TEST_F(GerenteTest, FatorDoArrasteVemDoPassoReal) {
    // 12.5 * 0.06 = 0.75: a drag of 4 pixels moves 3%, of a width of 1000.
    gerente.PassoEB->setText("12.5");
    gerente.ViewportMouseDown(50, 50);
    const Tripla antes = centroDaWindow();
    // Four pixels tell the two readings of the step apart: 4 * 0.75 = 3 gives 30 units, whereas a
    // step cut to 12 would give 4 * 0.72 = 2.88, truncated to 2, and 20 units.
    gerente.ViewportMouseMove(Qt::LeftButton, 54, 50);
    EXPECT_NEAR(centroDaWindow()[0] - antes[0], 30.0f, 1e-3);
}

TEST_F(GerenteTest, PrimeiroArrasteSemPosicaoAnteriorNaoMove) {
    const Tripla antes = centroDaWindow();
    // No ViewportMouseDown() came first, so the stored position is still (0, 0). Taken as a real
    // starting point, it would turn this into a drag of 200 pixels and throw the window far away.
    gerente.ViewportMouseMove(Qt::LeftButton | Qt::RightButton, 200, 200);
    EXPECT_EQ(centroDaWindow(), antes);
}

TEST_F(GerenteTest, EventosDoMouseNoViewportChegamAosHandlers) {
    mostra();
    QTest::mousePress(gerente.Viewport, Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(gerente.getUltimoX(), 100);
    EXPECT_EQ(gerente.getUltimoY(), 100);
    // Read after the press, which sets the starting position. The move of 10 pixels then gives 10
    // * 0.6 = 6%, or 60 units, and the release at the same point adds nothing.
    const Tripla antes = centroDaWindow();
    QTest::mouseMove(gerente.Viewport, QPoint(110, 100));
    QTest::mouseRelease(gerente.Viewport, Qt::LeftButton, {}, QPoint(110, 100));
    EXPECT_NEAR(centroDaWindow()[0] - antes[0], 60.0f, 1e-3);
}

// --- Step box ---------------------------------------------------------------------------------

TEST_F(GerenteTest, SaidaDoPassoVerificaONumeroEOIntervalo) {
    // A null mensagem means that the text must be accepted without a message. donoEhAJanela tells
    // whether the message must have the main window as its parent or none at all.
    struct Caso {
        const char* texto;
        const char* mensagem;
        bool donoEhAJanela;
        const char* textoFinal;
    };
    // The limits 1 and 30 are themselves accepted, and a valid text stays as typed. A number out
    // of range goes back to "10", while text that is no number, including one with a decimal
    // comma, becomes "0". That "0" is out of range in its turn, as its own row shows.
    const Caso casos[] = {
        {"45", "O passo deve estar entre 1% e 30%", false, "10"},
        {"0", "O passo deve estar entre 1% e 30%", false, "10"},
        {"0.5", "O passo deve estar entre 1% e 30%", false, "10"},
        {"31", "O passo deve estar entre 1% e 30%", false, "10"},
        {"x", "Digite apenas valores reais - Ex: 150.25", true, "0"},
        {"1,5", "Digite apenas valores reais - Ex: 150.25", true, "0"},
        {"1", nullptr, false, "1"},
        {"30", nullptr, false, "30"},
        {"12.5", nullptr, false, "12.5"},
    };
    for (const auto& caso : casos) {
        // Messages pile up in dialogos, so they are cleared for each case to let the count of one
        // refer to the current text.
        dialogos.mensagens.clear();
        gerente.PassoEB->setText(caso.texto);
        gerente.PassoEBExit();
        if (caso.mensagem) {
            ASSERT_EQ(dialogos.mensagens.size(), 1u) << caso.texto;
            EXPECT_EQ(dialogos.mensagens[0].texto, caso.mensagem) << caso.texto;
            EXPECT_EQ(dialogos.mensagens[0].titulo, "ATENÇÃO");
            EXPECT_EQ(dialogos.mensagens[0].pai, caso.donoEhAJanela ? &gerente : nullptr)
                << caso.texto;
        } else {
            EXPECT_TRUE(dialogos.mensagens.empty()) << caso.texto;
        }
        EXPECT_EQ(gerente.PassoEB->text(), caso.textoFinal) << caso.texto;
    }
}

TEST_F(GerenteTest, SairDoPassoComLetrasDevolveOFoco) {
    mostra();
    gerente.PassoEB->setFocus();
    // With the text selected, the typed letter replaces "10" instead of being added to it.
    gerente.PassoEB->selectAll();
    QTest::keyClicks(gerente.PassoEB, "x");
    gerente.ComboBoxEixo->setFocus();
    // Pending events have to run before the focus is checked. The count of one then also shows
    // that handing the focus back did not raise the message a second time.
    QCoreApplication::processEvents();
    ASSERT_EQ(dialogos.mensagens.size(), 1u);
    EXPECT_EQ(dialogos.mensagens[0].texto, "Digite apenas valores reais - Ex: 150.25");
    EXPECT_EQ(gerente.PassoEB->text(), "0");
    EXPECT_EQ(QApplication::focusWidget(), gerente.PassoEB);
}

// --- Switches ---------------------------------------------------------------------------------

TEST_F(GerenteTest, ClippingEProjecaoSeguemOsControles) {
    mostra();
    // Real clicks toggle the box and reach the handler through its signal, so this covers the
    // connection as well as AtivaClippingClick() itself.
    QTest::mouseClick(gerente.AtivaClipping, Qt::LeftButton);
    EXPECT_TRUE(mundo().getClipping());
    QTest::mouseClick(gerente.AtivaClipping, Qt::LeftButton);
    EXPECT_FALSE(mundo().getClipping());

    QTest::mouseClick(gerente.RadioButton2, Qt::LeftButton);
    EXPECT_FALSE(mundo().getParalela());
    QTest::mouseClick(gerente.RadioButton1, Qt::LeftButton);
    EXPECT_TRUE(mundo().getParalela());
}

TEST_F(GerenteTest, ClippingEscondeOQueEstaForaDaWindow) {
    // At the starting 0.41 pixel per unit this point would fall near column 220 + 900 * 0.41 =
    // 589, outside the 439-pixel picture. The three zoom-outs bring it to column 433, between the
    // frame at 425 and the last column, 438.
    adicionaPonto("fora", 1400, 500);
    gerente.ZoomOutClick();
    gerente.ZoomOutClick();
    gerente.ZoomOutClick();
    // Zooms do not normalise, so the point keeps its pixel right of the window's red frame.
    constexpr int xDoPonto = 433;
    constexpr int yDoPonto = 220;
    ASSERT_EQ(pixel(xDoPonto, yDoPonto), QColor(Qt::black));
    // copy() gives the expected picture its own pixels, so neither the redraw with clipping nor
    // the setPixel() below can alter both sides of the comparison.
    QImage esperada = gerente.Viewport->imagem().copy();
    // setChecked() does not emit clicked(), so the test calls the handler itself once the box
    // holds its new state.
    gerente.AtivaClipping->setChecked(true);
    gerente.AtivaClippingClick();
    // Only the point is gone: the frame and the rest of the picture are as they were.
    esperada.setPixel(xDoPonto, yDoPonto, QColor(Qt::white).rgb());
    EXPECT_EQ(pixel(xDoPonto, yDoPonto), QColor(Qt::white));
    EXPECT_EQ(gerente.Viewport->imagem(), esperada);
}

TEST_F(GerenteTest, ControlesDeRayTracingLigamAsChaves) {
    mostra();
    QTest::mouseClick(gerente.RayTracing, Qt::LeftButton);
    EXPECT_TRUE(mundo().getModoRayTracing());
    // Just the start of the text is compared, as what follows the counts is not fixed here. The
    // world is empty, hence 0 triangles and 0 lights.
    EXPECT_TRUE(gerente.Estado->text().startsWith("Ray tracing: 0 triângulos, 0 luzes"))
        << gerente.Estado->text().toStdString();
    // The light terms start switched on, so the first click on each box must turn its term off.
    // The shadow box is clicked twice to check the way back as well.
    QTest::mouseClick(gerente.CBAmbiente, Qt::LeftButton);
    EXPECT_FALSE(mundo().getLuzAmbiente());
    QTest::mouseClick(gerente.CBDifusa, Qt::LeftButton);
    EXPECT_FALSE(mundo().getLuzDifusa());
    QTest::mouseClick(gerente.CBEspecular, Qt::LeftButton);
    EXPECT_FALSE(mundo().getLuzEspecular());
    QTest::mouseClick(gerente.CBSombra, Qt::LeftButton);
    EXPECT_FALSE(mundo().getSombra());
    QTest::mouseClick(gerente.CBSombra, Qt::LeftButton);
    EXPECT_TRUE(mundo().getSombra());
    QTest::mouseClick(gerente.RayTracing, Qt::LeftButton);
    EXPECT_FALSE(mundo().getModoRayTracing());
    EXPECT_TRUE(gerente.Estado->text().startsWith("Vetorial: 0 objetos"));
}

TEST_F(GerenteTest, CorDaLuzAmbienteVemDoDialogoDeCor) {
    // One queued colour answers one dialog. With the queue empty, the second showing below counts
    // as cancelled.
    dialogos.cores.push_back(QColor(255, 0, 0));
    gerente.CorLuzAmbienteClick();
    ASSERT_EQ(dialogos.coresIniciais.size(), 1u);
    EXPECT_EQ(dialogos.coresIniciais[0], QColor(Qt::white));
    // The 0 to 255 channels of the dialog become 0 to 1 in the world: 255 / 255 = 1.
    EXPECT_EQ(mundo().getCorLuzAmbiente(), Cor(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(gerente.PaintBoxCor->getCor(), QColor(255, 0, 0));
    EXPECT_EQ(gerente.getCorDoDialogo(), QColor(255, 0, 0));

    // A cancelled dialog changes nothing; the next one opens on the colour chosen last.
    gerente.CorLuzAmbienteClick();
    EXPECT_EQ(dialogos.coresIniciais[1], QColor(255, 0, 0));
    EXPECT_EQ(mundo().getCorLuzAmbiente(), Cor(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(gerente.PaintBoxCor->getCor(), QColor(255, 0, 0));
}

TEST_F(GerenteTest, ValorKEhLidoDaCaixaEscondida) {
    gerente.ValorK->setText("0.5");
    gerente.ValorKExit();
    EXPECT_FLOAT_EQ(mundo().getValorK(), 0.5f);
    gerente.ValorK->setText("abc");
    // Text that is no number is read as 0, without a message, unlike in the step box.
    gerente.ValorKExit();
    EXPECT_FLOAT_EQ(mundo().getValorK(), 0.0f);
}

// --- Repaints ---------------------------------------------------------------------------------

TEST_F(GerenteTest, RepinturaMostraODesenhoFeitoSemRepetirEDepoisRedesenha) {
    mostra();
    // Lets the paint events caused by showing the window run first, so they are not counted among
    // the pictures of the click.
    QCoreApplication::processEvents();
    const int inicio = gerente.getFigurasProntas();
    gerente.DirClick();
    const int depoisDoClique = gerente.getFigurasProntas();
    EXPECT_GT(depoisDoClique, inicio);
    // The flag marks a picture that is drawn but not yet painted. The first repaint() clears it
    // without drawing, and a repaint that finds it clear draws again, which adds one to the
    // counter.
    EXPECT_TRUE(gerente.Viewport->temFiguraNova());
    gerente.Viewport->repaint();  // shows the picture the click drew
    EXPECT_EQ(gerente.getFigurasProntas(), depoisDoClique);
    EXPECT_FALSE(gerente.Viewport->temFiguraNova());
    gerente.Viewport->repaint();  // an expose with nothing new redraws through the display file
    EXPECT_EQ(gerente.getFigurasProntas(), depoisDoClique + 1);
}

// --- Object list, popup menu and animation ---------------------------------------------------

TEST_F(GerenteTest, PopupHabilitaItensSoComUmaLinhaSelecionada) {
    adicionaPonto("A", 100, 100);
    // The handler works out the enabled entries from the current selection, so it has to run again
    // after each change of selection. Inserting needs no selected line and stays enabled
    // throughout.
    gerente.PopupMenu1Popup();
    EXPECT_FALSE(gerente.Animar->isEnabled());
    EXPECT_FALSE(gerente.AplicTrans2D->isEnabled());
    EXPECT_FALSE(gerente.Apaga1->isEnabled());
    EXPECT_TRUE(gerente.Incluir1->isEnabled());

    seleciona(0);
    gerente.PopupMenu1Popup();
    EXPECT_TRUE(gerente.Animar->isEnabled());
    EXPECT_TRUE(gerente.AplicTrans2D->isEnabled());
    EXPECT_TRUE(gerente.Apaga1->isEnabled());
    EXPECT_TRUE(gerente.Incluir1->isEnabled());

    gerente.Itens->clearSelection();
    gerente.PopupMenu1Popup();
    EXPECT_FALSE(gerente.Apaga1->isEnabled());
    EXPECT_TRUE(gerente.Incluir1->isEnabled());
}

TEST_F(GerenteTest, ApagaRemoveObjetoELinhaEAsSeguintesSobem) {
    adicionaPonto("A", 100, 100);
    adicionaPonto("B", 500, 500);
    adicionaPonto("C", 900, 900);
    EXPECT_EQ(pixel(220, 220), QColor(Qt::black));
    seleciona(1);
    // The selected row serves as the index into the world's objects, so the line and the object
    // have to go together. Afterwards no row is selected, which keeps a second click from deleting
    // the object that moved up.
    gerente.Apaga1Click();
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A", "Ponto: C"}));
    ASSERT_EQ(mundo().getObjetos().size(), 2u);
    EXPECT_EQ(mundo().getObjetos()[1]->getNome(), "C");
    EXPECT_EQ(pixel(220, 220), QColor(Qt::white));
    EXPECT_EQ(gerente.linhaSelecionada(), -1);

    // With nothing selected there is nothing to delete.
    gerente.Apaga1Click();
    EXPECT_EQ(mundo().getObjetos().size(), 2u);

    // The line of C still names C.
    seleciona(1);
    gerente.Apaga1Click();
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: A"}));
    EXPECT_EQ(mundo().getObjetos()[0]->getNome(), "A");
}

TEST_F(GerenteTest, AnimarAlternaEOTimerGiraOObjeto) {
    adicionaReta("R", {0, 0, 0}, {100, 0, 0});
    // The world keeps ownership of the object; this pointer is valid while R stays in the list.
    const auto* reta = dynamic_cast<const Reta*>(mundo().getObjetos()[0].get());
    ASSERT_NE(reta, nullptr);
    seleciona(0);
    gerente.AnimarClick();
    EXPECT_TRUE(mundo().getObjetos()[0]->estaAnimado());

    gerente.TimerTimer();
    // 5 degrees about Y through the centre (50, 0, 0).
    const double rad = 5.0 * M_PI / 180.0;
    // A tick turns the start point from (0, 0, 0) to X = 50 - 50 * cos 5° = 0.19 and Z = 50 * sin
    // 5° = 4.36 in size. The absolute value leaves the direction of the turn open.
    EXPECT_NEAR(reta->getPontoInicial()->getX(), 50.0 - 50.0 * std::cos(rad), 1e-3);
    EXPECT_NEAR(std::abs(reta->getPontoInicial()->getZ()), 50.0 * std::sin(rad), 1e-3);

    // The real timer keeps turning it.
    const float zAntes = reta->getPontoInicial()->getZ();
    // The timer fires at 100 ms intervals, so 350 ms leaves room for several ticks.
    QTest::qWait(350);
    EXPECT_NE(reta->getPontoInicial()->getZ(), zAntes);

    // Animar again stops it.
    gerente.AnimarClick();
    EXPECT_FALSE(mundo().getObjetos()[0]->estaAnimado());
    const float xParado = reta->getPontoInicial()->getX();
    gerente.TimerTimer();
    QTest::qWait(250);
    // Exact equality is right here: a stopped object must not be transformed at all, so not even a
    // rounding difference may appear.
    EXPECT_EQ(reta->getPontoInicial()->getX(), xParado);
}

TEST_F(GerenteTest, ApagarObjetoAnimadoAcabaComAAnimacao) {
    adicionaReta("R", {0, 0, 0}, {100, 0, 0});
    adicionaPonto("P", 10, 10);
    seleciona(0);
    gerente.AnimarClick();
    seleciona(0);
    gerente.Apaga1Click();
    // With R gone, P has moved to index 0. A tick must neither reach the deleted object nor carry
    // the animation over to the one that took its place.
    gerente.TimerTimer();
    ASSERT_EQ(mundo().getObjetos().size(), 1u);
    EXPECT_FALSE(mundo().getObjetos()[0]->estaAnimado());
}

// --- Transformation dialog --------------------------------------------------------------------

// Runs the popup entry "Aplicar transformação 2D"; preenche fills the dialog while it is shown.
void aplicaTransformacao(TGerente& gerente, const std::function<void(TTransformacao&)>& preenche) {
    // AplicTrans2DClick() returns only after the dialog is closed, so the filling is queued first
    // and runs in the dialog's own event loop. The given function must end by applying or
    // cancelling, or the call below would keep waiting.
    QTimer::singleShot(0, &gerente, [&gerente, preenche] {
        TTransformacao* dialogo = gerente.getTransformacao();
        ASSERT_NE(dialogo, nullptr);
        ASSERT_TRUE(dialogo->isVisible());
        preenche(*dialogo);
    });
    gerente.AplicTrans2DClick();
}

TEST_F(GerenteTest, TransformacaoGira90GrausEmZPeloCentro) {
    adicionaPonto("outro", 0, 0);
    adicionaReta("R", {0, 0, 0}, {100, 0, 0});
    seleciona(1);
    aplicaTransformacao(gerente, [](TTransformacao& d) {
        // The rotation is switched on before its angle is typed and applied; the dialog opens with
        // Aplicar disabled while no transformation is active.
        QTest::mouseClick(d.ativa_rot, Qt::LeftButton);
        d.angulo_z->setText("90");
        QTest::mouseClick(d.aplicar_transform, Qt::LeftButton);
    });
    const auto* reta = dynamic_cast<const Reta*>(mundo().getObjetos()[1].get());
    ASSERT_NE(reta, nullptr);
    // The segment's centre is (50, 0, 0), so a quarter turn about Z puts both ends at X = 50, with
    // Y at 50 and -50. The sum of the two Y values is checked to be zero, which accepts either
    // direction.
    EXPECT_NEAR(reta->getPontoInicial()->getX(), 50.0f, 1e-3);
    EXPECT_NEAR(reta->getPontoFinal()->getX(), 50.0f, 1e-3);
    EXPECT_NEAR(std::abs(reta->getPontoInicial()->getY()), 50.0f, 1e-3);
    EXPECT_NEAR(reta->getPontoInicial()->getY() + reta->getPontoFinal()->getY(), 0.0f, 1e-3);
    // The other object is untouched.
    const auto* ponto = dynamic_cast<const Ponto*>(mundo().getObjetos()[0].get());
    EXPECT_EQ(ponto->getX(), 0.0f);
}

TEST_F(GerenteTest, TransformacaoTransladaEEscalaEDepoisVoltaAoPadrao) {
    adicionaReta("R", {0, 0, 0}, {100, 0, 0});
    seleciona(0);
    aplicaTransformacao(gerente, [](TTransformacao& d) {
        QTest::mouseClick(d.ativa_trans, Qt::LeftButton);
        QTest::mouseClick(d.ativa_esc, Qt::LeftButton);
        d.ponto_x->setText("10");
        d.escala_x->setText("2");
        d.escala_y->setText("2");
        d.escala_z->setText("2");
        QTest::mouseClick(d.aplicar_transform, Qt::LeftButton);
    });
    const auto* reta = dynamic_cast<const Reta*>(mundo().getObjetos()[0].get());
    // Scaling by 2 about the centre at X = 50 takes 0 to -50 and 100 to 150; the translation of 10
    // then gives -40 and 160. Scaling about the origin would have given 10 and 210.
    EXPECT_NEAR(reta->getPontoInicial()->getX(), -40.0f, 1e-3);
    EXPECT_NEAR(reta->getPontoFinal()->getX(), 160.0f, 1e-3);

    // The next showing starts from the defaults again; Cancelar changes nothing.
    aplicaTransformacao(gerente, [](TTransformacao& d) {
        EXPECT_FALSE(d.ativa_trans->isChecked());
        EXPECT_EQ(d.ponto_x->text(), "0");
        EXPECT_EQ(d.escala_x->text(), "1");
        EXPECT_FALSE(d.aplicar_transform->isEnabled());
        QTest::mouseClick(d.cancelar, Qt::LeftButton);
    });
    EXPECT_NEAR(reta->getPontoInicial()->getX(), -40.0f, 1e-3);
}

TEST_F(GerenteTest, ListaMostraOPrefixoDeCadaTipo) {
    adicionaPonto("P", 1, 1);
    // A light is a Ponto with its light flag set; it is listed with the same prefix as an ordinary
    // point.
    auto luz = std::make_unique<Ponto>("Light Spot", 5, 5, 5);
    luz->setLuz(true);
    mundo().adicionaPontoDeLuz(std::move(luz));
    adicionaReta("R", {0, 0, 0}, {1, 1, 1});
    auto wf = std::make_unique<WireFrame>("W");
    wf->adicionaPonto(std::make_unique<Ponto>("w1", 0, 0, 0));
    mundo().adicionaWireFrame(std::move(wf));
    // The insert dialog names its curves "Curva: " + the typed name.
    mundo().adicionaCurva(std::make_unique<Curva>("Curva: C", Curva::bezier));
    mundo().adicionaSuperficie(std::make_unique<Superficie>("S", Superficie::Malha{}, 0));
    mundo().adicionaObjetoTriangularizado(std::make_unique<ObjetoTriangularizado>("objeto"));
    // The objects went straight into the world, past the form's commands, so the list has to be
    // refreshed by hand.
    gerente.atualizaListaObjetos();
    // The lines follow the order of insertion. Points, lines, wire frames and curves get a prefix,
    // while surfaces and triangulated objects show their bare name. The curve's name already holds
    // the prefix, so it appears twice.
    EXPECT_EQ(linhas(), (std::vector<QString>{"Ponto: P", "Ponto: Light Spot", "Reta: R",
                                              "WireFrame: W", "Curva: Curva: C", "S", "objeto"}));
}

TEST_F(GerenteTest, TabPercorreOsControlesNaOrdemDoFormulario) {
    mostra();
    gerente.Itens->setFocus();
    // RadioButton2 is missing because Tab enters a group of radio buttons at the checked one, and
    // ValorK because it is hidden. The list ends at Itens, so the cycle must close where it began.
    const std::vector<QWidget*> esperado = {
        gerente.Cima,
        gerente.Esq,
        gerente.Dir,
        gerente.Baixo,
        gerente.Frente,
        gerente.Traz,
        gerente.ZoomIn,
        gerente.ZoomOut,
        gerente.Enquadrar,
        gerente.PassoEB,
        gerente.RotacionaDireita,
        gerente.RotacionaEsquerda,
        gerente.ComboBoxEixo,
        gerente.AtivaClipping,
        gerente.RayTracing,
        gerente.CBAmbiente,
        gerente.CBDifusa,
        gerente.CBEspecular,
        gerente.CBSombra,
        gerente.CBSuave,
        gerente.CorLuzAmbiente,
        gerente.RadioButton1,
        gerente.Viewport,
        gerente.Itens,
    };
    std::vector<QWidget*> visitados;
    for (std::size_t i = 0; i < esperado.size(); ++i) {
        // Each key goes to the widget that holds the focus at that moment. The step box is left
        // with its valid "10", so its check does not pull the focus back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visitados.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(visitados, esperado);
}

TEST_F(GerenteTest, SobreMostraONomeDoProdutoEAVersao) {
    bool mostrado = false;
    // Queued before Sobre1Click() because the box is modal: the checks run while it is open, and
    // the click on its button at the end lets the command return.
    QTimer::singleShot(0, &gerente, [&mostrado] {
        auto* caixa = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(caixa, nullptr);
        mostrado = true;
        EXPECT_EQ(caixa->windowTitle(), "Sobre");
        const auto rotulos = caixa->findChildren<QLabel*>();
        EXPECT_TRUE(std::any_of(rotulos.begin(), rotulos.end(),
                                [](QLabel* r) { return r->text() == "Lumivar"; }));
        EXPECT_TRUE(std::any_of(rotulos.begin(), rotulos.end(), [](QLabel* r) {
            // A pattern instead of a fixed text, so a new version number does not break the test.
            return QRegularExpression("^Versão \\d+\\.\\d+").match(r->text()).hasMatch();
        }));
        auto* ok = caixa->findChild<QPushButton*>();
        ASSERT_NE(ok, nullptr);
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    gerente.Sobre1Click();
    // If the timer never ran, none of the checks inside it would have run either; the flag makes
    // that case fail.
    EXPECT_TRUE(mostrado);
}

TEST_F(GerenteTest, InserirMostraODialogoDeInclusaoComOMundoAtual) {
    // The main menu and the popup menu have separate handlers for the same dialog, so both go
    // through the same checks.
    for (void (TGerente::*comando)() : {&TGerente::Inserir1Click, &TGerente::Incluir1Click}) {
        gerente.Novo1Click();  // each showing must reach the world current at that time
        bool mostrado = false;
        QTimer::singleShot(0, &gerente, [this, &mostrado] {
            TIncluirObjeto* dialogo = gerente.getIncluirObjeto();
            ASSERT_NE(dialogo, nullptr);
            mostrado = dialogo->isVisible();
            // Compared by address: the dialog has to point at the world that Novo1Click() has just
            // set up, not at the one of an earlier showing.
            EXPECT_EQ(dialogo->getMundo(), &mundo());
            // Closes the dialog without inserting anything, which lets the command under test
            // return.
            dialogo->reject();
        });
        (gerente.*comando)();
        EXPECT_TRUE(mostrado);
    }
}

}  // namespace
