/*
 * Builds the About dialog wholly in its constructor. The labels and the button are children of the
 * dialog, so Qt deletes them with it, and a click on the button closes it through accept.
 */
#include "ui/Sobre.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/Formulario.h"

TAboutBox::TAboutBox(QWidget* dono)
    : QDialog(dono, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("Sobre"));
    aplicaFonteDoFormulario(*this);
    auto* layout = new QVBoxLayout(this);
    ProductName = new QLabel(QStringLiteral("Lumivar"), this);
    QFont grande = ProductName->font();
    grande.setPixelSize(20);
    grande.setBold(true);
    ProductName->setFont(grande);
    ProductName->setAlignment(Qt::AlignCenter);
    // The two literals are joined at compile time, so LUMIVAR_VERSAO must expand to a string
    // literal.
    Version = new QLabel(QStringLiteral("Versão " LUMIVAR_VERSAO), this);
    Version->setAlignment(Qt::AlignCenter);
    Comments = new QLabel(
        QStringLiteral(
            "Bancada de computação gráfica 3D:\n"
            "pontos, retas, wireframes, curvas, superfícies e objetos triangularizados,\n"
            "window 3D com clipping e projeções paralela e perspectiva,\n"
            "transformações, animação e ray tracing."),
        this);
    Comments->setAlignment(Qt::AlignCenter);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ProductName);
    layout->addWidget(Version);
    layout->addWidget(Comments);
    layout->addWidget(OKButton, 0, Qt::AlignCenter);
    // The dialog takes the size its texts need and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
