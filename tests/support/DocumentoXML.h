#pragma once
// DocumentoXML: an XML file read and parsed into a tree (libxml2's DOM), owned by this object.
// The parser is set up for untrusted files: it never touches the network, loads no external
// DTD and no external entity, substitutes no entity and keeps libxml2's default size limits,
// which also stop entity-expansion bombs. The file is read as a stream within the process's
// input limit (EntradaLimitada). Parse errors never reach standard error: the first
// one is turned into an ErroAnaliseXML with its line, position and reason.
#include <libxml/tree.h>

#include <memory>
#include <string>

#include "support/NoXML.h"

class DocumentoXML {
  public:
    // Reads and parses the file; throws ErroAnaliseXML when it cannot be opened or read, passes
    // the input limit or is not well formed.
    explicit DocumentoXML(const std::string& nomeArquivo);

    // The root element.
    NoXML getRaiz() const;

  private:
    struct Libera {
        void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
    };
    std::unique_ptr<xmlDoc, Libera> documento;
};
