/*
 * A recursive-descent parser checks JSON text and builds a tree of ValorJson in a single forward
 * pass. One cursor is shared by the whole parser and never moves back, so each method starts where
 * the last one stopped and a false return ends the parse. Values, lists and objects call one
 * another with the nesting depth, and a null destination means the text is still checked but
 * nothing is stored. Numbers and strings are kept as slices of the input, neither converted nor
 * unescaped.
 */
#include "raytracing/LeJson.h"

#include <algorithm>
#include <cctype>

namespace {

using Tipo = ValorJson::Tipo;

class Leitor {
  public:
    Leitor(std::string_view texto, std::span<const std::string_view> guardados)
        : t(texto), guardados(guardados) {}

    std::optional<ValorJson> documento() {
        ValorJson raiz;
        espacos();
        // The top-level object counts as depth 1, so profundidadeMaxima includes it.
        if (!objeto(&raiz, 1, true)) {
            return std::nullopt;
        }
        espacos();
        // Anything but whitespace after the closing brace rejects the document.
        return p == t.size() ? std::optional(std::move(raiz)) : std::nullopt;
    }

  private:
    void espacos() {
        while (p < t.size() && (t[p] == ' ' || t[p] == '\t' || t[p] == '\n' || t[p] == '\r')) {
            ++p;
        }
    }

    // Skips whitespace first, and that stays skipped even when c is not there.
    bool consome(char c) {
        espacos();
        if (p < t.size() && t[p] == c) {
            ++p;
            return true;
        }
        return false;
    }

    bool digitos() {
        const std::size_t inicio = p;
        // The cast matters because std::isdigit is undefined for a negative char, which bytes
        // above 0x7F can be.
        while (p < t.size() && std::isdigit(static_cast<unsigned char>(t[p]))) {
            ++p;
        }
        return p > inicio;
    }

    bool numero(ValorJson* v) {
        const std::size_t inicio = p;
        if (p < t.size() && t[p] == '-') {
            ++p;
        }
        // A leading zero stands alone: for "01" this takes "0" and leaves "1", which the caller
        // refuses because it expects a comma or a closing bracket.
        if (p < t.size() && t[p] == '0') {
            ++p;
        } else if (!digitos()) {
            return false;
        }
        if (p < t.size() && t[p] == '.' && (++p, !digitos())) {
            return false;
        }
        if (p < t.size() && (t[p] == 'e' || t[p] == 'E')) {
            ++p;
            if (p < t.size() && (t[p] == '+' || t[p] == '-')) {
                ++p;
            }
            if (!digitos()) {
                return false;
            }
        }
        return guarda(v, Tipo::numero, t.substr(inicio, p - inicio));
    }

    // A string from its opening quote; `semEscapes` refuses one that has any.
    bool texto(std::string_view* lido, bool semEscapes) {
        if (!consome('"')) {
            return false;
        }
        const std::size_t inicio = p;
        while (p < t.size() && t[p] != '"') {
            const auto c = static_cast<unsigned char>(t[p++]);
            // Raw control characters are refused. escape() moves past the escaped character, so
            // the quote in \" does not end the string.
            if (c < 0x20 || (c == '\\' && (semEscapes || !escape()))) {
                return false;
            }
        }
        if (p == t.size()) {
            return false;
        }
        *lido = t.substr(inicio, p++ - inicio);
        return true;
    }

    // What follows a "\" of a string.
    bool escape() {
        if (p >= t.size()) {
            return false;
        }
        const char c = t[p++];
        if (c != 'u') {
            return std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos;
        }
        for (int i = 0; i < 4; ++i) {
            if (p >= t.size() || !std::isxdigit(static_cast<unsigned char>(t[p++]))) {
                return false;
            }
        }
        return true;
    }

    bool literal(ValorJson* v, std::string_view palavra, Tipo tipo) {
        // substr shortens its count at the end of the text, so a cut-off word such as "tr" simply
        // compares unequal.
        if (t.substr(p, palavra.size()) != palavra) {
            return false;
        }
        p += palavra.size();
        return guarda(v, tipo, palavra);
    }

    // Does nothing for a null v and always returns true, so callers can return it directly as
    // their success.
    static bool guarda(ValorJson* v, Tipo tipo, std::string_view texto) {
        if (v != nullptr) {
            v->tipo = tipo;
            v->texto = texto;
        }
        return true;
    }

    // A value, kept in *v, or read through when v is null.
    bool valor(ValorJson* v, int profundidade) {
        espacos();
        if (p >= t.size()) {
            return false;
        }
        switch (t[p]) {
            case '{':
                return objeto(v, profundidade + 1, false);
            case '[':
                return lista(v, profundidade + 1);
            case '"': {
                std::string_view s;
                return texto(&s, false) && guarda(v, Tipo::texto, s);
            }
            case 't':
                return literal(v, "true", Tipo::logico);
            case 'f':
                return literal(v, "false", Tipo::logico);
            case 'n':
                return literal(v, "null", Tipo::nulo);
            default:
                return numero(v);
        }
    }

    bool lista(ValorJson* v, int profundidade) {
        if (profundidade > leJsonLimites::profundidadeMaxima || !consome('[')) {
            return false;
        }
        guarda(v, Tipo::lista, {});
        if (consome(']')) {
            return true;
        }
        do {
            // The pointer holds only until the next emplace_back on the same vector; valor is done
            // with it by then.
            ValorJson* item = v != nullptr ? &v->itens.emplace_back() : nullptr;
            // After a trailing comma, valor meets "]" and fails in numero, so "[1,]" is refused.
            if (!valor(item, profundidade)) {
                return false;
            }
        } while (consome(','));
        return consome(']');
    }

    // The top level keeps only the members named in `guardados`.
    bool objeto(ValorJson* v, int profundidade, bool raiz) {
        if (profundidade > leJsonLimites::profundidadeMaxima || !consome('{')) {
            return false;
        }
        guarda(v, Tipo::objeto, {});
        if (consome('}')) {
            return true;
        }
        do {
            std::string_view nome;
            if (!texto(&nome, true) || !consome(':')) {
                return false;
            }
            // The filter applies at the root alone: nested objects inside a kept member keep all
            // their members, and those inside a dropped one get a null v and keep none.
            const bool guardado =
                v != nullptr &&
                (!raiz || std::find(guardados.begin(), guardados.end(), nome) != guardados.end());
            ValorJson* membro = nullptr;
            if (guardado) {
                // nomes and itens grow together, so nomes[i] names itens[i]; a repeated name gets
                // an entry each time.
                v->nomes.push_back(nome);
                membro = &v->itens.emplace_back();
            }
            if (!valor(membro, profundidade)) {
                return false;
            }
        } while (consome(','));
        return consome('}');
    }

    std::string_view t;
    std::span<const std::string_view> guardados;
    std::size_t p = 0;
};

}  // namespace

std::optional<ValorJson> leJson(std::string_view texto,
                                std::span<const std::string_view> guardados) {
    return Leitor(texto, guardados).documento();
}
