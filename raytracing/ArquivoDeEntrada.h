#pragma once
// ArquivoDeEntrada: a file on disk read as a FonteDeBytes. Opening or reading it fails with an
// ErroAnaliseXML at line 0, position 0 and the reason "cannot read file \"NAME\": " followed
// by the system's text for the error.
#include <cstdio>
#include <memory>
#include <string>

#include "raytracing/FonteDeBytes.h"

class ArquivoDeEntrada : public FonteDeBytes {
  public:
    explicit ArquivoDeEntrada(std::string nomeArquivo);

    std::size_t le(std::span<char> destino) override;

  private:
    struct Fecha {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };

    std::string nome;
    std::unique_ptr<std::FILE, Fecha> arquivo;
};
