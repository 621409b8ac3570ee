// The vertex normals in the reading process's message: kept when they are one per vertex (or
// one per facet, for its three vertices) and finite, dropped (the mesh kept) when the reader sends
// values that are not, and a message under the signature without normals still read; vertices that
// come as floats.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "mesh/LeituraDaMensagem.h"

namespace {

namespace md = mensagemDoLeitor;

class FonteDeTexto : public FonteDeBytes {
  public:
    explicit FonteDeTexto(std::string bytes) : bytes(std::move(bytes)) {}
    std::size_t le(std::span<char> destino) override {
        const std::size_t n = std::min(destino.size(), bytes.size() - lidos);
        std::memcpy(destino.data(), bytes.data() + lidos, n);
        lidos += n;
        return n;
    }

  private:
    std::string bytes;
    std::size_t lidos = 0;
};

template <typename T>
void poe(std::string& bytes, T v) {
    bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
}

using Normal = std::array<float, 3>;

// A triangle under `assinatura`; but under the first signature, the normals' u8 `marca` and
// then `normais` (as many as given).
std::string triangulo(const char* assinatura, std::uint8_t marca,
                      const std::vector<Normal>& normais) {
    const auto sob = [&](const char* a) { return std::memcmp(assinatura, a, 8) == 0; };
    const bool comNormais = !sob(md::assinaturaSemNormais);
    std::string b(assinatura, sizeof md::assinatura);
    poe(b, static_cast<std::uint8_t>(md::Tipo::malha));
    poe(b, std::uint8_t{1});
    poe(b, std::uint32_t{0});
    poe(b, std::uint8_t{0});
    for (int i = 0; i < 3; ++i) {
        poe(b, 0.0);
    }
    poe(b, std::uint32_t{3});
    poe(b, std::uint32_t{1});
    if (sob(md::assinaturaComPrecisao) || sob(md::assinaturaPorFaceta)) {
        poe(b, md::Precisao::f64);
    }
    for (const double v : {0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0}) {
        poe(b, v);
    }
    for (const std::uint32_t i : {0U, 1U, 2U}) {
        poe(b, i);
    }
    if (comNormais) {
        poe(b, marca);
        for (const Normal& n : normais) {
            b.append(reinterpret_cast<const char*>(n.data()), sizeof n);
        }
    }
    poe(b, std::uint8_t{0});
    poe(b, std::uint64_t{0});
    b.append(md::fim, sizeof md::fim);
    return b;
}

constexpr LimitesDaMensagem limites{8, 100, 100};
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST(LeituraDaMensagem, NormaisDosVertices) {
    const Normal z{0.0f, 0.0f, 1.0f};
    struct Caso {
        const char* nome;
        std::string mensagem;
        std::size_t normais;  // kept, when the mesh is read
        bool invalida;
    };
    const char* const a2 = md::assinatura;
    const char* const a4 = md::assinaturaPorFaceta;
    const Caso casos[] = {
        {"uma por vértice", triangulo(a2, 1, {z, z, {0.0f, 0.6f, 0.8f}}), 3, false},
        {"nenhuma", triangulo(a2, 0, {}), 0, false},
        {"a assinatura antiga", triangulo(md::assinaturaSemNormais, 0, {}), 0, false},
        {"uma NaN", triangulo(a2, 1, {z, {nan, 0.0f, 1.0f}, z}), 0, false},
        {"uma infinita", triangulo(a2, 1, {z, z, {0.0f, -inf, 0.0f}}), 0, false},
        {"marca 2", triangulo(a2, 2, {}), 0, true},
        {"menos que os vértices", triangulo(a2, 1, {z, z}), 0, true},
        {"sem a marca", triangulo(md::assinaturaSemNormais, 0, {}).replace(7, 1, "2"), 0, true},
        {"por faceta", triangulo(a4, 2, {{0.0f, 0.6f, 0.8f}}), 3, false},
        {"por vértice, sob a de por faceta", triangulo(a4, 1, {z, z, z}), 3, false},
        {"por faceta, uma NaN", triangulo(a4, 2, {{nan, 0.0f, 1.0f}}), 0, false},
        {"por faceta, nenhuma", triangulo(a4, 2, {}), 0, true},
        {"por faceta sob a de precisão", triangulo(md::assinaturaComPrecisao, 2, {z}), 0, true},
        {"marca 3", triangulo(a4, 3, {z}), 0, true},
    };
    for (const Caso& caso : casos) {
        FonteDeTexto fonte(caso.mensagem);
        const auto lida = leMensagemDoLeitor(fonte, limites);
        if (caso.invalida) {
            EXPECT_TRUE(std::holds_alternative<MensagemInvalida>(lida)) << caso.nome;
            continue;
        }
        const auto* malha = std::get_if<MalhaLida>(&lida);
        ASSERT_NE(malha, nullptr) << caso.nome;
        ASSERT_EQ(malha->partes.size(), 1u) << caso.nome;
        EXPECT_EQ(malha->partes[0].facetas.size(), 1u) << caso.nome;
        EXPECT_EQ(malha->partes[0].normais.size(), caso.normais) << caso.nome;
    }
    for (const Caso* caso : {&casos[0], &casos[8]}) {
        FonteDeTexto fonte(caso->mensagem);
        const auto lida = std::get<MalhaLida>(leMensagemDoLeitor(fonte, limites));
        EXPECT_EQ(lida.partes[0].normais[2], (Normal{0.0f, 0.6f, 0.8f})) << caso->nome;
    }
}

// A triangle under the signature with the vertices' precision: its u8 `precisao`, then the
// vertices as f32 (precisao 1) or f64 (any other), `cortada` bytes of them left out.
std::string trianguloComPrecisao(std::uint8_t precisao, const std::array<float, 9>& coordenadas,
                                 std::size_t cortada = 0) {
    std::string b(md::assinaturaComPrecisao, sizeof md::assinaturaComPrecisao);
    poe(b, static_cast<std::uint8_t>(md::Tipo::malha));
    poe(b, std::uint8_t{1});
    poe(b, std::uint32_t{0});
    poe(b, std::uint8_t{0});
    for (int i = 0; i < 3; ++i) {
        poe(b, 0.0);
    }
    poe(b, std::uint32_t{3});
    poe(b, std::uint32_t{1});
    poe(b, precisao);
    std::string vertices;
    for (const float c : coordenadas) {
        precisao == 1 ? poe(vertices, c) : poe(vertices, static_cast<double>(c));
    }
    b += vertices.substr(0, vertices.size() - cortada);
    if (cortada > 0) {
        return b;
    }
    for (const std::uint32_t i : {0U, 1U, 2U}) {
        poe(b, i);
    }
    poe(b, std::uint8_t{0});
    poe(b, std::uint8_t{0});
    poe(b, std::uint64_t{0});
    b.append(md::fim, sizeof md::fim);
    return b;
}

// Vertices that come as floats are the doubles that the node's identity would give them: a
// negative zero becomes a zero and a value that is not finite spreads to the vertex's other
// coordinates as 0 times it does (NaN), so that the mesh never depends on the way they came.
TEST(LeituraDaMensagem, VerticesEmFloatComoOsDaIdentidade) {
    const std::array<float, 9> c{-0.0f, 1.5f, -2.25f, inf, 0.0f, 1.0f, 3.0f, 1e-30f, -7.0f};
    FonteDeTexto simples(trianguloComPrecisao(1, c));
    const auto lida = leMensagemDoLeitor(simples, limites);
    const auto* malha = std::get_if<MalhaLida>(&lida);
    ASSERT_NE(malha, nullptr);
    const auto& v = malha->partes.at(0).vertices;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0][0], 0.0);
    EXPECT_FALSE(std::signbit(v[0][0]));
    EXPECT_EQ(v[0][2], -2.25);
    EXPECT_EQ(v[1][0], std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(v[1][1]));
    EXPECT_TRUE(std::isnan(v[1][2]));
    EXPECT_EQ(v[2][1], static_cast<double>(1e-30f));
    FonteDeTexto dupla(trianguloComPrecisao(0, c));
    const auto emDouble = leMensagemDoLeitor(dupla, limites);
    ASSERT_TRUE(std::holds_alternative<MalhaLida>(emDouble));
    EXPECT_TRUE(std::signbit(std::get<MalhaLida>(emDouble).partes.at(0).vertices[0][0]));
    for (const auto& [nome, mensagem] :
         {std::pair{"marca 2", trianguloComPrecisao(2, c)},
          std::pair{"vértices cortados", trianguloComPrecisao(1, c, 5)}}) {
        FonteDeTexto fonte(mensagem);
        EXPECT_TRUE(std::holds_alternative<MensagemInvalida>(leMensagemDoLeitor(fonte, limites)))
            << nome;
    }
}

}  // namespace
