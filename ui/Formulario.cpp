#include "ui/Formulario.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <algorithm>

void aplicaFonteDoFormulario(QWidget& formulario) {
    // The first of these that the machine has; all are narrow enough for the captions to fit
    // the controls' fixed sizes.
    QFont fonte;
    fonte.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                       QStringLiteral("Tahoma"), QStringLiteral("Arial"),
                       QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans Condensed")});
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPixelSize(11);
    formulario.setFont(fonte);
}

QLabel* criaRotulo(QWidget* pai, const QString& texto, int esquerda, int topo) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->move(esquerda, topo);
    rotulo->adjustSize();
    return rotulo;
}

void posiciona(QWidget& w, int esquerda, int topo, int largura, int altura) {
    w.setGeometry(esquerda, topo, largura, altura);
}

void alargaParaOTexto(QWidget& controle) {
    const int desejada = controle.sizeHint().width();
    if (desejada <= controle.width() || !controle.parentWidget()) {
        return;
    }
    const int espaco = controle.parentWidget()->width() - controle.x() - 2;
    controle.resize(std::max(controle.width(), std::min(desejada, espaco)), controle.height());
}

bool pressionaPorTecla(const QKeyEvent& tecla, QPushButton& ok, QPushButton& cancelar) {
    switch (tecla.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The check of the box being left runs queued once the focus has moved; the press is
            // queued after it, and made only if the focus is still on the button.
            ok.setFocus(Qt::OtherFocusReason);
            QMetaObject::invokeMethod(
                &ok,
                [botao = QPointer<QPushButton>(&ok)] {
                    if (botao && botao->isEnabled() && botao->window()->focusWidget() == botao) {
                        botao->click();
                    }
                },
                Qt::QueuedConnection);
            return true;
        case Qt::Key_Escape:
            cancelar.click();
            return true;
        default:
            return false;
    }
}
