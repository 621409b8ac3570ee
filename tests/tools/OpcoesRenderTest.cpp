// Reading lumivar-render's command line into steps, and every usage error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/OpcoesRender.h"

namespace {

using namespace render;

// Checks how leOpcoes turns a command line into an ordered list of steps plus settings for the
// whole run, without starting the program. Each step pairs the option's text with an action held
// in a variant, so the tests pick out the expected type and read its fields. Valid lines go
// through aceitas, which reports a refusal as a test failure; the table of mistakes uses le
// directly, because there the refusal is the expected result. Limits are tried on both sides, with
// the largest or smallest accepted value in one test and the first refused one in another.
std::variant<Opcoes, ErroDeUso> le(const std::vector<std::string>& a) {
    return leOpcoes(a);
}

// Returns a plain value, so it cannot use the ASSERT macros, which need a void function. After a
// refusal the caller receives a default Opcoes and goes on, which is why tests check the number of
// steps before indexing them.
Opcoes aceitas(const std::vector<std::string>& a) {
    auto r = le(a);
    if (auto* e = std::get_if<ErroDeUso>(&r)) {
        ADD_FAILURE() << "refused: " << e->mensagem;
        return {};
    }
    return std::get<Opcoes>(r);
}

TEST(OpcoesRender, PassosNaOrdemDadaComOTextoDeCadaUm) {
    const auto o = aceitas({"--open",      "a.lmv",           "--perspective",
                            "--view",      "rotate-y:-22.5",  "--view=zoom-in:30",
                            "--no-shadow", "--ambient-color", "0.5,0,1",
                            "-o",          "x.png",           "--animate",
                            "2",           "--tick",          "3",
                            "--save",      "b.lmv",           "--world",
                            "c.lmv",       "--scene",         "d.xml",
                            "--raytrace"});
    // Stops the test before the indexing below if a step is lost or added. The thirteenth is
    // --raytrace, covered by this count alone.
    ASSERT_EQ(o.passos.size(), 13u);
    // std::get throws when the action is of another type, so these lines check the kind of step as
    // well as its value.
    EXPECT_EQ(std::get<AbreMundo>(o.passos[0].acao).arquivo, "a.lmv");
    EXPECT_EQ(o.passos[0].opcao, "--open a.lmv");
    EXPECT_FALSE(std::get<Projecao>(o.passos[1].acao).paralela);
    const auto& giro = std::get<Vista>(o.passos[2].acao);
    EXPECT_EQ(giro.movimento, Vista::Movimento::rotacaoY);
    // The leading minus belongs to the value and is not taken for an option. -22.5 is exact in
    // binary, so comparing floats for equality is sound here; the same goes for 0.5, 0 and 1 in
    // the colour.
    EXPECT_EQ(giro.graus, -22.5f);
    const auto& zoom = std::get<Vista>(o.passos[3].acao);
    EXPECT_EQ(zoom.movimento, Vista::Movimento::zoomIn);
    EXPECT_EQ(zoom.passo, 30);
    // Given as --view=zoom-in:30 but kept with a space, so both ways of writing an option yield
    // the same text.
    EXPECT_EQ(o.passos[3].opcao, "--view zoom-in:30");
    const auto& sombra = std::get<ComponenteDeLuz>(o.passos[4].acao);
    EXPECT_EQ(sombra.qual, ComponenteDeLuz::Qual::sombra);
    EXPECT_FALSE(sombra.ligado);
    const auto& cor = std::get<CorDaLuzAmbiente>(o.passos[5].acao);
    EXPECT_EQ(cor.vermelho, 0.5f);
    EXPECT_EQ(cor.verde, 0.0f);
    EXPECT_EQ(cor.azul, 1.0f);
    EXPECT_EQ(std::get<Figura>(o.passos[6].acao).arquivo, "x.png");
    EXPECT_EQ(std::get<Animacao>(o.passos[7].acao).indice, 2);
    EXPECT_EQ(std::get<Tiques>(o.passos[8].acao).quantos, 3);
    EXPECT_EQ(std::get<SalvaMundo>(o.passos[9].acao).arquivo, "b.lmv");
    EXPECT_EQ(std::get<AdicionaMundo>(o.passos[10].acao).arquivo, "c.lmv");
    EXPECT_EQ(std::get<AbreCena>(o.passos[11].acao).arquivo, "d.xml");
    // No thread count given leaves the optional empty; it is not filled with a default number.
    EXPECT_FALSE(o.threads.has_value());
    EXPECT_FALSE(o.estatisticas);
}

TEST(OpcoesRender, TamanhoThreadsEStatsValemParaAExecucaoInteira) {
    const auto o = aceitas(
        {"--world", "a.lmv", "--threads", "3", "--stats", "--output", "f.png", "--size=1756"});
    // --world and --output make steps; the other three options change the run and add nothing to
    // the list.
    ASSERT_EQ(o.passos.size(), 2u);
    EXPECT_EQ(o.lado, 1756);
    // The default side is the 439 pixels that the picture tests of lumivar-render expect.
    EXPECT_EQ(aceitas({"--world", "a.lmv"}).lado, 439);
    EXPECT_EQ(o.threads, 3);
    EXPECT_TRUE(o.estatisticas);
    EXPECT_TRUE(aceitas({"-h"}).ajuda);
    // Help is recognised after another option too, not just when it stands alone.
    EXPECT_TRUE(aceitas({"--world", "a", "--help"}).ajuda);
}

TEST(OpcoesRender, LimiteDeEntradaEmBytesOuComSufixo) {
    const struct {
        const char* texto;
        // The suffixes are powers of 1024: 64K is 64 x 1024 = 65536. The larger sizes do not fit
        // in 32 bits, so the expected values are widened before shifting.
        std::uint64_t bytes;
    } casos[] = {{"1", 1},
                 {"1500", 1500},
                 {"64K", 65536},
                 {"3M", 3u << 20},
                 {"2G", std::uint64_t{2} << 30},
                 {"1024G", std::uint64_t{1} << 40},
                 {"1T", std::uint64_t{1} << 40}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto o = aceitas({"--input-limit", c.texto, "--open", "a.lmv"});
        EXPECT_EQ(o.limiteDeEntrada, c.bytes);
        // The limit belongs to the whole run, so --open remains the single step.
        EXPECT_EQ(o.passos.size(), 1u);
    }
    EXPECT_FALSE(aceitas({"--open", "a.lmv"}).limiteDeEntrada);
}

TEST(OpcoesRender, CadaMovimentoDaVista) {
    const struct {
        // Movements take whole steps, while rotations take reals, so 1e1 is accepted as an angle.
        // fit and home stand alone, without an amount.
        const char* texto;
        Vista::Movimento movimento;
    } casos[] = {
        {"right:1", Vista::Movimento::direita},
        {"left:2", Vista::Movimento::esquerda},
        {"up:3", Vista::Movimento::cima},
        {"down:4", Vista::Movimento::baixo},
        {"forward:5", Vista::Movimento::frente},
        {"back:6", Vista::Movimento::traz},
        {"zoom-in:7", Vista::Movimento::zoomIn},
        {"zoom-out:8", Vista::Movimento::zoomOut},
        {"rotate-x:15", Vista::Movimento::rotacaoX},
        {"rotate-y:15", Vista::Movimento::rotacaoY},
        {"rotate-z:1e1", Vista::Movimento::rotacaoZ},
        {"fit", Vista::Movimento::enquadrar},
        {"home", Vista::Movimento::vistaInicial},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto o = aceitas({"--view", c.texto});
        ASSERT_EQ(o.passos.size(), 1u);
        // Checks the kind of movement alone; amounts are compared in the test of the step order.
        EXPECT_EQ(std::get<Vista>(o.passos[0].acao).movimento, c.movimento);
    }
}

TEST(OpcoesRender, ErrosDeUso) {
    const struct {
        std::vector<std::string> argumentos;
        // A fragment to be found anywhere in the message, so the wording around it may change.
        // Cases sit just outside the limits: 63 and 8193 around 64 to 8192, 1025G above the
        // accepted 1024G. 1e39 is a well-formed number but exceeds the largest float, about
        // 3.4e38.
        const char* trecho;
    } casos[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"cena.xml"}, "unexpected argument cena.xml"},
        {{"--world"}, "--world needs a value"},
        {{"-o"}, "-o needs a value"},
        {{"--save", ""}, "--save needs a file name"},
        {{"--raytrace=1"}, "--raytrace takes no value"},
        {{"--threads", "0"}, "--threads 0: expected an integer from 1 to 256"},
        {{"--threads", "2x"}, "--threads 2x"},
        {{"--threads", "9999"}, "--threads 9999"},
        {{"--size", "63"}, "--size 63: expected an integer from 64 to 8192"},
        {{"--size", "8193"}, "--size 8193: expected an integer from 64 to 8192"},
        {{"--size", "878.0"}, "--size 878.0"},
        {{"--tick", "-1"}, "--tick -1"},
        {{"--tick", "1.5"}, "--tick 1.5"},
        {{"--animate", ""}, "--animate"},
        {{"--animate", "99999999999999999999"}, "--animate 99999999999999999999"},
        {{"--view", "spin:3"}, "expected ACTION:AMOUNT"},
        {{"--view", "right"}, "expected ACTION:AMOUNT"},
        {{"--view", "fit:10"}, "or fit or home alone"},
        {{"--view", "right:abc"}, "the step must be an integer"},
        {{"--view", "zoom-in:2.5"}, "the step must be an integer"},
        {{"--view", "zoom-out:45"}, "O passo deve estar entre 1% e 30%"},
        {{"--view", "left:0"}, "O passo deve estar entre 1% e 30%"},
        {{"--view", "rotate-x:"}, "the angle must be a number"},
        {{"--view", "rotate-x:nan"}, "the angle must be a number"},
        {{"--view", "rotate-x:1e39"}, "the angle must be a number"},
        {{"--ambient-color", "1,1"}, "expected three reals"},
        {{"--ambient-color", "1,1,1,1"}, "expected three reals"},
        {{"--ambient-color", "1,x,1"}, "each channel must be a real from 0 to 1"},
        {{"--ambient-color", "1,1.5,1"}, "each channel must be a real from 0 to 1"},
        {{"--ambient-color", "-0.1,0,0"}, "each channel must be a real from 0 to 1"},
        {{"--input-limit", "0"}, "--input-limit 0: expected a size in bytes"},
        {{"--input-limit", "2T"}, "--input-limit 2T"},
        {{"--input-limit", "1025G"}, "--input-limit 1025G"},
        {{"--input-limit", "-1K"}, "--input-limit -1K"},
        {{"--input-limit", "K"}, "--input-limit K"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.trecho);
        const auto r = le(c.argumentos);
        // Guards the std::get below, which would throw if the line had been accepted. It also ends
        // the test, so the cases after the first accepted one are not tried.
        ASSERT_TRUE(std::holds_alternative<ErroDeUso>(r));
        EXPECT_NE(std::get<ErroDeUso>(r).mensagem.find(c.trecho), std::string::npos)
            << std::get<ErroDeUso>(r).mensagem;
    }
}

}  // namespace
