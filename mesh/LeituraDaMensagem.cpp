/*
 * Turns a stream of bytes into a mesh, a refusal or the reason the message is invalid, reading
 * strictly forward with no going back. Entrada buffers the source; the free functions above the
 * public methods each consume one section of the message in wire order, so a read added or moved
 * shifts everything after it. The signature becomes a Versao, passed down to decide which optional
 * bytes exist. Counts are added up over the meshes and checked before the arrays they announce are
 * read. The end of output is checked separately, so a mesh can be used before nadaDepois runs.
 */
#include "mesh/LeituraDaMensagem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace {

namespace md = mensagemDoLeitor;

}  // namespace

// The helper's output, with a buffer for the small values; big arrays go straight into place.
class LeituraDaMensagem::Entrada {
  public:
    explicit Entrada(FonteDeBytes& fonte) : fonte(fonte), buffer(std::size_t{1} << 16) {}

    // Gives exactly n bytes or false when the source ends first, in which case the destination may
    // be partly written. With 10 bytes buffered and n = 100000, those 10 are copied and the
    // remaining 99990, more than the 65536 of the buffer, go to direto.
    bool le(void* destino, std::size_t n) {
        char* d = static_cast<char*>(destino);
        const std::size_t doBuffer = std::min(n, fim - inicio);
        std::memcpy(d, buffer.data() + inicio, doBuffer);
        inicio += doBuffer;
        d += doBuffer;
        n -= doBuffer;
        // Bytes are still wanted here only if the buffer has been used up, so going round it keeps
        // the stream in order.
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

    // Copies raw bytes over v, so T must be a plain type whose every bit pattern may be held;
    // enums are read as their integer and checked before the cast.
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
            // Pieces are 1 MiB at first, then half of what has already arrived, so a false count
            // fails after a modest allocation while a long array needs few rounds.
            const std::size_t k = std::min(n - antes, std::max(porVez, antes / 2));
            // For 10,000,000 vertices of 24 bytes the room goes from 2,796,202 to 5,592,404 and
            // then to 10,000,000, the doubling being cut at n. The resize below then stays within
            // the capacity.
            if (antes + k > v.capacity()) {
                // Twice the room, but never beyond the count announced.
                v.reserve(std::min(n, std::max(antes + k, 2 * v.capacity())));
            }
            v.resize(antes + k);
            if (!le(v.data() + antes, k * sizeof(T))) {
                return false;
            }
        }
        return true;
    }

    // Vertices that come as three f32 each, as doubles: what the node's transformation that
    // leaves them as they are, x' = 1 x + 0 y + 0 z + 0 (and so for y and z), gives in double,
    // to the bit (a zero's sign, a value that is not finite), so that the mesh is the same
    // whichever way they come. They grow as they arrive, as vetor's.
    bool verticesSimples(std::vector<std::array<double, 3>>& v, std::size_t n) {
        constexpr std::size_t porVez = std::size_t{1} << 16;
        constexpr std::size_t reservaMaxima = (std::size_t{64} << 20) / sizeof(v[0]);
        std::vector<std::array<float, 3>> pedaco;
        v.clear();
        v.reserve(std::min(n, reservaMaxima));
        while (v.size() < n) {
            pedaco.resize(std::min(n - v.size(), porVez));
            if (!le(pedaco.data(), pedaco.size() * sizeof pedaco[0])) {
                return false;
            }
            if (v.size() + pedaco.size() > v.capacity()) {
                v.reserve(std::min(n, std::max(v.size() + pedaco.size(), 2 * v.capacity())));
            }
            // The terms with zero are not redundant: -0.0 comes out as +0.0, and an infinite y
            // gives NaN in x and z because 0 times infinity is NaN. Reducing this to a plain
            // conversion would change those results.
            for (const auto& [x, y, z] : pedaco) {
                const double dx = x;
                const double dy = y;
                const double dz = z;
                v.push_back({1.0 * dx + 0.0 * dy + 0.0 * dz + 0.0,
                             0.0 * dx + 1.0 * dy + 0.0 * dz + 0.0,
                             0.0 * dx + 0.0 * dy + 1.0 * dz + 0.0});
            }
        }
        return true;
    }

    // With the buffer used up, this has to ask the source for more to know whether the output
    // ended. Bytes that arrive stay in the buffer, unread.
    bool noFim() { return inicio == fim && !enche(); }
    std::size_t recebidos() const { return total; }

  private:
    // Overwrites the buffer from its start, so it may be called only when inicio has reached fim.
    // A read of 0 bytes is taken as the end of the output.
    bool enche() {
        inicio = 0;
        fim = fonte.le(buffer);
        total += fim;
        return fim > 0;
    }

    // Needs an empty buffer. The source may give less than asked, hence the loop until n is used
    // up.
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

    // Held by reference: the source must outlive the reading.
    FonteDeBytes& fonte;
    std::vector<char> buffer;
    // The unread bytes of the buffer are those from inicio up to, not including, fim.
    std::size_t inicio = 0;
    std::size_t fim = 0;
    // Counts what came from the source, including bytes still in the buffer; ateAMarcaDeFim uses
    // it to tell silence from a message cut short.
    std::size_t total = 0;
};

