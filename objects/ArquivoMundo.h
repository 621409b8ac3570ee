#pragma once
// The world file as a whole: the objects of a display file to and from its bytes, and the file
// on disk. Reading is all or nothing: any fault gives an error and no object. A file is read
// within the process's input limit (EntradaLimitada) and written by what its path names
// (saidaDeArquivo): a regular file is replaced atomically, so a failed save leaves the previous
// file exactly as it was.
//
// The bytes of a world file. Every token is followed by exactly one space (the file ends with
// one); a reader skips any white space before a number. int is a decimal integer with an
// optional "-", uint one without sign, real a float with six significant digits in general
// notation ("0.5", "2", "1e+06", also "inf", "-inf", "nan"), bool "0" or "1".
//
//   arquivo      = versao [corAmbiente] n objeto*n    corAmbiente only in version 202
//   versao       = int                                 200, 201 or 202 (see below)
//   n            = uint                                the number of objects
//   objeto       = tipo [cor] registro(tipo)           cor only in version 202
//   tipo         = int                                 0 ponto, 1 reta, 2 wireframe, 3 curva,
//                                                      4 superfície, 5 triangularizado
//   cor          = uint                                0 to 16777215: the packed 0x00BBGGRR
//   corAmbiente  = cor                                 the ambient light colour
//   registro(0)  = ponto
//   registro(1)  = nome ponto ponto                    start, end
//   registro(2)  = nome uint(P) ponto*P uint(E) (uint uint)*E
//                                                      each edge: the identities of its ends
//   registro(3)  = nome int(0 Bézier, 1 Hermite, 2 Spline) uint(P) ponto*P
//   registro(4)  = nome int(0 Bézier, 2 Spline) uint(M) uint(K) ponto*(M*K)   list by list
//   registro(5)  = nome uint(ambiente) uint(difusa) uint(especular) real(brilho) uint(T)
//                  triangulo*T                         coefficients packed as paraTColor()
//   triangulo    = nome ponto ponto ponto ponto        three vertices, then the vector
//   ponto        = nome uint(identidade) real(x) real(y) real(z) [bool(luz)]
//                                                      luz in every version above 200
//   nome         = int(L), then when L > 0 one separator byte (written as " ", not checked on
//                  reading) and the L raw bytes of the name; the next token follows them
//                  directly. L <= 0 is the empty name.
//
// Version 201 keeps no colour: every object it loads is black, and the ambient light is left
// as it is. Version 202 is 201 plus the colour of every object of the world, right after its
// kind code, and the ambient light colour right after the version; nested records (the ends
// of a line, the points of a wireframe, the facets of a triangulated object) are as in 201.
// A world is written as 201 when every object is black and the ambient light is white, so
// such a file is byte for byte what earlier programs wrote; any other world is written as 202.
// A version below 201 is read without light marks; any version other than 202 above 200 is
// read as 201.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Cor.h"
#include "base/Progresso.h"
#include "base/Resultado.h"
#include "objects/ConteudoMundo.h"
#include "objects/Objetografico.h"

namespace arquivoMundo {

constexpr int versaoSemCores = 201;
constexpr int versaoComCores = 202;

using Objetos = std::vector<std::unique_ptr<ObjetoGrafico>>;

// The version the world is written in: 201 when every object is black and the ambient light
// white (as far as the file keeps a colour: its bytes), else 202.
int versaoPara(std::span<const std::unique_ptr<ObjetoGrafico>> objetos, const Cor& luzAmbiente);

// The kind code of an object in the file: 0 point, 1 line, 2 wireframe (or a class derived from
// it), 3 curve, 4 surface, 5 triangulated object; -1 for any other object.
int codigoDoTipo(const ObjetoGrafico& objeto);

// An error when some object is of no known kind: nothing would tell a reader its record's
// length, so such a world is not written at all.
std::optional<ErroMundo> confereTipos(std::span<const std::unique_ptr<ObjetoGrafico>> objetos);

// The version (versaoPara), in 202 the ambient light colour, the count and every object's kind
// code, in 202 its colour, and its record, in order, onto saida. Every object must be of a known
// kind (confereTipos).
void grava(std::span<const std::unique_ptr<ObjetoGrafico>> objetos, std::ostream& saida,
           const Cor& luzAmbiente = Cor());

// The same as bytes in memory, after confereTipos.
Resultado<std::string> grava(std::span<const std::unique_ptr<ObjetoGrafico>> objetos,
                             const Cor& luzAmbiente = Cor());

// Every object of a world file, in file order, each with the colour the file gives it (black
// in files before 202), and the ambient light colour of a 202 file; an error when any byte does
// not fit the format, when a record is impossible, or when anything but white space follows
// the last object. With a Progresso, the fraction of the bytes read is reported on it now and
// then, and a cancelled one stops the reading with Cancelamento.
Resultado<ConteudoMundo> leConteudo(std::string_view bytes, Progresso* progresso = nullptr);

// The objects of leConteudo alone.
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
