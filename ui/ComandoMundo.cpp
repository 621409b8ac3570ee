/*
 * Undo and redo each pair a step on the world with a repaint of the object list from a stored
 * snapshot. The list widget is held by reference, so it must outlive every command that refers to
 * it.
 */
#include "ui/ComandoMundo.h"

#include <QListWidget>

ComandoMundo::Lista ComandoMundo::Lista::de(const QListWidget& itens) {
    Lista lista;
    for (int i = 0; i < itens.count(); ++i) {
        lista.linhas << itens.item(i)->text();
    }
    const auto selecionados = itens.selectedItems();
    lista.selecionada = selecionados.isEmpty() ? -1 : itens.row(selecionados.front());
    return lista;
}

void ComandoMundo::Lista::mostraEm(QListWidget& itens) const {
    itens.clear();
    itens.addItems(linhas);
    // A stored line outside the refilled list counts as no selection.
    if (selecionada >= 0 && selecionada < itens.count()) {
        itens.setCurrentRow(selecionada);
    } else {
        itens.setCurrentRow(-1);
        itens.clearSelection();
    }
}

ComandoMundo::ComandoMundo(QListWidget& itens, const QString& texto, std::function<void()> faz,
                           std::function<void()> desfaz, Lista antes, Lista depois, bool jaFeito)
    : QUndoCommand(texto),
      itens(itens),
      faz(std::move(faz)),
      desfaz(std::move(desfaz)),
      antes(std::move(antes)),
      depois(std::move(depois)),
      pulaFaz(jaFeito) {}

void ComandoMundo::redo() {
    if (pulaFaz) {
        // The flag is spent on the first redo, so a redo that follows an undo runs faz again.
        pulaFaz = false;
    } else {
        faz();
    }
    depois.mostraEm(itens);
}

void ComandoMundo::undo() {
    desfaz();
    antes.mostraEm(itens);
}
