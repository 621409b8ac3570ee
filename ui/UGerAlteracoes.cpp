// TGerente: the changes of the world as undoable commands, the unsaved-changes question and the
// title, the controls that show a new world's switches, the object list's right click, and
// files dropped on the window.
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "base/Progresso.h"
#include "core/GeometriaObjeto.h"
#include "core/Ulumivar.h"
#include "objects/TipoDeObjeto.h"
#include "ui/AmostraCor.h"
#include "ui/QuadroViewport.h"
#include "ui/UGer.h"

namespace {

// The kind of an object, as the commands' texts name it.
QString nomeDoTipo(const ObjetoGrafico& objeto) {
    // The kind comes back as an optional: an object that matches no kind gets the neutral word
    // "objeto" instead of stopping the command.
    const auto tipo = tipoDoObjeto(objeto);
    if (!tipo) {
        return QStringLiteral("objeto");
    }
    switch (*tipo) {
        case TipoDeObjeto::ponto:
            // A light is not a kind of its own but a Ponto with a flag, so it is told apart here.
            // The static_cast relies on the kind just found; on an object of another class it
            // would be undefined behaviour.
            return static_cast<const Ponto&>(objeto).ehLuz() ? QStringLiteral("Ponto de Luz")
                                                             : QStringLiteral("Ponto");
        case TipoDeObjeto::reta:
            return QStringLiteral("Reta");
        case TipoDeObjeto::wireFrame:
            return QStringLiteral("WireFrame");
        case TipoDeObjeto::curva:
            return QStringLiteral("Curva");
        case TipoDeObjeto::superficie:
            return QStringLiteral("Superfície");
        case TipoDeObjeto::objetoTriangularizado:
            return QStringLiteral("Objeto Triangularizado");
    }
    // The switch has no default, so a compiler can warn when a new TipoDeObjeto value is left out;
    // until it gets a case, such a kind falls through to this text.
    return QStringLiteral("objeto");
}

enum class TipoDeArquivo { mundo, cena, malha, outro };

// Judges by the name alone, without opening the file. Only what follows the last dot counts, in
// lower case: "Sala.v2.LMV" gives "lmv" and is a world.
TipoDeArquivo tipoDoArquivo(const QString& arquivo) {
    const QString extensao = QFileInfo(arquivo).suffix().toLower();
    if (extensao == QStringLiteral("lmv")) {
        return TipoDeArquivo::mundo;
    }
    if (extensao == QStringLiteral("xml")) {
        return TipoDeArquivo::cena;
    }
    // QFileInfo::suffix() leaves out the dot, so it is put back before the importer is asked. What
    // the importer does not accept becomes outro.
    return importacaoDeMalha::extensaoAceita("." + extensao.toStdString()) ? TipoDeArquivo::malha
                                                                           : TipoDeArquivo::outro;
}

}  // namespace

// --- Undoable commands ------------------------------------------------------------------------

void TGerente::registra(const QString& texto, const ComandoMundo::Lista& antes,
                        std::function<void()> faz, std::function<void()> desfaz) {
    // The callers in this file have already made the change and updated Itens when they get here,
    // which is why the list after the change can be read on the spot. The list before it has to be
    // taken by the caller while the old rows are still there.
    pilhaDesfazer->push(new ComandoMundo(*Itens, texto, std::move(faz), std::move(desfaz), antes,
                                         ComandoMundo::Lista::de(*Itens), true));
}

// Expects the new objects to stand at the end of the world, from index inicio on. Both actions
// share one store through a shared_ptr, since std::function copies its callable and the retired
// objects must have a single holder.
void TGerente::registraAcrescimo(const QString& texto, const ComandoMundo::Lista& antes,
                                 int inicio) {
    // Undo takes the appended objects out and keeps them; redo puts the very objects back.
    auto guardados = std::make_shared<std::vector<Lumivar::ObjetoRetirado>>();
    auto faz = [this, guardados] {
        for (auto& retirado : *guardados) {
            lumivar->repoeObjeto(static_cast<int>(lumivar->getObjetos().size()),
                                 std::move(retirado));
        }
        // The entries have been moved from; emptying the store lets the next undo fill it from
        // scratch.
        guardados->clear();
        lumivar->normaliza(0.0f, 0.0f, 0.0f);
    };
    auto desfaz = [this, guardados, inicio] {
        // Goes from the last object down to inicio, so that a removal never shifts an index still
        // to be visited. With inicio 3 and five objects it takes 4, then 3.
        for (int i = static_cast<int>(lumivar->getObjetos().size()) - 1; i >= inicio; --i) {
            guardados->push_back(lumivar->tiraObjeto(i));
        }
        // The objects were stored last first. Reversed, [4, 3] becomes [3, 4], and redo, which
        // appends them one by one, gives each its old index again.
        std::reverse(guardados->begin(), guardados->end());
        lumivar->redesenha();
    };
    registra(texto, antes, std::move(faz), std::move(desfaz));
}

