#include "mesh/LeituraDaMensagem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

namespace md = mensagemDoLeitor;

// The helper's output, with a buffer for the small values; big arrays go straight into place.
class Entrada {
  public:
    explicit Entrada(FonteDeBytes& fonte) : fonte(fonte), buffer(std::size_t{1} << 16) {}

    bool le(void* destino, std::size_t n) {
        char* d = static_cast<char*>(destino);
        const std::size_t doBuffer = std::min(n, fim - inicio);
        std::memcpy(d, buffer.data() + inicio, doBuffer);
        inicio += doBuffer;
        d += doBuffer;
        n -= doBuffer;
        if (n >= buffer.size()) {
            return direto(d, n);
        }
        while (n > 0) {
            if (!enche()) {
                return false;
            }
            const std::size_t k = std::min(n, fim - inicio);
            std::memcpy(d, buffer.data() + inicio, k);
            inicio += k;
            d += k;
            n -= k;
        }
        return true;
    }

    template <typename T>
    bool valor(T& v) {
        return le(&v, sizeof v);
    }

    // Elements of T, growing the vector as they arrive: room for at most reservaMaxima bytes is
    // taken before the bytes are there.
    template <typename T>
    bool vetor(std::vector<T>& v, std::size_t n) {
        constexpr std::size_t porVez = (std::size_t{1} << 20) / sizeof(T);
        constexpr std::size_t reservaMaxima = (std::size_t{64} << 20) / sizeof(T);
        v.clear();
        v.reserve(std::min(n, reservaMaxima));
        while (v.size() < n) {
            const std::size_t antes = v.size();
            const std::size_t k = std::min(n - antes, std::max(porVez, antes / 2));
            v.resize(antes + k);
            if (!le(v.data() + antes, k * sizeof(T))) {
                return false;
            }
        }
        return true;
    }

    bool noFim() { return inicio == fim && !enche(); }
    std::size_t recebidos() const { return total; }

  private:
    bool enche() {
        inicio = 0;
        fim = fonte.le(buffer);
        total += fim;
        return fim > 0;
    }

    bool direto(char* d, std::size_t n) {
        while (n > 0) {
            const std::size_t k = fonte.le({d, n});
            if (k == 0) {
                return false;
            }
            total += k;
            d += k;
            n -= k;
        }
        return true;
    }

    FonteDeBytes& fonte;
    std::vector<char> buffer;
    std::size_t inicio = 0;
    std::size_t fim = 0;
    std::size_t total = 0;
};

using Resultado = std::variant<MalhaLida, RecusaDoLeitor, MensagemInvalida>;

MensagemInvalida invalida(std::string porque) {
    return MensagemInvalida{std::move(porque)};
}

const MensagemInvalida incompleta{"a mensagem terminou antes do fim"};

bool texto(Entrada& e, std::string& t) {
    std::uint32_t n = 0;
    if (!e.valor(n) || n > md::textoMaximo) {
        return false;
    }
    t.resize(n);
    if (!e.le(t.data(), n)) {
        return false;
    }
    t.resize(std::min<std::size_t>(t.find('\0'), n));
    return true;
}

Resultado recusa(Entrada& e) {
    std::uint8_t motivo = 0;
    RecusaDoLeitor r{};
    if (!e.valor(motivo) || !texto(e, r.texto)) {
        return incompleta;
    }
    if (motivo < static_cast<std::uint8_t>(md::Recusa::leitura) ||
        motivo > static_cast<std::uint8_t>(md::Recusa::arquivo)) {
        return invalida("um motivo de recusa desconhecido (" + std::to_string(motivo) + ")");
    }
    r.motivo = static_cast<md::Recusa>(motivo);
    if (!e.noFim()) {
        return invalida("há bytes depois do fim da mensagem");
    }
    return r;
}

// The mesh's vertex normals, if the message gives them: kept when all are finite.
std::optional<MensagemInvalida> normais(Entrada& e, MalhaLida::Parte& p) {
    std::uint8_t temNormais = 0;
    if (!e.valor(temNormais)) {
        return incompleta;
    }
    if (temNormais > 1) {
        return invalida("uma malha tem uma marca de normais que não é 0 nem 1");
    }
    if (temNormais == 1 && !e.vetor(p.normais, p.vertices.size())) {
        return incompleta;
    }
    const bool finitas = std::all_of(p.normais.begin(), p.normais.end(), [](const auto& n) {
        return std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]);
    });
    if (!finitas) {
        p.normais.clear();
        p.normais.shrink_to_fit();
    }
    return std::nullopt;
}

