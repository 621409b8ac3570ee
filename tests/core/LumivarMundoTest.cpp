// Saving and loading the display file: appending in file order, the light list, one
// normalisation and redraw, and a world that stays exactly as it was whenever a file is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Ulumivar.h"
#include "objects/ArquivoMundo.h"
#include "support/MundoCompleto.h"
#include "support/PastaTemporaria.h"

namespace {

namespace fs = std::filesystem;

// Opened in binary mode, so the bytes come back as they are on disk and their number can be
// compared with the size that a save reports.
std::string conteudo(const fs::path& arquivo) {
    std::ifstream entrada(arquivo, std::ios::binary);
    return {std::istreambuf_iterator<char>(entrada), std::istreambuf_iterator<char>()};
}

// Starts each test with a world that already has a light, at index 0, and a plain point, at index
// 1. The tests can then see whether a load adds after them, replaces them or leaves them alone.
class MundoDoLumivar : public ::testing::Test {
  protected:
    MundoDoLumivar() {
        lumivar->setAvisoNovaImagem([this] { ++imagens; });
        auto luz = std::make_unique<Ponto>("luz antes", 10, 20, 30);
        luz->setLuz(true);
        lumivar->adicionaPontoDeLuz(std::move(luz));
        lumivar->adicionaPonto(std::make_unique<Ponto>("antes", 1, 1, 1));
        // Filling the world may have announced pictures of its own. Starting again from zero
        // leaves only those caused by the test's body.
        imagens = 0;
    }

    // Everything a refused load must leave alone.
    struct Estado {
        // The bytes show a change in any saved value. The pointers show what the bytes cannot: an
        // object replaced by an equal copy, or a light list that refers to other points.
        std::string bytes;
        std::vector<const ObjetoGrafico*> objetos;
        std::vector<Ponto*> luzes;
    };
    Estado estado() const {
        Estado e;
        e.bytes = arquivoMundo::grava(lumivar->getObjetos(), lumivar->getCorLuzAmbiente()).valor();
        for (const auto& o : lumivar->getObjetos()) {
            e.objetos.push_back(o.get());
        }
        e.luzes = lumivar->getPontosDeLuz();
        return e;
    }

