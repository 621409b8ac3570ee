/*
 * Turns the bytes of a world file into values, one token at a time, with pos as the only cursor.
 * The numeric readers call comecaToken, which skips white space and marks inicioToken, then scan
 * ahead and move pos only once the token has the right form. Range checks made after that report
 * at inicioToken, so a message still points at the start of the token. Every failure ends in
 * falha, and the stored error makes later reads return zero, false or an empty view.
 */
#include "objects/LeitorMundo.h"

#include <charconv>

#include <cmath>
#include <limits>
#include <system_error>
#include "base/NumeroLeniente.h"

namespace {

bool ehEspaco(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool ehDigito(char c) {
    return c >= '0' && c <= '9';
}

// The most bytes of an offending token that a message quotes.
constexpr std::size_t maximoCitado = 24;

// A token as a message can show it: printable ASCII as it is, other bytes as \xNN.
std::string citado(std::string_view token) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string texto = "\"";
    for (const char c : token.substr(0, maximoCitado)) {
        // Without the unsigned conversion a byte above 0x7F could be negative and index hex out of
        // bounds. The quote and the backslash are escaped too, so the quoted text stays
        // unambiguous.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
            texto += c;
        } else {
            texto += "\\x";
            texto += hex[b >> 4];
            texto += hex[b & 0xF];
        }
    }
    if (token.size() > maximoCitado) {
        texto += "...";
    }
    return texto + "\"";
}

std::size_t fimDosDigitos(std::string_view s, std::size_t p) {
    while (p < s.size() && ehDigito(s[p])) {
        ++p;
    }
    return p;
}

// Rounds a double to the nearest float as IEEE does, overflowing to an infinity, without the
// undefined behaviour of converting an out-of-range value.
float paraFloat(double d) {
    constexpr double maximo = std::numeric_limits<float>::max();
    // Half a unit in the last place above the largest float: from here on the nearest is infinity.
    constexpr double limite = 3.4028235677973366e38;
    // NaN fails every comparison, so it is let through by name; a value between maximo and limite
    // becomes the largest float, and the tie at limite itself goes to infinity.
    if (std::fabs(d) <= maximo || std::isnan(d)) {
        return static_cast<float>(d);
    }
    const float resultado = std::fabs(d) >= limite ? std::numeric_limits<float>::infinity()
                                                   : std::numeric_limits<float>::max();
    return d < 0 ? -resultado : resultado;
}

}  // namespace

// False only after an earlier failure. At the end of the bytes it still returns true, with
// inicioToken equal to the size, and the caller finds that no token is there.
bool LeitorMundo::comecaToken() {
    if (falhou()) {
        return false;
    }
    while (pos < bytes.size() && ehEspaco(bytes[pos])) {
        ++pos;
    }
    inicioToken = pos;
    return true;
}

// fim may equal the size but not exceed it, since any other value is used as an index.
bool LeitorMundo::terminaToken(std::size_t fim) const {
    return fim == bytes.size() || ehEspaco(bytes[fim]);
}

std::string_view LeitorMundo::tokenEm(std::size_t inicio) const {
    std::size_t fim = inicio;
    // Takes up to maximoCitado + 1 bytes, 25 in all: the extra one is how citado knows that the
    // token is longer and adds the dots, while a huge token is not scanned to its end.
    while (fim < bytes.size() && !ehEspaco(bytes[fim]) && fim - inicio <= maximoCitado) {
        ++fim;
    }
    return bytes.substr(inicio, fim - inicio);
}

void LeitorMundo::falha(std::size_t onde, std::string_view motivo) {
    if (falhou()) {
        return;
    }
    erro_ = ErroMundo{"Arquivo de mundo inválido no byte " + std::to_string(onde) + ": " +
                          std::string(motivo) + ".",
                      onde};
}

void LeitorMundo::falhaEsperava(std::string_view oQue, std::string_view forma) {
    std::string motivo = "esperava " + std::string(oQue) + " (" + std::string(forma) + ")";
    // inicioToken must come from the failing token, so comecaToken has to run before this.
    if (inicioToken >= bytes.size()) {
        motivo += ", mas o arquivo terminou";
    } else {
        motivo += ", encontrou " + citado(tokenEm(inicioToken));
    }
    falha(inicioToken, motivo);
}

