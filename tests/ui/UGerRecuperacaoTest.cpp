// The recovery file of unsaved work: written in the background a moment after a change (not
// more often than the interval), taken away by a save and by the window's clean end, and after
// the window's process is killed, offered at the next start and restored with the world's file
// name and its modified mark. A window that still lives keeps its file to itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>

#include "DialogosRoteiro.h"
#include "core/Ulumivar.h"
#include "objects/ArquivoMundo.h"
#include "objects/Ponto.h"
#include "ui/RecuperacaoDoMundo.h"
#include "ui/UGer.h"

namespace {

using namespace std::chrono_literals;

const QString cubo = QStringLiteral(LUMIVAR_EXAMPLES_DIR "/cubo.lmv");

QByteArray conteudo(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void acrescentaPonto(TGerente& gerente, const char* nome) {
    std::vector<std::unique_ptr<ObjetoGrafico>> objetos;
    objetos.push_back(std::make_unique<Ponto>(nome, 300.0f, 300.0f, 0.0f));
    gerente.acrescentaObjetos("acrescentar objetos", std::move(objetos));
}

std::string bytesDoMundo(TGerente& gerente) {
    return arquivoMundo::grava(gerente.getLumivar().getObjetos(),
                               gerente.getLumivar().getCorLuzAmbiente())
        .valor();
}

// Whether the recovery file holds the world's bytes within a few seconds.
bool gravouOMundo(TGerente& gerente) {
    const QString arquivo = gerente.getRecuperacao()->arquivoDoMundo();
    return QTest::qWaitFor(
        [&] {
            gerente.getRecuperacao()->espera();
            return conteudo(arquivo).toStdString() == bytesDoMundo(gerente);
        },
        5000);
}

class RecuperacaoTest : public ::testing::Test {
  protected:
    QStringList arquivosDaPasta() const {
        return QDir(pasta.path()).entryList(QDir::Files, QDir::Name);
    }
    QTemporaryDir pasta;
    DialogosRoteiro dialogos;
};

TEST_F(RecuperacaoTest, GravadaDepoisDaMudancaERetiradaAoSalvarEAoFechar) {
    auto gerente = std::make_unique<TGerente>(dialogos);
    gerente->ativaRecuperacao(pasta.path(), 10ms, 400ms);
    const QString arquivo = gerente->getRecuperacao()->arquivoDoMundo();
    // An unmodified world has none.
    QTest::qWait(50);
    EXPECT_TRUE(arquivosDaPasta().isEmpty());

    // The first write comes after the change, the second one at least the interval later.
    const auto antes = std::chrono::steady_clock::now();
    acrescentaPonto(*gerente, "a");
    ASSERT_TRUE(gravouOMundo(*gerente));
    const std::string comUm = bytesDoMundo(*gerente);
    // The next change waits for the interval.
    acrescentaPonto(*gerente, "b");
    QTest::qWait(100);
    gerente->getRecuperacao()->espera();
    if (std::chrono::steady_clock::now() - antes < 400ms) {
        EXPECT_EQ(conteudo(arquivo).toStdString(), comUm);
    }
    ASSERT_TRUE(gravouOMundo(*gerente));
    EXPECT_GE(std::chrono::steady_clock::now() - antes, 400ms);

    // Saved: gone.
    dialogos.arquivosParaSalvar.push_back(pasta.filePath(QStringLiteral("salvo.lmv")));
    gerente->Salvar1Click();
    gerente->getRecuperacao()->espera();
    EXPECT_FALSE(QFile::exists(arquivo));
    // Changed again, then the window ends: gone with it, lock file and all.
    acrescentaPonto(*gerente, "c");
    ASSERT_TRUE(gravouOMundo(*gerente));
    EXPECT_EQ(
        conteudo(gerente->getRecuperacao()->arquivoDoMundo().chopped(4) + QStringLiteral(".nome")),
        pasta.filePath(QStringLiteral("salvo.lmv")).toUtf8());
    gerente.reset();
    EXPECT_EQ(arquivosDaPasta(), QStringList{"salvo.lmv"});
}

TEST_F(RecuperacaoTest, OferecidaERestauradaDepoisDeSIGKILL) {
    const pid_t filho = ::fork();
    if (filho == 0) {
        // The window of a session that is killed after its changes are in the recovery file.
        TGerente gerente(dialogos);
        gerente.ativaRecuperacao(pasta.path(), 10ms, 30s);
        dialogos.arquivosParaAbrir.push_back(cubo);
        gerente.Abrir1Click();
        acrescentaPonto(gerente, "depois de abrir");
        const bool gravou = gravouOMundo(gerente);
        ::kill(::getpid(), gravou ? SIGKILL : SIGABRT);
        std::_Exit(1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(filho, &estado, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(estado));
    ASSERT_EQ(WTERMSIG(estado), SIGKILL);
    ASSERT_EQ(arquivosDaPasta().filter(QStringLiteral(".lmv")).size(), 1);

    // The next start: declined, the file goes and nothing changes.
    {
        DialogosRoteiro outros;
        TGerente gerente(outros);
        gerente.ativaRecuperacao(pasta.path(), 10ms, 30s);
        const auto guardados = arquivosDaPasta();
        QDir().mkpath(pasta.filePath(QStringLiteral("copia")));
        for (const auto& a : guardados) {
            QFile::copy(pasta.filePath(a), pasta.filePath(QStringLiteral("copia/") + a));
        }
        outros.confirmacoes = {false};
        EXPECT_FALSE(gerente.ofereceRecuperacao());
        EXPECT_EQ(outros.perguntasSimNao,
                  std::vector<QString>{"Recuperar o trabalho não salvo de cubo.lmv?"});
        EXPECT_TRUE(gerente.getLumivar().getObjetos().empty());
        EXPECT_TRUE(arquivosDaPasta().isEmpty());
        for (const auto& a : guardados) {
            QFile::rename(pasta.filePath(QStringLiteral("copia/") + a), pasta.filePath(a));
        }
    }
    // Accepted: the world with its file name and the modified mark.
    DialogosRoteiro outros;
    TGerente gerente(outros);
    gerente.ativaRecuperacao(pasta.path(), 10ms, 30s);
    outros.confirmacoes = {true};
    ASSERT_TRUE(gerente.ofereceRecuperacao());
    EXPECT_TRUE(outros.mensagens.empty());
    EXPECT_EQ(gerente.getArquivoAtual(), cubo);
    EXPECT_TRUE(gerente.getModificado());
    const auto& objetos = gerente.getLumivar().getObjetos();
    const auto noCubo = arquivoMundo::le(conteudo(cubo).toStdString()).valor().size();
    ASSERT_EQ(objetos.size(), noCubo + 1);
    EXPECT_EQ(objetos.back()->getNome(), "depois de abrir");
    // The restored world is this window's unsaved work now: in its own recovery file, which a
    // second window does not take for a dead one's.
    ASSERT_TRUE(gravouOMundo(gerente));
    DialogosRoteiro terceiros;
    TGerente segunda(terceiros);
    segunda.ativaRecuperacao(pasta.path(), 10ms, 30s);
    EXPECT_FALSE(segunda.ofereceRecuperacao());
    EXPECT_TRUE(terceiros.perguntasSimNao.empty());
    // Saved (under another name than the example's), the mark goes.
    outros.arquivosParaSalvar.push_back(pasta.filePath(QStringLiteral("recuperado.lmv")));
    gerente.Salvar1Click();
    EXPECT_FALSE(gerente.getModificado());
}

}  // namespace
