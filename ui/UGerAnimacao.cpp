// TGerente: "Exportar animação...", the frames of an animation as PNG files.
#include <optional>

#include "base/Cancelamento.h"
#include "base/Progresso.h"
#include "core/SequenciaDeQuadros.h"
#include "core/Ulumivar.h"
#include "objects/MensagensDeArquivo.h"
#include "tools/FiguraPNG.h"
#include "ui/UGer.h"

// Asks for a range of frames, a turn in degrees and a file name, then draws each chosen frame of
// the world and writes it as a PNG. Cancelling a question or giving an invalid answer ends the
// export before the world is touched. The drawing runs as cancellable work and moves the live
// world from frame to frame, so the sequence object that moves it also has to put it back
// afterwards, whether the export finished, failed to write or was cancelled.
void TGerente::ExportarAnimacaoClick() {
    const auto faixaEscrita = dialogos.escolheTexto(
        this, QStringLiteral("Exportar animação"),
        QStringLiteral("Quadros (A-B, ou A-B:S para um a cada S):"), {QStringLiteral("1-36")});
    if (!faixaEscrita) {
        return;
    }
    const auto faixa = SequenciaDeQuadros::leFaixa(faixaEscrita->trimmed().toStdString());
    if (!faixa) {
        dialogos.mensagem(this,
                          QStringLiteral("Os quadros devem ser escritos A-B ou A-B:S, com A de 0 "
                                         "a B, B até %1 e S de 1 em diante")
                              .arg(SequenciaDeQuadros::maximoDeQuadro),
                          QStringLiteral("ATENÇÃO"));
        return;
    }
    const auto grausEscritos = dialogos.escolheTexto(
        this, QStringLiteral("Exportar animação"),
        QStringLiteral("Giro da window em torno dos objetos ao longo dos quadros, em graus (0: "
                       "só a animação):"),
        {QStringLiteral("360"), QStringLiteral("0")});
    if (!grausEscritos) {
        return;
    }
    bool numero = false;
    // QString::toFloat reads the number in the C locale whatever the system's language: "150.25"
    // is accepted, "150,25" is not.
    const float graus = grausEscritos->trimmed().toFloat(&numero);
    if (!numero) {
        dialogos.mensagem(this, QStringLiteral("Digite apenas valores reais - Ex: 150.25"),
                          QStringLiteral("ATENÇÃO"));
        return;
    }
    auto nome = dialogos.salvaArquivo(this, filtroImagem, QStringLiteral("quadro_####.png"));
    if (!nome) {
        return;
    }
    // The frame number needs a place in the name. "quadro.png" becomes "quadro_####.png"; in
    // "v1.2/quadro" the last dot belongs to the folder, so the marks go at the end.
    if (!nome->contains(QLatin1Char('#'))) {
        const auto ponto = nome->lastIndexOf(QLatin1Char('.'));
        nome->insert(ponto > nome->lastIndexOf(QLatin1Char('/')) ? ponto : nome->size(),
                     QStringLiteral("_####"));
    }
    // A turn of 0 is passed as no turn at all, which leaves only the animation.
    exportaAnimacao(*faixa, graus == 0.0f ? std::nullopt : std::optional<float>(graus), *nome);
}

void TGerente::exportaAnimacao(const SequenciaDeQuadros::Faixa& faixa, std::optional<float> giro,
                               const QString& padrao) {
    SequenciaDeQuadros sequencia(*lumivar, faixa.inicio, faixa.fim, giro);
    std::optional<ErroMundo> erro;
    Bitmap quadro(figuraViewport.getLargura(), figuraViewport.getAltura());
    try {
        executa(true, [&](Progresso& progresso) {
            progresso.etapa("Exportando animação...");
            // The integer division is intended: 1-10:4 gives 9 / 4 + 1 = 3 frames, namely 1, 5 and
            // 9. The step must be at least 1. Kept as a double so that the fraction reported below
            // is not cut to 0.
            const double total = (faixa.fim - faixa.inicio) / faixa.passo + 1;
            int feitos = 0;
            // The first write error ends the loop, and frames written before it stay on disk.
            for (int q = faixa.inicio; q <= faixa.fim && !erro; q += faixa.passo) {
                sequencia.vaiPara(q);
                lumivar->desenhaSuavizadoEm(quadro, suavizacaoDaVista);
                const auto r = figuraPNG::grava(
                    quadro, SequenciaDeQuadros::nomeDoQuadro(padrao.toStdString(), q));
                if (!r) {
                    erro = r.erro();
                }
                progresso.informa(++feitos / total);
            }
        });
    } catch (const Cancelamento&) {
        // The frames written stay; the world goes back below.
    }
    // Placed after the catch so that a cancelled export also restores the world, and before the
    // error message so that the user sees the world as it was.
    sequencia.desfaz();
    if (erro) {
        mostraErroDeArquivo(*erro);
    }
}