// One mesh; its counts added to the totals, which must stay within the limits.
std::optional<MensagemInvalida> parte(Entrada& e, MalhaLida::Parte& p, LimitesDaMensagem& usados,
                                      const LimitesDaMensagem& limites, bool comNormais) {
    std::uint8_t temCor = 0;
    std::array<double, 3> cor{};
    std::uint32_t vertices = 0;
    std::uint32_t facetas = 0;
    if (!texto(e, p.nome) || !e.valor(temCor) || !e.le(cor.data(), sizeof cor) ||
        !e.valor(vertices) || !e.valor(facetas)) {
        return incompleta;
    }
    if (temCor > 1) {
        return invalida("uma malha tem uma marca de cor que não é 0 nem 1");
    }
    if (temCor == 1) {
        p.corDifusa = cor;
    }
    usados.vertices += vertices;
    usados.facetas += facetas;
    if (usados.vertices > limites.vertices) {
        return invalida("mais de " + std::to_string(limites.vertices) + " vértices");
    }
    if (usados.facetas > limites.facetas) {
        return invalida("mais de " + std::to_string(limites.facetas) + " facetas");
    }
    if (!e.vetor(p.vertices, vertices) || !e.vetor(p.facetas, facetas)) {
        return incompleta;
    }
    for (const auto& f : p.facetas) {
        if (f[0] >= vertices || f[1] >= vertices || f[2] >= vertices) {
            return invalida("uma face da malha aponta para um vértice que não existe");
        }
    }
    return comNormais ? normais(e, p) : std::nullopt;
}

Resultado malha(Entrada& e, const LimitesDaMensagem& limites, bool comNormais) {
    MalhaLida lida;
    LimitesDaMensagem usados;
    for (;;) {
        std::uint8_t marca = 0;
        if (!e.valor(marca)) {
            return incompleta;
        }
        if (marca == 0) {
            break;
        }
        if (marca != 1) {
            return invalida("uma marca de malha que não é 0 nem 1");
        }
        if (++usados.partes > limites.partes) {
            return invalida("mais de " + std::to_string(limites.partes) + " malhas");
        }
        lida.partes.emplace_back();
        if (auto falha = parte(e, lida.partes.back(), usados, limites, comNormais)) {
            return *falha;
        }
    }
    std::uint64_t pontosOuLinhas = 0;
    std::array<char, sizeof md::fim> fim{};
    if (!e.valor(pontosOuLinhas) || !e.le(fim.data(), fim.size())) {
        return incompleta;
    }
    if (std::memcmp(fim.data(), md::fim, fim.size()) != 0) {
        return invalida("a marca de fim não está no fim");
    }
    if (!e.noFim()) {
        return invalida("há bytes depois do fim da mensagem");
    }
    lida.pontosOuLinhas = static_cast<std::size_t>(pontosOuLinhas);
    return lida;
}

}  // namespace

std::variant<MalhaLida, RecusaDoLeitor, MensagemInvalida> leMensagemDoLeitor(
    FonteDeBytes& fonte, const LimitesDaMensagem& limites) {
    Entrada e(fonte);
    std::array<char, sizeof md::assinatura> assinatura{};
    std::uint8_t tipo = 0;
    if (!e.le(assinatura.data(), assinatura.size())) {
        return e.recebidos() == 0 ? invalida("o leitor não enviou nada") : incompleta;
    }
    const bool comNormais = std::memcmp(assinatura.data(), md::assinatura, assinatura.size()) == 0;
    if (!comNormais &&
        std::memcmp(assinatura.data(), md::assinaturaSemNormais, assinatura.size()) != 0) {
        return invalida("a mensagem não começa com a assinatura do leitor");
    }
    if (!e.valor(tipo)) {
        return incompleta;
    }
    if (tipo == static_cast<std::uint8_t>(md::Tipo::recusa)) {
        return recusa(e);
    }
    if (tipo != static_cast<std::uint8_t>(md::Tipo::malha)) {
        return invalida("um tipo de mensagem desconhecido (" + std::to_string(tipo) + ")");
    }
    return malha(e, limites, comNormais);
}
