// What the system's files and errors look like to the user: every error number in Portuguese,
// a world read from a device that is invalid from its first byte refused there, and a listening
// socket written in place.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "base/ErroDoSistema.h"
#include "base/SaidaDeArquivo.h"
#include "objects/ArquivoMundo.h"
#include "support/PastaTemporaria.h"

namespace {

TEST(ArquivosDoSistema, TodoErroDoSistemaEmPortugues) {
    const struct {
        int erro;
        const char* texto;
    } conhecidos[] = {{EACCES, "sem permissão"},
                      {ENOSPC, "o disco está cheio"},
                      {EIO, "erro de entrada e saída no dispositivo"},
                      {EEXIST, "o arquivo já existe"},
                      {4095, "erro do sistema número 4095"}};
    for (const auto& c : conhecidos) {
        EXPECT_EQ(motivoDoErro(c.erro), c.texto);
    }
    // No number gives the system's own (English) text.
    for (int erro = 1; erro < 134; ++erro) {
        SCOPED_TRACE(erro);
        EXPECT_NE(motivoDoErro(erro), std::strerror(erro));
    }
}

TEST(ArquivosDoSistema, MundoDeDispositivoRecusadoNoPrimeiroByte) {
    // /dev/zero never ends: the refusal comes from its first bytes, not from the limit.
    const auto lido = arquivoMundo::leArquivo("/dev/zero");
    ASSERT_FALSE(lido);
    EXPECT_NE(lido.erro().mensagem.find("inválido no byte 0"), std::string::npos)
        << lido.erro().mensagem;
    // White space before the version is still read on.
    PastaTemporaria pasta;
    const auto arquivo = pasta.escreve("branco.lmv", std::string(5000, ' ') + "201 0 ");
    const auto branco = arquivoMundo::leArquivo(arquivo);
    ASSERT_TRUE(branco) << branco.erro().mensagem;
    EXPECT_EQ(branco.valor(), std::string(5000, ' ') + "201 0 ");
}

TEST(ArquivosDoSistema, SoqueteQueEscutaRecebeOArquivo) {
    PastaTemporaria pasta;
    const std::string caminho = (pasta.caminho() / "s").string();
    const int servidor = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un endereco{};
    endereco.sun_family = AF_UNIX;
    std::strcpy(endereco.sun_path, caminho.c_str());
    ASSERT_EQ(::bind(servidor, reinterpret_cast<sockaddr*>(&endereco), sizeof(endereco)), 0);
    // Bound but not listening: nobody reads it.
    const auto semNinguem = saidaDeArquivo::escreve(
        caminho, [](std::ostream& s) { s << "x"; }, "O mundo não foi salvo");
    ASSERT_FALSE(semNinguem);
    EXPECT_NE(semNinguem.erro().mensagem.find("nenhum programa está lendo dele"), std::string::npos)
        << semNinguem.erro().mensagem;

    ASSERT_EQ(::listen(servidor, 1), 0);
    std::string recebido;
    std::thread leitor([&] {
        const int c = ::accept(servidor, nullptr, nullptr);
        char buffer[256];
        for (ssize_t n; (n = ::read(c, buffer, sizeof(buffer))) > 0;) {
            recebido.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(c);
    });
    const auto r = saidaDeArquivo::escreve(
        caminho, [](std::ostream& s) { s << "201 0 "; }, "O mundo não foi salvo");
    leitor.join();
    ::close(servidor);
    ASSERT_TRUE(r) << r.erro().mensagem;
    EXPECT_EQ(recebido, "201 0 ");
}

}  // namespace
