// Long work in the main window: loads, imports and saves run away from the window's thread with
// the step and a progress bar in the status bar; the commands are disabled meanwhile; a load
// cancelled half way (by the progress hook, "Cancelar" or Esc) leaves the world, its list and
// its picture as they were, and one left to finish puts the new world in place.
#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QUndoStack>
#include <chrono>
#include <functional>
#include <thread>
#include <variant>

#include "GerenteFixture.h"
#include "base/Progresso.h"
#include "commands/ComandosDeArquivo.h"
#include "objects/ArquivoMundo.h"
#include "scene/CenaXML.h"
#include "tools/CenaGrande.h"

namespace {

constexpr std::uint64_t facetasDaCena = 20'000;

// A grid of lado x lado squares, two facets each, as an .obj.
QByteArray gradeObj(int lado) {
    QByteArray texto;
    for (int y = 0; y <= lado; ++y) {
        for (int x = 0; x <= lado; ++x) {
            texto += "v " + QByteArray::number(x) + " " + QByteArray::number(y) + " 0\n";
        }
    }
    const auto v = [lado](int x, int y) { return QByteArray::number(y * (lado + 1) + x + 1); };
    for (int y = 0; y < lado; ++y) {
        for (int x = 0; x < lado; ++x) {
            texto += "f " + v(x, y) + " " + v(x + 1, y) + " " + v(x + 1, y + 1) + "\n";
            texto += "f " + v(x, y) + " " + v(x + 1, y + 1) + " " + v(x, y + 1) + "\n";
        }
    }
    return texto;
}

// What the user sees of the world, and the world itself as its file's bytes.
struct Retrato {
    std::string bytes;
    std::vector<QString> linhas;
    std::vector<std::uint32_t> figura;
    QString arquivo;
    int comandos = 0;
    bool modificado = false;

    bool operator==(const Retrato&) const = default;
};

class TrabalhoTest : public GerenteTest {
  protected:
    TrabalhoTest() {
        cena = caminho("grande.xml");
        EXPECT_TRUE(escreveCenaGrande(cena.toStdString(), facetasDaCena, 2));
        Bitmap viewport(439, 439);
        auto lida = leCenaXML(cena.toStdString(), viewport);
        mundoGrande = caminho("grande.lmv");
        EXPECT_TRUE(
            std::get<std::unique_ptr<Lumivar>>(lida)->salvaMundo(mundoGrande.toStdString()));
        malha = caminho("grade.obj");
        QFile f(malha);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(gradeObj(100));
    }

    // The world before the work: two points and a line, one command on the undo stack.
    void preparaMundoAnterior() {
        adicionaPonto("A", 100, 200);
        adicionaPonto("B", 700, 300);
        adicionaReta("R", {0, 0, 0}, {900, 900, 0});
        gerente.Itens->setCurrentRow(2);
        gerente.AnimarClick();
        gerente.AnimarClick();
    }

    Retrato retrato() {
        Retrato r;
        auto bytes = arquivoMundo::grava(mundo().getObjetos(), mundo().getCorLuzAmbiente());
        r.bytes = bytes ? bytes.valor() : std::string("?");
        r.linhas = linhas();
        const Bitmap& f = gerente.getFiguraViewport();
        r.figura.assign(f.getDados(), f.getDados() + f.getLargura() * f.getAltura());
        r.arquivo = gerente.getArquivoAtual();
        r.comandos = gerente.getPilhaDesfazer().count();
        r.modificado = gerente.getModificado();
        return r;
    }

    // Whether every command of the window is disabled and the bar shown, as the work sees it.
    bool tudoDesativado() const {
        bool desativado = !gerente.menuBar()->isEnabled() &&
                          !gerente.centralWidget()->isEnabled() && gerente.getOcupado() &&
                          !gerente.BarraDeProgresso->isHidden();
        for (QAction* a :
             {gerente.Novo1, gerente.Abrir1, gerente.Adiciona1, gerente.ImportaMalha, gerente.A1,
              gerente.Salvar2, gerente.Salvar1, gerente.Sair1, gerente.Inserir1, gerente.Desfazer1,
              gerente.Enquadrar1, gerente.Animar, gerente.Apaga1, gerente.Incluir1}) {
            desativado = desativado && !a->isEnabled();
        }
        return desativado;
    }

