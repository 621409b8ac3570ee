/*
 * Reads a libxml2 tree in place: a NoXML is one borrowed pointer, which the methods follow without
 * a null check, while the strings they return are copies. Element and attribute names both go
 * through nomeQualificado, so getNome and getAtributo follow the same rule.
 */
#include "support/NoXML.h"

namespace {

std::string texto(const xmlChar* s) {
    return s == nullptr ? std::string{} : std::string(reinterpret_cast<const char*>(s));
}

// A default namespace has no prefix, so its elements keep the bare name: x, not :x.
std::string nomeQualificado(const xmlChar* nome, const xmlNs* ns) {
    if (ns == nullptr || ns->prefix == nullptr) {
        return texto(nome);
    }
    return texto(ns->prefix) + ":" + texto(nome);
}

// Null and empty text count as white space. Only XML's own four white space characters do, so a
// non-breaking space is content.
bool soEspacos(const xmlChar* s) {
    if (s == nullptr) {
        return true;
    }
    for (; *s != 0; ++s) {
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') {
            return false;
        }
    }
    return true;
}

bool ehFilho(const xmlNode* n) {
    switch (n->type) {
        case XML_ELEMENT_NODE:
        case XML_COMMENT_NODE:
        case XML_PI_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_ENTITY_REF_NODE:
            return true;
        // Drops the indentation between elements; a blank CDATA section is still a child.
        case XML_TEXT_NODE:
            return !soEspacos(n->content);
        default:
            return false;
    }
}

// The value of an attribute from its text and entity-reference children, with no expansion.
std::string valorDoAtributo(const xmlAttr* atributo) {
    // For x&nome;y the children are the text x, a reference named nome and the text y, joined in
    // that order. With no children the value is an empty string.
    std::string valor;
    for (const xmlNode* n = atributo->children; n != nullptr; n = n->next) {
        if (n->type == XML_TEXT_NODE) {
            valor += texto(n->content);
        } else if (n->type == XML_ENTITY_REF_NODE) {
            valor += "&" + texto(n->name) + ";";
        }
    }
    return valor;
}

}  // namespace

bool NoXML::ehElemento() const {
    return no->type == XML_ELEMENT_NODE;
}

std::string NoXML::getNome() const {
    switch (no->type) {
        case XML_ELEMENT_NODE:
            return nomeQualificado(no->name, no->ns);
        case XML_COMMENT_NODE:
            return "#comment";
        case XML_TEXT_NODE:
            return "#text";
        case XML_CDATA_SECTION_NODE:
            return "#cdata-section";
        default:
            return texto(no->name);
    }
}

std::vector<NoXML> NoXML::getFilhos() const {
    std::vector<NoXML> filhos;
    if (no->type == XML_ENTITY_REF_NODE) {
        return filhos;  // its children belong to the entity's declaration, not to this node
    }
    for (const xmlNode* n = no->children; n != nullptr; n = n->next) {
        if (ehFilho(n)) {
            filhos.emplace_back(n);
        }
    }
    return filhos;
}

std::optional<std::string> NoXML::getAtributo(std::string_view nome) const {
    // Only an element keeps an attribute list in properties, so the field must not be walked for
    // other nodes.
    if (no->type != XML_ELEMENT_NODE) {
        return std::nullopt;
    }
    // libxml2 keeps namespace declarations in nsDef, not in this list, so asking for xmlns gives
    // none.
    for (const xmlAttr* a = no->properties; a != nullptr; a = a->next) {
        if (nomeQualificado(a->name, a->ns) == nome) {
            return valorDoAtributo(a);
        }
    }
    return std::nullopt;
}
