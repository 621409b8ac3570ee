#pragma once
// NoXML: a read-only view of one node of a parsed DocumentoXML, valid while the document lives.
// Child nodes are every element, comment, processing instruction, CDATA section, entity
// reference and text node that holds more than white space; text made only of white space
// between elements is not a child. Names are the qualified names of the document ("p:x" for a
// prefixed element), so they compare exactly, case and prefix included.
#include <libxml/tree.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class NoXML {
  public:
    explicit NoXML(const xmlNode* no) : no(no) {}

    bool ehElemento() const;
    // The element's qualified name; "#comment", "#text", "#cdata-section" for those nodes, the
    // target of a processing instruction, the name of an entity reference.
    std::string getNome() const;
    // The child nodes in document order.
    std::vector<NoXML> getFilhos() const;
    // The text of the attribute with this qualified name, or none when the node has no such
    // attribute (a node that is not an element has none). Entity references inside the value
    // are kept as written ("&nome;"), never expanded.
    std::optional<std::string> getAtributo(std::string_view nome) const;

  private:
    const xmlNode* no;
};
