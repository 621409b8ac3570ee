#pragma once
// ValorJson: a JSON value as leJson keeps it. Numbers and strings are their text in the
// document (a string without its quotes, its escapes as written); a list keeps its items and an
// object its members' values in order, with their names beside them.
#include <string_view>
#include <vector>

struct ValorJson {
    enum class Tipo { nulo, logico, numero, texto, lista, objeto };

    Tipo tipo = Tipo::nulo;
    std::string_view texto;
    std::vector<ValorJson> itens;
    std::vector<std::string_view> nomes;  // of an object's members, one per item

    // The value of the first member so named, or nothing (also when this is not an object).
    const ValorJson* membro(std::string_view nome) const {
        for (std::size_t i = 0; i < nomes.size(); ++i) {
            if (nomes[i] == nome) {
                return &itens[i];
            }
        }
        return nullptr;
    }
};