// Runs the given insertion and finds out by the object count whether it did anything. The row is
// added by hand at the end, which keeps row number and object index equal, as the selection code
// needs.
void TGerente::incluiObjeto(const QString& linha, const std::function<void(Lumivar&)>& adicionaAo) {
    const auto antes = ComandoMundo::Lista::de(*Itens);
    const int inicio = static_cast<int>(lumivar->getObjetos().size());
    adicionaAo(*lumivar);
    // Nothing was inserted: no row and no undo step, otherwise the list would be one row longer
    // than the world.
    if (static_cast<int>(lumivar->getObjetos().size()) == inicio) {
        return;
    }
    Itens->addItem(linha);
    Itens->scrollToItem(Itens->item(Itens->count() - 1));
    registraAcrescimo(QStringLiteral("inserir ") + nomeDoTipo(*lumivar->getObjetos().back()), antes,
                      inicio);
}

// Takes ownership of the objects and makes a single command of the whole batch, so one undo
// removes them all. An empty batch leaves no command on the stack.
void TGerente::acrescentaObjetos(const QString& texto,
                                 std::vector<std::unique_ptr<ObjetoGrafico>> objetos) {
    if (objetos.empty()) {
        return;
    }
    const auto antes = ComandoMundo::Lista::de(*Itens);
    const int inicio = static_cast<int>(lumivar->getObjetos().size());
    for (auto& objeto : objetos) {
        lumivar->acrescentaObjeto(std::move(objeto));
    }
    lumivar->normaliza(0.0f, 0.0f, 0.0f);
    // The list must be rebuilt before the command is registered, because registra reads the rows
    // as they are at that moment.
    atualizaListaObjetos();
    Itens->scrollToItem(Itens->item(Itens->count() - 1));
    registraAcrescimo(texto, antes, inicio);
}

void TGerente::transformaSelecionado(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                                     const TriplaOpcional& rotacao) {
    const int indice = linhaSelecionada();
    // Without a selected row, or with all three parts absent, there is nothing to do, and an empty
    // step in the undo history is avoided.
    if (indice < 0 || (!translacao && !escala && !rotacao)) {
        return;
    }
    const auto antes = ComandoMundo::Lista::de(*Itens);
    const ObjetoGrafico& objeto = *lumivar->getObjetos()[static_cast<std::size_t>(indice)];
    const QString texto = QStringLiteral("transformar ") + nomeDoTipo(objeto);
    // The geometry is copied before the change, and undo puts this copy back instead of applying
    // an inverse transformation: a scale of 0, for one, has no inverse, and repeated rounding
    // would drift.
    auto geometria = std::make_shared<const GeometriaObjeto>(GeometriaObjeto::de(objeto));
    // The object is remembered by index, not by pointer, since undoing other commands can take it
    // out and put it back. The index holds because the stack undoes and redoes strictly in order,
    // so the world has the same objects each time this runs.
    auto faz = [this, translacao, escala, rotacao, indice] {
        lumivar->transformaObjeto(translacao, escala, rotacao, indice);
    };
    faz();
    registra(texto, antes, faz,
             [this, geometria, indice] { lumivar->restauraGeometria(indice, *geometria); });
}

