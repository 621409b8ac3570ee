// TGerente: the recovery file of unsaved work, written in the background after changes and
// offered again at the next start when the process that wrote it died.
#include <QFileInfo>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <memory>
#include <optional>

#include "core/CopiaDoMundo.h"
#include "core/Ulumivar.h"
#include "objects/ArquivoMundo.h"
#include "ui/RecuperacaoDoMundo.h"
#include "ui/UGer.h"

void TGerente::ativaRecuperacao(const QString& pasta, std::chrono::milliseconds atraso,
                                std::chrono::milliseconds intervalo) {
    recuperacao = std::make_unique<RecuperacaoDoMundo>(pasta);
    atrasoDaRecuperacao = atraso;
    intervaloDaRecuperacao = intervalo;
    if (TimerRecuperacao == nullptr) {
        TimerRecuperacao = new QTimer(this);
        TimerRecuperacao->setSingleShot(true);
        connect(TimerRecuperacao, &QTimer::timeout, this, [this] { gravaRecuperacao(); });
        // Every change of the world goes through the undo stack (a scene calls agenda itself).
        connect(pilhaDesfazer, &QUndoStack::indexChanged, this, [this] { agendaRecuperacao(); });
        // The stack reports a change before it says that the world is no longer clean.
        connect(pilhaDesfazer, &QUndoStack::cleanChanged, this, [this](bool limpo) {
            if (limpo) {
                retiraRecuperacao();
            } else {
                agendaRecuperacao();
            }
        });
    }
    agendaRecuperacao();
}

void TGerente::agendaRecuperacao() {
    if (!recuperacao || !(isWindowModified() || !pilhaDesfazer->isClean()) ||
        TimerRecuperacao->isActive()) {
        return;
    }
    // A few seconds after the change, and never sooner than the interval after the last write.
    const auto desdeAUltima = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - ultimaRecuperacao);
    TimerRecuperacao->start(std::max(atrasoDaRecuperacao, intervaloDaRecuperacao - desdeAUltima));
}

void TGerente::gravaRecuperacao() {
    if (!recuperacao || !isWindowModified()) {
        return;
    }
    if (trabalho != nullptr) {
        TimerRecuperacao->start(atrasoDaRecuperacao);  // the world may be changing: later
        return;
    }
    // A copy of the world is taken here, where the world does not change meanwhile; turning it
    // into bytes and writing the disk happen on the recovery's own thread.
    const auto& objetos = lumivar->getObjetos();
    if (arquivoMundo::confereTipos(objetos)) {
        return;  // a world that cannot be written, as a save would say
    }
    auto copia = std::make_shared<const arquivoMundo::Objetos>(copiaDoMundo::copia(objetos));
    recuperacao->grava(
        [copia, luzAmbiente = lumivar->getCorLuzAmbiente()]() -> std::optional<std::string> {
            auto bytes = arquivoMundo::grava(*copia, luzAmbiente);
            if (!bytes) {
                return std::nullopt;
            }
            return std::move(bytes).valor();
        },
        arquivoAtual);
    ultimaRecuperacao = std::chrono::steady_clock::now();
}

void TGerente::retiraRecuperacao() {
    if (recuperacao) {
        TimerRecuperacao->stop();
        recuperacao->remove();
    }
}

bool TGerente::ofereceRecuperacao() {
    if (!recuperacao) {
        return false;
    }
    const QString pasta = QFileInfo(recuperacao->arquivoDoMundo()).path();
    for (const auto& deixada : RecuperacaoDoMundo::deixadas(pasta)) {
        const QString nome = deixada.nomeDoArquivo.isEmpty()
                                 ? QStringLiteral("um mundo sem nome")
                                 : QFileInfo(deixada.nomeDoArquivo).fileName();
        if (!dialogos.confirma(this,
                               QStringLiteral("Recuperar o trabalho não salvo de %1?").arg(nome))) {
            RecuperacaoDoMundo::esquece(deixada);
            continue;
        }
        if (!abreMundo(deixada.mundo)) {
            continue;  // its message was shown; the file stays for another try
        }
        RecuperacaoDoMundo::esquece(deixada);
        // The world as it was: its own file's name, not saved there.
        arquivoAtual = deixada.nomeDoArquivo;
        pilhaDesfazer->resetClean();
        setWindowModified(true);
        atualizaTitulo();
        agendaRecuperacao();
        return true;
    }
    return false;
}
