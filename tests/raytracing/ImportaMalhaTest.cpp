// Mesh import: every accepted format into triangulated objects (facets, normals, material,
// placement), the refused files, and what a world does with an import.
#include "mesh/ImportaMalha.h"

#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "commands/ComandosDeArquivo.h"
#include "core/Bitmap.h"
#include "core/EsferaAlemDaJanela.h"
#include "core/Ulumivar.h"
#include "objects/Reta.h"
#include "support/MalhasDeTeste.h"
#include "support/PastaTemporaria.h"

namespace {

namespace m = malhasDeTeste;

struct Arquivo {
    std::string nome;
    std::string conteudo;
};

struct CasoFormato {
    const char* descricao;
    std::vector<Arquivo> arquivos;  // the first is imported; the others sit beside it
    TColor ambiente;
    TColor difusa;
};

// The box has 6 quads (12 facets) and one facet of zero area.
constexpr std::size_t facetasDaCaixa = 12;
constexpr TColor ambientePadrao = 0x333333;
constexpr TColor difusaPadrao = 0xB3B3B3;

// A PLY with its faces' counts written as 32-bit integers ("list int int") instead of bytes: an
// ASCII file with its lines ended by carriage returns alone, or a little-endian binary one.
std::string comContagemInt(const std::string& ply, std::size_t vertices) {
    const std::size_t fimDoCabecalho = ply.find("end_header\n") + 11;
    std::string r = ply.substr(0, fimDoCabecalho);
    r.replace(r.find("list uchar int"), 14, "list int int");
    if (ply.find("format ascii") != std::string::npos) {
        std::string corpo = ply.substr(fimDoCabecalho);
        std::replace(corpo.begin(), corpo.end(), '\n', '\r');
        return r + corpo;
    }
    std::size_t i = fimDoCabecalho + vertices * 12;
    r += ply.substr(fimDoCabecalho, vertices * 12);
    while (i < ply.size()) {
        const auto n = static_cast<std::uint32_t>(static_cast<unsigned char>(ply[i]));
        for (int b = 0; b < 4; ++b) {
            r += static_cast<char>((n >> (8 * b)) & 0xFF);
        }
        r += ply.substr(i + 1, 4 * n);
        i += 1 + 4 * n;
    }
    return r;
}

// The text with the first `de` (which it must have) replaced by `para`.
std::string comTrocado(std::string texto, const std::string& de, const std::string& para) {
    const std::size_t onde = texto.find(de);
    EXPECT_NE(onde, std::string::npos) << de;
    return onde == std::string::npos ? texto : texto.replace(onde, de.size(), para);
}

// An ASCII STL as CAD tools write it: a name of several words, lines indented with spaces and
// tabs and ended by "\r\n", none after the last.
std::string stlDeCad(const std::string& stl) {
    std::string r;
    std::size_t inicio = 0;
    for (std::size_t fim = stl.find('\n'); fim != std::string::npos;
         inicio = fim + 1, fim = stl.find('\n', inicio)) {
        const std::string linha = stl.substr(inicio, fim - inicio);
        const std::string recuo = linha.starts_with("solid") || linha.starts_with("endsolid") ? ""
                                  : linha.starts_with("vertex") ? "\t\t"
                                                                : "  ";
        r += (r.empty() ? "" : "\r\n") + recuo + linha;
    }
    return comTrocado(r, "solid malha", "solid caixa de teste");
}

// The .obj with a colour after every vertex (x y z r g b) and a comment after the first.
std::string comCorPorVertice(const std::string& obj, const std::string& cor) {
    std::string r;
    for (std::size_t inicio = 0, fim; (fim = obj.find('\n', inicio)) != std::string::npos;
         inicio = fim + 1) {
        r += obj.substr(inicio, fim - inicio);
        if (obj.compare(inicio, 2, "v ") == 0) {
            r += " " + cor;
        }
        r += inicio == 0 ? " # canto\n" : "\n";
    }
    return r;
}

std::vector<CasoFormato> casosDeFormato() {
    const m::Malha c = m::caixa();
    return {
        {"obj com mtl",
         {{"caixa.obj", m::obj(c, "barro")}, {"barro.mtl", m::mtl("barro", {0.8f, 0.4f, 0.2f})}},
         0x0F1F3D,
         0x3366CC},
        {"obj sem material", {{"caixa.obj", m::obj(c)}}, ambientePadrao, difusaPadrao},
        {"obj com cor por vertice",
         {{"caixa.obj", comCorPorVertice(m::obj(c), "0.8 0.4 0.2")}},
         0x0F1F3D,
         0x3366CC},
        {"stl ascii", {{"caixa.stl", m::stlAscii(c)}}, ambientePadrao, difusaPadrao},
        {"stl ascii de cad",
         {{"caixa.stl", stlDeCad(m::stlAscii(c))}},
         ambientePadrao,
         difusaPadrao},
        {"stl binario", {{"caixa.stl", m::stlBinario(c)}}, ambientePadrao, difusaPadrao},
        {"ply ascii com cor", {{"caixa.ply", m::plyAscii(c, {200, 100, 50})}}, 0x0F1E3C, 0x3264C8},
        {"ply binario", {{"caixa.ply", m::plyBinario(c)}}, ambientePadrao, difusaPadrao},
        {"ply ascii com contagens int e retornos",
         {{"caixa.ply", comContagemInt(m::plyAscii(c, {200, 100, 50}), c.vertices.size())}},
         0x0F1E3C,
         0x3264C8},
        {"ply com elemento desconhecido no fim",
         {{"caixa.ply", comTrocado(m::plyAscii(c, {200, 100, 50}), "end_header",
                                   "element camera 1\nproperty float k\nend_header") +
                            "1.5\n"}},
         0x0F1E3C,
         0x3264C8},
        // As an exporter of a public test model wrote it: a header line that is neither a
        // comment nor any other keyword, which the reader passes over.
        {"ply com linha solta no cabecalho",
         {{"caixa.ply", comTrocado(m::plyAscii(c, {200, 100, 50}), "element vertex",
                                   "exportado por um programa\nelement vertex")}},
         0x0F1E3C,
         0x3264C8},
        {"ply binario com contagens int",
         {{"caixa.ply", comContagemInt(m::plyBinario(c), c.vertices.size())}},
         ambientePadrao,
         difusaPadrao},
        {"gltf com material",
         {{"caixa.gltf", m::gltf(c, std::array{0.2f, 0.4f, 0.6f})}},
         0x2E1F0F,
         0x996633},
        {"glb com material",
         {{"caixa.glb", m::glb(c, std::array{0.2f, 0.4f, 0.6f})}},
         0x2E1F0F,
         0x996633},
        {"glb sem material (branco)", {{"caixa.glb", m::glb(c)}}, 0x4D4D4D, 0xFFFFFF},
        {"off", {{"caixa.off", m::off(c)}}, ambientePadrao, difusaPadrao},
        {"extensao maiuscula", {{"CAIXA.OFF", m::off(c)}}, ambientePadrao, difusaPadrao},
    };
}

struct Caixa {
    std::array<float, 3> minimo{std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::max()};
    std::array<float, 3> maximo{std::numeric_limits<float>::lowest(),
                                std::numeric_limits<float>::lowest(),
                                std::numeric_limits<float>::lowest()};
};

Caixa caixaDe(const ObjetoTriangularizado& o) {
    Caixa c;
    for (const auto& t : o.getTriangulos()) {
        for (const VistaDoPonto p : {t->getPonto1(), t->getPonto2(), t->getPonto3()}) {
            const std::array<float, 3> v{p->getX(), p->getY(), p->getZ()};
            for (std::size_t i = 0; i < 3; ++i) {
                c.minimo[i] = std::min(c.minimo[i], v[i]);
                c.maximo[i] = std::max(c.maximo[i], v[i]);
            }
        }
    }
    return c;
}

// Every facet's vector has unit length and points away from the middle of the (convex) box.
void confereNormaisParaFora(const ObjetoTriangularizado& o) {
    const Caixa c = caixaDe(o);
    for (const auto& t : o.getTriangulos()) {
        const PontoSimples& n = t->getNormal();
        EXPECT_NEAR(std::sqrt(n.getX() * n.getX() + n.getY() * n.getY() + n.getZ() * n.getZ()), 1.0,
                    1e-6);
        float fora = 0.0f;
        const std::array<float, 3> normal{n.getX(), n.getY(), n.getZ()};
        for (std::size_t i = 0; i < 3; ++i) {
            const float meio = (c.minimo[i] + c.maximo[i]) / 2.0f;
            const float daFaceta =
                (t->getPonto1()->getX() * (i == 0) + t->getPonto1()->getY() * (i == 1) +
                 t->getPonto1()->getZ() * (i == 2) + t->getPonto2()->getX() * (i == 0) +
                 t->getPonto2()->getY() * (i == 1) + t->getPonto2()->getZ() * (i == 2) +
                 t->getPonto3()->getX() * (i == 0) + t->getPonto3()->getY() * (i == 1) +
                 t->getPonto3()->getZ() * (i == 2)) /
                3.0f;
            fora += normal[i] * (daFaceta - meio);
        }
        EXPECT_GT(fora, 0.0f);
    }
}

class ImportaMalhaTest : public testing::TestWithParam<CasoFormato> {
  protected:
    std::string escreve(const CasoFormato& caso) {
        for (const auto& a : caso.arquivos) {
            pasta.escreve(a.nome, a.conteudo);
        }
        return (pasta.caminho() / caso.arquivos.front().nome).string();
    }