void TGerente::Apaga1Click() {
    const int indice = linhaSelecionada();
    if (indice < 0) {
        return;
    }
    const auto antes = ComandoMundo::Lista::de(*Itens);
    // The name is read first; after faz() the object is no longer in the world.
    const QString texto = QStringLiteral("apagar ") +
                          nomeDoTipo(*lumivar->getObjetos()[static_cast<std::size_t>(indice)]);
    // Holds the deleted object while the command is done. Undo moves it back into the world and
    // redo fills the holder again, so the object has one owner at a time.
    auto guardado = std::make_shared<Lumivar::ObjetoRetirado>();
    auto faz = [this, guardado, indice] {
        *guardado = lumivar->tiraObjeto(indice);
        lumivar->redesenha();
    };
    faz();
    // takeItem hands the row over to the caller, and the unique_ptr deletes it. This comes before
    // registra so that the list recorded as the new state lacks the row.
    std::unique_ptr<QListWidgetItem> linha(Itens->takeItem(indice));
    // Qt can move the selection to a neighbour when the current row goes; clearing it keeps a
    // second delete from hitting an object the user did not choose.
    Itens->clearSelection();
    registra(texto, antes, faz, [this, guardado, indice] {
        lumivar->repoeObjeto(indice, std::move(*guardado));
        lumivar->normaliza(0.0f, 0.0f, 0.0f);
    });
}

void TGerente::AnimarClick() {
    const int indice = linhaSelecionada();
    if (indice < 0) {
        return;
    }
    const auto antes = ComandoMundo::Lista::de(*Itens);
    const ObjetoGrafico& objeto = *lumivar->getObjetos()[static_cast<std::size_t>(indice)];
    lumivar->alternaAnimacao(indice);
    // Read after the toggle, so the text names what was just done: an object that is now animated
    // gives "animar ...".
    const QString texto =
        (objeto.estaAnimado() ? QStringLiteral("animar ") : QStringLiteral("parar animação de ")) +
        nomeDoTipo(objeto);
    // A toggle is its own inverse, so the same action serves for undo and redo.
    auto alterna = [this, indice] { lumivar->alternaAnimacao(indice); };
    registra(texto, antes, alterna, alterna);
}

void TGerente::Desfazer1Click() {
    pilhaDesfazer->undo();
}

void TGerente::Refazer1Click() {
    pilhaDesfazer->redo();
}

// --- Unsaved changes --------------------------------------------------------------------------

void TGerente::atualizaTitulo() {
    const QString nome =
        arquivoAtual.isEmpty() ? QStringLiteral("sem título") : QFileInfo(arquivoAtual).fileName();
    // Qt replaces "[*]" by an asterisk while the window is marked as modified and hides it
    // otherwise.
    setWindowTitle(QStringLiteral("Lumivar - ") + nome + QStringLiteral("[*]"));
}

// Returns true when the caller may replace or close the world. Cancelling gives false, and so does
// choosing to save when salva() does not succeed, so the changes are not lost after a failed save.
bool TGerente::confirmaDescarte() {
    if (!isWindowModified()) {
        return true;
    }
    const QString nome =
        arquivoAtual.isEmpty() ? QStringLiteral("sem título") : QFileInfo(arquivoAtual).fileName();
    switch (dialogos.perguntaSalvar(
        this, QStringLiteral("Salvar as alterações em ") + nome + QStringLiteral("?"))) {
        case RespostaAlteracoes::salvar:
            return salva();
        case RespostaAlteracoes::descartar:
            return true;
        case RespostaAlteracoes::cancelar:
            break;
    }
    return false;
}

void TGerente::closeEvent(QCloseEvent* evento) {
    if (trabalho != nullptr) {
        // The work ends first: a load or an import is cancelled, a save runs to its end.
        trabalho->cancela();
        evento->ignore();
        return;
    }
    if (confirmaDescarte()) {
        evento->accept();
    } else {
        evento->ignore();
    }
}

// --- Controls of a new world ------------------------------------------------------------------

void TGerente::mostraChavesDoMundo() {
    const std::pair<QCheckBox*, bool> caixas[] = {
        {AtivaClipping, lumivar->getClipping()},   {RayTracing, lumivar->getModoRayTracing()},
        {CBAmbiente, lumivar->getLuzAmbiente()},   {CBDifusa, lumivar->getLuzDifusa()},
        {CBEspecular, lumivar->getLuzEspecular()}, {CBSombra, lumivar->getSombra()},
        {CBSuave, lumivar->getSombreamentoSuave()}};
    for (const auto& [caixa, marcada] : caixas) {
        // With signals blocked, showing the world's state does not run the handlers of the user's
        // clicks. The blocker lasts until the end of each turn of the loop.
        const QSignalBlocker bloqueio(caixa);
        caixa->setChecked(marcada);
    }
    {
        QRadioButton* escolhido = lumivar->getParalela() ? RadioButton1 : RadioButton2;
        // Both buttons are blocked, because checking one unchecks the other in an exclusive group,
        // and that one would signal too.
        const QSignalBlocker bloqueio1(RadioButton1);
        const QSignalBlocker bloqueio2(RadioButton2);
        escolhido->setChecked(true);
    }
    ColorDialog.setCor(lumivar->getCorLuzAmbiente().paraTColor());
    PaintBoxCorPaint();
}

