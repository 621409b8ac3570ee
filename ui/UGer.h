#pragma once
// TGerente ("Lumivar"): the main window. It owns the one display file `lumivar` of the program,
// built on the 439 x 439 viewport bitmap, and turns every control event into display-file
// operations: navigation of the viewing window (buttons with the step box, mouse drags), the
// axis turns, clipping and projection, the ray-tracing switches and the ambient colour, the
// object list `Itens` (one line per object, in display-file order) with its popup menu, the
// 100 ms animation timer, the world-file commands and the loading of ray-tracing scenes.
// New, Open and a loaded scene replace the display file; a failed Open, Add or scene load keeps
// the current world, and a failed save keeps the file on disk, each with a message.
// Every change of the world made by a command (inserting, deleting, transforming, starting or
// stopping an animation, adding objects from a file or another source) goes on the undo stack
// of the "Editar" menu; navigation and the switches do not. The world is modified while the
// stack is away from the state last saved or opened; the title shows the file's name with the
// modified mark, and New, Open, a scene, a dropped world and closing the window ask first
// whether to save. After a world is replaced, every control shows that world's switches.
// Files dropped on the window are opened, loaded as a scene, or added.
// Opening, adding, loading a scene, importing a mesh and saving run on a thread of their own
// while the window stays alive: the status bar shows the step with a progress bar, and a load
// or an import can be cancelled ("Cancelar" beside the bar, or Esc). Meanwhile every menu and
// control is disabled, so no second command can start, and the animation waits. A world read
// in full is put in place on the window's thread; a cancelled or refused load leaves the world,
// its list and its picture exactly as they were. A ray-traced redraw of the viewport, and an
// exported picture drawn at another size, run on a thread of their own too: while the first
// 0.3 s pass, the window only repaints (input waits, as it would for a redraw on this thread);
// after that the bar shows the pass's stages, every command is disabled (navigation too: keys,
// wheel and drags are not queued) and "Cancelar" or Esc stops the pass, which leaves the
// picture, or the file, as it was. The finished picture is shown on the window's thread.
// Every message box and file or colour dialog goes through the Dialogos given at construction.
// The handlers carry the names of the form's events and are public, so tests drive them.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ErroMundo.h"
#include "base/Tripla.h"
#include "core/Bitmap.h"
#include "core/SequenciaDeQuadros.h"
#include "mesh/ImportaMalha.h"
#include "ui/ArquivosRecentes.h"
#include "ui/ComandoMundo.h"
#include "ui/DialogoCor.h"
#include "ui/Dialogos.h"

class Lumivar;
class ObjetoGrafico;
class QUndoStack;
class QuadroViewport;
class RecuperacaoDoMundo;
class AmostraCor;
class TAboutBox;
class TIncluirObjeto;
class TTransformacao;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QShortcut;
class Progresso;
class QRadioButton;
class QTimer;
class QToolButton;

class TGerente : public QMainWindow {
  public:
    static inline const QString filtroMundo = QStringLiteral("Mundo Lumivar|*.lmv");
    static inline const QString filtroCena = QStringLiteral("Mundo do Ray Tracing|*.xml");
    // Every format the import reads, then each group of them.
    static inline const QString filtroMalha = [] {
        QString todas;
        QString grupos;
        for (const auto& grupo : importacaoDeMalha::gruposDeFormatos) {
            QString padroes;
            for (const char* extensao : grupo.extensoes) {
                padroes += (padroes.isEmpty() ? QString() : QStringLiteral(" ")) +
                           QStringLiteral("*") + QLatin1String(extensao);
            }
            todas += (todas.isEmpty() ? QString() : QStringLiteral(" ")) + padroes;
            grupos += QStringLiteral(";;") + QString::fromUtf8(grupo.nome) + QStringLiteral("|") +
                      padroes;
        }
        return QStringLiteral("Malhas 3D|") + todas + grupos;
    }();
    static inline const QString filtroImagem = QStringLiteral("Imagem PNG|*.png");