void LeitorMundo::falhaForaDoAlcance(std::string_view oQue) {
    falha(inicioToken, std::string(oQue) + " (" + std::string(citado(tokenEm(inicioToken))) +
                           ") está fora do alcance permitido");
}

// Reads a T with std::from_chars, which takes no leading "+" and, for an unsigned T, no "-"
// either. On failure it returns 0 and leaves pos at the start of the token.
template <typename T>
T LeitorMundo::leInteiroDe(std::string_view oQue, std::string_view forma, bool exigeSeparador) {
    if (!comecaToken()) {
        return 0;
    }
    T valor = 0;
    const char* inicio = bytes.data() + pos;
    const char* fim = bytes.data() + bytes.size();
    const auto [ultimo, codigo] = std::from_chars(inicio, fim, valor);
    const auto consumidos = static_cast<std::size_t>(ultimo - inicio);
    // The form is checked before the range: on overflow from_chars still points past the last
    // digit, so "99999999999x" is reported as malformed and "99999999999" as out of range.
    if (codigo == std::errc::invalid_argument ||
        (exigeSeparador && !terminaToken(pos + consumidos))) {
        falhaEsperava(oQue, forma);
        return 0;
    }
    if (codigo == std::errc::result_out_of_range) {
        falhaForaDoAlcance(oQue);
        return 0;
    }
    pos += consumidos;
    return valor;
}

std::int32_t LeitorMundo::leInteiro(std::string_view oQue) {
    return leInteiroDe<std::int32_t>(oQue, "número inteiro", true);
}

// For "5 nome" this returns 5 and leaves pos on the space. leBytes does not skip it, so the caller
// must step over that byte itself.
std::int32_t LeitorMundo::leInteiroSemSeparador(std::string_view oQue) {
    return leInteiroDe<std::int32_t>(oQue, "número inteiro", false);
}

std::uint32_t LeitorMundo::leSemSinal(std::string_view oQue) {
    return leInteiroDe<std::uint32_t>(oQue, "número inteiro sem sinal", true);
}

std::uint8_t LeitorMundo::leByte(std::string_view oQue) {
    const std::int32_t v = leInteiro(oQue);
    // A failed leInteiro gives 0, which passes this test, so the first error stands.
    if (v < 0 || v > 255) {
        falha(inicioToken,
              std::string(oQue) + " (" + std::to_string(v) + ") está fora do alcance de 0 a 255");
        return 0;
    }
    return static_cast<std::uint8_t>(v);
}

std::uint32_t LeitorMundo::leContagem(std::string_view oQue, std::uint64_t tokensPorItem) {
    const std::uint32_t n = leSemSinal(oQue);
    // Dividing instead of multiplying n by tokensPorItem cannot overflow. With 100 bytes left and
    // 3 tokens per item, 33 items pass and 34 fail. A tokensPorItem of 0 turns the check off.
    if (!falhou() && tokensPorItem != 0 && n > restantes() / tokensPorItem) {
        falha(inicioToken, std::string(oQue) + " (" + std::to_string(n) +
                               ") é grande demais: não cabe nos " + std::to_string(restantes()) +
                               " bytes que restam no arquivo");
        return 0;
    }
    return n;
}

