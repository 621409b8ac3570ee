#pragma once
// ErroAnaliseXML: a file that could not be read or is not well-formed XML. It carries the line
// and the position within the line where the parser stopped (1-based; 0 when the file could
// not be opened or read at all) and the parser's reason text, without a trailing line break.
#include <stdexcept>
#include <string>

class ErroAnaliseXML : public std::runtime_error {
  public:
    ErroAnaliseXML(int linha, int posicao, std::string motivo);

    int getLinha() const { return linha; }
    int getPosicao() const { return posicao; }
    const std::string& getMotivo() const { return motivo; }

  private:
    int linha;
    int posicao;
    std::string motivo;
};
