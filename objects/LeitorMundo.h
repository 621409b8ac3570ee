#pragma once
// LeitorMundo: reads the tokens of a world file from its raw bytes, keeping the byte offset.
// Numbers are read without any locale: leading white space is skipped and the token must end at
// white space or at the end of the bytes. The first failure is kept (what was expected, where,
// what stood there); from then on every read returns a neutral value and moves nothing, so a
// record reader checks falhou() once before it builds anything from the values.
// With a Progresso, the record readers report at a few points (marco) the fraction of the bytes
// read; a cancelled Progresso makes that report throw Cancelamento.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/ErroMundo.h"
#include "base/Progresso.h"

class LeitorMundo {
  public:
    explicit LeitorMundo(std::string_view bytes) : bytes(bytes) {}

    // A decimal integer with an optional "-" that fits in 32 bits.
    std::int32_t leInteiro(std::string_view oQue);
    // The same, but whatever byte follows the digits is left for the next read (the length of a
    // name field is followed by a separator that nobody checks).
    std::int32_t leInteiroSemSeparador(std::string_view oQue);
    // A decimal integer from 0 to 255 (a type code kept in a byte).
    std::uint8_t leByte(std::string_view oQue);
    // A decimal integer without sign that fits in 32 bits.
    std::uint32_t leSemSinal(std::string_view oQue);
    // A count of items that take at least tokensPorItem tokens each: a count whose items cannot
    // fit in the bytes that remain (every token takes at least one byte) is an error.
    std::uint32_t leContagem(std::string_view oQue, std::uint64_t tokensPorItem);
    // Optional sign, digits with an optional decimal point, optional exponent; converted to double
    // and rounded to float. The forms "inf", "-inf", "nan" and "-nan" are read too, because they
    // are what the writer gives for a coordinate that overflowed.
    float leReal(std::string_view oQue);
    // A packed colour 0x00BBGGRR (red in the low byte) as a decimal integer without sign, from
    // 0 to 16777215 (0xFFFFFF).
    std::uint32_t leCor(std::string_view oQue);
    // "0" or "1".
    bool leBooleano(std::string_view oQue);
    // Exactly n raw bytes, white space included.
    std::string_view leBytes(std::uint64_t n, std::string_view oQue);
    // Only white space may remain.
    void exigeFim();

    // Where the readers report how far the reading has gone (see above); nothing without one.
    void setProgresso(Progresso* p) { progresso = p; }
    void marco() {
        if (progresso != nullptr && !bytes.empty()) {
            progresso->informa(static_cast<double>(pos) / static_cast<double>(bytes.size()));
        }
    }

    // Records a failure found by a record reader (the first failure is the one kept).
    void falha(std::size_t onde, std::string_view motivo);

    bool falhou() const { return erro_.has_value(); }
    const std::optional<ErroMundo>& erro() const { return erro_; }
    std::size_t posicao() const { return pos; }
    std::size_t restantes() const { return bytes.size() - pos; }
    // Where the last numeric token began (after the white space before it).
    std::size_t inicioDoUltimoToken() const { return inicioToken; }

  private:
    template <typename T>
    T leInteiroDe(std::string_view oQue, std::string_view forma, bool exigeSeparador);
    float leRealNaoFinito(std::size_t inicioPalavra, bool negativo, std::string_view oQue);
    bool comecaToken();
    bool terminaToken(std::size_t fim) const;
    std::string_view tokenEm(std::size_t inicio) const;
    void falhaEsperava(std::string_view oQue, std::string_view forma);
    void falhaForaDoAlcance(std::string_view oQue);

    std::string_view bytes;
    std::size_t pos = 0;
    std::size_t inicioToken = 0;
    std::optional<ErroMundo> erro_;
    Progresso* progresso = nullptr;
};