    PastaTemporaria pasta;
    Bitmap viewport{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
};

TEST_P(ImportaMalhaTest, ComoNoArquivo) {
    const CasoFormato& caso = GetParam();
    auto lida = importaMalha(escreve(caso), OpcoesMalha::comoNoArquivo());
    ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida)) << std::get<ErroMalha>(lida).mensagem;
    const auto& malha = std::get<MalhaImportada>(lida);
    ASSERT_EQ(malha.objetos.size(), 1u);
    const ObjetoTriangularizado& o = *malha.objetos.front();
    EXPECT_EQ(malha.facetas, facetasDaCaixa);
    EXPECT_EQ(o.getTriangulos().size(), facetasDaCaixa);
    EXPECT_EQ(malha.degeneradas, 1u);
    EXPECT_EQ(o.getNome(), std::filesystem::path(caso.arquivos.front().nome).stem().string());

    EXPECT_EQ(o.getReflexaoAmbiente(), Cor(caso.ambiente));
    EXPECT_EQ(o.getReflexaoDifusa(), Cor(caso.difusa));
    EXPECT_EQ(o.getReflexaoEspecular(), Cor(TColor{0x4D4D4D}));
    EXPECT_EQ(o.getBrilho(), 10.0f);

    const Caixa c = caixaDe(o);
    EXPECT_EQ(c.minimo, (std::array<float, 3>{0, 0, 0}));
    EXPECT_EQ(c.maximo, (std::array<float, 3>{2, 1, 1}));
    confereNormaisParaFora(o);
    for (const auto& t : o.getTriangulos()) {
        EXPECT_EQ(t->getObjeto(), &o);
    }
}

// With the first window (0..1000 in x and y at z = -1000, centre of projection 800 behind),
// the 2 x 1 x 1 box is bound by its width: 800 wide and 400 high about (500, 500), its centre
// at the depth that its bounding sphere (radius the half-diagonal, sqrt(400² + 200² + 200²))
// needs to stay in front through turns.
TEST_P(ImportaMalhaTest, AjustadaNaJanela) {
    const CasoFormato& caso = GetParam();
    Lumivar mundo(viewport);
    auto lida = importaMalha(escreve(caso), OpcoesMalha::ajustadaA(mundo.getWindow()));
    ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida)) << std::get<ErroMalha>(lida).mensagem;
    const ObjetoTriangularizado& o = *std::get<MalhaImportada>(lida).objetos.front();
    const Caixa c = caixaDe(o);
    EXPECT_FLOAT_EQ(c.minimo[0], 100.0f);
    EXPECT_FLOAT_EQ(c.maximo[0], 900.0f);
    EXPECT_FLOAT_EQ(c.minimo[1], 300.0f);
    EXPECT_FLOAT_EQ(c.maximo[1], 700.0f);
    const double centro = -1000.0 + esferaAlemDaJanela::profundidadeDoCentro(std::sqrt(240000.0));
    EXPECT_NEAR(c.minimo[2], centro - 200.0, 1e-3);
    EXPECT_NEAR(c.maximo[2], centro + 200.0, 1e-3);
    confereNormaisParaFora(o);
}

// A facet far deeper than it is wide: the width binds, so the depth grows to about 3.6e18, and
// still its nearest vertex lands where the bounding sphere puts it, beyond the window.
TEST(ImportaMalhaAjusteTest, MuitoMaisFundaQueLargaFicaAlemDaJanela) {
    PastaTemporaria pasta;
    Bitmap viewport{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
    Lumivar mundo(viewport);
    auto lida = importaMalha(pasta.escreve("funda.obj", "v 0 0 0\nv 2 0 0\nv 0 1 -9e15\nf 1 2 3\n"),
                             OpcoesMalha::ajustadaA(mundo.getWindow()));
    ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida)) << std::get<ErroMalha>(lida).mensagem;
    const Caixa c = caixaDe(*std::get<MalhaImportada>(lida).objetos.front());
    EXPECT_FLOAT_EQ(c.minimo[0], 100.0f);
    EXPECT_FLOAT_EQ(c.maximo[0], 900.0f);
    const double fundo = 400.0 * 9e15;
    const double raio = std::sqrt(400.0 * 400.0 + 200.0 * 200.0 + fundo * fundo / 4.0);
    EXPECT_FLOAT_EQ(
        c.minimo[2],
        static_cast<float>(-1000.0 + esferaAlemDaJanela::profundidadeDoCentro(raio) - fundo / 2.0));
    EXPECT_GT(c.minimo[2], -1000.0f);
}