    explicit TGerente(Dialogos& dialogos, QWidget* pai = nullptr);
    ~TGerente() override;

    // --- Viewing controls --------------------------------------------------------------------
    void DirClick();
    void EsqClick();
    void CimaClick();
    void BaixoClick();
    void FrenteClick();
    void TrazClick();
    void ZoomInClick();
    void ZoomOutClick();
    void RotacionaDireitaClick();
    void RotacionaEsquerdaClick();
    void AtivaClippingClick();
    void RadioButton1Click();
    void RadioButton2Click();
    // A paint of the viewport with no new picture waiting (an expose) redraws the world; in
    // ray-tracing mode right after the paint, which shows the picture the viewport has.
    void ViewportPaint();
    void ViewportMouseDown(int x, int y);
    void ViewportMouseMove(Qt::MouseButtons botoes, int x, int y);
    void PassoEBExit();
    // The mouse wheel over the viewport (delta in eighths of a degree, 120 a notch): every
    // whole notch away from the user zooms in by the step, towards the user zooms out.
    void ViewportMouseWheel(int delta);
    // A key pressed on the focused viewport: the arrows move right, left, up and down, Page Up
    // and Page Down forward and back, + and - zoom in and out, all by the step. true when the
    // key is one of these.
    bool ViewportKeyDown(int tecla);
    // --- Size --------------------------------------------------------------------------------
    // The side of the viewport for a central area of that size: the largest square beside the
    // controls (439 at the start-up size, 660 x 493).
    static int ladoDoViewportPara(QSize area);
    // Resizing the window: once the size has not changed for esperaDoTamanho, the viewport
    // takes the side ladoDoViewportPara gives and the world is drawn at that side, with the
    // geometry of a picture of that size (nothing happens while work runs; it waits for it).
    void AreaResize();
    static constexpr int esperaDoTamanhoMs = 150;
    QTimer* TimerDoTamanho = nullptr;

    // Navigation by the hand, besides the described drags and wheel: a press of the middle
    // button picks the target (the ray-traced point under the cursor, or the centre of what is
    // in view) and, with Shift, starts a pan instead; a middle drag then orbits the window about
    // the target (half a degree per pixel), or pans so that the point under the cursor stays
    // under it. Ctrl + wheel zooms by the step toward the cursor.
    void ViewportMiddleDown(int x, int y, bool shift);
    void ViewportMiddleMove(int x, int y);
    void ViewportCtrlWheel(int delta, int x, int y);
    static constexpr float grausPorPixel = 0.5f;
    // Picking: a click of the left button (let go within a couple of pixels of where it was
    // pressed) selects the object drawn under the cursor and its list line, or clears the
    // selection over nothing. A double click on a list line opens the transformation dialog;
    // Delete deletes the selected object (undoable, as "Apaga").
    void ViewportClick(int x, int y);
    // "Enquadrar" (button and menu, Home): everything in view, same orientation and projection.
    void EnquadrarClick();
    // "Vista inicial": the viewing window as the world started.
    void VistaInicialClick();
    // "Exibir > Suavizar serrilhado" (checkable, off at start): the viewport's pictures drawn
    // with 2 x 2 samples per pixel (Lumivar::setSuavizacao), in every world from then on.
    void SuavizarSerrilhadoClick();

    // --- Menus, object list, popup menu and animation ----------------------------------------
    void Inserir1Click();
    void Incluir1Click();
    void AplicTrans2DClick();
    void Sobre1Click();
    void PopupMenu1Popup();
    void Apaga1Click();
    void AnimarClick();
    void TimerTimer();
    // Rebuilds Itens from the display file.
    void atualizaListaObjetos();
    // A right click at onde in Itens: on no line, the selection is cleared first; then the
    // popup's items are enabled as PopupMenu1Popup says.
    void ItensContextPopup(const QPoint& onde);

