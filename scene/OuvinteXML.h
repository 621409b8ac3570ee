#pragma once
// OuvinteXML: what a streaming XML reader (AnalisadorXML) tells, in document order, about the
// content of the root element and of the root itself. The child nodes are the ones a document
// tree would hold: elements, comments, processing instructions, CDATA sections, references to
// entities that are not substituted, and text that holds more than white space (space, tab,
// line feed, carriage return). Text written in several pieces with nothing else between them is
// one node, and so are adjacent CDATA sections; the contents of an entity are never told.
#include "scene/ElementoXML.h"

class OuvinteXML {
  public:
    virtual ~OuvinteXML() = default;

    // An element starts (the first one is the root).
    virtual void inicioDeElemento(const ElementoXML& elemento) = 0;
    // The element most recently started and not yet ended ends.
    virtual void fimDeElemento() = 0;
    // A child node that is not an element, inside the element most recently started and not
    // yet ended.
    virtual void outroFilho() = 0;
};
