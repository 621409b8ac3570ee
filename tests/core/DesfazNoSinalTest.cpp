// A signal that ends the process in the middle of a write: the handler that both front ends
// install leaves only the files that were there before (the temporary file removed, an output
// written earlier put back), then the process ends by that signal.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>

#include "base/DesfazNoSinal.h"
#include "base/SaidaDeArquivo.h"
#include "base/SaidasReversiveis.h"
#include "support/Arquivos.h"
#include "support/PastaTemporaria.h"
#include "support/Processo.h"

namespace {

TEST(DesfazNoSinal, SinalNoMeioDaEscritaNaoDeixaNada) {
    for (const int sinal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(sinal);
        PastaTemporaria pasta;
        const auto primeira = pasta.escreve("primeira.lmv", "antes da primeira");
        const auto segunda = pasta.escreve("segunda.lmv", "antes da segunda");
        const auto nova = (pasta.caminho() / "nova.png").string();
        const int status = noFilho([&] {
            desfazNoSinal::instala({sinal});
            SaidasReversiveis saidas;
            for (const auto& arquivo : {primeira, nova}) {
                if (saidas.reserva(arquivo) ||
                    !saidaDeArquivo::escreve(
                        arquivo, [](std::ostream& s) { s << "escrita"; }, "Não foi salvo")) {
                    return 10;
                }
                saidas.escrita();
            }
            if (saidas.reserva(segunda)) {
                return 11;
            }
            (void)saidaDeArquivo::escreve(
                segunda,
                [sinal](std::ostream& s) {
                    s << std::string(100000, 'x') << std::flush;
                    ::raise(sinal);
                    s << "nunca";
                },
                "Não foi salvo");
            return 12;  // the signal did not end the process
        });
        EXPECT_EQ(status, -sinal);
        EXPECT_EQ(conteudo(primeira), "antes da primeira");
        EXPECT_EQ(conteudo(segunda), "antes da segunda");
        EXPECT_EQ(arquivos(pasta.caminho()),
                  (std::vector<std::string>{"primeira.lmv", "segunda.lmv"}));
    }
}

}  // namespace
