#pragma once
// ComandoMundo: one undoable change of the world on the main window's undo stack. The change
// itself is a pair of steps on the display file (faz, desfaz); the object list is put back to
// the lines and the selected line it had before the change (undo) or after it (redo), so the
// list shows exactly what it showed then. A command pushed for a change that was already made
// (jaFeito) does nothing to the world on the first redo that pushing runs.
#include <QStringList>
#include <QUndoCommand>
#include <functional>

class QListWidget;

class ComandoMundo : public QUndoCommand {
  public:
    // The lines of the object list and the selected line (-1: none).
    struct Lista {
        QStringList linhas;
        int selecionada = -1;

        static Lista de(const QListWidget& itens);
        void mostraEm(QListWidget& itens) const;
    };

    ComandoMundo(QListWidget& itens, const QString& texto, std::function<void()> faz,
                 std::function<void()> desfaz, Lista antes, Lista depois, bool jaFeito);

    void redo() override;
    void undo() override;

  private:
    QListWidget& itens;
    std::function<void()> faz;
    std::function<void()> desfaz;
    Lista antes;
    Lista depois;
    bool pulaFaz;
};