    PastaTemporaria pasta;
    // Declared before lumivar, whose initialiser takes it. Members are destroyed in reverse order,
    // so the bitmap also outlives the Lumivar that draws on it.
    Bitmap viewport{439, 439};
    std::unique_ptr<Lumivar> lumivar = std::make_unique<Lumivar>(viewport);
    int imagens = 0;
};

TEST_F(MundoDoLumivar, CarregarAcrescentaNaOrdemComUmaSoNormalizacao) {
    const std::string bytes = arquivoMundo::grava(mundoCompleto()).valor();
    const auto arquivo = pasta.escreve("completo.lmv", bytes);

    const auto r = lumivar->carregaMundo(arquivo);
    ASSERT_TRUE(r) << r.erro().mensagem;
    EXPECT_EQ(r.valor().objetos, 10u);
    // A file that begins with 201 carries no colours, so there is no ambient light to report, and
    // the loaded objects are black.
    EXPECT_FALSE(r.valor().corLuzAmbiente);
    const auto& objetos = lumivar->getObjetos();
    // The two objects of the fixture plus the ten of the file. The file's first object is
    // therefore at index 2 and its last at 11.
    ASSERT_EQ(objetos.size(), 12u);
    EXPECT_EQ(objetos[0]->getNome(), "luz antes");
    EXPECT_EQ(objetos[1]->getNome(), "antes");
    EXPECT_EQ(objetos[2]->getNome(), "Ponto");
    EXPECT_EQ(objetos[11]->getNome(), "vazio");
    for (const auto& o : objetos) {
        EXPECT_EQ(o->getCor().paraTColor(), 0);
        EXPECT_FALSE(o->estaAnimado());
    }
    // The light list: the one before, then the file's one.
    ASSERT_EQ(lumivar->getPontosDeLuz().size(), 2u);
    // The light list must point to the very object in the display file, here the file's second
    // one, and not to a copy of it.
    EXPECT_EQ(lumivar->getPontosDeLuz()[1], objetos[3].get());
    // normaliza (which redraws) and one more redraw; nothing per object.
    EXPECT_EQ(imagens, 2);
    // The loaded points got their normalised coordinates: the window starts at 0..1000, so
    // normalised x is x - 500.
    const auto& p = dynamic_cast<const Ponto&>(*objetos[2]);
    EXPECT_EQ(p.getXNormalizado(), p.getX() - 500.0f);

    // Saving the whole display file writes what was loaded after what was there.
    const auto salvo = (pasta.caminho() / "salvo.lmv").string();
    const auto s = lumivar->salvaMundo(salvo);
    ASSERT_TRUE(s) << s.erro().mensagem;
    const std::string escrito = conteudo(salvo);
    EXPECT_EQ(s.valor(), escrito.size());
    EXPECT_EQ(escrito.substr(0, 7), "201 12 ");
    // "201 10 " and "201 12 " both have seven characters. Dropping them from the loaded bytes
    // leaves the ten objects alone, which must be exactly how the saved file ends.
    EXPECT_EQ(escrito.substr(escrito.size() - (bytes.size() - 7)), bytes.substr(7));
}

// The second load must not reuse anything of the first. There are 2 + 10 + 10 = 22 objects and 1 +
// 1 + 1 = 3 lights, and the wireframe at index 5 has its copy ten places later, at 15.
TEST_F(MundoDoLumivar, CarregarDuasVezesDuasCopiasIndependentes) {
    const auto arquivo =
        pasta.escreve("completo.lmv", arquivoMundo::grava(mundoCompleto()).valor());
    ASSERT_TRUE(lumivar->carregaMundo(arquivo));
    ASSERT_TRUE(lumivar->carregaMundo(arquivo));
    const auto& objetos = lumivar->getObjetos();
    ASSERT_EQ(objetos.size(), 22u);
    EXPECT_EQ(lumivar->getPontosDeLuz().size(), 3u);
    const auto& a = dynamic_cast<const WireFrame&>(*objetos[5]);
    const auto& b = dynamic_cast<const WireFrame&>(*objetos[15]);
    // Looks for the point by address, not by value. The two wireframes have equal coordinates, so
    // only the address tells whether an edge of one refers to a point of the other.
    const auto dono = [](const WireFrame& f, const Ponto* p) {
        for (const auto& q : f.getPontos()) {
            if (q.get() == p) {
                return true;
            }
        }
        return false;
    };
    for (const auto* f : {&a, &b}) {
        for (const auto& aresta : f->getArestas()) {
            EXPECT_TRUE(dono(*f, aresta->getPontoInicial()));
            EXPECT_TRUE(dono(*f, aresta->getPontoFinal()));
        }
    }
}

// Each case fails at a different stage, from opening the file to finding bytes after its end. The
// same world goes through all of them, so anything left behind by one refusal would also show in
// the next.
TEST_F(MundoDoLumivar, ArquivoRecusadoDeixaOMundoExatamenteComoEstava) {
    const std::string bom = arquivoMundo::grava(mundoCompleto()).valor();
    const struct {
        const char* nome;
        std::string arquivo;
        const char* trecho;
    } casos[] = {
        {"não existe", (pasta.caminho() / "nada.lmv").string(), "não existe"},
        {"pasta", pasta.caminho().string(), "é uma pasta"},
        {"cortado no último objeto", pasta.escreve("a.lmv", bom.substr(0, bom.size() - 2)),
         "mas o arquivo terminou"},
        {"tipo 9", pasta.escreve("b.lmv", "201 2 0 0 1 1 1 1 1 9 "),
         "esperava o tipo de um objeto (0 a 5), encontrou 9"},
        {"superfície sem listas", pasta.escreve("c.lmv", "201 1 4 0 0 0 4 "), "é 0"},
        {"aresta sem ponto", pasta.escreve("d.lmv", "201 1 2 0 0 1 1 2 "),
         "não é a de nenhum ponto"},
        {"lixo no fim", pasta.escreve("e.lmv", bom + "\x1a"), "esperava o fim do arquivo"},
        {"202 com cor fora do alcance",
         pasta.escreve("f.lmv", "202 0 2 0 255 0 1 0 0 0 0 0 16777216 0 2 0 0 0 0 "),
         "a cor de um objeto (16777216) está fora do alcance de 0 a 16777215"},
        {"202 sem a luz ambiente", pasta.escreve("g.lmv", "202 "), "a cor da luz ambiente"},
    };
    // The world has colours of its own, which a refused file must not touch either.
    lumivar->setCorLuzAmbiente(Cor(0.2f, 0.4f, 0.6f));
    lumivar->getObjetos()[1]->setCor(TColor{0x00FF00});
    // Taken after the colours are set, so the saved bytes hold them and would show a refused load
    // that changed one.
    const Estado antes = estado();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto r = lumivar->carregaMundo(caso.arquivo);
        ASSERT_FALSE(r);
        // rfind with position 0 finds the text only at the very start, so this checks that the
        // message begins by naming the file. The reason is looked for separately, anywhere in the
        // message.
        EXPECT_EQ(
            r.erro().mensagem.rfind("O mundo não foi carregado de \"" + caso.arquivo + "\"", 0), 0u)
            << r.erro().mensagem;
        EXPECT_NE(r.erro().mensagem.find(caso.trecho), std::string::npos) << r.erro().mensagem;
        const Estado depois = estado();
        EXPECT_EQ(depois.bytes, antes.bytes);
        EXPECT_EQ(depois.objetos, antes.objetos);
        EXPECT_EQ(depois.luzes, antes.luzes);
        EXPECT_EQ(imagens, 0);
    }
}

