#include "objects/ReservaDeBlocos.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <thread>
#include <vector>

#include "objects/LoteDeBlocos.h"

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

// Prepared blocks: the given-back blocks go first, then every block comes from the stretches
// prepara gave, in their order, while another thread fills them in; nothing it does changes a
// byte of a block in use, and the reserve grew by the one region prepara mapped.
TEST(ReservaDeBlocos, BlocosPreparadosVemDasFaixasEnquantoSaoPovoadas) {
    ReservaDeBlocos reserva(tamanho, 8);
    std::vector<void*> antigos;
    for (std::size_t i = 0; i < 1000; ++i) {
        antigos.push_back(reserva.aloca());
        marca(antigos.back(), i);
    }
    for (std::size_t i = 0; i < 10; ++i) {
        reserva.libera(antigos.back());
        antigos.pop_back();
    }
    const std::vector<ReservaDeBlocos::Faixa> faixas = reserva.prepara(muitos);
    if (reserva.bytesReservados() == 0) {
        GTEST_SKIP() << "blocks come from the ordinary heap (AddressSanitizer)";
    }
    const std::size_t preparado = reserva.bytesReservados();
    ASSERT_EQ(faixas.size(), 2u);  // the rest of the first region, and one more
    std::size_t bytes = 0;
    for (const auto& f : faixas) {
        bytes += f.bytes;
    }
    EXPECT_EQ(bytes, (muitos - 10) * tamanho);

    std::thread povoamento([&faixas, bytes] {
        for (std::size_t i = 0; i < 8; ++i) {
            ReservaDeBlocos::povoa(faixas, bytes * i / 8, bytes * (i + 1) / 8);
        }
    });
    std::vector<void*> novos;
    for (std::size_t i = 0; i < muitos; ++i) {
        novos.push_back(reserva.aloca());
        marca(novos.back(), i);
    }
    povoamento.join();
    EXPECT_EQ(reserva.bytesReservados(), preparado);
    std::size_t faixa = 0;
    char* esperado = faixas[0].inicio;
    for (std::size_t i = 10; i < muitos; ++i) {  // the 10 given back came first
        if (esperado == faixas[faixa].inicio + faixas[faixa].bytes) {
            esperado = faixas[++faixa].inicio;
        }
        ASSERT_EQ(novos[i], esperado) << i;
        esperado += tamanho;
    }
    for (std::size_t i = 0; i < muitos; ++i) {
        ASSERT_TRUE(marcado(novos[i], i)) << i;
    }
    for (std::size_t i = 0; i < antigos.size(); ++i) {
        ASSERT_TRUE(marcado(antigos[i], i)) << i;
    }
    for (void* b : novos) {
        reserva.libera(b);
    }
    for (void* b : antigos) {
        reserva.libera(b);
    }
    EXPECT_EQ(reserva.emUso(), 0u);
}

// Prepared before any block was taken, the reserve still keeps only its usual first region once
// every block is given back.
TEST(ReservaDeBlocos, PreparadaVaziaFicaSoComAPrimeiraRegiaoDeSempre) {
    ReservaDeBlocos reserva(tamanho, 8);
    const auto faixas = reserva.prepara(muitos);
    if (reserva.bytesReservados() == 0) {
        GTEST_SKIP() << "blocks come from the ordinary heap (AddressSanitizer)";
    }
    std::vector<void*> blocos;
    for (std::size_t i = 0; i < muitos; ++i) {
        blocos.push_back(reserva.aloca());
    }
    EXPECT_EQ(blocos.front(), faixas.front().inicio);
    for (void* b : blocos) {
        reserva.libera(b);
    }
    EXPECT_EQ(reserva.bytesReservados(), std::size_t{2} << 20);
}

