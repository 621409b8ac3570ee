// The vertex normals in the reading process's message: kept when they are one per vertex and
// finite, dropped (the mesh kept) when the reader sends values that are not, and a message under
// the signature without normals still read.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

// A triangle; with comNormais the message of the current signature, the normals' u8 `marca`
// and then `normais` (as many as given).
std::string triangulo(bool comNormais, std::uint8_t marca, const std::vector<Normal>& normais) {
    std::string b;
    b.append(comNormais ? md::assinatura : md::assinaturaSemNormais, sizeof md::assinatura);
    poe(b, static_cast<std::uint8_t>(md::Tipo::malha));
    poe(b, std::uint8_t{1});
    poe(b, std::uint32_t{0});
    poe(b, std::uint8_t{0});
    for (int i = 0; i < 3; ++i) {
        poe(b, 0.0);
    }
    poe(b, std::uint32_t{3});
    poe(b, std::uint32_t{1});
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
    const Caso casos[] = {
        {"uma por vértice", triangulo(true, 1, {z, z, {0.0f, 0.6f, 0.8f}}), 3, false},
        {"nenhuma", triangulo(true, 0, {}), 0, false},
        {"a assinatura antiga", triangulo(false, 0, {}), 0, false},
        {"uma NaN", triangulo(true, 1, {z, {nan, 0.0f, 1.0f}, z}), 0, false},
        {"uma infinita", triangulo(true, 1, {z, z, {0.0f, -inf, 0.0f}}), 0, false},
        {"marca 2", triangulo(true, 2, {}), 0, true},
        {"menos que os vértices", triangulo(true, 1, {z, z}), 0, true},
        {"sem a marca", triangulo(false, 0, {}).replace(7, 1, "2"), 0, true},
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
    FonteDeTexto fonte(casos[0].mensagem);
    const auto lida = std::get<MalhaLida>(leMensagemDoLeitor(fonte, limites));
    EXPECT_EQ(lida.partes[0].normais[2], (Normal{0.0f, 0.6f, 0.8f}));
}

}  // namespace
