// Writing an output by what its path names: replaced atomically, written in place, or refused
// with everything left as it was.
#include "base/SaidaDeArquivo.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <thread>

#include "support/Arquivos.h"
#include "support/PastaTemporaria.h"
#include "support/Processo.h"

namespace fs = std::filesystem;

namespace {

Resultado<std::size_t> escreve(const std::string& arquivo, const std::string& bytes) {
    return saidaDeArquivo::escreve(
        arquivo,
        [&bytes](std::ostream& s) {
            s.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        },
        "O mundo não foi salvo");
}

bool contem(const std::string& texto, const std::string& trecho) {
    return texto.find(trecho) != std::string::npos;
}

fs::file_type tipo(const fs::path& p) {
    return fs::symlink_status(p).type();
}

// Targets that are replaced or written, and what stands at the path afterwards.
TEST(SaidaDeArquivo, CadaTipoDeDestinoQueRecebeOArquivo) {
    PastaTemporaria pasta;
    const fs::path p = pasta.caminho();
    pasta.escreve("regular", "antes");
    pasta.escreve("real", "antes");
    fs::create_symlink(p / "real", p / "link");
    pasta.escreve("duplo", "antes");
    fs::create_hard_link(p / "duplo", p / "outro-nome");
    const std::string longo(255, 'n');

    const struct {
        const char* nome;
        fs::path alvo;
        fs::path lido;  // where the new bytes must be
        fs::file_type tipoDepois;
    } casos[] = {
        {"um arquivo novo", p / "novo", p / "novo", fs::file_type::regular},
        {"um arquivo regular", p / "regular", p / "regular", fs::file_type::regular},
        {"um link para um arquivo fica link", p / "link", p / "real", fs::file_type::symlink},
        {"um arquivo com outro link físico", p / "duplo", p / "duplo", fs::file_type::regular},
        {"um nome de 255 bytes", p / longo, p / longo, fs::file_type::regular},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto r = escreve(caso.alvo.string(), "201 0 ");
        ASSERT_TRUE(r) << r.erro().mensagem;
        EXPECT_EQ(r.valor(), 6u);
        EXPECT_EQ(conteudo(caso.lido), "201 0 ");
        EXPECT_EQ(tipo(caso.alvo), caso.tipoDepois);
    }
    // The atomic replace gives the file a new inode: its other name keeps the old bytes.
    EXPECT_EQ(conteudo(p / "outro-nome"), "antes");
    // No temporary file is left behind.
    EXPECT_EQ(arquivos(p), (std::vector<std::string>{"duplo", "link", longo, "novo", "outro-nome",
                                                     "real", "regular"}));
}

// Targets that are refused: nothing at the path changes and nothing is left beside it.
TEST(SaidaDeArquivo, DestinosRecusadosFicamComoEstavam) {
    PastaTemporaria pasta;
    const fs::path p = pasta.caminho();
    fs::create_symlink(p / "nao-existe", p / "pendente");
    fs::create_symlink(p / "ciclo-b", p / "ciclo-a");
    fs::create_symlink(p / "ciclo-a", p / "ciclo-b");
    fs::create_directory(p / "pasta");
    pasta.escreve("so-leitura", "antes");
    ::chmod((p / "so-leitura").c_str(), 0444);
    ASSERT_EQ(::mkfifo((p / "fifo-sem-leitor").c_str(), 0644), 0);
    const struct {
        const char* nome;
        fs::path alvo;
        const char* porque;
    } casos[] = {
        {"link pendente", p / "pendente", "link simbólico para um arquivo que não existe"},
        {"ciclo de links", p / "ciclo-a", "ciclo"},
        {"pasta", p / "pasta", "é uma pasta"},
        // Without any write bit the file is not replaced, not even by root.
        {"arquivo só de leitura", p / "so-leitura", "sem permissão"},
        {"FIFO que ninguém lê", p / "fifo-sem-leitor", "nenhum programa está lendo"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto r = escreve(caso.alvo.string(), "201 0 ");
        ASSERT_FALSE(r);
        EXPECT_TRUE(contem(r.erro().mensagem, "O mundo não foi salvo em \"" + caso.alvo.string()))
            << r.erro().mensagem;
        EXPECT_TRUE(contem(r.erro().mensagem, caso.porque)) << r.erro().mensagem;
        EXPECT_TRUE(contem(r.erro().mensagem, "Nada foi alterado no disco.")) << r.erro().mensagem;
    }
    EXPECT_EQ(tipo(p / "pendente"), fs::file_type::symlink);
    EXPECT_FALSE(fs::exists(fs::symlink_status(p / "nao-existe")));
    EXPECT_EQ(tipo(p / "ciclo-a"), fs::file_type::symlink);
    EXPECT_EQ(tipo(p / "fifo-sem-leitor"), fs::file_type::fifo);
    EXPECT_EQ(conteudo(p / "so-leitura"), "antes");
    EXPECT_EQ(arquivos(p), (std::vector<std::string>{"ciclo-a", "ciclo-b", "fifo-sem-leitor",
                                                     "pasta", "pendente", "so-leitura"}));
}

TEST(SaidaDeArquivo, FIFOComLeitorRecebeOsBytesNoLugar) {
    PastaTemporaria pasta;
    const fs::path fifo = pasta.caminho() / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const int leitor = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(leitor, 0);
    // A writer of the test's own keeps the reader from seeing the end of the FIFO before the
    // save has opened it; closing it after the save lets the reader finish.
    const int escritorDoTeste = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    ASSERT_GE(escritorDoTeste, 0);
    std::string recebido;
    const std::string bytes(200000, 'x');  // more than the pipe holds: the reader must keep up
    std::thread le([&] {
        ::fcntl(leitor, F_SETFL, 0);
        char bloco[4096];
        ssize_t n;
        while ((n = ::read(leitor, bloco, sizeof bloco)) > 0) {
            recebido.append(bloco, static_cast<std::size_t>(n));
        }
    });
    const auto r = escreve(fifo.string(), bytes);
    ::close(escritorDoTeste);
    le.join();
    ::close(leitor);
    ASSERT_TRUE(r) << r.erro().mensagem;
    EXPECT_EQ(recebido, bytes);
    EXPECT_EQ(tipo(fifo), fs::file_type::fifo);
    EXPECT_EQ(arquivos(pasta.caminho()), std::vector<std::string>{"fifo"});
}

// A pipe whose reader is gone: EPIPE is reported and the process goes on (SIGPIPE is held).
TEST(SaidaDeArquivo, TuboSemLeitorEhUmaFalhaNaoOFimDoPrograma) {
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    ::close(tubo[0]);
    const auto r = saidaDeArquivo::escreveNoDescritor(
        tubo[1], "-", [](std::ostream& s) { s << "201 0 "; }, "O mundo não foi salvo");
    ::close(tubo[1]);
    ASSERT_FALSE(r);
    EXPECT_TRUE(contem(r.erro().mensagem, "O mundo não foi salvo em \"-\": a escrita falhou"))
        << r.erro().mensagem;
    EXPECT_TRUE(contem(r.erro().mensagem, "Nada foi escrito nele.")) << r.erro().mensagem;
}

// Character devices made in the test's own folder (never the system's /dev): the node is written
// in place and stays a device.
TEST(SaidaDeArquivo, DispositivoDeCaracteresEscritoNoLugar) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mknod of a character device needs root";
    }
    PastaTemporaria pasta;
    const fs::path nulo = pasta.caminho() / "nulo";
    const fs::path cheio = pasta.caminho() / "cheio";
    // Linux's memory devices: 1,3 discards everything, 1,7 is always full.
    if (::mknod(nulo.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        ::mknod(cheio.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "mknod refused here: " << std::strerror(errno);
    }
    const auto bem = escreve(nulo.string(), "201 0 ");
    ASSERT_TRUE(bem) << bem.erro().mensagem;
    const auto mal = escreve(cheio.string(), "201 0 ");
    ASSERT_FALSE(mal);
    EXPECT_TRUE(contem(mal.erro().mensagem, "a escrita falhou: o disco está cheio"))
        << mal.erro().mensagem;
    EXPECT_TRUE(contem(mal.erro().mensagem, "Nada foi escrito nele.")) << mal.erro().mensagem;
    EXPECT_EQ(tipo(nulo), fs::file_type::character);
    EXPECT_EQ(tipo(cheio), fs::file_type::character);
    EXPECT_EQ(arquivos(pasta.caminho()), (std::vector<std::string>{"cheio", "nulo"}));
}

// A file-size limit in a child process, with SIGXFSZ at its default (which would end the
// process): the write fails with EFBIG, the old file stays and no temporary file is left.
TEST(SaidaDeArquivo, LimiteDeTamanhoDeArquivoNaoDeixaTemporario) {
    PastaTemporaria pasta;
    const auto antigo = pasta.escreve("mundo.lmv", "antes");
    const int status = noFilho([&] {
        const rlimit pequeno{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &pequeno);
        const auto r = escreve(antigo, std::string(100000, '0'));
        if (r) {
            return 10;
        }
        if (!contem(r.erro().mensagem, "passaria do tamanho máximo") ||
            !contem(r.erro().mensagem, "Nada foi alterado no disco.")) {
            return 11;
        }
        return 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(conteudo(antigo), "antes");
    EXPECT_EQ(arquivos(pasta.caminho()), std::vector<std::string>{"mundo.lmv"});
}

// A user who may not write the file, though the folder lets anyone create files: refused, and
// the file keeps its bytes and its owner.
TEST(SaidaDeArquivo, ArquivoDeOutroUsuarioSemPermissao) {
    const auto ninguem = usuarioSemPrivilegios();
    if (::geteuid() != 0 || ninguem.uid < 0) {
        GTEST_SKIP() << "needs root, to run the write as the user nobody";
    }
    PastaTemporaria pasta;
    ::chmod(pasta.caminho().c_str(), 0777);
    const auto alheio = pasta.escreve("alheio.lmv", "antes");
    ::chmod(alheio.c_str(), 0644);
    const int status = noFilho([&] {
        if (::setgid(static_cast<gid_t>(ninguem.gid)) != 0 ||
            ::setuid(static_cast<uid_t>(ninguem.uid)) != 0) {
            return 20;
        }
        const auto r = escreve(alheio, "201 0 ");
        if (r) {
            return 10;
        }
        return contem(r.erro().mensagem, "sem permissão") ? 0 : 11;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(conteudo(alheio), "antes");
    struct stat info {};
    ASSERT_EQ(::stat(alheio.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 0u);
    EXPECT_EQ(arquivos(pasta.caminho()), std::vector<std::string>{"alheio.lmv"});
}

}  // namespace
