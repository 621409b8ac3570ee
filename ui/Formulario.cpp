#include "ui/Formulario.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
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
    // Group boxes carry their title on the top line of the frame, which runs behind the title
    // (never through it), so the controls placed just under the title sit inside the frame.
    formulario.setStyleSheet(QStringLiteral(
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 6px; top: -1px; padding: 0px 2px; }"));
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

QSize tamanhoDoTexto(const QWidget& controle) {
    if (const auto* rotulo = qobject_cast<const QLabel*>(&controle)) {
        return rotulo->text().isEmpty() ? QSize() : rotulo->sizeHint();
    }
    if (qobject_cast<const QCheckBox*>(&controle) || qobject_cast<const QRadioButton*>(&controle)) {
        return static_cast<const QAbstractButton&>(controle).text().isEmpty() ? QSize()
                                                                              : controle.sizeHint();
    }
    if (const auto* botao = qobject_cast<const QPushButton*>(&controle)) {
        if (botao->text().isEmpty()) {
            return {};
        }
        // The caption and the button's frame and margins; not the style's least button width.
        const QStyle& estilo = *botao->style();
        const int margem = estilo.pixelMetric(QStyle::PM_ButtonMargin, nullptr, botao) +
                           2 * estilo.pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, botao);
        const QFontMetrics medidas = botao->fontMetrics();
        QString texto = botao->text();
        texto.remove(QLatin1Char('&'));
        return {medidas.horizontalAdvance(texto) + margem, medidas.height() + 2};
    }
    return {};
}

void ajustaAosTextos(QWidget& formulario) {
    formulario.ensurePolished();
    for (QWidget* controle : formulario.findChildren<QWidget*>()) {
        const QSize preciso = tamanhoDoTexto(*controle);
        if (!preciso.isValid() || !controle->parentWidget()) {
            continue;
        }
        QRect lugar = controle->geometry();
        if (preciso.width() > lugar.width()) {
            const int espaco = controle->parentWidget()->width() - lugar.x() - 2;
            lugar.setWidth(std::max(lugar.width(), std::min(preciso.width(), espaco)));
        }
        const int alturaDoTexto = controle->fontMetrics().height();
        if (alturaDoTexto > lugar.height()) {
            const int cresce = alturaDoTexto - lugar.height();
            lugar.setTop(lugar.top() - cresce / 2);
            lugar.setHeight(alturaDoTexto);
        }
        controle->setGeometry(lugar);
    }
}