// In a 202 file the ambient light follows the format number, and each object has its colour after
// its type. Names are preceded by their length, and the next number follows with no space: "5
// Ponto1" is the name "Ponto" and then a 1.
TEST_F(MundoDoLumivar, CarregarDe202DaAsCoresEDizALuzAmbienteSemMudarA) {
    const auto arquivo = pasta.escreve(
        "cores.lmv",
        "202 8421504 2 0 65535 5 Ponto1 1 2 3 1 1 8388736 4 Reta0 2 0 0 0 0 0 3 4 5 6 0 ");
    const auto r = lumivar->carregaMundo(arquivo);
    ASSERT_TRUE(r) << r.erro().mensagem;
    EXPECT_EQ(r.valor().objetos, 2u);
    ASSERT_TRUE(r.valor().corLuzAmbiente);
    // The file has the colour in decimal: 8421504 is 0x808080. In the same way 65535 is 0x00FFFF
    // and 8388736 is 0x800080, the colours expected of the two objects below.
    EXPECT_EQ(r.valor().corLuzAmbiente->paraTColor(), 0x808080);
    EXPECT_EQ(lumivar->getCorLuzAmbiente(), Cor());  // the caller decides
    const auto& objetos = lumivar->getObjetos();
    ASSERT_EQ(objetos.size(), 4u);
    EXPECT_EQ(objetos[2]->getCor().paraTColor(), 0x00FFFF);
    EXPECT_EQ(objetos[3]->getCor().paraTColor(), 0x800080);
    ASSERT_EQ(lumivar->getPontosDeLuz().size(), 2u);
    EXPECT_EQ(lumivar->getPontosDeLuz()[1], objetos[2].get());

    // Saved, the world keeps the colours: those already there (black) and the loaded ones,
    // under its own ambient light.
    lumivar->setCorLuzAmbiente(*r.valor().corLuzAmbiente);
    const auto salvo = (pasta.caminho() / "salvo.lmv").string();
    ASSERT_TRUE(lumivar->salvaMundo(salvo));
    const std::string escrito = conteudo(salvo);
    const std::string carregados =
        "0 65535 5 Ponto1 1 2 3 1 1 8388736 4 Reta0 2 0 0 0 0 0 3 4 5 6 0 ";
    EXPECT_EQ(escrito.rfind("202 8421504 4 0 0 9 luz antes", 0), 0u) << escrito;
    EXPECT_NE(escrito.find(" 0 0 5 antes"), std::string::npos) << escrito;
    // Guards the subtraction below: with a shorter file the unsigned result would wrap round and
    // substr would throw instead of giving a clear failure.
    ASSERT_GT(escrito.size(), carregados.size());
    EXPECT_EQ(escrito.substr(escrito.size() - carregados.size()), carregados);
}

// Positions count from 0: in "201 1 0 5 Ponto1 1 dois 3 0 " the d of "dois" is byte 19. The error
// gives the start of the wrong word, both in the text and in posicao.
TEST_F(MundoDoLumivar, MensagemDeArquivoInvalidoDizOByte) {
    const auto arquivo = pasta.escreve("m.lmv", "201 1 0 5 Ponto1 1 dois 3 0 ");
    const auto r = lumivar->carregaMundo(arquivo);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.erro().mensagem,
              "O mundo não foi carregado de \"" + arquivo +
                  "\". Arquivo de mundo inválido no byte 19: esperava a coordenada y de um ponto "
                  "(número real), encontrou \"dois\".");
    EXPECT_EQ(r.erro().posicao, 19u);
}

TEST_F(MundoDoLumivar, SalvarMundoVazioESalvarQueFalha) {
    // A world of its own, because the fixture's already has two objects. An empty world is still a
    // valid file, with the format and a count of zero.
    Bitmap outro{439, 439};
    Lumivar vazio(outro);
    const auto arquivo = (pasta.caminho() / "vazio.lmv").string();
    ASSERT_TRUE(vazio.salvaMundo(arquivo));
    EXPECT_EQ(conteudo(arquivo), "201 0 ");

    // A save that cannot be done says so, and the file that was there keeps its bytes.
    fs::create_directory(pasta.caminho() / "pasta.lmv");
    const auto r = lumivar->salvaMundo((pasta.caminho() / "pasta.lmv").string());
    ASSERT_FALSE(r);
    EXPECT_NE(r.erro().mensagem.find("é uma pasta"), std::string::npos) << r.erro().mensagem;
    // Here the parent folder is missing, while above the target itself was a folder. Both are
    // refused with a reason, and the save does not create the missing folder.
    const auto semPasta = lumivar->salvaMundo((pasta.caminho() / "nao" / "x.lmv").string());
    ASSERT_FALSE(semPasta);
    EXPECT_NE(semPasta.erro().mensagem.find("não existe"), std::string::npos);
    EXPECT_EQ(conteudo(arquivo), "201 0 ");
}

}  // namespace