    void expectTudoDeVolta() const {
        EXPECT_FALSE(gerente.getOcupado());
        EXPECT_TRUE(gerente.menuBar()->isEnabled());
        EXPECT_TRUE(gerente.centralWidget()->isEnabled());
        EXPECT_TRUE(gerente.Abrir1->isEnabled());
        EXPECT_TRUE(gerente.Inserir1->isEnabled());
        EXPECT_TRUE(gerente.Desfazer1->isEnabled());  // the stack still has the command
        EXPECT_TRUE(gerente.BarraDeProgresso->isHidden());
        EXPECT_TRUE(gerente.Cancelar->isHidden());
        EXPECT_TRUE(gerente.Timer->isActive());
    }

    struct Comando {
        const char* nome;
        std::function<void()> executa;
    };

    std::vector<Comando> comandos() {
        auto pelaLista = [this](void (TGerente::*handler)(), const QString& arquivo) {
            return [this, handler, arquivo] {
                dialogos.respostas.push_back(RespostaAlteracoes::descartar);
                dialogos.arquivosParaAbrir.push_back(arquivo);
                (gerente.*handler)();
            };
        };
        return {
            {"Abrir", pelaLista(&TGerente::Abrir1Click, mundoGrande)},
            {"Adicionar objetos do arquivo", pelaLista(&TGerente::Adiciona1Click, mundoGrande)},
            {"Abrir descrição", pelaLista(&TGerente::A1Click, cena)},
            {"Importar malha", pelaLista(&TGerente::ImportaMalhaClick, malha)},
            {"soltar uma cena",
             [this] {
                 dialogos.respostas.push_back(RespostaAlteracoes::descartar);
                 gerente.FormDragDrop({cena});
             }},
        };
    }

