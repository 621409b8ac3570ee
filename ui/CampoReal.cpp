#include "ui/CampoReal.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "base/NumeroLeniente.h"
#include "ui/Numeros.h"

bool verificaCampoReal(QLineEdit& campo, Dialogos& dialogos, QWidget* dono) {
    if (converteRealEstrito(campo.text().toStdString())) {
        return true;
    }
    dialogos.mensagem(dono, QStringLiteral("Digite apenas valores reais - Ex: 150.25"),
                      QStringLiteral("ATENÇÃO"));
    campo.setText(QStringLiteral("0"));
    campo.setFocus(Qt::OtherFocusReason);
    return false;
}

float leCampoReal(const QLineEdit& campo) {
    return leNumeroLeniente(campo.text().toStdString());
}

AoSairDoCampo::AoSairDoCampo(QLineEdit& campo, std::function<void()> acaoAoSair)
    : QObject(&campo), acao(std::move(acaoAoSair)) {
    campo.installEventFilter(this);
}

bool AoSairDoCampo::eventFilter(QObject* alvo, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut) {
        const auto motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::ActiveWindowFocusReason && motivo != Qt::PopupFocusReason) {
            // Run once the focus has settled on the next control, so that the check may show
            // a message box and hand the focus back to the box.
            QMetaObject::invokeMethod(this, acao, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(alvo, evento);
}