float LeitorMundo::leReal(std::string_view oQue) {
    if (!comecaToken()) {
        return 0.0f;
    }
    std::size_t p = pos;
    // The sign is kept apart: numero is converted without it and the result negated at the end,
    // which also keeps the sign of "-0".
    const bool negativo = p < bytes.size() && bytes[p] == '-';
    if (p < bytes.size() && (bytes[p] == '+' || bytes[p] == '-')) {
        ++p;
    }
    std::size_t fim = fimDosDigitos(bytes, p);
    std::size_t digitos = fim - p;
    if (fim < bytes.size() && bytes[fim] == '.') {
        const std::size_t fimFracao = fimDosDigitos(bytes, fim + 1);
        // Counts digits on both sides of the point, leaving the point out: "12.5" gives 2 + 1 = 3.
        // A lone "." gives 0 and is handled as a word, where it is refused.
        digitos += fimFracao - fim - 1;
        fim = fimFracao;
    }
    if (digitos == 0) {
        return leRealNaoFinito(p, negativo, oQue);
    }
    if (fim < bytes.size() && (bytes[fim] == 'e' || bytes[fim] == 'E')) {
        std::size_t q = fim + 1;
        if (q < bytes.size() && (bytes[q] == '+' || bytes[q] == '-')) {
            ++q;
        }
        fim = fimDosDigitos(bytes, q);
        if (fim == q) {  // "1e" without exponent digits
            falhaEsperava(oQue, "número real");
            return 0.0f;
        }
    }
    const std::string_view numero = bytes.substr(p, fim - p);
    // The scan above fixes where the token ends; comprimentoDoNumero must accept exactly the same
    // stretch before valorDoNumero converts it.
    if (!terminaToken(fim) || comprimentoDoNumero(numero) != numero.size()) {
        falhaEsperava(oQue, "número real");
        return 0.0f;
    }
    // Beyond the double range, as beyond the float range, a value is an infinity or 0, however
    // many digits it is written with.
    const double valor = valorDoNumero(numero);
    pos = fim;
    return paraFloat(negativo ? -valor : valor);
}

float LeitorMundo::leRealNaoFinito(std::size_t inicioPalavra, bool negativo,
                                   std::string_view oQue) {
    std::size_t fim = inicioPalavra;
    // Stops at white space or at the end of the bytes, so the whole word is compared: "infinity"
    // and "INF" are refused. An empty word, as at the end of the file or after a lone sign, fails
    // here too.
    while (!terminaToken(fim)) {
        ++fim;
    }
    const std::string_view palavra = bytes.substr(inicioPalavra, fim - inicioPalavra);
    if (palavra != "inf" && palavra != "nan") {
        falhaEsperava(oQue, "número real");
        return 0.0f;
    }
    pos = fim;
    const float v = palavra == "inf" ? std::numeric_limits<float>::infinity()
                                     : std::numeric_limits<float>::quiet_NaN();
    return negativo ? -v : v;
}

std::uint32_t LeitorMundo::leCor(std::string_view oQue) {
    constexpr std::uint32_t maior = 0xFFFFFF;
    const std::uint32_t v =
        leInteiroDe<std::uint32_t>(oQue, "número inteiro sem sinal de 0 a 16777215", true);
    // By now pos is past the token, but the failure stops later reads, so the position no longer
    // matters.
    if (!falhou() && v > maior) {
        falha(inicioToken, std::string(oQue) + " (" + std::to_string(v) +
                               ") está fora do alcance de 0 a 16777215");
        return 0;
    }
    return v;
}

bool LeitorMundo::leBooleano(std::string_view oQue) {
    if (!comecaToken()) {
        return false;
    }
    // The size test comes first so that pos + 1 stays within the bytes; "01" and "10" are refused
    // because no separator follows the first digit.
    if (pos < bytes.size() && (bytes[pos] == '0' || bytes[pos] == '1') && terminaToken(pos + 1)) {
        return bytes[pos++] == '1';
    }
    falhaEsperava(oQue, "0 ou 1");
    return false;
}

// Starts exactly at pos, without comecaToken, so leading white space counts as data. The result is
// a view into the reader's bytes and is valid only as long as they are. An empty view can mean n
// was 0 or a failure; falhou() tells which.
std::string_view LeitorMundo::leBytes(std::uint64_t n, std::string_view oQue) {
    if (falhou()) {
        return {};
    }
    // Compared as 64 bits before the cast to size_t, so a large n cannot be cut down to one that
    // fits.
    if (n > restantes()) {
        falha(pos, "esperava " + std::string(oQue) + " (" + std::to_string(n) +
                       " bytes), mas só restam " + std::to_string(restantes()) + " no arquivo");
        return {};
    }
    const auto lidos = bytes.substr(pos, static_cast<std::size_t>(n));
    pos += lidos.size();
    return lidos;
}

void LeitorMundo::exigeFim() {
    if (!comecaToken()) {
        return;
    }
    // comecaToken has already skipped the trailing white space, so anything left is content, and
    // inicioToken points at it for the message.
    if (pos < bytes.size()) {
        falhaEsperava("o fim do arquivo depois do último objeto", "nada além de espaços");
    }
}
