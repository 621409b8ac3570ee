/*
 * Turns command-line arguments into options, runs them and encodes the resulting viewport as PNG;
 * figuraDoRender decodes those same bytes, so its image has been through the encoder too.
 */
#include "tools/FiguraDoRender.h"

#include <gtest/gtest.h>

#include <sstream>
#include <variant>

#include "tools/ExecucaoRender.h"
#include "tools/FiguraPNG.h"

QByteArray pngDoRender(const std::vector<std::string>& argumentos) {
    const auto lidas = render::leOpcoes(argumentos);
    const auto* opcoes = std::get_if<render::Opcoes>(&lidas);
    if (opcoes == nullptr) {
        // ADD_FAILURE does not leave the function, hence the return below.
        ADD_FAILURE() << std::get<render::ErroDeUso>(lidas).mensagem;
        return {};
    }
    std::ostringstream erros;
    ExecucaoRender execucao(*opcoes, erros);
    EXPECT_EQ(execucao.executa(), 0) << erros.str();
    return figuraPNG::png(execucao.getViewport());
}

QImage figuraDoRender(const std::vector<std::string>& argumentos) {
    return QImage::fromData(pngDoRender(argumentos), "PNG").convertToFormat(QImage::Format_RGB32);
}