// A material library that is a folder is no material library: the mesh comes in as when the
// .mtl is missing (the reader opened the folder as a file and left it open).
TEST(ImportaMalhaSemMaterialTest, BibliotecaQueEPastaComoAusente) {
    PastaTemporaria pasta;
    const std::string obj = m::obj(m::caixa(), "barro");
    auto ausente = importaMalha(pasta.escreve("caixa.obj", obj), OpcoesMalha::comoNoArquivo());
    std::filesystem::create_directory(pasta.caminho() / "barro.mtl");
    auto naPasta = importaMalha(pasta.escreve("caixa.obj", obj), OpcoesMalha::comoNoArquivo());
    for (const auto* lida : {&ausente, &naPasta}) {
        ASSERT_TRUE(std::holds_alternative<MalhaImportada>(*lida))
            << std::get<ErroMalha>(*lida).mensagem;
    }
    const ObjetoTriangularizado& a = *std::get<MalhaImportada>(ausente).objetos.front();
    const ObjetoTriangularizado& p = *std::get<MalhaImportada>(naPasta).objetos.front();
    EXPECT_EQ(p.getTriangulos().size(), facetasDaCaixa);
    EXPECT_EQ(p.getReflexaoAmbiente(), a.getReflexaoAmbiente());
    EXPECT_EQ(p.getReflexaoDifusa(), a.getReflexaoDifusa());
}

