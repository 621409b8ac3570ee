/*
 * Finds an attribute by walking the tag's list and passing over prefixed names.
 */
#include "scene/ElementoXML.h"

std::optional<std::string_view> ElementoXML::atributo(std::string_view nome) const {
    for (const Atributo& a : atributos) {
        if (!a.temPrefixo && a.nomeLocal == nome) {
            return a.valor;
        }
    }
    return std::nullopt;
}
