#pragma once
// ArquivoDeEntrada: a file read as a FonteDeBytes within the process's input limit
// (EntradaLimitada). Opening or reading it fails with an ErroAnaliseXML at line 0, position 0
// and the reason "\"NAME\": " followed by why it cannot be read (it does not exist, it is a
// folder, it is bigger than the limit, a read failed).
#include <string>

#include "core/EntradaLimitada.h"
#include "raytracing/FonteDeBytes.h"

class ArquivoDeEntrada : public FonteDeBytes {
  public:
    explicit ArquivoDeEntrada(std::string nomeArquivo);

    std::size_t le(std::span<char> destino) override;

  private:
    std::string nome;
    EntradaLimitada entrada;
};