INSTANTIATE_TEST_SUITE_P(
    Formatos, ImportaMalhaTest, testing::ValuesIn(casosDeFormato()), [](const auto& info) {
        std::string nome = info.param.descricao;
        std::replace_if(
            nome.begin(), nome.end(),
            [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
        return nome;
    });

struct CasoRecusado {
    const char* descricao;
    std::string nome;                     // empty: the folder itself
    std::optional<std::string> conteudo;  // none: the file is not written
    const char* trechoDaMensagem;
};

std::string semOFim(std::string bytes, std::size_t n) {
    bytes.resize(bytes.size() - n);
    return bytes;
}

std::vector<CasoRecusado> casosRecusados() {
    const m::Malha c = m::caixa();
    const std::string indiceAlem =
        "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
        "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
        "0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n";
    const std::string faceta =
        "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
        "endfacet\n";
    return {
        {"vazio", "vazio.obj", "", "está vazio"},
        {"stl binario truncado", "caixa.stl", semOFim(m::stlBinario(c), 10), "Motivo: "},
        {"ply binario truncado", "caixa.ply", semOFim(m::plyBinario(c), 10), "Motivo: "},
        {"ply com indice alem dos vertices", "alem.ply", indiceAlem, "is out of range"},
        {"ply com face sem indices", "sem-indices.ply",
         std::string(indiceAlem).replace(indiceAlem.find("3 0 1 3"), 7, "0"), "mNumIndices is 0"},
        {"obj so com pontos e linhas", "linhas.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2 3\np 1\n",
         "nenhuma face"},
        {"obj so com faceta degenerada", "plana.obj", "v 0 0 0\nv 1 0 0\nv 2 0 0\nf 1 2 3\n",
         "1 degeneradas"},
        {"ply binario com nome de obj", "caixa.obj", m::plyBinario(c), "não é de um arquivo .obj"},
        {"stl ascii com nome de ply", "caixa.ply", m::stlAscii(c), "não é de um arquivo .ply"},
        {"glb cortado", "cortado.glb", semOFim(m::glb(c), 1), "Motivo: "},
        {"gltf com nome de off", "caixa.off", m::gltf(c), "não é de um arquivo .off"},
        {"outro formato", "caixa.txt", "caixa", "não é aceito"},
        {"pasta", "", "", "é uma pasta"},
        {"arquivo que nao existe", "nenhum.obj", std::nullopt, "não foi encontrado"},
    };
}

// Inputs that once faulted the reader inside the program (found by fuzz runs, or of the same
// kinds), which checks made before the reading refused: now each ends in an import or a
// refusal, never in a fault of the program.
std::vector<CasoRecusado> casosQueFalhavamNoLeitor() {
    const m::Malha c = m::caixa();
    const std::string indiceAlem =
        "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
        "property float z\nelement face 1\nproperty list uchar int vertex_indices\nend_header\n"
        "0 0 0\n1 0 0\n0 1 0\n3 0 1 3\n";
    const std::string faceta =
        "facet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\nvertex 0 1 0\nendloop\n"
        "endfacet\n";
    return {

        // What the fuzzer found: "solid" glued to a name of 0xff bytes, then "facet normal" on
        // the same line with no number after it; the reader gave up on the normal and left the
        // solid's mesh and node behind. It leaves them behind whenever it gives up on an ASCII
        // file, as on the shapes after it.
        {"stl ascii do fuzzer", "achado.stl",
         "solid\xff\xff\xff$\xff\xff   facet normal     \xff\xff\xff", nullptr},
        {"stl ascii com vertice que nao e numero", "letra.stl",
         "solid a\n" + comTrocado(faceta, "vertex 0 0 0", "vertex 0 y 0") + "endsolid a\n",
         nullptr},
        {"stl ascii com faceta de dois vertices", "curta.stl",
         "solid a\n" + comTrocado(faceta, "vertex 0 1 0\n", "") + "endsolid a\n", nullptr},
        {"stl ascii cortado no meio da faceta", "cortado.stl",
         "solid a\n" + faceta + faceta.substr(0, faceta.find("vertex 1")), nullptr},
        {"stl ascii com nome longo demais", "nome.stl",
         "solid " + std::string(1024, 'n') + "\n" + faceta + "endsolid\n", nullptr},
        // The reader ends a line at a carriage return alone, so here a second solid starts after
        // "endsolid", with a facet of one vertex.
        {"stl ascii com retorno sozinho", "retorno.stl",
         "solid a\n" + faceta + "endsolid a\rsolid b facet normal 0 0 1 vertex 0 0 0\n", nullptr},
        {"ply ascii com valor que nao e numero", "letra.ply",
         std::string(indiceAlem).replace(indiceAlem.find("1 0 0"), 1, "x"), nullptr},
        {"ply com contagem maior que o arquivo", "muitos.ply",
         std::string(indiceAlem).replace(indiceAlem.find("vertex 3"), 8, "vertex 4000000000"),
         nullptr},
        {"ply sem fim de cabecalho", "sem-fim.ply",
         indiceAlem.substr(0, indiceAlem.find("end_header")), nullptr},
        {"ply com elemento declarado duas vezes", "duas-vezes.ply",
         std::string(indiceAlem)
             .insert(indiceAlem.find("end_header"),
                     "element face 1\nproperty list uchar int vertex_indices\n")
             .append("3 0 1 2\n"),
         nullptr},
        // What the fuzzer found: a header line the reader does not know, with "property" inside
        // a word, so that it read the rest as numbers and left memory behind.
        {"ply com linha solta no cabecalho", "solta.ply",
         std::string(indiceAlem)
             .insert(indiceAlem.find("element face"), "3 0 3 ntproperty uchar alpha\n"),
         nullptr},
        {"ply com primeira linha a mais", "primeira.ply", std::string(indiceAlem).insert(3, "\xd0"),
         nullptr},
        // What the fuzzer found: a property line of more words than a property has, after
        // which the reader took a vertex's list count from the wrong bytes and reserved 8 GiB.
        {"ply com propriedade de palavras a mais", "palavras.ply",
         comTrocado(indiceAlem, "property float z",
                    "property list int int vertex_indicesproperty list int int v float z"),
         nullptr},
        // What the fuzzer found: a second format line, which the reader does not read, so that
        // the counts were read in the other byte order.
        {"ply com formato declarado duas vezes", "dois-formatos.ply",
         comTrocado(indiceAlem, "element face", "format binary_big_endian 1.0\nelement face"),
         nullptr},
        {"ply sem formato na segunda linha", "sem-formato.ply",
         comTrocado(indiceAlem, "format ascii 1.0\n", "comment nada\nformat ascii 1.0\n"), nullptr},
        // What the fuzzer found: an element line holding a property's words, which the reader
        // read as a property of the element before.
        {"ply com propriedade na linha do elemento", "elemento.ply",
         comTrocado(indiceAlem, "element vertex 3",
                    "element property list int int vertex_indicesvertex 3"),
         nullptr},
        // What the fuzzer found: the reader took the number that an element's name starts with
        // for its count, and reserved 85 GiB.
        {"ply com elemento de nome numerico", "numerico.ply",
         comTrocado(indiceAlem, "element face 1", "element 55555555555face 1"), nullptr},
        {"ply com palavra do cabecalho no nome", "nome.ply",
         comTrocado(indiceAlem, "float z", "float zend_header"), nullptr},
        // What the fuzzer found: the reader passes over an element it does not know without
        // reading its values, and took a vertex's bytes for a face's count of 1.7 billion.
        {"ply com elemento desconhecido antes das faces", "desconhecido.ply",
         comTrocado(indiceAlem, "element vertex 3", "element vertice 3"), nullptr},
        // The reader skips a property of a type it does not know, and reads the next one's
        // values in its place.
        {"ply com tipo desconhecido", "int64.ply", comTrocado(indiceAlem, "float y", "int64 y"),
         nullptr},
        {"ply com contagem de lista fracionaria", "lista-real.ply",
         comTrocado(indiceAlem, "list uchar int", "list float int"), nullptr},
        {"ply ascii com lista maior que a linha", "lista-longa.ply",
         comTrocado(indiceAlem, "3 0 1 3", "4000000000 0 1 2"), nullptr},
        {"ply ascii com contagem negativa", "lista-negativa.ply",
         comTrocado(comTrocado(indiceAlem, "list uchar int", "list int int"), "3 0 1 3",
                    "-1 0 1 2"),
         nullptr},
        // What the fuzzer found: the reader takes what a short line lacks from the next line,
        // and read a vertex's coordinate as a face's count.
        {"ply ascii com linha curta", "curta.ply", comTrocado(indiceAlem, "1 0 0\n", "1 0\n0\n"),
         nullptr},
        {"ply ascii com linha longa", "longa.ply", comTrocado(indiceAlem, "1 0 0\n", "1 0 0 7\n"),
         nullptr},
        {"ply ascii que termina antes das faces", "curto.ply",
         indiceAlem.substr(0, indiceAlem.find("3 0 1 3")), nullptr},
        {"ply ascii com linha vazia entre os elementos", "vazia.ply",
         comTrocado(indiceAlem, "0 1 0\n", "0 1 0\n\n\n"), nullptr},
        {"ply binario com lista maior que o arquivo", "lista-enorme.ply",
         [&] {
             std::string p = comContagemInt(m::plyBinario(c), c.vertices.size());
             p[p.find("end_header\n") + 11 + c.vertices.size() * 12 + 3] = '\x7f';
             return p;
         }(),
         nullptr},
        // What the fuzzer found: past the end of the file the reader reads newlines, four of
        // which made a count of 168,430,090.
        {"ply binario com contagens int truncado", "truncado.ply",
         semOFim(comContagemInt(m::plyBinario(c), c.vertices.size()), 14), nullptr},
        {"ply binario com lista negativa", "lista-negativa.ply",
         [&] {
             std::string p = comContagemInt(m::plyBinario(c), c.vertices.size());
             p.replace(p.find("end_header\n") + 11 + c.vertices.size() * 12, 4, "\xff\xff\xff\xff");
             return p;
         }(),
         nullptr},
        {"ply binario que comeca com fim de linha", "nova-linha.ply",
         [&] {
             std::string p = m::plyBinario(c);
             p[p.find("end_header\n") + 11] = '\n';
             return p;
         }(),
         nullptr},
        {"obj com face alem dos vertices", "alem.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 4\n",
         nullptr},
        {"obj com indice negativo alem", "negativo.obj", "v 0 0 0\nv 1 0 0\nf -1 -2 -3\nv 0 1 0\n",
         nullptr},
        {"obj com normal alem das normais", "normal.obj",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//2 3//1\n", nullptr},
        {"obj com vertice mal escrito", "torto.obj", "v 0 0 0\nv 1 0 0\nv x 1 0\nf 1 2 3\n",
         nullptr},
        // What the fuzzer found: a vertex of seven numbers, which the reader leaves out, so that
        // a face of a later group pointed past the vertices it kept, and the group before (with
        // its vertex colours) was left behind.
        {"obj com vertice de sete numeros", "sete.obj",
         "v 0 0 0 1 0 0\nv 1 0 0 1 0 0\nv 0 1 0 1 0 0\nv 0 0 1 5 6 7 8\nf 1 2 3\ng outro\n"
         "f 1 2 4\n",
         nullptr},
        // The reader counts the numbers of a vertex without one that starts with a point, and
        // with those of a comment; the vertex it leaves out shifts every later index.
        {"obj com vertice de numero que comeca com ponto", "meio.obj",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 .5\nf 1 2 3\ng outro\nf 1 2 4\n", nullptr},
        {"obj com vertice de comentario com numeros", "comentario.obj",
         "v 0 0 0\nv 1 0 0 # 2 3\nv 0 1 0\nv 0 0 1\nf 1 2 3\n", nullptr},
        {"obj com linha de um so vertice", "ponto.obj",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\ng outro\nl 1\n", nullptr},
        {"obj com linha de um vertice e uma barra", "barra.obj",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\ng outro\nl / 2\n", nullptr},
        // What the fuzzer found: the reader took "lod" for a line of one vertex, and "f5125"
        // for a face (here past the vertices), and left memory behind.
        {"obj com lod", "lod.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nlod 1\n", nullptr},
        {"obj com f colado", "colado.obj",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvt 0 0\nf 1/1/1 3/1/1 2/1/1\ng lado\n"
         "f5125 1//1 2//1 4//1\n",
         nullptr},
        // What the fuzzer found: the reader reads "v" followed by a vertical tab as nothing, so
        // the face's "-4" pointed past its vertices.
        {"obj com v e tabulacao vertical", "vt.obj",
         "v\v0 0 0\nv 2 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf -4 -2 -1\n", nullptr},
        // What the fuzzer found: the reader takes "f#1//1" for a face, whose "-4" pointed past
        // its vertices ("#" glued to the letter starts no comment to it).
        {"obj com f e comentario colado", "cerquilha.obj",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf#1 -4 -2 -1\n", nullptr},
        // The reader reads a line that starts with a space or a tab as nothing, and ends lines at
        // carriage returns, form feeds and NULs.
        {"obj com vertice recuado", "recuado.obj", "v 0 0 0\n  v 1 0 0\nv 0 1 0\nf 1 2 3\n",
         nullptr},
        {"obj com comentario ate um retorno", "retorno.obj",
         "v 0 0 0\nv 1 0 0\nv 0 1 0\n# nada\rf 1 2 4\n", nullptr},
        {"obj com barra que continua a linha", "barra.obj",
         "# nada \\\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 2 3 4\n", nullptr},
        {"gltf com buffer fora de base64", "ruim.gltf",
         [&] {
             std::string g = m::gltf(c);
             g.insert(g.find(";base64,") + 10, "!");
             return g;
         }(),
         nullptr},
        // What the fuzzer found: the reader takes any parameter that starts with "base64" for
        // base64, and left behind what it decoded of data that was not.
        {"gltf com parametro base64 colado", "colado.gltf",
         comTrocado(m::gltf(c), ";base64,", ";base64AAAA,!"), nullptr},
        {"gltf com escape no endereco de dados", "barra.gltf",
         comTrocado(m::gltf(c), "application/octet", "application\\/octet"), nullptr},
        {"gltf com data escrito com escapes", "escapes.gltf",
         comTrocado(m::gltf(c), "\"data:", "\"dat\\u0061:"), nullptr},
        {"gltf com tipo de dados longo", "longo.gltf",
         [&] {
             std::string g = m::gltf(c);
             g.insert(g.find("octet-stream"), std::string(60, 'x'));
             return g;
         }(),
         nullptr},
        {"gltf com indices vec3 alem da vista", "vec3.gltf",
         comTrocado(m::gltf(c), R"("count":39,"type":"SCALAR")", R"("count":39,"type":"VEC3")"),
         nullptr},
        {"gltf com indices vec3 dentro da vista", "vec3.gltf",
         comTrocado(m::gltf(c), R"("count":39,"type":"SCALAR")", R"("count":13,"type":"VEC3")"),
         nullptr},
        {"gltf com vista alem do buffer", "vista.gltf",
         comTrocado(m::gltf(c), R"("byteOffset":108,"byteLength":156)",
                    R"("byteOffset":108,"byteLength":157)"),
         nullptr},
        {"gltf fundo demais", "fundo.gltf",
         comTrocado(m::gltf(c), R"("scene":0)",
                    R"("scene":0,"extras":)" + std::string(70, '[') + std::string(70, ']')),
         nullptr},
        // What the fuzzer found: a JSON chunk said to be of 1 GiB, which the reader allocated.
        {"glb com json de 1 GiB", "enorme.glb",
         [&] {
             std::string g = m::glb(c);
             g[15] = '\x40';
             return g;
         }(),
         nullptr},
        // What the fuzzer found: a header whose length (0) leaves out the JSON chunk, whose own
        // length (1.7 GiB) the reader allocated while it looked at the file.
        {"glb de comprimento menor que o primeiro pedaco", "curto.glb",
         [&] {
             std::string g = m::glb(c);
             g.replace(8, 4, std::string(4, '\0'));
             g[15] = '\x6d';
             return g;
         }(),
         nullptr},
        // What the fuzzer found: a count line of two numbers, so that the reader took the next
        // lines for what they are not, and read outside memory.
        {"off com contagens incompletas", "achado.off",
         "OFF\n# caixa 0\n1 1\n 3 0 2 1\n30\n0 1 0\n0 0 1\n3 2 1\n0 2 1\n3 0\n# \xaf"
         "caixa\n4 4 6\n0 0 0\n1 1\n 3 0 2 1\n3 0 1i 3\n3 302  \n3 1 2 3 3 2\n3 1 2 3\n",
         nullptr},
        {"off com contagens na linha do cabecalho", "uma-linha.off",
         comTrocado(m::off(c), "OFF\n", "OFF "), nullptr},
        {"off com face alem dos vertices", "alem.off",
         comTrocado(m::off(c), "4 0 3 2 1", "4 0 3 2 9"), nullptr},
        {"off com face de mais de nove cantos", "longa.off",
         comTrocado(m::off(c), "4 0 3 2 1", "10 0 3 2 1 0 3 2 1 0 3"), nullptr},
        {"off com face de menos indices que os cantos", "curta.off",
         comTrocado(m::off(c), "4 0 3 2 1", "4 0 3 2"), nullptr},
        {"off com comentario entre as faces", "comentario.off",
         comTrocado(m::off(c), "4 0 3 2 1", "# tampa\n4 0 3 2 1"), nullptr},
        {"off com linha de espacos entre as faces", "espacos.off",
         comTrocado(m::off(c), "4 0 3 2 1", " \t\n4 0 3 2 1"), nullptr},
        {"off que termina antes das faces", "cortado.off",
         m::off(c).substr(0, m::off(c).find("4 0 3 2 1")), nullptr},
    };
}

class MalhaRecusadaTest : public testing::TestWithParam<CasoRecusado> {
  protected:
    std::string caminho(const CasoRecusado& caso) {
        if (caso.nome.empty()) {
            return pasta.caminho().string();
        }
        if (!caso.conteudo) {
            return (pasta.caminho() / caso.nome).string();
        }
        return pasta.escreve(caso.nome, *caso.conteudo);
    }

    PastaTemporaria pasta;
    Bitmap viewport{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
};

TEST_P(MalhaRecusadaTest, DizPorQue) {
    const CasoRecusado& caso = GetParam();
    auto lida = importaMalha(caminho(caso), OpcoesMalha::comoNoArquivo());
    ASSERT_TRUE(std::holds_alternative<ErroMalha>(lida));
    EXPECT_NE(std::get<ErroMalha>(lida).mensagem.find(caso.trechoDaMensagem), std::string::npos)
        << std::get<ErroMalha>(lida).mensagem;
}

// The world keeps its objects and its picture: nothing appended, nothing drawn.
TEST_P(MalhaRecusadaTest, MundoFicaComoEstava) {
    const CasoRecusado& caso = GetParam();
    Lumivar mundo(viewport);
    mundo.adicionaReta(std::make_unique<Reta>("reta", std::make_unique<Ponto>("a", 100, 100, 0),
                                              std::make_unique<Ponto>("b", 900, 800, 0)));
    int desenhos = 0;
    mundo.setAvisoNovaImagem([&] { ++desenhos; });
    const std::vector<std::uint32_t> antes(
        viewport.getDados(), viewport.getDados() + viewport.getLargura() * viewport.getAltura());
    auto feito = importaMalhaNoMundo(mundo, caminho(caso), true);
    ASSERT_TRUE(std::holds_alternative<ErroMalha>(feito));
    EXPECT_EQ(mundo.getObjetos().size(), 1u);
    EXPECT_EQ(desenhos, 0);
    EXPECT_TRUE(std::equal(antes.begin(), antes.end(), viewport.getDados()));
}

INSTANTIATE_TEST_SUITE_P(Recusas, MalhaRecusadaTest, testing::ValuesIn(casosRecusados()),
                         [](const auto& info) {
                             std::string nome = info.param.descricao;
                             std::replace(nome.begin(), nome.end(), ' ', '_');
                             return nome;
                         });

// Each input ends in an import or in a refusal that says why, the importing process alive; a
// refused one leaves the world as it was. The reader's time is cut short for the inputs on
// which it would spin.
class EntradaQueFalhavaTest : public MalhaRecusadaTest {};

TEST_P(EntradaQueFalhavaTest, ImportaOuRecusaSemFalhaDoPrograma) {
    const CasoRecusado& caso = GetParam();
    Lumivar mundo(viewport);
    mundo.adicionaReta(std::make_unique<Reta>("reta", std::make_unique<Ponto>("a", 100, 100, 0),
                                              std::make_unique<Ponto>("b", 900, 800, 0)));
    OpcoesMalha opcoes =
        OpcoesMalha::paraOMundo(mundo.getWindow(), mundo.getMatrizDeNormalizacao(), true);
    opcoes.leitor.processador = std::chrono::seconds(2);
    opcoes.leitor.relogio = std::chrono::seconds(20);
    auto lida = importaMalha(caminho(caso), opcoes);
    if (const auto* erro = std::get_if<ErroMalha>(&lida)) {
        EXPECT_FALSE(erro->mensagem.empty());
        EXPECT_EQ(mundo.getObjetos().size(), 1u);
        return;
    }
    const ResumoImportacao r = acrescentaMalha(mundo, std::move(std::get<MalhaImportada>(lida)));
    EXPECT_GT(r.facetas, 0u);
    EXPECT_EQ(mundo.getObjetos().size(), 1u + r.objetos);
}

INSTANTIATE_TEST_SUITE_P(Achados, EntradaQueFalhavaTest,
                         testing::ValuesIn(casosQueFalhavamNoLeitor()), [](const auto& info) {
                             std::string nome = info.param.descricao;
                             std::replace(nome.begin(), nome.end(), ' ', '_');
                             return nome;
                         });

// A file of several meshes (an OBJ's objects, an ASCII STL's solids, the last one without a
// line end) gives one object per mesh, named after the file and the mesh.
TEST(ImportaMalhaVariasTest, UmObjetoPorMalhaComONomeDela) {
    const auto faceta = [](const std::string& normal, const std::array<const char*, 3>& v) {
        return "facet normal " + normal + "\nouter loop\nvertex " + v[0] + "\nvertex " + v[1] +
               "\nvertex " + v[2] + "\nendloop\nendfacet\n";
    };
    const std::string stl = "solid base\n" + faceta("0 0 -1", {"0 0 0", "0 1 0", "1 0 0"}) +
                            "endsolid base\nsolid lado\n" +
                            faceta("0 -1 0", {"0 0 0", "1 0 0", "0 0 1"}) +
                            faceta("-1 0 0", {"0 0 0", "0 0 1", "0 1 0"}) + "endsolid lado";
    const std::array<Arquivo, 2> arquivos{
        Arquivo{"par.obj",
                "v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\no base\nf 1 3 2\no lado\nf 1 2 4\nf 1 4 3\n"},
        Arquivo{"par.stl", stl}};
    for (const Arquivo& a : arquivos) {
        SCOPED_TRACE(a.nome);
        PastaTemporaria pasta;
        auto lida = importaMalha(pasta.escreve(a.nome, a.conteudo), OpcoesMalha::comoNoArquivo());
        ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida))
            << std::get<ErroMalha>(lida).mensagem;
        const auto& malha = std::get<MalhaImportada>(lida);
        ASSERT_EQ(malha.objetos.size(), 2u);
        EXPECT_EQ(malha.objetos[0]->getNome(), "par - base");
        EXPECT_EQ(malha.objetos[0]->getTriangulos().size(), 1u);
        EXPECT_EQ(malha.objetos[1]->getNome(), "par - lado");
        EXPECT_EQ(malha.objetos[1]->getTriangulos().size(), 2u);
        EXPECT_EQ(malha.facetas, 3u);
    }
}

// The world with an import, two lights and ray tracing on.
class MalhaNoMundoTest : public testing::Test {
  protected:
    std::unique_ptr<Lumivar> mundoComLuzes() {
        auto mundo = std::make_unique<Lumivar>(viewport);
        for (const auto& [x, y, z] :
             {std::array{100.0f, 900.0f, -1500.0f}, std::array{900.0f, 200.0f, -1200.0f}}) {
            auto luz = std::make_unique<Ponto>("luz", x, y, z);
            luz->setLuz(true);
            mundo->acrescentaObjeto(std::move(luz));
        }
        return mundo;
    }

    ResumoImportacao importa(Lumivar& mundo) {
        auto feito =
            importaMalhaNoMundo(mundo, pasta.escreve("caixa.off", m::off(m::caixa())), true);
        if (auto* e = std::get_if<ErroMalha>(&feito)) {
            ADD_FAILURE() << e->mensagem;
            return {};
        }
        return std::get<ResumoImportacao>(feito);
    }

    static Lumivar::Imagem tracada(Lumivar& mundo) {
        mundo.setModoRayTracing(true);
        mundo.rotacionaY(20.0f);  // facets seen at an angle: shading differs from face to face
        return mundo.getImagem();
    }

    PastaTemporaria pasta;
    Bitmap viewport{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
};

TEST_F(MalhaNoMundoTest, AcrescentaEDesenhaUmaVez) {
    auto mundo = mundoComLuzes();
    int desenhos = 0;
    mundo->setAvisoNovaImagem([&] { ++desenhos; });
    const ResumoImportacao r = importa(*mundo);
    EXPECT_EQ(r.objetos, 1u);
    EXPECT_EQ(r.facetas, facetasDaCaixa);
    EXPECT_EQ(r.degeneradas, 1u);
    ASSERT_EQ(mundo->getObjetos().size(), 3u);
    EXPECT_NE(dynamic_cast<ObjetoTriangularizado*>(mundo->getObjetos()[2].get()), nullptr);
    EXPECT_EQ(desenhos, 1);
}

TEST_F(MalhaNoMundoTest, SalvaEReabertaDaAMesmaImagem) {
    auto mundo = mundoComLuzes();
    importa(*mundo);
    const std::string arquivo = (pasta.caminho() / "importada.lmv").string();
    const auto salvo = mundo->salvaMundo(arquivo);
    ASSERT_TRUE(salvo) << salvo.erro().mensagem;
    const Lumivar::Imagem original = tracada(*mundo);

    Bitmap outro{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
    Lumivar reaberto(outro);
    const auto lido = reaberto.carregaMundo(arquivo);
    ASSERT_TRUE(lido) << lido.erro().mensagem;
    const Lumivar::Imagem relida = tracada(reaberto);
    EXPECT_TRUE(relida == original);
    // The picture shows the box (about 330 x 160 pixels), not an empty one.
    std::size_t cobertos = 0;
    for (const auto& linha : original) {
        for (std::size_t x = 0; x + 2 < linha.size(); x += 3) {
            cobertos += linha[x] != 255 || linha[x + 1] != 255 || linha[x + 2] != 255;
        }
    }
    EXPECT_GT(cobertos, 40000u);
}

TEST_F(MalhaNoMundoTest, TracadoIgualComUmaEDuasThreads) {
    auto um = mundoComLuzes();
    importa(*um);
    um->setThreads(1);
    auto dois = mundoComLuzes();
    importa(*dois);
    dois->setThreads(2);
    EXPECT_TRUE(tracada(*um) == tracada(*dois));
}

// A wavy sheet of n x n quads seen at an angle: neighbouring facets share their vertices, and
// many land on the same pixels.
m::Malha lencol(int n, float passo = 1.0f, float origem = 0.0f) {
    m::Malha l;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            l.vertices.push_back(
                {origem + passo * static_cast<float>(i), origem + passo * static_cast<float>(j),
                 passo * static_cast<float>(std::sin(i * 0.3) * std::cos(j * 0.2) * 6.0)});
        }
    }
    const auto v = [n](int i, int j) { return static_cast<std::uint32_t>(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            l.faces.push_back({v(i, j), v(i + 1, j), v(i + 1, j + 1), v(i, j + 1)});
        }
    }
    return l;
}

// A big mesh's faces are gone through in slices side by side: the facets keep the file's order,
// and the degenerate ones of every slice are dropped and counted.
TEST(ImportaMalhaGrandeTest, FacetasNaOrdemDoArquivoEDegeneradasDasDuasMetades) {
    constexpr std::uint32_t n = 130;  // 33,800 facets and the degenerate ones
    m::Malha malha;
    const auto v = [](std::uint32_t i, std::uint32_t j) { return j * (n + 1) + i; };
    for (std::uint32_t j = 0; j <= n; ++j) {
        for (std::uint32_t i = 0; i <= n; ++i) {
            malha.vertices.push_back({static_cast<float>(i), static_cast<float>(j),
                                      static_cast<float>((i * 7 + j * 3) % 5)});
        }
    }
    const auto emLinha = static_cast<std::uint32_t>(malha.vertices.size());
    malha.vertices.insert(malha.vertices.end(), {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    std::size_t degeneradas = 0;
    for (std::uint32_t j = 0; j < n; ++j) {
        for (std::uint32_t i = 0; i < n; ++i) {
            malha.faces.push_back({v(i, j), v(i + 1, j), v(i + 1, j + 1)});
            malha.faces.push_back({v(i, j), v(i + 1, j + 1), v(i, j + 1)});
            if ((i + j * n) % 4000 == 0) {
                malha.faces.push_back({emLinha, emLinha + 1, emLinha + 2});
                ++degeneradas;
            }
        }
    }
    ASSERT_GE(degeneradas, 4u);
    PastaTemporaria pasta;
    const auto lida = importaMalha(pasta.escreve("grande.ply", m::plyBinario(malha)),
                                   OpcoesMalha::comoNoArquivo());
    ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida));
    const MalhaImportada& importada = std::get<MalhaImportada>(lida);
    EXPECT_EQ(importada.degeneradas, degeneradas);
    ASSERT_EQ(importada.objetos.size(), 1u);
    const auto& triangulos = importada.objetos[0]->getTriangulos();
    ASSERT_EQ(triangulos.size(), 2u * n * n);
    std::size_t k = 0;
    for (const auto& face : malha.faces) {
        if (face[0] == emLinha) {
            continue;
        }
        const VistaDoTriangulo t = triangulos[k++];
        for (const auto& [ponto, vertice] :
             {std::pair{t.getPonto1(), face[0]}, std::pair{t.getPonto2(), face[1]},
              std::pair{t.getPonto3(), face[2]}}) {
            ASSERT_EQ(ponto->getX(), malha.vertices[vertice][0]) << k;
            ASSERT_EQ(ponto->getY(), malha.vertices[vertice][1]) << k;
        }
    }
}

// The facets a file may give follow its size limit: 20 million per GiB, never fewer than the
// default's (a small limit keeps small files as they were).
TEST(ImportaMalhaLimiteTest, FacetasPorGibibyteDoLimite) {
    const std::pair<std::uintmax_t, std::size_t> casos[] = {
        {1024, 20'000'000},
        {std::uintmax_t{1} << 30, 20'000'000},
        {std::uintmax_t{3} << 29, 30'000'000},
        {std::uintmax_t{5} << 30, 100'000'000},
        {std::uintmax_t{1} << 40, 20'480'000'000},
    };
    for (const auto& [bytes, facetas] : casos) {
        EXPECT_EQ(importacaoDeMalha::facetasMaximasPara(bytes), facetas) << bytes;
    }
    EXPECT_EQ(importacaoDeMalha::getTamanhoMaximo(), importacaoDeMalha::tamanhoMaximoDoArquivo);
}

// The first picture of an import is drawn from the facets as flat arrays: it is the picture
// that drawing the new objects gives, in both projections, for a small mesh and one drawn on
// two cores, fitted or kept as in the file, with other objects in the world and a turned
// window (the mesh is then seen through a matrix with every entry in play).
TEST(ImportaMalhaPrimeiraImagemTest, IgualAoDesenhoDosObjetos) {
    PastaTemporaria pasta;
    struct Caso {
        const char* nome;
        std::string arquivo;
        bool ajusta;
    };
    const std::vector<Caso> casos = {
        {"a box, fitted", pasta.escreve("caixa.off", m::off(m::caixa())), true},
        {"a sheet of 41,472 facets, fitted",
         pasta.escreve("lencol.ply", m::plyBinario(lencol(144))), true},
        {"a sheet in view as in the file",
         pasta.escreve("lencol-no-mundo.ply", m::plyBinario(lencol(144, 4.0f, 200.0f))), false},
    };
    for (const Caso& c : casos) {
        for (const bool paralela : {true, false}) {
            const std::string caso =
                std::string(c.nome) + (paralela ? ", parallel" : ", perspective");
            Bitmap viewport{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
            Lumivar mundo(viewport);
            mundo.acrescentaObjeto(
                std::make_unique<Reta>("reta", std::make_unique<Ponto>("a", 100.0f, 100.0f, 10.0f),
                                       std::make_unique<Ponto>("b", 900.0f, 700.0f, 50.0f)));
            mundo.setParalela(paralela);
            mundo.rotacionaY(25.0f);
            mundo.rotacionaX(-15.0f);
            const auto pixels = [](const Bitmap& b) {
                return std::vector<std::uint32_t>(
                    b.getDados(), b.getDados() + static_cast<std::size_t>(b.getLargura()) *
                                                     static_cast<std::size_t>(b.getAltura()));
            };
            const auto antes = pixels(mundo.getBitmap());
            const auto feito = importaMalhaNoMundo(mundo, c.arquivo, c.ajusta);
            ASSERT_TRUE(std::holds_alternative<ResumoImportacao>(feito)) << caso;
            const auto primeira = pixels(mundo.getBitmap());
            mundo.redesenha();
            EXPECT_TRUE(primeira == pixels(mundo.getBitmap())) << caso;
            std::size_t daMalha = 0;  // the mesh is in the picture
            for (std::size_t i = 0; i < primeira.size(); ++i) {
                daMalha += primeira[i] != antes[i];
            }
            EXPECT_GT(daMalha, 300u) << caso;
        }
    }
}

// The example meshes: the same tilted torus of 36 x 16 quads in every format.
TEST(ImportaMalhaExemplosTest, CadaFormatoDaOMesmoToro) {
    Bitmap viewport{GeometriaViewport::ladoPadrao, GeometriaViewport::ladoPadrao};
    Lumivar mundo(viewport);
    for (const char* nome : {"toro.obj", "toro.stl", "toro.ply", "toro.gltf", "toro.glb",
                             "toro.off", "toro.ac", "toro.x", "toro.dxf"}) {
        SCOPED_TRACE(nome);
        auto lida = importaMalha(std::string(LUMIVAR_EXAMPLES_DIR "/") + nome,
                                 OpcoesMalha::ajustadaA(mundo.getWindow()));
        ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida))
            << std::get<ErroMalha>(lida).mensagem;
        const auto& malha = std::get<MalhaImportada>(lida);
        EXPECT_EQ(malha.objetos.size(), 1u);
        EXPECT_EQ(malha.facetas, 36u * 16u * 2u);
        EXPECT_EQ(malha.degeneradas, 0u);
    }
}

// The facets of a scene as assimp's own read gives them (polygons triangulated): the triangles
// of every mesh, once for each node that places it.
std::size_t facetasDoProprioLeitor(const aiScene& cena, const aiNode& no) {
    std::size_t n = 0;
    for (unsigned i = 0; i < no.mNumMeshes; ++i) {
        const aiMesh& malha = *cena.mMeshes[no.mMeshes[i]];
        for (unsigned f = 0; f < malha.mNumFaces; ++f) {
            n += malha.mFaces[f].mNumIndices == 3 ? 1 : 0;
        }
    }
    for (unsigned i = 0; i < no.mNumChildren; ++i) {
        n += facetasDoProprioLeitor(cena, *no.mChildren[i]);
    }
    return n;
}

// Six times the volume that the facets enclose, positive when they face out.
double volumeOrientado(const ObjetoTriangularizado& o) {
    double v = 0.0;
    for (const auto& t : o.getTriangulos()) {
        const auto p = [](const VistaDoPonto& q) {
            return std::array<double, 3>{q->getX(), q->getY(), q->getZ()};
        };
        const auto a = p(t->getPonto1());
        const auto b = p(t->getPonto2());
        const auto c = p(t->getPonto3());
        v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
             a[2] * (b[0] * c[1] - b[1] * c[0]);
    }
    return v;
}

// The examples of formats beyond the first six (the same torus): as many facets as assimp's own
// read of the file gives, facing out, where the .obj's are, with the file's colour.
TEST(ImportaMalhaExemplosTest, FormatosNovosComAsFacetasDoProprioLeitor) {
    auto doObj = importaMalha(LUMIVAR_EXAMPLES_DIR "/toro.obj", OpcoesMalha::comoNoArquivo());
    ASSERT_TRUE(std::holds_alternative<MalhaImportada>(doObj));
    const Caixa caixaDoObj = caixaDe(*std::get<MalhaImportada>(doObj).objetos.front());
    const struct {
        const char* nome;
        std::size_t facetas;
        TColor difusa;
    } casos[] = {
        {"toro.ac", 1152, 0xE58CB2},   // its material, 0.7 0.55 0.9
        {"toro.x", 1152, 0x4DBF59},    // its material, 0.35 0.75 0.3
        {"toro.dxf", 1152, 0x999999},  // the reader's grey for a layer without colour
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const std::string arquivo = std::string(LUMIVAR_EXAMPLES_DIR "/") + c.nome;
        Assimp::Importer proprio;
        const aiScene* cena = proprio.ReadFile(arquivo, aiProcess_Triangulate);
        ASSERT_NE(cena, nullptr) << proprio.GetErrorString();
        EXPECT_EQ(facetasDoProprioLeitor(*cena, *cena->mRootNode), c.facetas);

        auto lida = importaMalha(arquivo, OpcoesMalha::comoNoArquivo());
        ASSERT_TRUE(std::holds_alternative<MalhaImportada>(lida))
            << std::get<ErroMalha>(lida).mensagem;
        const auto& malha = std::get<MalhaImportada>(lida);
        EXPECT_EQ(malha.facetas, c.facetas);
        ASSERT_EQ(malha.objetos.size(), 1u);
        EXPECT_EQ(malha.objetos[0]->getReflexaoDifusa(), Cor(c.difusa));
        EXPECT_GT(volumeOrientado(*malha.objetos[0]), 0.0);
        const Caixa caixa = caixaDe(*malha.objetos[0]);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(caixa.minimo[i], caixaDoObj.minimo[i], 1e-5);
            EXPECT_NEAR(caixa.maximo[i], caixaDoObj.maximo[i], 1e-5);
        }
    }
}

}  // namespace
