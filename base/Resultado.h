#pragma once
// Resultado<T>: either a value or the ErroMundo that prevented it. Test it with `if (r)` (or
// ok()) before reading valor(); erro() is only meaningful when it is not ok.
#include <utility>
#include <variant>

#include "base/ErroMundo.h"

template <typename T>
class [[nodiscard]] Resultado {
  public:
    Resultado(T valor) : conteudo(std::in_place_index<0>, std::move(valor)) {}
    Resultado(ErroMundo erro) : conteudo(std::in_place_index<1>, std::move(erro)) {}

    bool ok() const { return conteudo.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& valor() & { return std::get<0>(conteudo); }
    const T& valor() const& { return std::get<0>(conteudo); }
    T&& valor() && { return std::get<0>(std::move(conteudo)); }
    const ErroMundo& erro() const { return std::get<1>(conteudo); }

  private:
    std::variant<T, ErroMundo> conteudo;
};