namespace {

using Entrada = LeituraDaMensagem::Entrada;
using Resultado = std::variant<MalhaLida, RecusaDoLeitor, MensagemInvalida>;

MensagemInvalida invalida(std::string porque) {
    return MensagemInvalida{std::move(porque)};
}

const MensagemInvalida incompleta{"a mensagem terminou antes do fim"};

// False both for a cut text and for a length above textoMaximo, which is checked before the string
// is resized.
bool texto(Entrada& e, std::string& t) {
    std::uint32_t n = 0;
    if (!e.valor(n) || n > md::textoMaximo) {
        return false;
    }
    t.resize(n);
    if (!e.le(t.data(), n)) {
        return false;
    }
    // Without a NUL, find gives npos and the minimum keeps all n bytes; six bytes holding "abc", a
    // NUL and "de" become "abc".
    t.resize(std::min<std::size_t>(t.find('\0'), n));
    return true;
}

// Checks the end of the output itself, so nadaDepois is not needed after a refusal.
Resultado recusa(Entrada& e) {
    std::uint8_t motivo = 0;
    RecusaDoLeitor r{};
    if (!e.valor(motivo) || !texto(e, r.texto)) {
        return incompleta;
    }
    // The range is checked on the integer, before the cast, so that r.motivo only ever holds a
    // named Recusa.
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

// What the signature says the message's meshes carry.
struct Versao {
    bool comNormais = false;
    bool comPrecisao = false;
    bool porFaceta = false;
};

// One normal per facet, each that of the facet's three vertices 3f to 3f + 2: as many normals
// as vertices (n, a multiple of three: those vertices have arrived), in pieces.
bool normaisPorFaceta(Entrada& e, std::vector<std::array<float, 3>>& normais, std::size_t n) {
    constexpr std::size_t porVez = std::size_t{1} << 16;
    std::vector<std::array<float, 3>> pedaco;
    normais.clear();
    normais.reserve(n);
    while (normais.size() < n) {
        pedaco.resize(std::min((n - normais.size()) / 3, porVez));
        if (!e.le(pedaco.data(), pedaco.size() * sizeof pedaco[0])) {
            return false;
        }
        for (const auto& normal : pedaco) {
            normais.insert(normais.end(), 3, normal);
        }
    }
    return true;
}

// The mesh's vertex normals, if the message gives them: kept when all are finite.
std::optional<MensagemInvalida> normais(Entrada& e, MalhaLida::Parte& p, const Versao& versao) {
    std::uint8_t marca = 0;
    if (!e.valor(marca)) {
        return incompleta;
    }
    const auto comoMarca = [](md::Normais n) { return static_cast<std::uint8_t>(n); };
    // Mark 2 counts only under the signature that defines it; under the others it falls through to
    // the invalid mark below.
    if (marca == comoMarca(md::Normais::porFaceta) && versao.porFaceta) {
        if (p.vertices.size() != 3 * p.facetas.size()) {
            return invalida("uma malha tem normais por faceta sem três vértices por faceta");
        }
        if (!normaisPorFaceta(e, p.normais, p.vertices.size())) {
            return incompleta;
        }
    } else if (marca == comoMarca(md::Normais::porVertice)) {
        if (!e.vetor(p.normais, p.vertices.size())) {
            return incompleta;
        }
    } else if (marca != comoMarca(md::Normais::nenhuma)) {
        return invalida(versao.porFaceta ? "uma malha tem uma marca de normais que não é 0, 1 nem 2"
                                         : "uma malha tem uma marca de normais que não é 0 nem 1");
    }
    const bool finitas = std::all_of(p.normais.begin(), p.normais.end(), [](const auto& n) {
        return std::isfinite(n[0]) && std::isfinite(n[1]) && std::isfinite(n[2]);
    });
    // Not an error: the mesh goes on without normals, and their memory is given back.
    if (!finitas) {
        p.normais.clear();
        p.normais.shrink_to_fit();
    }
    return std::nullopt;
}

// One mesh's vertices, in the precision the message gives them.
std::optional<MensagemInvalida> leVertices(Entrada& e, MalhaLida::Parte& p, std::size_t n,
                                           const Versao& versao) {
    // Signatures without the precision byte keep this default, and no byte is consumed for it.
    std::uint8_t precisao = static_cast<std::uint8_t>(md::Precisao::f64);
    if (versao.comPrecisao && !e.valor(precisao)) {
        return incompleta;
    }
    if (precisao == static_cast<std::uint8_t>(md::Precisao::f32)) {
        return e.verticesSimples(p.vertices, n) ? std::nullopt : std::optional(incompleta);
    }
    if (precisao != static_cast<std::uint8_t>(md::Precisao::f64)) {
        return invalida("uma malha tem uma marca de precisão que não é 0 nem 1");
    }
    return e.vetor(p.vertices, n) ? std::nullopt : std::optional(incompleta);
}

// One mesh; its counts added to the totals, which must stay within the limits.
std::optional<MensagemInvalida> parte(Entrada& e, MalhaLida::Parte& p, LimitesDaMensagem& usados,
                                      const LimitesDaMensagem& limites, const Versao& versao) {
    std::uint8_t temCor = 0;
    std::array<double, 3> cor{};
    std::uint32_t vertices = 0;
    std::uint32_t facetas = 0;
    // The colour's three doubles are on the wire even when temCor is 0, so they are read
    // regardless.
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
    // Added before the arrays are read: with a limit of 100 vertices, meshes of 60 and 50 are
    // refused at the second, at 110, before any of its vertices is taken.
    usados.vertices += vertices;
    usados.facetas += facetas;
    if (usados.vertices > limites.vertices) {
        return invalida("mais de " + std::to_string(limites.vertices) + " vértices");
    }
    if (usados.facetas > limites.facetas) {
        return invalida("mais de " + std::to_string(limites.facetas) + " facetas");
    }
    if (auto falha = leVertices(e, p, vertices, versao)) {
        return falha;
    }
    if (!e.vetor(p.facetas, facetas)) {
        return incompleta;
    }
    // Valid indices run from 0 to vertices - 1, so a mesh with no vertices can have no facets.
    for (const auto& f : p.facetas) {
        if (f[0] >= vertices || f[1] >= vertices || f[2] >= vertices) {
            return invalida("uma face da malha aponta para um vértice que não existe");
        }
    }
    // Normals come last because the per-facet form compares the vertices and facets already read.
    return versao.comNormais ? normais(e, p, versao) : std::nullopt;
}

// A mark of 1 announces another mesh and 0 ends the list; a failure in any mesh discards those
// read before it.
Resultado malha(Entrada& e, const LimitesDaMensagem& limites, const Versao& versao) {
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
        if (auto falha = parte(e, lida.partes.back(), usados, limites, versao)) {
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
    lida.pontosOuLinhas = static_cast<std::size_t>(pontosOuLinhas);
    return lida;
}

}  // namespace

LeituraDaMensagem::LeituraDaMensagem(FonteDeBytes& fonte, const LimitesDaMensagem& limites)
    : entrada(std::make_unique<Entrada>(fonte)), limites(limites) {}

// Defined here, where Entrada is complete, as the unique_ptr needs to delete it.
LeituraDaMensagem::~LeituraDaMensagem() = default;

// Consumes the stream, so it is meant to be called once per object.
std::variant<MalhaLida, RecusaDoLeitor, MensagemInvalida> LeituraDaMensagem::ateAMarcaDeFim() {
    Entrada& e = *entrada;
    std::array<char, sizeof md::assinatura> assinatura{};
    std::uint8_t tipo = 0;
    if (!e.le(assinatura.data(), assinatura.size())) {
        return e.recebidos() == 0 ? invalida("o leitor não enviou nada") : incompleta;
    }
    const auto comeca = [&](const char* a) {
        return std::memcmp(assinatura.data(), a, assinatura.size()) == 0;
    };
    // Each newer signature switches on what the older ones carry, so signature 4 sets all three
    // flags and the one without normals sets none.
    const bool porFaceta = comeca(md::assinaturaPorFaceta);
    const bool comPrecisao = porFaceta || comeca(md::assinaturaComPrecisao);
    const Versao versao{comPrecisao || comeca(md::assinatura), comPrecisao, porFaceta};
    if (!versao.comNormais && !comeca(md::assinaturaSemNormais)) {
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
    return malha(e, limites, versao);
}

// Meaningful only after ateAMarcaDeFim gave a mesh; earlier it would find the message's own bytes.
std::optional<MensagemInvalida> LeituraDaMensagem::nadaDepois() {
    if (!entrada->noFim()) {
        return invalida("há bytes depois do fim da mensagem");
    }
    return std::nullopt;
}

std::variant<MalhaLida, RecusaDoLeitor, MensagemInvalida> leMensagemDoLeitor(
    FonteDeBytes& fonte, const LimitesDaMensagem& limites) {
    LeituraDaMensagem leitura(fonte, limites);
    auto lida = leitura.ateAMarcaDeFim();
    if (std::holds_alternative<MalhaLida>(lida)) {
        if (auto falha = leitura.nadaDepois()) {
            return *falha;
        }
    }
    return lida;
}
