#include "objects/ReservaDeBlocos.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

// Enough blocks of 104 bytes to fill several regions (the first is 2 MB).
constexpr std::size_t tamanho = 104;
constexpr std::size_t muitos = 100'000;

void marca(void* bloco, std::size_t i) {
    std::memset(bloco, static_cast<int>(i & 0xFF), tamanho);
}

bool marcado(const void* bloco, std::size_t i) {
    const auto* b = static_cast<const unsigned char*>(bloco);
    for (std::size_t k = 0; k < tamanho; ++k) {
        if (b[k] != (i & 0xFF)) {
            return false;
        }
    }
    return true;
}

TEST(ReservaDeBlocos, BlocosDistintosAlinhadosQueGuardamSeuConteudo) {
    ReservaDeBlocos reserva(tamanho, 8);
    std::vector<void*> blocos;
    for (std::size_t i = 0; i < muitos; ++i) {
        blocos.push_back(reserva.aloca());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocos.back()) % 8, 0u);
        marca(blocos.back(), i);
    }
    EXPECT_EQ(reserva.emUso(), muitos);
    EXPECT_EQ(std::set<void*>(blocos.begin(), blocos.end()).size(), muitos);
    for (std::size_t i = 0; i < muitos; ++i) {
        ASSERT_TRUE(marcado(blocos[i], i)) << i;
    }
    // Half given back and taken again: the others keep their bytes.
    for (std::size_t i = 0; i < muitos; i += 2) {
        reserva.libera(blocos[i]);
    }
    EXPECT_EQ(reserva.emUso(), muitos / 2);
    for (std::size_t i = 0; i < muitos; i += 2) {
        blocos[i] = reserva.aloca();
        marca(blocos[i], i + 1);
    }
    for (std::size_t i = 0; i < muitos; ++i) {
        ASSERT_TRUE(marcado(blocos[i], i % 2 == 0 ? i + 1 : i)) << i;
    }
    for (void* b : blocos) {
        reserva.libera(b);
    }
    EXPECT_EQ(reserva.emUso(), 0u);
}

TEST(ReservaDeBlocos, SemBlocoEmUsoDevolveAsRegioesMenosAPrimeira) {
    ReservaDeBlocos reserva(tamanho, 8);
    std::vector<void*> blocos;
    for (std::size_t i = 0; i < muitos; ++i) {
        blocos.push_back(reserva.aloca());
    }
    const std::size_t cheio = reserva.bytesReservados();
    if (cheio == 0) {
        GTEST_SKIP() << "blocks come from the ordinary heap (AddressSanitizer)";
    }
    EXPECT_GE(cheio, muitos * tamanho);
    for (void* b : blocos) {
        reserva.libera(b);
    }
    EXPECT_EQ(reserva.bytesReservados(), std::size_t{2} << 20);
    // Carved again from the start of the region that stayed.
    void* primeiro = reserva.aloca();
    EXPECT_EQ(primeiro, blocos.front());
    reserva.libera(primeiro);
}

TEST(ReservaDeBlocos, DuasThreadsAoMesmoTempo) {
    ReservaDeBlocos reserva(tamanho, 8);
    auto trabalho = [&reserva](std::size_t semente, std::vector<void*>& guardados) {
        std::vector<void*> blocos;
        for (std::size_t i = 0; i < muitos / 2; ++i) {
            blocos.push_back(reserva.aloca());
            marca(blocos.back(), semente);
            if (i % 3 == 0) {
                reserva.libera(blocos.back());
                blocos.pop_back();
            }
        }
        guardados = std::move(blocos);
    };
    std::vector<void*> a;
    std::vector<void*> b;
    std::thread t1(trabalho, 1, std::ref(a));
    std::thread t2(trabalho, 2, std::ref(b));
    t1.join();
    t2.join();
    EXPECT_EQ(reserva.emUso(), a.size() + b.size());
    std::set<void*> todos(a.begin(), a.end());
    todos.insert(b.begin(), b.end());
    EXPECT_EQ(todos.size(), a.size() + b.size());
    for (void* bloco : a) {
        ASSERT_TRUE(marcado(bloco, 1));
    }
    for (void* bloco : b) {
        ASSERT_TRUE(marcado(bloco, 2));
    }
    for (void* bloco : a) {
        reserva.libera(bloco);
    }
    for (void* bloco : b) {
        reserva.libera(bloco);
    }
    EXPECT_EQ(reserva.emUso(), 0u);
}

}  // namespace
