// lumivar-render --frames: the frames of an animation (SequenciaDeQuadros), from the world as the
// steps before the frame output left it. Every run takes the world through every frame from A
// on, drawing only the frames it writes, so a frame is the same picture whichever frames a run
// writes (--slice, --skip-existing, the step S).
#include <algorithm>
#include <filesystem>

#include "core/SequenciaDeQuadros.h"
#include "tools/ExecucaoRender.h"
#include "tools/FiguraPNG.h"
#include "tools/LinhaDoQuadro.h"

ExecucaoRender::Resultado ExecucaoRender::executaQuadros(const render::Figura& padrao) {
    const render::Quadros& q = *opcoes.quadros;
    const auto primeiro = std::max(q.inicio, opcoes.fatia ? opcoes.fatia->inicio : q.inicio);
    const auto ultimo = std::min(q.fim, opcoes.fatia ? opcoes.fatia->fim : q.fim);
    SequenciaDeQuadros sequencia(*lumivar, q.inicio, q.fim, opcoes.giro);
    emQuadros = true;
    for (int quadro = q.inicio; quadro <= ultimo; quadro += q.passo) {
        if (quadro < primeiro) {
            continue;
        }
        sequencia.vaiPara(quadro);
        const std::string arquivo = SequenciaDeQuadros::nomeDoQuadro(padrao.arquivo, quadro);
        std::error_code erro;
        if (opcoes.pulaExistentes && std::filesystem::exists(arquivo, erro)) {
            if (opcoes.estatisticas) {
                erros << quadros::linhaJson(quadro, arquivo, std::nullopt) << '\n';
            }
            continue;
        }
        if (auto falha = gravaQuadro(quadro, arquivo)) {
            return falha;
        }
    }
    return std::nullopt;
}

ExecucaoRender::Resultado ExecucaoRender::gravaQuadro(int quadro, const std::string& arquivo) {
    const auto inicio = Relogio::now();
    marca = inicio;
    lumivar->redesenha();
    const auto r = figuraPNG::grava(viewport, arquivo);
    if (!r) {
        return falhaDeArquivo(r.erro());
    }
    if (opcoes.estatisticas) {
        const std::chrono::duration<double, std::milli> ms = Relogio::now() - inicio;
        erros << quadros::linhaJson(quadro, arquivo, ms.count()) << std::endl;
    }
    return std::nullopt;
}
