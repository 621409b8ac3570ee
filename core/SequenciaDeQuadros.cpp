/*
 * Reads frame ranges, names frame files and steps the world of a Lumivar from frame to frame. The
 * constructor records the turn per frame and the coordinates of the animated objects; vaiPara
 * advances and adds up the degrees turned, and desfaz goes back from both records. Objects are
 * recorded by index, so the order of the display file must not change in between.
 */
#include "core/SequenciaDeQuadros.h"

#include "base/InteiroExato.h"
#include "core/Ulumivar.h"

namespace {

// Drawing suspended for as long as it lives.
class SemDesenho {
  public:
    explicit SemDesenho(Lumivar& lumivar) : lumivar(lumivar) { lumivar.setDesenhoSuspenso(true); }
    ~SemDesenho() { lumivar.setDesenhoSuspenso(false); }
    SemDesenho(const SemDesenho&) = delete;
    SemDesenho& operator=(const SemDesenho&) = delete;

  private:
    Lumivar& lumivar;
};

}  // namespace

std::optional<SequenciaDeQuadros::Faixa> SequenciaDeQuadros::leFaixa(std::string_view texto) {
    Faixa f;
    if (const auto doisPontos = texto.find(':'); doisPontos != std::string_view::npos) {
        const auto passo = inteiroExato(texto.substr(doisPontos + 1));
        if (!passo || *passo < 1 || *passo > maximoDeQuadro) {
            return std::nullopt;
        }
        f.passo = static_cast<int>(*passo);
        texto = texto.substr(0, doisPontos);
    }
    const auto traco = texto.find('-');
    if (traco == std::string_view::npos) {
        return std::nullopt;
    }
    const auto inicio = inteiroExato(texto.substr(0, traco));
    const auto fim = inteiroExato(texto.substr(traco + 1));
    // A negative end needs no test of its own: with inicio at least 0, it fails *inicio > *fim.
    if (!inicio || !fim || *inicio < 0 || *fim > maximoDeQuadro || *inicio > *fim) {
        return std::nullopt;
    }
    f.inicio = static_cast<int>(*inicio);
    f.fim = static_cast<int>(*fim);
    return f;
}

std::string SequenciaDeQuadros::nomeDoQuadro(std::string_view padrao, int quadro) {
    // fim is just past the run and inicio walks back to its start: in "a_##.png" fim is 4 and
    // inicio goes from 3 to 2.
    const auto fim = padrao.find_last_of('#') + 1;
    auto inicio = fim - 1;
    while (inicio > 0 && padrao[inicio - 1] == '#') {
        --inicio;
    }
    std::string numero = std::to_string(quadro);
    if (numero.size() < fim - inicio) {
        numero.insert(0, fim - inicio - numero.size(), '0');
    }
    std::string nome(padrao.substr(0, inicio));
    return nome.append(numero).append(padrao.substr(fim));
}

SequenciaDeQuadros::SequenciaDeQuadros(Lumivar& lumivar, int inicio, int fim,
                                       std::optional<float> giro)
    : lumivar(lumivar), atual(inicio) {
    if (giro) {
        centro = lumivar.centroDosObjetos();
        // 360 degrees over frames 0 to 35 give 10 per frame. fim must not be below inicio, or the
        // divisor could be zero.
        grausPorQuadro = *giro / static_cast<float>(fim - inicio + 1);
    }
    const auto& objetos = lumivar.getObjetos();
    for (std::size_t i = 0; i < objetos.size(); ++i) {
        if (objetos[i]->estaAnimado()) {
            animados.emplace_back(static_cast<int>(i), GeometriaObjeto::de(*objetos[i]));
        }
    }
}

void SequenciaDeQuadros::vaiPara(int quadro) {
    // Without this anima would draw at every step. Nothing is drawn on arrival either: that is
    // left to the caller.
    const SemDesenho semDesenho(lumivar);
    for (; atual < quadro; ++atual) {
        lumivar.anima();
        if (centro) {
            lumivar.orbita(grausPorQuadro, *centro);
            grausGirados += grausPorQuadro;
        }
    }
}

void SequenciaDeQuadros::desfaz() {
    {
        const SemDesenho semDesenho(lumivar);
        // The orbit first: it turns every facet's vector, those of the animated objects too,
        // which their captured coordinates then put back exactly.
        if (centro) {
            lumivar.orbita(-grausGirados, *centro);
        }
        for (const auto& [indice, geometria] : animados) {
            lumivar.restauraGeometria(indice, geometria);
        }
    }
    // Outside the block above, because semDesenho must be gone before normaliza can draw.
    lumivar.normaliza(0.0f, 0.0f, 0.0f);
}
