/*
 * Builds the error; the base copies motivo before the member takes it.
 */
#include "scene/ErroAnaliseXML.h"

#include <utility>

ErroAnaliseXML::ErroAnaliseXML(int linha, int posicao, std::string motivo)
    : std::runtime_error(motivo), linha(linha), posicao(posicao), motivo(std::move(motivo)) {}
