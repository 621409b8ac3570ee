// Progresso, and the readers that report on it: the steps and fractions they report, and a
// cancel that gives the cancelled outcome with nothing built.
#include "base/Progresso.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "base/Cancelamento.h"
#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/Ulumivar.h"
#include "mesh/ImportaMalha.h"
#include "objects/ArquivoMundo.h"
#include "scene/CenaXML.h"
#include "support/PastaTemporaria.h"
#include "tools/CenaGrande.h"

namespace {

using Visto = std::pair<std::string, double>;

TEST(ProgressoTest, AvisaOInicioDeCadaEtapaCadaCentesimoEOFim) {
    std::vector<Visto> vistos;
    Progresso progresso([&](const std::string& e, double f) { vistos.emplace_back(e, f); });
    progresso.etapa("Lendo...");
    // A thousand calls, each a thousandth further on, so roughly one in ten is expected to reach
    // the callback.
    for (int i = 1; i <= 1000; ++i) {
        progresso.informa(i / 1000.0);
    }
    progresso.etapa("Desenhando...");
    // This clamps to 0, which the start of the step has already reported, so it adds no entry. The
    // second step therefore leaves exactly two, 0 and 1, as the checks from the back of the list
    // require.
    progresso.informa(-1.0);  // kept within 0 and 1
    progresso.informa(7.0);

    ASSERT_GE(vistos.size(), 4u);
    EXPECT_EQ(vistos.front(), Visto("Lendo...", 0.0));
    EXPECT_EQ(vistos.back(), Visto("Desenhando...", 1.0));
    EXPECT_EQ(vistos[vistos.size() - 2], Visto("Desenhando...", 0.0));
    EXPECT_EQ(vistos[vistos.size() - 3], Visto("Lendo...", 1.0));
    // One report per hundredth at most (reports are throttled), none going backwards.
    const std::size_t daLeitura = vistos.size() - 2;
    // The ideal is 101 reports, 0 to 100 hundredths; the margin absorbs fractions that rounding
    // puts on either side of a hundredth.
    EXPECT_GE(daLeitura, 95u);
    EXPECT_LE(daLeitura, 102u);
    for (std::size_t i = 1; i < daLeitura; ++i) {
        EXPECT_GT(vistos[i].second, vistos[i - 1].second);
    }
}

TEST(ProgressoTest, CanceladoOTrabalhoParaNoProximoAviso) {
    {
        Progresso progresso;
        progresso.cancelaEm(0.5);
        progresso.etapa("Lendo...");
        // The threshold is inclusive: 0.49 passes and leaves the cancel unset, 0.5 sets it and
        // throws.
        EXPECT_NO_THROW(progresso.informa(0.49));
        EXPECT_FALSE(progresso.cancelado());
        EXPECT_THROW(progresso.informa(0.5), Cancelamento);
        EXPECT_TRUE(progresso.cancelado());
        // The cancel is sticky: a new step throws too, although its own fraction starts again at
        // 0.
        EXPECT_THROW(progresso.etapa("Desenhando..."), Cancelamento);
    }
    {
        // Asked from another thread, as the window's "Cancelar" does.
        Progresso progresso;
        progresso.etapa("Lendo...");
        // Joining first guarantees that the request is in place before the next report; the
        // exception is raised in the working thread, not in the one that asks.
        std::thread([&progresso] { progresso.cancela(); }).join();
        EXPECT_THROW(progresso.informa(0.1), Cancelamento);
    }
}

// A grid of lado x lado squares, two facets each, as an .obj.
std::string gradeObj(int lado) {
    std::string texto;
    for (int y = 0; y <= lado; ++y) {
        for (int x = 0; x <= lado; ++x) {
            texto += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
        }
    }
    // Facet indices in an .obj count from 1, and the vertices were written row by row, lado + 1 to
    // a row. With lado = 100, vertex (1, 1) is 1 * 101 + 1 + 1 = 103.
    const auto v = [lado](int x, int y) { return std::to_string(y * (lado + 1) + x + 1); };
    for (int y = 0; y < lado; ++y) {
        for (int x = 0; x < lado; ++x) {
            // Both facets share the diagonal from (x, y) to (x + 1, y + 1) and wind the same way.
            texto += "f " + v(x, y) + " " + v(x + 1, y) + " " + v(x + 1, y + 1) + "\n";
            texto += "f " + v(x, y) + " " + v(x + 1, y + 1) + " " + v(x, y + 1) + "\n";
        }
    }
    return texto;
}

enum class Desfecho { pronto, erro, cancelado };

// Classifies a reader's result by position alone: the first alternative is the finished object,
// the last is the cancel and whatever lies between is an error. A reader whose variant is ordered
// differently would be misclassified without a compile error.
template <typename... T>
Desfecho desfecho(const std::variant<T...>& v) {
    if (v.index() == 0) {
        return Desfecho::pronto;
    }
    return v.index() == sizeof...(T) - 1 ? Desfecho::cancelado : Desfecho::erro;
}

// Pairs a writer with a reader, so that the same test body runs on every format whatever type its
// reader returns.
struct CasoDeLeitura {
    const char* nome;
    const char* primeiraEtapa;
    // Writes the file into the folder and returns its path.
    std::function<std::string(const PastaTemporaria&)> escreve;
    // Reads it with the progress; the viewport is the one a world read would be built on.
    std::function<Desfecho(const std::string&, Bitmap&, Progresso&)> le;
};

const std::uint64_t facetasDaCena = 20'000;

std::string cenaGrande(const PastaTemporaria& pasta) {
    const std::string arquivo = (pasta.caminho() / "grande.xml").string();
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(escreveCenaGrande(arquivo, facetasDaCena, 2));
    return arquivo;
}

std::vector<CasoDeLeitura> casosDeLeitura() {
    return {
        {"cena", "Lendo cena...", cenaGrande,
         [](const std::string& a, Bitmap& v, Progresso& p) {
             return desfecho(leCenaXML(a, v, p));
         }},
        {"mundo", "Lendo mundo...",
         [](const PastaTemporaria& pasta) {
             // A world file is made by reading the big scene and saving it. The viewport is
             // declared before the result, so it outlives the world built on it. If the scene were
             // not read, std::get would throw and fail the test.
             Bitmap viewport(439, 439);
             auto lida = leCenaXML(cenaGrande(pasta), viewport);
             const std::string arquivo = (pasta.caminho() / "grande.lmv").string();
             EXPECT_TRUE(std::get<std::unique_ptr<Lumivar>>(lida)->salvaMundo(arquivo));
             return arquivo;
         },
         [](const std::string& a, Bitmap&, Progresso& p) {
             return desfecho(Lumivar::leMundo(a, p));
         }},
        {"malha", "Lendo malha...",
         [](const PastaTemporaria& pasta) { return pasta.escreve("grade.obj", gradeObj(100)); },
         [](const std::string& a, Bitmap&, Progresso& p) {
             // A grid of side 100 gives 101 * 101 = 10201 vertices and 2 * 100 * 100 = 20000
             // facets, as many as the scene is asked for.
             return desfecho(importaMalha(a, OpcoesMalha::comoNoArquivo(), p));
         }},
    };
}

TEST(ProgressoTest, LeiturasInformamEtapasEFracoesAteOFim) {
    PastaTemporaria pasta;
    for (const auto& caso : casosDeLeitura()) {
        SCOPED_TRACE(caso.nome);
        const std::string arquivo = caso.escreve(pasta);
        std::vector<Visto> vistos;
        Progresso progresso([&](const std::string& e, double f) { vistos.emplace_back(e, f); });
        Bitmap viewport(439, 439);
        EXPECT_EQ(caso.le(arquivo, viewport, progresso), Desfecho::pronto);
        ASSERT_FALSE(vistos.empty());
        EXPECT_EQ(vistos.front(), Visto(caso.primeiraEtapa, 0.0));
        // Seen on the way, not only at the ends of the steps.
        const auto meio = std::count_if(vistos.begin(), vistos.end(), [&](const Visto& v) {
            return v.second >= 0.3 && v.second <= 0.7;
        });
        EXPECT_GT(meio, 0);
    }
}

TEST(ProgressoTest, LeituraCanceladaAMeioNaoDeixaMundoNemDesenho) {
    PastaTemporaria pasta;
    for (const auto& caso : casosDeLeitura()) {
        SCOPED_TRACE(caso.nome);
        const std::string arquivo = caso.escreve(pasta);
        double ultima = 0.0;
        // Keeps the last fraction delivered, which shows how far the reader got before it stopped.
        Progresso progresso([&](const std::string&, double f) { ultima = f; });
        progresso.cancelaEm(0.5);
        Bitmap viewport(439, 439);
        // The bitmap gets a uniform colour first, so that even clearing it would show as a change.
        viewport.preencheRetangulo(0, 0, 439, 439, 0x123456);
        // A copy of all 439 * 439 pixels, since getDados points into the bitmap itself.
        const std::vector<std::uint32_t> antes(viewport.getDados(),
                                               viewport.getDados() + 439 * 439);
        EXPECT_EQ(caso.le(arquivo, viewport, progresso), Desfecho::cancelado);
        // It stopped about where it was asked to (reports come a hundredth apart at most), and
        // drew no world on the viewport.
        EXPECT_GE(ultima, 0.45);
        EXPECT_LT(ultima, 0.9);
        EXPECT_TRUE(std::equal(antes.begin(), antes.end(), viewport.getDados()));
    }
}

// A refused file must come out as an error and not as a cancel, even with a Progresso passed in.
// One object serves all three readers: no cancel is ever requested on it, so nothing carries over
// that would stop the next.
TEST(ProgressoTest, ArquivoRecusadoContinuaErroComProgresso) {
    PastaTemporaria pasta;
    const std::string ruim = pasta.escreve("ruim.xml", "<cena><object>");
    Bitmap viewport(439, 439);
    Progresso progresso;
    EXPECT_EQ(desfecho(leCenaXML(ruim, viewport, progresso)), Desfecho::erro);
    const std::string mundoRuim = pasta.escreve("ruim.lmv", "201 1 9 ");
    EXPECT_EQ(desfecho(Lumivar::leMundo(mundoRuim, progresso)), Desfecho::erro);
    // One vertex and no facet: the line itself is valid, yet the mesh is refused.
    const std::string malhaRuim = pasta.escreve("ruim.obj", "v 0 0 0\n");
    EXPECT_EQ(desfecho(importaMalha(malhaRuim, OpcoesMalha::comoNoArquivo(), progresso)),
              Desfecho::erro);
}

}  // namespace
