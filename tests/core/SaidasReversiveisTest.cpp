// Taking back the output files of a failed run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/SaidaDeArquivo.h"
#include "base/SaidasReversiveis.h"
#include "support/Arquivos.h"
#include "support/PastaTemporaria.h"

namespace fs = std::filesystem;

namespace {

void escreve(const fs::path& p, const std::string& texto) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before a rename or a check follows.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << texto;
}

// The run writes as lumivar-render does: a new file put over the name (rename), so the kept
// link still holds the old file.
void substitui(const fs::path& p, const std::string& texto) {
    const fs::path novo = p.string() + ".novo";
    escreve(novo, texto);
    fs::rename(novo, p);
}

TEST(SaidasReversiveis, DesfazPoeTudoDeVoltaNaOrdemInversa) {
    PastaTemporaria pasta;
    const fs::path velho = pasta.caminho() / "velho.png";
    const fs::path novo = pasta.caminho() / "novo.lmv";
    escreve(velho, "antes");
    SaidasReversiveis saidas;
    // The same file written twice, once under another spelling, and a file that did not exist.
    ASSERT_FALSE(saidas.reserva(velho.string()));
    substitui(velho, "primeira");
    ASSERT_FALSE(saidas.reserva(novo.string()));
    substitui(novo, "mundo");
    ASSERT_FALSE(saidas.reserva((pasta.caminho() / "." / "velho.png").string()));
    substitui(velho, "segunda");
    // Put back oldest first, velho.png would end as "primeira", the content it had at its second
    // reservation; newest first it passes through that and ends as "antes".
    EXPECT_TRUE(saidas.desfaz().empty());
    EXPECT_EQ(conteudo(velho), "antes");
    EXPECT_FALSE(fs::exists(novo));
    // Neither the kept copies nor the ".novo" files may remain in the folder.
    EXPECT_EQ(arquivos(pasta.caminho()), std::vector<std::string>{"velho.png"});
}

TEST(SaidasReversiveis, ConfirmaMantemAsSaidasESoElas) {
    PastaTemporaria pasta;
    const fs::path velho = pasta.caminho() / "velho.png";
    escreve(velho, "antes");
    {
        SaidasReversiveis saidas;
        ASSERT_FALSE(saidas.reserva(velho.string()));
        substitui(velho, "depois");
        // Must come before the scope ends, since a set that is neither confirmed nor undone is
        // undone on destruction.
        saidas.confirma();
    }
    EXPECT_EQ(conteudo(velho), "depois");
    EXPECT_EQ(arquivos(pasta.caminho()), std::vector<std::string>{"velho.png"});
}

TEST(SaidasReversiveis, SemConfirmarNemDesfazerOFimDesfaz) {
    PastaTemporaria pasta;
    const fs::path novo = pasta.caminho() / "novo.png";
    {
        SaidasReversiveis saidas;
        ASSERT_FALSE(saidas.reserva(novo.string()));
        // Nothing stood at this name when it was reserved, so undoing means removing the file, and
        // a plain write is enough here.
        escreve(novo, "x");
    }
    EXPECT_FALSE(fs::exists(novo));
}

TEST(SaidasReversiveis, LinkSimbolicoGuardaOArquivoQueEleNomeia) {
    PastaTemporaria pasta;
    const fs::path real = pasta.caminho() / "real.lmv";
    const fs::path link = pasta.caminho() / "link.lmv";
    escreve(real, "antes");
    fs::create_symlink(real, link);
    SaidasReversiveis saidas;
    ASSERT_FALSE(saidas.reserva(link.string()));
    // The replacement goes to the link's target. Undoing must bring back that file and leave the
    // link a link, not put a regular file in its place.
    substitui(real, "depois");
    EXPECT_TRUE(saidas.desfaz().empty());
    EXPECT_EQ(conteudo(real), "antes");
    EXPECT_TRUE(fs::is_symlink(link));
}

}  // namespace

// A write that fails before its rename leaves the target as it was; taking it back then only
// drops the kept link (a rename between two links to one file would keep both), whether the
// run is taken back or confirmed.
TEST(SaidasReversiveis, EscritaQueFalhouNaoDeixaOArquivoGuardado) {
    for (const bool desfaz : {true, false}) {
        SCOPED_TRACE(desfaz ? "desfaz" : "confirma");
        PastaTemporaria pasta;
        const fs::path alvo = pasta.caminho() / "mundo.lmv";
        escreve(alvo, "antes");
        SaidasReversiveis saidas;
        ASSERT_FALSE(saidas.reserva(alvo.string()));
        const auto r = saidaDeArquivo::escreve(
            alvo.string(),
            [](std::ostream& saida) {
                saida << "metade";
                saida.setstate(std::ios::badbit);
            },
            "O mundo não foi salvo");
        ASSERT_FALSE(r);
        if (desfaz) {
            EXPECT_TRUE(saidas.desfaz().empty());
        } else {
            saidas.confirma();
        }
        EXPECT_EQ(conteudo(alvo), "antes");
        EXPECT_EQ(arquivos(pasta.caminho()), std::vector<std::string>{"mundo.lmv"});
    }
}
