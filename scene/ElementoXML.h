#pragma once
// ElementoXML: the start tag of one element, as a streaming XML reader meets it: its name and
// its attributes, valid only during the call that hands it over. Names compare as the
// qualified names written in the document, case and prefix included, so "p:window" is never
// "window". Attributes are the ones written in the tag (defaults declared in a DTD are not
// added).
#include <optional>
#include <span>
#include <string_view>

class ElementoXML {
  public:
    struct Atributo {
        std::string_view nomeLocal;
        bool temPrefixo;
        // Character references and the predefined entities are the characters they stand
        // for; a reference to any other entity stays as written ("&nome;").
        std::string_view valor;
    };

    ElementoXML(std::string_view nomeLocal, bool temPrefixo, std::span<const Atributo> atributos)
        : nomeLocal(nomeLocal), temPrefixo(temPrefixo), atributos(atributos) {}

    // Whether the element's qualified name is exactly nome (a name without a prefix).
    bool chamado(std::string_view nome) const { return !temPrefixo && nomeLocal == nome; }
    // The value of the attribute whose qualified name is nome (a name without a prefix), or
    // none when the tag has no such attribute.
    std::optional<std::string_view> atributo(std::string_view nome) const;

  private:
    std::string_view nomeLocal;
    bool temPrefixo;
    std::span<const Atributo> atributos;
};
