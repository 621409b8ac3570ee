// TGerente: anti-aliasing, in the viewport ("Exibir > Suavizar serrilhado") and in an exported
// picture.
#include <QAction>

#include "core/GeometriaViewport.h"
#include "core/Suavizacao.h"
#include "core/Ulumivar.h"
#include "ui/UGer.h"

namespace {

// The samples per pixel of the viewport while "Suavizar serrilhado" is on.
constexpr int amostrasDaVista = 2;

}  // namespace

// A checkable action has already changed its state when triggered arrives, so isChecked() gives
// the new choice. The factor is also kept in suavizacaoDaVista, which suavizacaoDaImagem reads at
// export.
void TGerente::SuavizarSerrilhadoClick() {
    suavizacaoDaVista = SuavizarSerrilhado->isChecked() ? amostrasDaVista : 1;
    lumivar->setSuavizacao(suavizacaoDaVista);
    lumivar->redesenha();
}

// Gives the samples per pixel side for a picture of this side, or nullopt when the question was
// cancelled or the answer refused. With the viewport's smoothing off it answers 1 without asking.
std::optional<int> TGerente::suavizacaoDaImagem(int lado) {
    if (suavizacaoDaVista == 1) {
        return 1;
    }
    QStringList oferecidos;
    for (const int k : {amostrasDaVista, 3, 4, 1}) {
        oferecidos << QString::number(k);
    }
    const auto texto = dialogos.escolheTexto(
        this, QStringLiteral("Exportar imagem"),
        QStringLiteral("Suavizar serrilhado: amostras por pixel, K x K (K de 1 a %1):")
            .arg(suavizacao::maximo),
        oferecidos);
    if (!texto) {
        return std::nullopt;
    }
    bool numero = false;
    // Text that is no whole number, the empty one included, leaves numero false and is refused
    // below.
    const int k = texto->trimmed().toInt(&numero);
    // The product is taken in long long so that a large side cannot overflow int. K 4 with a side
    // of 1000 needs 4000, which must not exceed ladoMaximo.
    if (!numero || k < 1 || k > suavizacao::maximo ||
        static_cast<long long>(k) * lado > GeometriaViewport::ladoMaximo) {
        dialogos.mensagem(this,
                          QStringLiteral("As amostras devem ser um número inteiro de 1 a %1, e "
                                         "K vezes o tamanho da imagem no máximo %2")
                              .arg(suavizacao::maximo)
                              .arg(GeometriaViewport::ladoMaximo),
                          QStringLiteral("ATENÇÃO"));
        return std::nullopt;
    }
    return k;
}
