#pragma once
// ArquivoDeEntrada: a file read as a FonteDeBytes within the process's input limit
// (EntradaLimitada). Opening or reading it fails with an ErroAnaliseXML at line 0, position 0
// and the reason "\"NAME\": " followed by why it cannot be read (it does not exist, it is a
// folder, it is bigger than the limit, a read failed).
// Small pieces are served from a block read ahead (one system call per block instead of one
// per piece), never past the input limit, so a piece that needs bytes beyond the limit fails
// exactly as when it is read directly.
#include <cstddef>
#include <memory>
#include <string>

#include "base/EntradaLimitada.h"
#include "base/FonteDeBytes.h"

class ArquivoDeEntrada : public FonteDeBytes {
  public:
    explicit ArquivoDeEntrada(std::string nomeArquivo);

    std::size_t le(std::span<char> destino) override;

  private:
    static constexpr std::size_t tamanhoDoBloco = std::size_t{256} << 10;

    std::size_t leDoArquivo(std::span<char> destino);

    std::string nome;
    EntradaLimitada entrada;
    std::unique_ptr<char[]> bloco;
    std::size_t inicio = 0;  // the part of bloco not yet served: [inicio, fim)
    std::size_t fim = 0;
};
