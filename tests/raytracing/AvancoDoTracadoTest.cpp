// A long ray-traced pass reports how many of its columns are done as it goes, and stops soon
// after it is cancelled from another thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/Cancelamento.h"
#include "base/Progresso.h"
#include "core/Ulumivar.h"
#include "objects/Objetotriangularizado.h"
#include "support/CenaDeTracado.h"
#include "tracer/EtapasDoTracado.h"

namespace {

// A sphere over a ground facet, two lights, shadows on, ray-tracing mode.
void povoa(Lumivar& l) {
    auto esfera = std::make_unique<ObjetoTriangularizado>("e", 0x333333, 0xb3b3b3, 0x4d4d4d, 10.f);
    cenaDeTracado::poeEsfera(*esfera, 48, {500.0f, 550.0f, 300.0f}, 250.0f);  // 9,024 facets
    l.acrescentaObjeto(std::move(esfera));
    auto chao = std::make_unique<ObjetoTriangularizado>("chao", 0x333333, 0xb3b3b3, 0, 10.f);
    chao->adicionaTriangulo(cenaDeTracado::trianguloNoMundo({-500, 100, -500}, {1500, 100, -500},
                                                            {500, 100, 1500}, {0, 1, 0}));
    l.acrescentaObjeto(std::move(chao));
    l.adicionaPontoDeLuz(std::make_unique<Ponto>("luz1", 0.0f, 1500.0f, -1800.0f));
    l.adicionaPontoDeLuz(std::make_unique<Ponto>("luz2", 1000.0f, 1200.0f, -1500.0f));
    l.setModoRayTracing(true);
    l.normaliza(0, 0, 0);
}

const std::string profundidade(etapasDoTracado::nomes[1]);
const std::string sombras(etapasDoTracado::nomes[3]);
const std::string sombreamento(etapasDoTracado::nomes[4]);

TEST(AvancoDoTracado, AsColunasFeitasAparecemDuranteAsEtapasLongas) {
    Bitmap b(439, 439);
    Lumivar l(b);
    povoa(l);
    std::vector<double> emProfundidade, emSombras, emSombreamento;
    Progresso progresso([&](const std::string& etapa, double fracao) {
        if (etapa == profundidade) {
            emProfundidade.push_back(fracao);
        } else if (etapa == sombras) {
            emSombras.push_back(fracao);
        } else if (etapa == sombreamento) {
            emSombreamento.push_back(fracao);
        }
    });
    // One thread: the pass's own, which then takes every slice, so that how many reports come
    // does not depend on how a loaded machine shares the slices out.
    l.setThreads(1);
    Bitmap destino(878, 878);
    l.desenhaEm(destino, &progresso);
    for (const auto* fracoes : {&emSombras, &emSombreamento}) {
        // Reported between the stage's start and its end, growing.
        int entre = 0;
        for (std::size_t i = 0; i < fracoes->size(); ++i) {
            entre += (*fracoes)[i] > 0.0 && (*fracoes)[i] < 1.0 ? 1 : 0;
            if (i > 0) {
                EXPECT_GE((*fracoes)[i], (*fracoes)[i - 1]);
            }
        }
        EXPECT_GE(entre, 2);
        ASSERT_FALSE(fracoes->empty());
        EXPECT_GT(fracoes->back(), 0.9);
    }
    EXPECT_EQ(emSombreamento.back(), 1.0);  // the pass's end
    // The depth pass reports the facets its bands have walked.
    EXPECT_TRUE(std::any_of(emProfundidade.begin(), emProfundidade.end(),
                            [](double f) { return f > 0.0 && f < 1.0; }));
}

// The latency of "Cancelar": from the request (on another thread, as the window makes it) to
// the pass's end, for a request in each of the long stages. The pass stops within a slice (two
// columns, or 4096 facets of a band); the bound is generous for a loaded machine and a debug
// build.
TEST(AvancoDoTracado, CanceladoNoMeioParaLogo) {
    for (const std::string& etapaDoPedido : {profundidade, sombras, sombreamento}) {
        Bitmap b(439, 439);
        Lumivar l(b);
        povoa(l);
        std::atomic<bool> chegou{false};
        Progresso progresso([&](const std::string& etapa, double) {
            if (etapa == etapaDoPedido) {
                chegou.store(true);
            }
        });
        std::chrono::steady_clock::time_point pedido;
        std::thread quemCancela([&] {
            while (!chegou.load()) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            pedido = std::chrono::steady_clock::now();
            progresso.cancela();
        });
        Bitmap destino(1756, 1756);
        bool cancelado = false;
        try {
            l.desenhaEm(destino, &progresso);
        } catch (const Cancelamento&) {
            cancelado = true;
        }
        const auto fim = std::chrono::steady_clock::now();
        quemCancela.join();
        ASSERT_TRUE(cancelado) << etapaDoPedido;
        const double latencia = std::chrono::duration<double>(fim - pedido).count();
        std::printf("[ latency  ] %s: a cancelled pass at 1756 stopped %.3f s after the request\n",
                    etapaDoPedido.c_str(), latencia);
        EXPECT_LT(latencia, 1.0) << etapaDoPedido;
    }
}

}  // namespace
