/*
 * Holds no list in memory: reading asks the settings afresh, and recording a file writes the whole
 * shortened list back.
 */
#include "ui/ArquivosRecentes.h"

#include <QFileInfo>
#include <QSettings>

namespace {

const QString chave = QStringLiteral("recentes");

}  // namespace

QStringList ArquivosRecentes::lista() const {
    QStringList l = QSettings().value(chave).toStringList();
    while (l.size() > maximo) {
        l.removeLast();
    }
    return l;
}

void ArquivosRecentes::lembra(const QString& arquivo) {
    const QString absoluto = QFileInfo(arquivo).absoluteFilePath();
    QStringList l = lista();
    // Removing before prepending keeps a path once; a ninth path pushes out the last.
    l.removeAll(absoluto);
    l.prepend(absoluto);
    while (l.size() > maximo) {
        l.removeLast();
    }
    QSettings().setValue(chave, l);
}
