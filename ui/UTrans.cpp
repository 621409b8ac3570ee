/*
 * Builds a fixed-size Qt dialog from pixel coordinates and turns its three groups of number boxes
 * into optional triples for a callback. The constructor creates the controls group by group, fits
 * the boxes to their captions and then resets the values; showEvent repeats that reset. Clicking a
 * check box recomputes whether the apply button is enabled. Applying reads the groups through
 * triplaSe, closes the dialog and then calls the stored action, while cancelling only closes it.
 */
#include "ui/UTrans.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/CampoReal.h"
#include "ui/Formulario.h"

namespace {

// The size must hold the coordinates used by the builders: Rotacionar ends at 288 + 137 = 425
// across, and the buttons end at 155 + 24 = 179 down.
constexpr int larguraCliente = 429;
constexpr int alturaCliente = 186;

}  // namespace

// The dialog keeps only a reference to dialogosDoPrograma, so that object must outlive it. The
// action must not be empty, since it is called later without a test.
TTransformacao::TTransformacao(QWidget* dono, Dialogos& dialogosDoPrograma, Aplicacao acao)
    : QDialog(dono, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      dialogos(dialogosDoPrograma),
      aplica(std::move(acao)) {
    setObjectName(QStringLiteral("Transformacao"));
    setWindowTitle(QStringLiteral("Transformações"));
    aplicaFonteDoFormulario(*this);
    setFixedSize(larguraCliente, alturaCliente);
    criaTransladar();
    criaEscalonar();
    criaRotacionar();
    criaBotoes();
    ajustaAosTextos(*this);
    // Reads the labels and boxes of all three groups, so it has to follow their builders.
    afastaDosRotulos();
    FormShow();
}

void TTransformacao::afastaDosRotulos() {
    const std::pair<QLabel*, QLineEdit*> pares[] = {
        {Label1, ponto_x},  {Label2, ponto_y},  {Label6, ponto_z},
        {Label3, escala_x}, {Label5, escala_y}, {Label9, escala_z},
        {Label4, angulo_x}, {Label7, angulo_y}, {Label8, angulo_z}};
    for (const auto& [rotulo, campo] : pares) {
        // The left edge only ever moves right, and the width shrinks only to keep 4 pixels free
        // inside the group. For ponto_x at 48, width 65, in a group 129 wide: a caption ending at
        // 40 changes nothing, while one ending at 60 gives left 64 and width min(65, 61) = 61.
        const int esquerda = std::max(campo->x(), rotulo->geometry().right() + 4);
        const int largura = std::min(campo->width(), campo->parentWidget()->width() - esquerda - 4);
        campo->setGeometry(esquerda, campo->y(), largura, campo->height());
    }
}

QLineEdit* TTransformacao::criaCampo(QWidget* pai, int esquerda, int topo, int largura) {
    auto* campo = new QLineEdit(pai);
    posiciona(*campo, esquerda, topo, largura, 21);
    // One handler serves all nine boxes, so the lambda carries the pointer that tells it which box
    // was left.
    new AoSairDoCampo(*campo, [this, campo] { ponto_xExit(*campo); });
    return campo;
}

void TTransformacao::criaTransladar() {
    Transladar = new QGroupBox(QStringLiteral("Transladar"), this);
    posiciona(*Transladar, 8, 8, 129, 137);
    ativa_trans = new QCheckBox(QStringLiteral("Ativa"), Transladar);
    posiciona(*ativa_trans, 32, 24, 57, 17);
    // Qt emits clicked for user action but not for setChecked, so the reset in FormShow does not
    // pass through atualizaAplicar.
    connect(ativa_trans, &QCheckBox::clicked, this, [this] { ativa_transClick(); });
    Label1 = criaRotulo(Transladar, QStringLiteral("Ponto X"), 7, 61);
    ponto_x = criaCampo(Transladar, 48, 56, 65);
    Label2 = criaRotulo(Transladar, QStringLiteral("Ponto Y"), 7, 85);
    ponto_y = criaCampo(Transladar, 48, 80, 65);
    Label6 = criaRotulo(Transladar, QStringLiteral("Ponto Z"), 7, 107);
    ponto_z = criaCampo(Transladar, 48, 104, 67);
}

void TTransformacao::criaEscalonar() {
    Escalonar = new QGroupBox(QStringLiteral("Escalonar"), this);
    posiciona(*Escalonar, 144, 8, 137, 137);
    ativa_esc = new QCheckBox(QStringLiteral("Ativa"), Escalonar);
    posiciona(*ativa_esc, 40, 24, 57, 17);
    connect(ativa_esc, &QCheckBox::clicked, this, [this] { ativa_escClick(); });
    Label3 = criaRotulo(Escalonar, QStringLiteral("Escala X"), 8, 59);
    escala_x = criaCampo(Escalonar, 56, 56, 65);
    Label5 = criaRotulo(Escalonar, QStringLiteral("Escala Y"), 8, 83);
    escala_y = criaCampo(Escalonar, 56, 80, 65);
    Label9 = criaRotulo(Escalonar, QStringLiteral("Escala Z"), 8, 107);
    escala_z = criaCampo(Escalonar, 56, 104, 65);
}

void TTransformacao::criaRotacionar() {
    Rotacionar = new QGroupBox(QStringLiteral("Rotacionar"), this);
    posiciona(*Rotacionar, 288, 8, 137, 137);
    ativa_rot = new QCheckBox(QStringLiteral("Ativa"), Rotacionar);
    posiciona(*ativa_rot, 40, 24, 57, 17);
    connect(ativa_rot, &QCheckBox::clicked, this, [this] { ativa_rotClick(); });
    Label4 = criaRotulo(Rotacionar, QStringLiteral("Ângulo X"), 11, 58);
    angulo_x = criaCampo(Rotacionar, 64, 55, 57);
    Label7 = criaRotulo(Rotacionar, QStringLiteral("Ângulo Y"), 11, 82);
    angulo_y = criaCampo(Rotacionar, 64, 79, 57);
    Label8 = criaRotulo(Rotacionar, QStringLiteral("Ângulo Z"), 11, 106);
    angulo_z = criaCampo(Rotacionar, 64, 103, 57);
}

void TTransformacao::criaBotoes() {
    aplicar_transform = new QPushButton(QStringLiteral("Aplicar Transformações"), this);
    posiciona(*aplicar_transform, 91, 155, 131, 24);
    // Push buttons inside a QDialog are auto-default unless told otherwise; with this off, Enter
    // is left to keyPressEvent.
    aplicar_transform->setAutoDefault(false);
    connect(aplicar_transform, &QPushButton::clicked, this, [this] { aplicar_transformClick(); });
    cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    posiciona(*cancelar, 263, 155, 75, 24);
    cancelar->setAutoDefault(false);
    connect(cancelar, &QPushButton::clicked, this, [this] { cancelarClick(); });
}

void TTransformacao::showEvent(QShowEvent* evento) {
    FormShow();
    QDialog::showEvent(evento);
}

void TTransformacao::FormShow() {
    // Set directly because clearing the boxes below triggers no handler that would do it.
    aplicar_transform->setEnabled(false);
    ativa_esc->setChecked(false);
    ativa_trans->setChecked(false);
    ativa_rot->setChecked(false);
    for (QLineEdit* campo : {ponto_x, ponto_y, ponto_z, angulo_x, angulo_y, angulo_z}) {
        campo->setText(QStringLiteral("0"));
    }
    // A factor of 1 leaves a size unchanged, as 0 does for a shift or an angle.
    for (QLineEdit* campo : {escala_x, escala_y, escala_z}) {
        campo->setText(QStringLiteral("1"));
    }
    ativa_trans->setFocus(Qt::OtherFocusReason);
}

void TTransformacao::atualizaAplicar() {
    // Looks at all three boxes on every click, so clearing one leaves the button enabled while
    // another is still ticked.
    aplicar_transform->setEnabled(ativa_trans->isChecked() || ativa_esc->isChecked() ||
                                  ativa_rot->isChecked());
}

void TTransformacao::ponto_xExit(QLineEdit& campo) {
    verificaCampoReal(campo, dialogos, this);
}

TriplaOpcional TTransformacao::triplaSe(const QCheckBox& ativa, const QLineEdit& x,
                                        const QLineEdit& y, const QLineEdit& z) {
    // A clear box means the texts are not even read. A ticked group left at 0, 0, 0 still yields a
    // triple, which the action can tell apart from an absent one.
    if (!ativa.isChecked()) {
        return std::nullopt;
    }
    return Tripla{leCampoReal(x), leCampoReal(y), leCampoReal(z)};
}

void TTransformacao::aplicar_transformClick() {
    // A disabled button emits no clicked, but this handler is public and can also be called
    // directly.
    if (!aplicar_transform->isEnabled()) {
        return;
    }
    const TriplaOpcional translacao = triplaSe(*ativa_trans, *ponto_x, *ponto_y, *ponto_z);
    const TriplaOpcional escala = triplaSe(*ativa_esc, *escala_x, *escala_y, *escala_z);
    const TriplaOpcional rotacao = triplaSe(*ativa_rot, *angulo_x, *angulo_y, *angulo_z);
    // The triples are already local copies here, so the action runs after the dialog has closed
    // and does not depend on its controls.
    accept();
    aplica(translacao, escala, rotacao);
}

void TTransformacao::cancelarClick() {
    reject();
}

void TTransformacao::keyPressEvent(QKeyEvent* evento) {
    // A key handled here never reaches QDialog, whose own Enter and Esc handling would otherwise
    // run as well.
    if (!pressionaPorTecla(*evento, *aplicar_transform, *cancelar)) {
        QDialog::keyPressEvent(evento);
    }
}