    // --- Edit menu: undo and redo -------------------------------------------------------------
    void Desfazer1Click();
    void Refazer1Click();
    QUndoStack& getPilhaDesfazer() { return *pilhaDesfazer; }
    // Appends objetos to the world (each as the world-file reader does: light points also
    // among the light points), normalises once, lists them and records it on the undo stack
    // under texto (for example "importar malha"). Nothing happens for an empty list.
    void acrescentaObjetos(const QString& texto,
                           std::vector<std::unique_ptr<ObjetoGrafico>> objetos);

    // --- Unsaved changes ----------------------------------------------------------------------
    bool getModificado() const { return isWindowModified(); }
    // Before the world is replaced or the window closed: when the world is modified, asks
    // "Salvar as alterações em <name>?". True when the world may go (nothing to save, saved, or
    // discarded); false when the user cancelled or the save failed (its message shown).
    bool confirmaDescarte();

    // --- Recovery of unsaved work -------------------------------------------------------------
    // From now on the modified world is written to a recovery file in pasta (the user's data
    // folder; RecuperacaoDoMundo) on a thread of its own, atraso after a change and at most once
    // per intervalo; a save, a world that is no longer modified and the window's end take it
    // away.
    void ativaRecuperacao(const QString& pasta,
                          std::chrono::milliseconds atraso = std::chrono::seconds(3),
                          std::chrono::milliseconds intervalo = std::chrono::seconds(30));
    // At start: a recovery file in that folder that a process which died left is offered
    // ("Recuperar o trabalho não salvo de <name>?"); accepted, its world replaces this one with
    // the file name it had and the modified mark. Each file offered is then taken away. True
    // when a world was recovered.
    bool ofereceRecuperacao();
    RecuperacaoDoMundo* getRecuperacao() { return recuperacao.get(); }

    // --- Dropped files ------------------------------------------------------------------------
    // Files dropped on the window, in order: a world file (.lmv) is opened when it comes first
    // and added otherwise; a mesh (.obj, .stl, .ply, .gltf, .glb, .off) is imported as
    // "Importar malha..." does; a scene (.xml) is loaded when it is the only file. Any other
    // file refuses the whole drop with a message, and nothing changes.
    void FormDragDrop(const QStringList& arquivos);

    // --- Recent files ("Arquivo > Recentes") ------------------------------------------------
    // The file of that line of the submenu, as a dropped file: opened, loaded or imported.
    void RecenteClick(const QString& arquivo);

    // --- Ray-tracing controls -----------------------------------------------------------------
    void RayTracingClick();
    void CBAmbienteClick();
    void CBDifusaClick();
    void CBEspecularClick();
    void CBSombraClick();
    // "Sombreamento suave" (off in a new world): smooth shading of triangulated objects.
    void CBSuaveClick();
    void CorLuzAmbienteClick();
    void PaintBoxCorPaint();
    void ValorKExit();

    // --- File commands and scenes ---------------------------------------------------------------
    void Novo1Click();
    void Abrir1Click();
    void Adiciona1Click();
    // "Importar malha...": the mesh's objects are appended (fitted into the window) and drawn
    // once; a refused file shows "ATENÇÃO" with the reason and leaves the world as it was.
    void ImportaMalhaClick();
    void Salvar2Click();
    void Salvar1Click();
    // "Exportar imagem...": asks for the side of the picture (439, the viewport's, proposed;
    // 878 and 1756 offered; 64 to 8192 accepted), then the file: the picture the viewport shows,
    // drawn at that size, as PNG (as lumivar-render --size N ... -o).
    void ExportarImagemClick();
    // "Exportar animação...": asks for the frames (A-B or A-B:S), the turntable's degrees (0:
    // the animation alone) and the file name (its last run of '#' takes the frame number; a name
    // without one gets "_####" before its extension), then writes the frames as lumivar-render
    // --frames does (with the samples of "Suavizar serrilhado"), on a thread of its own with
    // the progress and "Cancelar" (the frames already written stay). Then the animated objects
    // are put back and the window turned back (SequenciaDeQuadros::desfaz).
    void ExportarAnimacaoClick();
    void Sair1Click();
    void A1Click();
    void carregaCenaXML(const QString& nomeArquivo);

