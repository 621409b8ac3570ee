#pragma once
// The scene reader that first builds the document's whole tree (DocumentoXML) and then walks
// it: simple and slow, kept as the reference the streaming reader (CenaXML::le) is compared
// with. Same contract as CenaXML::le.
#include <string>
#include <variant>

#include "scene/CenaXML.h"

std::variant<CenaXML, ErroCena> leCenaXMLPorDOM(const std::string& nomeArquivo);
