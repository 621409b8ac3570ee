// Undo and redo of every change of the world through the main window's own handlers and real
// dialogs: after undo the world's file bytes, colours, animation, light points, picture, object
// list and selection are those from before the command; after redo those from after it.
#include <QAction>
#include <QMenuBar>
#include <QUndoStack>

#include "SessaoFixture.h"
#include "objects/ArquivoMundo.h"
#include "objects/Objetotriangularizado.h"

namespace {

// Runs a table of commands against one open window and compares whole snapshots of its state. Each
// case may first prepare a selection, then a snapshot is taken before the command, after it, after
// undo, after redo and after a second undo. Since a case ends undone, the next one starts from an
// unmodified world, changed only by what the preparations did. The snapshots own copies of the
// bytes and pixels, so later redraws cannot alter them.
struct Estado {
    std::string bytes;
    std::vector<TColor> cores;
    std::vector<bool> animados;
    // Compared by address and never dereferenced: undo has to bring back the very same light
    // objects, as equal copies elsewhere in memory would fail.
    std::vector<const Ponto*> luzes;
    std::vector<std::uint32_t> figura;
    std::vector<QString> linhas;
    int selecionada;
    // Being defaulted, it compares every field, so a field added here joins all the checks once
    // estado() fills it.
    bool operator==(const Estado&) const = default;
};

class DesfazerTest : public SessaoTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pasta.isValid());
        gerente.Timer->stop();  // animation steps would turn objects between the snapshots
        abre(&TGerente::Abrir1Click, QStringLiteral(LUMIVAR_EXAMPLES_DIR "/todos-os-tipos.lmv"));
        ASSERT_GE(gerente.Itens->count(), 7);
        gerente.RotacionaDireitaClick();  // a turned window: facet vectors turn with it
    }

    // A failed write is reported here because it leaves the bytes empty, and two such snapshots
    // would agree on them.
    Estado estado() {
        Estado e;
        auto bytes = arquivoMundo::grava(mundo().getObjetos());
        EXPECT_TRUE(bytes);
        e.bytes = bytes ? bytes.valor() : std::string();
        for (const auto& o : mundo().getObjetos()) {
            // One entry per object in the world's order, so an object put back at another index
            // shows up here too.
            e.cores.push_back(o->getCor().paraTColor());
            e.animados.push_back(o->estaAnimado());
        }
        e.luzes.assign(mundo().getPontosDeLuz().begin(), mundo().getPontosDeLuz().end());
        const Bitmap& figura = gerente.getFiguraViewport();
        e.figura.assign(figura.getDados(),
                        figura.getDados() + figura.getLargura() * figura.getAltura());
        e.linhas = linhas();
        e.selecionada = gerente.linhaSelecionada();
        return e;
    }

    // Finds the first object of that name. A miss records a failure without ending the test, and
    // the caller goes on with -1.
    int indiceDo(const std::string& nome) {
        const auto& objetos = mundo().getObjetos();
        for (std::size_t i = 0; i < objetos.size(); ++i) {
            if (objetos[i]->getNome() == nome) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << nome;
        return -1;
    }

    // The cast also accepts classes derived from T, so this is the first object that is a T in the
    // wider sense.
    template <class T>
    int indiceDoPrimeiro() {
        const auto& objetos = mundo().getObjetos();
        for (std::size_t i = 0; i < objetos.size(); ++i) {
            if (dynamic_cast<const T*>(objetos[i].get())) {
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE();
        return -1;
    }
};

struct Caso {
    QString texto;  // what the undo item names after the command
    // May be null. It runs before the first snapshot, so the selection it makes belongs to the
    // state that undo must restore.
    std::function<void()> prepara;
    std::function<void()> comando;
};

TEST_F(DesfazerTest, CadaComandoDesfeitoERefeitoDevolveOMundoExato) {
    std::vector<Caso> casos;
    for (const auto& insercao : insercoes()) {
        // The insertion is captured by value, because the command runs long after this loop's
        // variable is gone.
        casos.push_back(
            {"inserir " + insercao.tipo, nullptr, [this, insercao] { insere(insercao); }});
    }
    const QString arquivo = QStringLiteral(LUMIVAR_EXAMPLES_DIR "/cubo.lmv");
    // The lambdas look up their rows when the case runs, not while the table is built, so the
    // indices fit the list as it is then.
    casos.insert(casos.end(),
                 {{"apagar Ponto de Luz", [this] { seleciona(indiceDo("luz")); },
                   [this] { gerente.Apaga1Click(); }},
                  {"apagar Superfície", [this] { seleciona(indiceDoPrimeiro<Superficie>()); },
                   [this] { gerente.Apaga1Click(); }},
                  {"transformar Objeto Triangularizado",
                   [this] { seleciona(indiceDoPrimeiro<ObjetoTriangularizado>()); },
                   [this] {
                       transforma(gerente.linhaSelecionada(), [](TTransformacao& d) {
                           // All three parts go into one command, so a single undo has to take
                           // back the move, the scaling and the rotation together.
                           for (QCheckBox* c : {d.ativa_trans, d.ativa_esc, d.ativa_rot}) {
                               c->click();
                           }
                           digita(d.ponto_x, d.ponto_y, d.ponto_z, "10", "-20", "5");
                           digita(d.escala_x, d.escala_y, d.escala_z, "1.3", "0.7", "1");
                           digita(d.angulo_x, d.angulo_y, d.angulo_z, "15", "30", "45");
                       });
                   }},
                  {"transformar Curva", [this] { seleciona(indiceDoPrimeiro<Curva>()); },
                   [this] {
                       transforma(gerente.linhaSelecionada(), [](TTransformacao& d) {
                           d.ativa_rot->click();
                           digita(d.angulo_x, d.angulo_y, d.angulo_z, "0", "0", "33");
                       });
                   }},
                  {"animar Reta", [this] { seleciona(indiceDoPrimeiro<Reta>()); },
                   [this] { gerente.AnimarClick(); }},
                  {"parar animação de WireFrame",
                   [this] {
                       seleciona(indiceDoPrimeiro<WireFrame>());
                       // Toggled on the world itself rather than through AnimarClick, because the
                       // loop expects an unmodified window before the command. No undo reaches
                       // this step, so the WireFrame stays animated in the later cases.
                       mundo().alternaAnimacao(gerente.linhaSelecionada());
                   },
                   [this] { gerente.AnimarClick(); }},
                  {"adicionar objetos do arquivo", [this] { seleciona(1); },
                   [this, arquivo] { abre(&TGerente::Adiciona1Click, arquivo); }},
                  {"importar malha", nullptr,
                   [this] {
                       const QString malha = caminho("tri.obj");
                       QFile f(malha);
                       // A failure here leaves only this lambda; the case then stops at the check
                       // that the command changed something.
                       ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                       f.write("v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n");
                       // Closing flushes the text to disk before the import reads it.
                       f.close();
                       abre(&TGerente::ImportaMalhaClick, malha);
                   }},
                  {"acrescentar objetos", nullptr, [this] {
                       std::vector<std::unique_ptr<ObjetoGrafico>> objetos;
                       auto luz = std::make_unique<Ponto>("luz acrescentada", 10.0f, 20.0f, 30.0f);
                       // One point is a light and the other is not, so a single undo step covers
                       // both kinds.
                       luz->setLuz(true);
                       objetos.push_back(std::move(luz));
                       objetos.push_back(std::make_unique<Ponto>("outro", 400.0f, 300.0f, 0.0f));
                       gerente.acrescentaObjetos("acrescentar objetos", std::move(objetos));
                   }}});

    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        if (caso.prepara) {
            caso.prepara();
        }
        const Estado antes = estado();
        // Holds for the first case because the scene was just opened and turning the window does
        // not count as a change, and for later ones because the previous case ended with an undo.
        EXPECT_FALSE(gerente.getModificado());
        caso.comando();
        EXPECT_EQ(mensagens(), QStringList());
        const Estado depois = estado();
        // Without a visible change the undo comparison below would pass even if undo did nothing.
        // This ends the whole test, not just the case.
        ASSERT_FALSE(depois == antes) << "the command changed nothing";
        EXPECT_EQ(gerente.Desfazer1->text(), "Desfazer " + caso.texto);
        EXPECT_TRUE(gerente.Desfazer1->isEnabled());
        EXPECT_TRUE(gerente.getModificado());

        gerente.Desfazer1->trigger();
        EXPECT_TRUE(estado() == antes) << "undo";
        EXPECT_EQ(gerente.Refazer1->text(), "Refazer " + caso.texto);
        // Undoing the only change since the scene was opened brings the window back to unmodified,
        // and the redo below marks it modified again.
        EXPECT_FALSE(gerente.getModificado());

        gerente.Refazer1->trigger();
        EXPECT_TRUE(estado() == depois) << "redo";
        EXPECT_TRUE(gerente.getModificado());

        // Calls the handler directly, where the first undo went through the menu action; it also
        // shows that redo left the command fit to be undone again.
        gerente.Desfazer1Click();
        EXPECT_TRUE(estado() == antes) << "undo after redo";
        // The command stays to be redone; the next case's command replaces it.
    }
}

}  // namespace