    // --- Long work ----------------------------------------------------------------------------
    // "Cancelar" (or Esc) while a load, an import or a drawing runs: it stops at its next
    // report.
    void CancelarClick();
    // "Falta memória": a command was refused because memory ran out, and nothing changed.
    void mostraFaltaDeMemoria();
    // Whether work runs on its own thread now.
    bool getOcupado() const { return trabalho != nullptr; }
    // Called on this thread with the Progresso of each piece of work, before it starts.
    void setAoComecarTrabalho(std::function<void(Progresso&)> f) {
        aoComecarTrabalho = std::move(f);
    }
    // Called on this thread with every step and fraction the status bar shows.
    void setAoProgredir(std::function<void(const QString& etapa, double fracao)> f) {
        aoProgredir = std::move(f);
    }

    // --- State --------------------------------------------------------------------------------
    Lumivar& getLumivar() { return *lumivar; }
    const QString& getArquivoAtual() const { return arquivoAtual; }
    int getUltimoX() const { return ultimoX; }
    int getUltimoY() const { return ultimoY; }
    // The colour of the colour dialog (the ambient light the user last chose).
    QColor getCorDoDialogo() const { return ColorDialog.getQColor(); }
    // The line selected in Itens, or -1.
    int linhaSelecionada() const;
    const Bitmap& getFiguraViewport() const { return figuraViewport; }
    TTransformacao* getTransformacao() const { return Transformacao; }
    TIncluirObjeto* getIncluirObjeto() const { return IncluirObjeto; }
    // How many pictures the current and earlier worlds have announced since start-up.
    int getFigurasProntas() const { return figurasProntas; }

    // --- Controls -----------------------------------------------------------------------------
    QLabel* Objetos;
    QListWidget* Itens;
    QGroupBox* Window;
    QToolButton* Cima;
    QToolButton* Esq;
    QToolButton* Dir;
    QToolButton* Baixo;
    QPushButton* Frente;
    QToolButton* Traz;
    QPushButton* ZoomIn;
    QPushButton* ZoomOut;
    QPushButton* Enquadrar;
    QLabel* Label1;
    QLineEdit* PassoEB;
    QLabel* Label2;
    QLabel* Label6;
    QPushButton* RotacionaDireita;
    QPushButton* RotacionaEsquerda;
    QComboBox* ComboBoxEixo;
    QCheckBox* AtivaClipping;
    QCheckBox* RayTracing;
    QGroupBox* GBRayTracing;
    QLabel* Label3;
    QCheckBox* CBAmbiente;
    QCheckBox* CBDifusa;
    QCheckBox* CBEspecular;
    QCheckBox* CBSombra;
    QCheckBox* CBSuave;
    QPushButton* CorLuzAmbiente;
    AmostraCor* PaintBoxCor;
    QLabel* Label5;
    QLineEdit* ValorK;
    QGroupBox* GroupBoxProjecao;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QGroupBox* ViewportGB;
    QuadroViewport* Viewport;
    QLabel* Estado;
    QLabel* EtapaDoTrabalho;
    QProgressBar* BarraDeProgresso;
    QPushButton* Cancelar;

    QMenu* Arquivo1;
    QAction* Novo1;
    QAction* Abrir1;
    QAction* Adiciona1;
    QAction* ImportaMalha;
    QAction* A1;
    QAction* Salvar2;
    QAction* Salvar1;
    QAction* ExportarImagem;
    QAction* ExportarAnimacao;
    QAction* Sair1;
    QMenu* Recentes1;
    QMenu* Editar1;
    QAction* Desfazer1;
    QAction* Refazer1;
    QMenu* Objetos1;
    QAction* Inserir1;
    QMenu* Exibir1;
    QAction* Enquadrar1;
    QAction* VistaInicial1;
    QAction* SuavizarSerrilhado;
    QMenu* Ajuda1;
    QAction* Sobre1;

