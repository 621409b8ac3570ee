#pragma once
// The world file as a whole: the objects of a display file to and from its bytes, and the file
// on disk. Reading is all or nothing: any fault gives an error and no object. A file is read
// within the process's input limit (EntradaLimitada) and written by what its path names
// (saidaDeArquivo): a regular file is replaced atomically, so a failed save leaves the previous
// file exactly as it was.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "objects/Objetografico.h"
#include "objects/Resultado.h"

namespace arquivoMundo {

constexpr int versaoAtual = 201;

using Objetos = std::vector<std::unique_ptr<ObjetoGrafico>>;

// The kind code of an object in the file: 0 point, 1 line, 2 wireframe (or a class derived from
// it), 3 curve, 4 surface, 5 triangulated object; -1 for any other object.
int codigoDoTipo(const ObjetoGrafico& objeto);

// An error when some object is of no known kind: nothing would tell a reader its record's
// length, so such a world is not written at all.
std::optional<ErroMundo> confereTipos(std::span<const std::unique_ptr<ObjetoGrafico>> objetos);

// The version, the count and every object's kind code and record, in order, onto saida. Every
// object must be of a known kind (confereTipos).
void grava(std::span<const std::unique_ptr<ObjetoGrafico>> objetos, std::ostream& saida);

// The same as bytes in memory, after confereTipos.
Resultado<std::string> grava(std::span<const std::unique_ptr<ObjetoGrafico>> objetos);

// Every object of a world file, in file order; an error when any byte does not fit the format,
// when a record is impossible, or when anything but white space follows the last object.
Resultado<Objetos> le(std::string_view bytes);

// The whole content of a file, refused above the input limit (EntradaLimitada).
Resultado<std::string> leArquivo(const std::string& arquivo);

// Writes the file with what escreve puts on the stream it is given, by what the path names
// (saidaDeArquivo::escreve); returns the number of bytes written. An error message begins
// with naoFoiSalvo (what was not saved), then " em \"arquivo\": " and why.
Resultado<std::size_t> substituiArquivo(const std::string& arquivo,
                                        const std::function<void(std::ostream&)>& escreve,
                                        std::string_view naoFoiSalvo = "O mundo não foi salvo");
Resultado<std::size_t> substituiArquivo(const std::string& arquivo, std::string_view bytes,
                                        std::string_view naoFoiSalvo = "O mundo não foi salvo");

}  // namespace arquivoMundo
