/*
 * Catches std::bad_alloc and std::length_error from Qt's event delivery, runs the callback if set,
 * and reports the event handled.
 */
#include "ui/AplicacaoLumivar.h"

#include <new>
#include <stdexcept>

bool AplicacaoLumivar::notify(QObject* destino, QEvent* evento) {
    try {
        return QApplication::notify(destino, evento);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    if (aoFaltarMemoria) {
        aoFaltarMemoria();
    }
    return true;
}