// A preparation for more blocks than are taken: the regions that carving never reached go back
// to the system, the one it reached stays with its blocks intact, and carving goes on mapping
// as it always could.
TEST(ReservaDeBlocos, PrevistasNaoAlcancadasVoltamAoSistema) {
    ReservaDeBlocos reserva(tamanho, 8);
    const auto faixas = reserva.prepara(4 * muitos);
    if (reserva.bytesReservados() == 0) {
        GTEST_SKIP() << "blocks come from the ordinary heap (AddressSanitizer)";
    }
    const std::size_t primeira = std::size_t{2} << 20;
    ASSERT_GT(reserva.bytesReservados(), primeira);
    std::vector<void*> blocos;
    for (std::size_t i = 0; i < muitos; ++i) {  // into the prepared region
        blocos.push_back(reserva.aloca());
        marca(blocos.back(), i);
    }
    const std::size_t comUmaPrevista = reserva.bytesReservados();
    reserva.largaPrevistas(faixas);
    EXPECT_EQ(reserva.bytesReservados(), comUmaPrevista);  // the one in use stays

    ReservaDeBlocos outra(tamanho, 8);
    outra.largaPrevistas(outra.prepara(4 * muitos));
    EXPECT_EQ(outra.bytesReservados(), primeira);
    void* bloco = outra.aloca();
    marca(bloco, 7);
    EXPECT_TRUE(marcado(bloco, 7));
    outra.libera(bloco);

    for (std::size_t i = 0; i < muitos; ++i) {
        ASSERT_TRUE(marcado(blocos[i], i)) << i;
        reserva.libera(blocos[i]);
    }
    EXPECT_EQ(reserva.bytesReservados(), primeira);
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

namespace {

// A lot takes its blocks a batch at a time: every block handed out is distinct, keeps what is
// written in it, and the blocks not handed out go back with the lot.
TEST(ReservaDeBlocos, LoteTomaPorVezEDevolveOQueNaoEntregou) {
    ReservaDeBlocos reserva(tamanho, 8);
    std::vector<void*> entregues;
    {
        LoteDeBlocos lote(reserva, 64);
        for (std::size_t i = 0; i < 1000; ++i) {
            entregues.push_back(lote.toma());
            marca(entregues.back(), i);
        }
        EXPECT_EQ(reserva.emUso(), 1024u);  // 16 batches of 64
    }
    EXPECT_EQ(reserva.emUso(), 1000u);
    EXPECT_EQ(std::set<void*>(entregues.begin(), entregues.end()).size(), 1000u);
    for (std::size_t i = 0; i < entregues.size(); ++i) {
        ASSERT_TRUE(marcado(entregues[i], i)) << i;
    }
    for (void* b : entregues) {
        reserva.libera(b);
    }
    EXPECT_EQ(reserva.emUso(), 0u);
}

// Two lots on two threads at once, each well beyond a region: no block handed out twice.
TEST(ReservaDeBlocos, DoisLotesEmDuasThreads) {
    ReservaDeBlocos reserva(tamanho, 8);
    std::vector<void*> a;
    std::vector<void*> b;
    const auto toma = [&reserva](std::vector<void*>& blocos, std::size_t base) {
        LoteDeBlocos lote(reserva, 256);
        for (std::size_t i = 0; i < muitos; ++i) {
            blocos.push_back(lote.toma());
            marca(blocos.back(), base + i);
        }
    };
    {
        std::jthread outra(toma, std::ref(b), 1);
        toma(a, 0);
    }
    std::set<void*> todos(a.begin(), a.end());
    todos.insert(b.begin(), b.end());
    EXPECT_EQ(todos.size(), 2 * muitos);
    for (std::size_t i = 0; i < muitos; ++i) {
        ASSERT_TRUE(marcado(a[i], i)) << i;
        ASSERT_TRUE(marcado(b[i], i + 1)) << i;
    }
    for (void* bloco : todos) {
        reserva.libera(bloco);
    }
    EXPECT_EQ(reserva.emUso(), 0u);
}

}  // namespace