// --- Object list ------------------------------------------------------------------------------

void TGerente::atualizaDestaque() {
    // Stays empty with no selection, in ray tracing mode or when the object has no rectangle on
    // the screen; passing it on empty removes the old highlight.
    std::optional<QRect> destaque;
    const int indice = linhaSelecionada();
    if (indice >= 0 && !lumivar->getModoRayTracing()) {
        if (const auto r = lumivar->retanguloNaTela(indice)) {
            // Three pixels of margin on each side: corners (10, 20) and (50, 60) become (7, 17)
            // and (53, 63).
            destaque =
                QRect(QPoint((*r)[0], (*r)[1]), QPoint((*r)[2], (*r)[3])).adjusted(-3, -3, 3, 3);
        }
    }
    Viewport->setDestaque(destaque);
}

void TGerente::ItensContextPopup(const QPoint& onde) {
    if (Itens->itemAt(onde) == nullptr) {
        // Qt keeps the current row apart from the selection, so both are reset before the menu
        // opens; a click on empty space then leaves no object chosen.
        Itens->setCurrentRow(-1);
        Itens->clearSelection();
    }
    PopupMenu1Popup();
}

// --- Dropped files ----------------------------------------------------------------------------

void TGerente::dragEnterEvent(QDragEnterEvent* evento) {
    if (evento->mimeData()->hasUrls() && trabalho == nullptr) {
        evento->acceptProposedAction();
    }
}

void TGerente::dropEvent(QDropEvent* evento) {
    // Asked again because work may have started between the drag entering the window and the drop.
    if (trabalho != nullptr) {
        return;  // nothing starts while work runs
    }
    QStringList arquivos;
    for (const QUrl& url : evento->mimeData()->urls()) {
        arquivos << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    }
    evento->acceptProposedAction();
    FormDragDrop(arquivos);
}

void TGerente::FormDragDrop(const QStringList& arquivos) {
    if (arquivos.isEmpty()) {
        return;
    }
    // A first pass checks every file before any is opened, so a.lmv dropped with b.txt changes
    // nothing. A scene is accepted only alone.
    for (qsizetype i = 0; i < arquivos.size(); ++i) {
        const TipoDeArquivo tipo = tipoDoArquivo(arquivos[i]);
        const bool cenaForaDoLugar = tipo == TipoDeArquivo::cena && arquivos.size() > 1;
        if (tipo == TipoDeArquivo::outro || cenaForaDoLugar) {
            dialogos.mensagem(
                this,
                (cenaForaDoLugar
                     ? QStringLiteral(
                           "Uma descrição de ray tracing (.xml) deve ser solta sozinha: ")
                     : QStringLiteral("Arquivo não reconhecido: ")) +
                    QFileInfo(arquivos[i]).fileName() +
                    QStringLiteral(
                        ". Solte mundos (.lmv), uma descrição de ray tracing (.xml) ou malhas "
                        "(.obj, .stl, .ply, .gltf, .glb, .off, .fbx, .dae, .3ds e os outros "
                        "formatos de \"Importar malha...\")."),
                QStringLiteral("ATENÇÃO"));
            return;
        }
    }
    for (qsizetype i = 0; i < arquivos.size(); ++i) {
        bool certo = true;
        switch (tipoDoArquivo(arquivos[i])) {
            case TipoDeArquivo::mundo:
                // Only a world in first place replaces the current one, after the question about
                // unsaved changes. Dropping a.lmv, b.lmv and c.stl opens a, adds b and imports c;
                // with c.stl first, both worlds are added to what is open.
                if (i == 0) {
                    certo = confirmaDescarte() && abreMundo(arquivos[i]);
                } else {
                    certo = adicionaMundo(arquivos[i]);
                }
                break;
            case TipoDeArquivo::cena:
                if (confirmaDescarte()) {
                    carregaCenaXML(arquivos[i]);
                }
                break;
            case TipoDeArquivo::malha:
                certo = importaMalha(arquivos[i]);
                break;
            case TipoDeArquivo::outro:
                break;
        }
        // A refusal or failure stops the remaining files; those already taken in stay.
        if (!certo) {
            return;
        }
    }
}
