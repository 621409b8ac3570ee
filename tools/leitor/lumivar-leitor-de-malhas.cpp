// lumivar-leitor-de-malhas: the helper process that reads one mesh file for Lumivar. Started by
// the import (mesh/ImportaMalha) with the file's path as its one argument and its standard
// output on a pipe, under the limits its parent set (address space, processor time, no file
// writes, no new privileges). It opens the file and those it names beside it, then shuts itself
// in (FiltroDoLeitor: no more opens, no sockets), reads the file with assimp, triangulates, and
// writes the mesh or the reason it read none to its standard output (MensagemDoLeitor). A fault
// of the reader ends only this process, which the parent reports as a refusal.
#include <assimp/BaseImporter.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <unistd.h>

#include <algorithm>
#include <assimp/Importer.hpp>
#include <cctype>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mesh/CompanheirosDoArquivo.h"
#include "mesh/MensagemDoLeitor.h"
#include "tools/leitor/EnvioDaCena.h"
#include "tools/leitor/FiltroDoLeitor.h"
#include "tools/leitor/InicioDoLeitor.h"
#include "tools/leitor/SaidaDaMensagem.h"
#include "tools/leitor/SistemaDeArquivosAbertos.h"

namespace {

namespace md = mensagemDoLeitor;

int recusa(SaidaDaMensagem& saida, md::Recusa motivo, const std::string& texto = {}) {
    saida.bytes(md::assinatura, sizeof md::assinatura);
    saida.valor(static_cast<std::uint8_t>(md::Tipo::recusa));
    saida.valor(static_cast<std::uint8_t>(motivo));
    saida.texto(texto, md::textoMaximo);
    saida.envia();
    return 0;
}

std::string extensaoMinuscula(const std::string& arquivo) {
    std::string e = std::filesystem::path(arquivo).extension().string();
    std::transform(e.begin(), e.end(), e.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

bool reivindica(Assimp::BaseImporter& leitor, const std::string& extensao) {
    std::set<std::string> extensoes;
    leitor.GetExtensionList(extensoes);
    return extensoes.count(extensao.substr(1)) != 0;
}

// Whether a reader that claims the extension recognises the content. An STL carries no
// signature in binary (its 80-byte header is free text): its reader decides from the content.
bool conteudoReconhecido(Assimp::Importer& importador, const std::string& arquivo,
                         const std::string& extensao) {
    static const std::set<std::string> comAssinatura{".obj", ".ply", ".gltf", ".glb", ".off"};
    if (comAssinatura.count(extensao) == 0) {
        return true;
    }
    for (std::size_t i = 0; i < importador.GetImporterCount(); ++i) {
        Assimp::BaseImporter* leitor = importador.GetImporter(i);
        if (reivindica(*leitor, extensao) &&
            leitor->CanRead(arquivo, importador.GetIOHandler(), true)) {
            return true;
        }
    }
    return false;
}

bool leitorAceito(const Assimp::Importer& importador, const std::string& extensao) {
    const int indice = importador.GetPropertyInteger("importerIndex", -1);
    return indice >= 0 && static_cast<std::size_t>(indice) < importador.GetImporterCount() &&
           reivindica(*importador.GetImporter(static_cast<std::size_t>(indice)), extensao);
}

int le(const std::string& arquivo, SaidaDaMensagem& saida) {
    const std::string extensao = extensaoMinuscula(arquivo);
    auto sistema = std::make_unique<SistemaDeArquivosAbertos>();
    if (!sistema->abre(arquivo)) {
        return recusa(saida, md::Recusa::arquivo, "o arquivo não pôde ser aberto");
    }
    for (const std::string& companheiro : companheirosDoArquivo(arquivo, extensao)) {
        sistema->abre(companheiro);
    }
    if (!instalaFiltroDoLeitor()) {
        return recusa(saida, md::Recusa::arquivo, "o filtro de chamadas não pôde ser instalado");
    }
    Assimp::Importer importador;
    importador.SetIOHandler(sistema.release());
    if (!conteudoReconhecido(importador, arquivo, extensao)) {
        return recusa(saida, md::Recusa::conteudo);
    }
    // Read, then triangulated and checked, as two steps.
    const aiScene* cena = importador.ReadFile(arquivo, 0);
    if (cena != nullptr) {
        cena =
            importador.ApplyPostProcessing(aiProcess_Triangulate | aiProcess_ValidateDataStructure);
    }
    if (cena == nullptr) {
        return recusa(saida, md::Recusa::leitura, importador.GetErrorString());
    }
    if (!leitorAceito(importador, extensao)) {
        return recusa(saida, md::Recusa::outroLeitor);
    }
    if (const auto motivo = confereNos(*cena)) {
        return recusa(saida, *motivo);
    }
    enviaCena(*cena, extensao, saida);
    // The whole message is out. Its end is told at once (the parent reads until the output
    // closes, which an ending process would only do once its memory is gone), and the scene is
    // left to the system rather than freed piece by piece: for a mesh of millions of vertices
    // either would hold the parent up.
    ::close(STDOUT_FILENO);
    ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    preparaLeitor();
    if (argc != 2) {
        return md::codigoUso;
    }
    SaidaDaMensagem saida(STDOUT_FILENO);
    return le(argv[1], saida);
}