    QString cena;
    QString mundoGrande;
    QString malha;
};

TEST_F(TrabalhoTest, CanceladoAMeioDeixaMundoListaEFiguraComoEstavam) {
    preparaMundoAnterior();
    for (const auto& comando : comandos()) {
        SCOPED_TRACE(comando.nome);
        const Retrato antes = retrato();
        ASSERT_GT(antes.comandos, 0);
        double ultima = 0.0;
        int vistosDesativados = 0;
        int vistos = 0;
        gerente.setAoComecarTrabalho([](Progresso& p) { p.cancelaEm(0.5); });
        gerente.setAoProgredir([&](const QString&, double f) {
            ++vistos;
            vistosDesativados += tudoDesativado() && !gerente.Cancelar->isHidden() ? 1 : 0;
            ultima = f;
        });
        comando.executa();
        gerente.setAoProgredir({});
        EXPECT_TRUE(dialogos.mensagens.empty());
        EXPECT_TRUE(retrato() == antes);
        EXPECT_EQ(linhas(), antes.linhas);
        // Stopped about half way (the bar moves by hundredths at least), not at the end.
        EXPECT_GE(ultima, 0.45);
        EXPECT_LT(ultima, 0.9);
        EXPECT_GT(vistos, 0);
        EXPECT_EQ(vistosDesativados, vistos);
        expectTudoDeVolta();
        dialogos.respostas.clear();
    }
}

TEST_F(TrabalhoTest, DeixadoTerminarPoeONovoMundo) {
    struct Esperado {
        const char* etapa;
        std::size_t objetosAMais;  // beyond the old world's, or all of them when it was replaced
        bool substitui;
    };
    // The generated scene: two lights, the ground and the sphere; the mesh comes into a world
    // without lights, with the default light.
    const Esperado esperados[] = {{"Lendo mundo...", 4, true},
                                  {"Lendo mundo...", 4, false},
                                  {"Lendo cena...", 4, true},
                                  {"Lendo malha...", 2, false},
                                  {"Lendo cena...", 4, true}};
    const auto lista = comandos();
    for (std::size_t i = 0; i < lista.size(); ++i) {
        SCOPED_TRACE(lista[i].nome);
        dialogos.respostas.push_back(RespostaAlteracoes::descartar);
        gerente.Novo1Click();
        preparaMundoAnterior();
        const std::size_t objetosAntes = mundo().getObjetos().size();
        std::vector<QString> etapas;
        int vistosDesativados = 0;
        gerente.setAoComecarTrabalho({});
        gerente.setAoProgredir([&](const QString& etapa, double) {
            if (etapas.empty() || etapas.back() != etapa) {
                etapas.push_back(etapa);
            }
            vistosDesativados += tudoDesativado() ? 0 : 1;
        });
        lista[i].executa();
        gerente.setAoProgredir({});
        EXPECT_TRUE(dialogos.mensagens.empty());
        ASSERT_FALSE(etapas.empty());
        EXPECT_EQ(etapas.front(), esperados[i].etapa);
        EXPECT_EQ(vistosDesativados, 0);
        const std::size_t esperadosNoMundo =
            esperados[i].objetosAMais + (esperados[i].substitui ? 0 : objetosAntes);
        EXPECT_EQ(mundo().getObjetos().size(), esperadosNoMundo);
        EXPECT_EQ(static_cast<std::size_t>(gerente.Itens->count()), esperadosNoMundo);
        if (esperados[i].substitui) {
            EXPECT_EQ(gerente.getPilhaDesfazer().count(), 0);
        } else {
            // Appended: one more command, whose undo gives the old world back.
            EXPECT_TRUE(gerente.getPilhaDesfazer().canUndo());
            gerente.Desfazer1Click();
            EXPECT_EQ(mundo().getObjetos().size(), objetosAntes);
        }
        // The world in place announces its pictures to the viewport.
        const int figuras = gerente.getFigurasProntas();
        gerente.DirClick();
        EXPECT_EQ(gerente.getFigurasProntas(), figuras + 1);
        EXPECT_FALSE(gerente.getOcupado());
        EXPECT_TRUE(gerente.Abrir1->isEnabled());
        EXPECT_TRUE(gerente.BarraDeProgresso->isHidden());
        dialogos.respostas.clear();
    }
}

TEST_F(TrabalhoTest, CancelarEEscDaJanelaParamALeitura) {
    mostra();
    preparaMundoAnterior();
    const std::function<void()> cancelamentos[] = {
        [this] { gerente.Cancelar->click(); },
        [this] { QTest::keyClick(&gerente, Qt::Key_Escape); },
    };
    for (const auto& cancela : cancelamentos) {
        const Retrato antes = retrato();
        // The work waits half way until the window has cancelled it (for at most a minute).
        gerente.setAoComecarTrabalho([](Progresso& p) {
            p.observa([&p](const std::string&, double f) {
                const auto limite = std::chrono::steady_clock::now() + std::chrono::minutes(1);
                while (f >= 0.5 && !p.cancelado() && std::chrono::steady_clock::now() < limite) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
            });
        });
        bool cancelou = false;
        gerente.setAoProgredir([&](const QString&, double f) {
            if (f >= 0.5 && !cancelou) {
                cancelou = true;
                cancela();
            }
        });
        dialogos.respostas.push_back(RespostaAlteracoes::descartar);
        dialogos.arquivosParaAbrir.push_back(cena);
        gerente.A1Click();
        gerente.setAoProgredir({});
        EXPECT_TRUE(cancelou);
        EXPECT_TRUE(dialogos.mensagens.empty());
        EXPECT_TRUE(retrato() == antes);
        expectTudoDeVolta();
        dialogos.respostas.clear();
    }
}

TEST_F(TrabalhoTest, SalvarMostraAEtapaSemCancelar) {
    preparaMundoAnterior();
    bool visto = false;
    gerente.setAoProgredir([&](const QString& etapa, double) {
        visto =
            visto || (etapa == "Salvando..." && tudoDesativado() && gerente.Cancelar->isHidden());
    });
    dialogos.arquivosParaSalvar.push_back(caminho("salvo.lmv"));
    gerente.Salvar1Click();
    EXPECT_TRUE(visto);
    EXPECT_TRUE(dialogos.mensagens.empty());
    EXPECT_FALSE(gerente.getModificado());
    EXPECT_EQ(conteudo(caminho("salvo.lmv")).toStdString(),
              arquivoMundo::grava(mundo().getObjetos(), mundo().getCorLuzAmbiente()).valor());
    expectTudoDeVolta();
}

}  // namespace
