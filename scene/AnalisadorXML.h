#pragma once
// AnalisadorXML: reads an XML document from a FonteDeBytes in one pass with libxml2's SAX2
// parser, telling an OuvinteXML what it holds, without ever building the document's tree:
// memory stays flat in the size of the file. The parser is set up for untrusted files: it
// never touches the network, loads no external DTD and no external entity, substitutes no
// entity and keeps libxml2's default size limits (which also stop entity-expansion bombs).
// Whether a document is refused, and with which line, position and reason, is exactly as when
// libxml2 builds its tree of the same bytes with the same options. Parse errors never reach
// standard error.
#include <string>

#include "base/FonteDeBytes.h"
#include "scene/OuvinteXML.h"

class AnalisadorXML {
  public:
    // Reads the whole document; nomeDoDocumento names it (the base of relative references,
    // which are never followed). Throws ErroAnaliseXML, once the reading has ended, when the
    // document is not well formed (the listener may have been told its content up to the
    // fault); what the source or the listener throws ends the reading and is thrown again.
    static void analisa(FonteDeBytes& fonte, const std::string& nomeDoDocumento,
                        OuvinteXML& ouvinte);
};
