// The steps of "OK" of TIncluirObjeto, one per page: each builds its object, gives it the colour
// of "Cor" and reports it with its line for the object list and the adding operation of its kind,
// or shows why it cannot and leaves everything as it was.
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

#include "core/Ulumivar.h"
#include "objects/Curva.h"
#include "objects/Objetotriangularizado.h"
#include "objects/Superficies.h"
#include "ui/CampoReal.h"
#include "ui/UInsObj.h"

namespace {

// The step that hands objeto to a display file through adiciona, then normalises the world when
// normaliza is set. The object waits in a shared holder so that the step can be copied; it
// leaves the holder the first time the step runs.
template <class T>
std::function<void(Lumivar&)> passaAo(std::unique_ptr<T> objeto,
                                      void (Lumivar::*adiciona)(std::unique_ptr<T>),
                                      bool normaliza = false) {
    auto guardado = std::make_shared<std::unique_ptr<T>>(std::move(objeto));
    return [guardado, adiciona, normaliza](Lumivar& mundo) {
        if (!*guardado) {
            return;
        }
        (mundo.*adiciona)(std::move(*guardado));
        if (normaliza) {
            mundo.normaliza(0.0f, 0.0f, 0.0f);
        }
    };
}

}  // namespace

bool TIncluirObjeto::incluiPonto() {
    const QString nome = NomeObjeto->text();
    auto ponto = pontoDasCaixas(nome, XPonto, YPonto, ZPonto);
    ponto->setCor(corDoObjeto());
    if (CBPontoDeLuz->isChecked()) {
        ponto->setLuz(true);
        // Adding a light point draws nothing by itself; show it at once like every other object.
        entrega(QStringLiteral("Ponto de Luz: ") + nome,
                passaAo(std::move(ponto), &Lumivar::adicionaPontoDeLuz, true));
    } else {
        entrega(QStringLiteral("Ponto: ") + nome,
                passaAo(std::move(ponto), &Lumivar::adicionaPonto));
    }
    return true;
}

bool TIncluirObjeto::incluiReta() {
    const QString nome = NomeObjeto->text();
    auto reta = std::make_unique<Reta>(nome.toStdString(),
                                       pontoDasCaixas(QString(), X1Reta, Y1Reta, Z1Reta),
                                       pontoDasCaixas(QString(), X2Reta, Y2Reta, Z2Reta));
    reta->setCor(ColorDialog.getCor());
    entrega(QStringLiteral("Reta: ") + nome, passaAo(std::move(reta), &Lumivar::adicionaReta));
    return true;
}

bool TIncluirObjeto::incluiWireFrame() {
    if (!pontosWireFrame || !arestasWireFrame) {
        mensagem(QStringLiteral("Adicione os pontos e as arestas antes"));
        return false;
    }
    if (pontosWireFrame->size() < 3 || arestasWireFrame->size() < 2) {
        mensagem(QStringLiteral("O wire frame precisa ter no mínimo três pontos e duas arestas"));
        return false;
    }
    const QString nome = NomeObjeto->text();
    auto wireFrame = std::make_unique<WireFrame>(nome.toStdString());
    // The edges keep pointing at the very points that the wireframe now owns.
    for (auto& ponto : *pontosWireFrame) {
        wireFrame->adicionaPonto(std::move(ponto));
    }
    for (auto& aresta : *arestasWireFrame) {
        wireFrame->adicionaAresta(std::move(aresta));
    }
    arestasWireFrame.reset();
    pontosWireFrame.reset();
    wireFrame->setCor(ColorDialog.getCor());
    entrega(QStringLiteral("WireFrame: ") + nome,
            passaAo(std::move(wireFrame), &Lumivar::adicionaWireFrame));
    return true;
}

namespace {

// The message that refuses n control points for a curve type, or an empty text when n fits.
QString recusaDaContagem(std::uint8_t tipo, std::size_t n) {
    if (Curva::contagemCompleta(tipo, n)) {
        return {};
    }
    switch (tipo) {
        case Curva::bezier:
            return QStringLiteral("Curvas de Bezier precisam de 4 + 3*n pontos");
        case Curva::hermite:
            return QStringLiteral("Curvas de Hermite precisam de 4 + 2*n valores");
        default:
            return QStringLiteral("Curvas Spline precisam de 4 ou mais pontos");
    }
}

}  // namespace

bool TIncluirObjeto::incluiCurva() {
    if (!pontosCurva) {
        mensagem(QStringLiteral("Adicione os pontos antes"));
        return false;
    }
    std::uint8_t tipo = Curva::bezier;
    if (Hermite->isChecked()) {
        tipo = Curva::hermite;
    } else if (Spline->isChecked()) {
        tipo = Curva::spline;
    }
    const QString recusa = recusaDaContagem(tipo, pontosCurva->size());
    if (!recusa.isEmpty()) {
        mensagem(recusa);
        return false;
    }
    const QString texto = QStringLiteral("Curva: ") + NomeObjeto->text();
    auto curva = std::make_unique<Curva>(texto.toStdString(), tipo);
    curva->setPontosDeControle(std::move(*pontosCurva));
    pontosCurva.reset();
    curva->setCor(ColorDialog.getCor());
    entrega(texto, passaAo(std::move(curva), &Lumivar::adicionaCurva));
    return true;
}

bool TIncluirObjeto::incluiSuperficie() {
    const int colunas = StringGrid->columnCount() - 1;
    const int linhas = StringGrid->rowCount() - 1;
    for (int c = 1; c <= colunas; ++c) {
        for (int l = 1; l <= linhas; ++l) {
            if (!pontosDaGrade[c][l]) {
                mensagem(QStringLiteral("Adicione TODOS os pontos antes"));
                return false;
            }
        }
    }
    // One list per grid column, top to bottom: the surface takes the very points of the cells.
    Superficie::Malha malha(colunas);
    for (int c = 1; c <= colunas; ++c) {
        for (int l = 1; l <= linhas; ++l) {
            malha[c - 1].push_back(std::move(pontosDaGrade[c][l]));
        }
    }
    const QString texto = QStringLiteral("Superfície: ") + NomeObjeto->text();
    const std::uint8_t tipo = RadioButtonSpline->isChecked() ? 2 : 0;
    auto superficie = std::make_unique<Superficie>(texto.toStdString(), std::move(malha), tipo);
    superficie->setCor(ColorDialog.getCor());
    entrega(texto, passaAo(std::move(superficie), &Lumivar::adicionaSuperficie));
    return true;
}

bool TIncluirObjeto::incluiObjetoTriangularizado() {
    if (!triangulosObjeto) {
        mensagem(QStringLiteral("Entre com pelo menos um triangulo"));
        return false;
    }
    const float brilho = leCampoReal(*Polimento);
    // The object keeps the name " "; the typed name only goes to the object list.
    auto objeto = std::make_unique<ObjetoTriangularizado>(
        " ", ColorDialogAmbiente.getCor(), ColorDialogDifusa.getCor(),
        ColorDialogEspecular.getCor(), brilho, std::move(*triangulosObjeto));
    triangulosObjeto.reset();
    objeto->setCor(ColorDialog.getCor());
    // The display file neither normalises the new facets nor shows the picture again; without
    // normalising after the adding, the object would stay out of sight, and a zoom would draw it
    // where its world coordinates fall rather than where the window sees it.
    entrega(QStringLiteral("Objeto Tiangularizado: ") + NomeObjeto->text(),
            passaAo(std::move(objeto), &Lumivar::adicionaObjetoTriangularizado, true));
    return true;
}