    QMenu* PopupMenu1;
    QAction* Animar;
    QAction* AplicTrans2D;
    QAction* Apaga1;
    QAction* Incluir1;

    QTimer* Timer;

  protected:
    void closeEvent(QCloseEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

  private:
    void criaLista(QWidget* area);
    void criaWindow(QWidget* area);
    void criaRayTracing(QWidget* area);
    void criaProjecao(QWidget* area);
    void criaViewport(QWidget* area);
    void alargaLegendas();
    void criaMenus();
    void criaPopup();
    // "Recentes" before "Sair", filled from the settings.
    void criaRecentes();
    void atualizaRecentes();
    // A file opened, loaded, imported or saved goes first among the recent ones.
    void lembraRecente(const QString& arquivo);
    // The framing button, the Exibir menu and the viewport's wheel and keys.
    void criaNavegacao();
    // The viewport follows the size of the window's central area, once it stops changing.
    void criaAjusteDoTamanho(QWidget& area);
    void ligaNavegacaoPelaMao();
    void ligaEventos();

    int passo() const;
    void rotaciona(float graus);
    std::unique_ptr<Lumivar> criaLumivar();
    void avisaFiguras(Lumivar& mundo);
    void entregaMundoAoIncluirObjeto();
    // Makes novo the current world (the old one is destroyed first) and brings the controls
    // and the object list in line with it as New and Open do.
    void trocaMundo(std::unique_ptr<Lumivar> novo, const QString& nomeArquivo);
    // Every check box, radio button and the colour swatch made to show the current world's
    // switches, without running their handlers.
    void mostraChavesDoMundo();
    void atualizaTitulo();
    // The viewport highlights the selected object in vector mode.
    void atualizaDestaque();
    // Records a change already made on the undo stack (antes: the list before it).
    void registra(const QString& texto, const ComandoMundo::Lista& antes, std::function<void()> faz,
                  std::function<void()> desfaz);
    // Records the objects appended to the world from index inicio on.
    void registraAcrescimo(const QString& texto, const ComandoMundo::Lista& antes, int inicio);
    void incluiObjeto(const QString& linha, const std::function<void(Lumivar&)>& adicionaAo);
    void transformaSelecionado(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                               const TriplaOpcional& rotacao);
    bool abreMundo(const QString& nomeArquivo);
    bool adicionaMundo(const QString& nomeArquivo);
    bool importaMalha(const QString& nomeArquivo);
    bool salva();
    void figuraPronta();
    QString descricaoDoDesenho() const;
    void mostraErroDeArquivo(const ErroMundo& erro);
    bool salvaEm(const QString& nomeArquivo);
    // The status bar's step, progress bar and "Cancelar".
    void criaBarraDeTrabalho();
    // Runs trabalho on a thread of its own and returns when it has ended, keeping the window
    // alive meanwhile (see the class comment); what trabalho throws is thrown again here, except
    // memory that ran out: then the message says so and this gives false.
    bool executa(bool cancelavel, const std::function<void(Progresso&)>& trabalho);
    // What a world built for a file command takes before its first picture (PreparoDoMundo).
    std::function<void(Lumivar&)> preparoDoMundoNovo() const;
    // executa(true, ...) as the file commands' reading step (ExecutorDeLeitura); memory that runs
    // out leaves the step's outcome as it was before the step (a cancel), the message shown.
    std::function<void(const std::function<void(Progresso&)>&)> executorDeLeitura();
    // A drawing (fazer) on a thread of its own, as the class comment says; on this thread when
    // other work runs already or when called from another thread. Memory that runs out on the
    // thread says so, turns ray tracing off and ends the drawing as a cancelled one (Cancelamento:
    // the old picture stays).
    void executaDesenho(const std::function<void(Progresso&)>& fazer);
    // Runs fazer on a thread of its own while this thread's loop handles events (only those
    // other than input for the first `semEntrada`, then after mostrando() all of them); what
    // fazer threw.
    std::exception_ptr rodaNumaLinha(Progresso& progresso,
                                     const std::function<void(Progresso&)>& fazer,
                                     std::chrono::milliseconds semEntrada,
                                     const std::function<void()>& mostrando);
    // The observer that brings the work's reports to the status bar on this thread.
    std::function<void(const std::string&, double)> observadorDaJanela();
    // The work begins; then, when it is to be seen, every command is disabled, the animation
    // waits and the bar shows; at its end all is put back.
    void comecaTrabalho(Progresso& progresso, bool cancelavel);
    void mostraTrabalho();
    void terminaTrabalho();
    void mostraProgresso(const QString& etapa, double fracao);
    // The frames of "Exportar animação..." written to the names that padrao gives.
    void exportaAnimacao(const SequenciaDeQuadros::Faixa& faixa, std::optional<float> giro,
                         const QString& padrao);
    // The samples per pixel (K of K x K) of an exported picture of that side: 1 without asking
    // while "Suavizar serrilhado" is off, else asked (2 proposed, 1 to 4); nothing when
    // cancelled or refused (with a message).
    std::optional<int> suavizacaoDaImagem(int lado);
    // The side asked for the exported picture, asked again after a refused one (with a message);
    // nothing when cancelled.
    std::optional<int> ladoDaImagem();

    // The recovery file is written soon (or put off while work runs), or taken away.
    void agendaRecuperacao();
    void gravaRecuperacao();
    void retiraRecuperacao();

    Dialogos& dialogos;
    std::unique_ptr<RecuperacaoDoMundo> recuperacao;
    QTimer* TimerRecuperacao = nullptr;
    std::chrono::milliseconds atrasoDaRecuperacao{3000};
    std::chrono::milliseconds intervaloDaRecuperacao{30000};
    std::chrono::steady_clock::time_point ultimaRecuperacao{};
    ArquivosRecentes recentes;
    int suavizacaoDaVista = 1;  // "Suavizar serrilhado": 2
    QUndoStack* pilhaDesfazer;
    Bitmap figuraViewport;
    DialogoCor ColorDialog;
    std::unique_ptr<Lumivar> lumivar;
    QString arquivoAtual;
    int ultimoX = 0;
    int ultimoY = 0;
    int figurasProntas = 0;
    // The part of a wheel turn not yet used (less than a notch).
    int restoDaRoda = 0;
    int restoDaRodaComCtrl = 0;
    // The middle-button drag: where it last was, whether it pans, the orbit's target.
    int meioX = 0;
    int meioY = 0;
    bool meioArrasta = false;
    int cliqueX = -1000;
    int cliqueY = -1000;
    Tripla alvoDaOrbita{};
    TTransformacao* Transformacao = nullptr;
    TAboutBox* AboutBox = nullptr;
    TIncluirObjeto* IncluirObjeto = nullptr;
    // The work running, if any.
    Progresso* trabalho = nullptr;
    bool trabalhoCancelavel = false;
    bool trabalhoMostrado = false;
    // Whether a paint has asked for a traced redraw that has not yet begun.
    bool redesenhoAdiado = false;
    QShortcut* AtalhoCancelar = nullptr;
    // The actions disabled for the work, with whether each was enabled before it, and the other
    // windows (dialogs) disabled with them.
    std::vector<std::pair<QAction*, bool>> acoesDoTrabalho;
    std::vector<QPointer<QWidget>> janelasDoTrabalho;
    bool animacaoAntesDoTrabalho = false;
    // The step and fraction last reported by the work, shown when the bar appears.
    QString ultimaEtapa;
    double ultimaFracao = 0.0;
    std::function<void(Progresso&)> aoComecarTrabalho;
    std::function<void(const QString&, double)> aoProgredir;
};
