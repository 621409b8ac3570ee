#include "raytracing/ImportaMalha.h"

#include <assimp/BaseImporter.h>
#include <assimp/material.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <assimp/ProgressHandler.hpp>

#include <algorithm>
#include <array>
#include <assimp/Importer.hpp>
#include <atomic>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>

#include "core/Cancelamento.h"
#include "objects/AlocadorGrande.h"
#include "objects/FormatoMundo.h"
#include "raytracing/AjusteNaJanela.h"
#include "raytracing/ConfereFaces.h"
#include "raytracing/ConfereGltf.h"
#include "raytracing/ConfereObj.h"
#include "raytracing/ConfereOff.h"
#include "raytracing/ConferePly.h"
#include "raytracing/ConfereStl.h"
#include "raytracing/EmDuasPartes.h"
#include "raytracing/MontagemDeFacetas.h"
#include "raytracing/NormalDaFaceta.h"
#include "raytracing/PreparoDaMalha.h"
#include "raytracing/SistemaDeArquivosComuns.h"

namespace {

namespace fs = std::filesystem;
using Vetor = AjusteNaJanela::Vetor;

// The coefficients as packed colours, each channel the nearest byte (halves up): 0.3 is 77/255,
// 0.7 is 179/255, 0.2 is 51/255.
constexpr TColor especularPadrao = 0x4D4D4D;
constexpr TColor difusaPadrao = 0xB3B3B3;
constexpr TColor ambientePadrao = 0x333333;
constexpr float brilhoPadrao = 10.0f;
// Used when the file gives a colour: a diffuse channel of 0.5 gives an ambient of 0.15, packed as
// 38.
constexpr double ambientePorDifusa = 0.3;

std::string entreAspas(const std::string& arquivo) {
    return "\"" + fs::path(arquivo).filename().string() + "\"";
}

ErroMalha erro(std::string mensagem) {
    return ErroMalha{std::move(mensagem)};
}

// Keeps the dot, so "Peca.OBJ" gives ".obj", the form in extensoesAceitas. The lambda takes an
// unsigned char because tolower is undefined for negative values, which accented bytes can be in a
// plain char.
std::string extensaoMinuscula(const std::string& arquivo) {
    std::string e = fs::path(arquivo).extension().string();
    std::transform(e.begin(), e.end(), e.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return e;
}

bool extensaoAceita(const std::string& extensao) {
    return std::any_of(std::begin(importacaoDeMalha::extensoesAceitas),
                       std::end(importacaoDeMalha::extensoesAceitas),
                       [&](const char* e) { return extensao == e; });
}

// The file itself, before any reader sees it.
std::optional<ErroMalha> confereArquivo(const std::string& arquivo) {
    // The overloads that take an error_code report a failure here instead of throwing, so a path
    // that cannot be examined ends as a message like the other refusals.
    std::error_code falha;
    const auto estado = fs::status(arquivo, falha);
    if (falha || !fs::exists(estado)) {
        return erro("O arquivo " + entreAspas(arquivo) + " não foi encontrado.");
    }
    if (fs::is_directory(estado)) {
        return erro(entreAspas(arquivo) + " é uma pasta, não um arquivo de malha.");
    }
    // A device or a pipe has no file size for the checks below to rely on.
    if (!fs::is_regular_file(estado)) {
        return erro(entreAspas(arquivo) + " não é um arquivo comum.");
    }
    if (!extensaoAceita(extensaoMinuscula(arquivo))) {
        return erro("O formato de " + entreAspas(arquivo) +
                    " não é aceito. Malhas 3D aceitas: .obj, .stl, .ply, .gltf, .glb e .off.");
    }
    // On failure file_size returns the largest value of its type, so falha has to be tested before
    // the size is compared; otherwise an unreadable file would be reported as too big.
    const auto tamanho = fs::file_size(arquivo, falha);
    if (falha) {
        return erro("O arquivo " + entreAspas(arquivo) + " não pôde ser lido.");
    }
    if (tamanho == 0) {
        return erro("O arquivo " + entreAspas(arquivo) + " está vazio.");
    }
    // The limit itself is accepted: 1073741824 bytes pass and one more is refused.
    if (tamanho > importacaoDeMalha::tamanhoMaximoDoArquivo) {
        return erro("O arquivo " + entreAspas(arquivo) + " tem " + std::to_string(tamanho) +
                    " bytes; o limite é 1 GiB.");
    }
    return std::nullopt;
}

// The readers of this assimp that claim the extension (without its dot).
std::vector<Assimp::BaseImporter*> leitoresDaExtensao(const Assimp::Importer& importador,
                                                      const std::string& extensao) {
    std::vector<Assimp::BaseImporter*> leitores;
    for (std::size_t i = 0; i < importador.GetImporterCount(); ++i) {
        Assimp::BaseImporter* leitor = importador.GetImporter(i);
        // A new set for each reader, because GetExtensionList adds to the set it is given: a
        // shared one would make a reader match extensions claimed by those before it.
        std::set<std::string> extensoes;
        leitor->GetExtensionList(extensoes);
        if (extensoes.count(extensao) != 0) {
            // The importer keeps ownership of its readers; the list holds plain pointers that are
            // good while the importer lives.
            leitores.push_back(leitor);
        }
    }
    return leitores;
}

// A file of another format given one of the accepted names is refused before it is parsed as
// what it is not. An STL carries no signature in binary (its 80-byte header is free text):
// its reader decides from the content (the size that the facet count gives, or "solid"), and
// only an ASCII one is checked.
std::optional<ErroMalha> confereConteudo(const Assimp::Importer& importador,
                                         const std::string& arquivo, const std::string& extensao) {
    const auto naoLido = [&](const std::string& motivo) {
        return erro("O arquivo " + entreAspas(arquivo) + " não pôde ser lido como malha.\n" +
                    motivo);
    };
    if (extensao == ".stl") {
        const auto motivo = confereStl(arquivo);
        return motivo ? std::optional(naoLido(*motivo)) : std::nullopt;
    }
    if (const auto motivo = extensao == ".glb" ? confereContainerGlb(arquivo) : std::nullopt) {
        return naoLido(*motivo);
    }
    SistemaDeArquivosComuns sistema;
    const auto leitores = leitoresDaExtensao(importador, extensao.substr(1));
    const bool reconhecido = std::any_of(leitores.begin(), leitores.end(), [&](auto* leitor) {
        return leitor->CanRead(arquivo, &sistema, true);
    });
    if (!reconhecido) {
        return erro("O conteúdo de " + entreAspas(arquivo) + " não é de um arquivo " + extensao +
                    ".");
    }
    // Inputs on which the reader would leave memory behind.
    const std::optional<std::string> motivo = extensao == ".obj"    ? confereObj(arquivo)
                                              : extensao == ".ply"  ? conferePly(arquivo)
                                              : extensao == ".gltf" ? confereGltf(arquivo, false)
                                              : extensao == ".glb"  ? confereGltf(arquivo, true)
                                              : extensao == ".off"  ? confereOff(arquivo)
                                                                    : std::nullopt;
    if (motivo) {
        return naoLido(*motivo);
    }
    return std::nullopt;
}

// Tells whether the reader that actually read the file belongs to an accepted format. ReadFile may
// settle on a reader by content when the one for the extension does not take the file, so this is
// asked after the read. The index is -1 when the importer recorded none, and that is refused.
bool leitorAceito(const Assimp::Importer& importador, int indice) {
    if (indice < 0 || static_cast<std::size_t>(indice) >= importador.GetImporterCount()) {
        return false;
    }
    std::set<std::string> extensoes;
    importador.GetImporter(static_cast<std::size_t>(indice))->GetExtensionList(extensoes);
    return std::any_of(extensoes.begin(), extensoes.end(),
                       [](const std::string& e) { return extensaoAceita("." + e); });
}

// --- From the scene to facets -------------------------------------------------------------

// One mesh as a node places it: its vertices in the node's (accumulated) coordinates and the
// facets that are kept, as vertex index triples in the order that keeps them facing out.
struct Instancia {
    const aiMesh* malha = nullptr;
    VetorGrande<Vetor> vertices;
    VetorGrande<std::array<unsigned, 3>> facetas;
};

// Applies the matrix to a column vector, with the translation in the fourth column: a4 = 5 alone
// moves (1, 2, 3) to (6, 2, 3). The coordinates are widened to double first, so that the products
// and sums lose less precision.
Vetor transformado(const aiMatrix4x4& m, const aiVector3D& p) {
    const double x = p.x;
    const double y = p.y;
    const double z = p.z;
    return {m.a1 * x + m.a2 * y + m.a3 * z + m.a4, m.b1 * x + m.b2 * y + m.b3 * z + m.b4,
            m.c1 * x + m.c2 * y + m.c3 * z + m.c4};
}

// How often the import reports its progress: every so many facets.
constexpr unsigned facetasPorMarco = 4096;

// assimp's reading reported on a Progresso; a cancelled one stops the reader.
class ProgressoDoLeitor : public Assimp::ProgressHandler {
  public:
    explicit ProgressoDoLeitor(Progresso& progresso) : progresso(progresso) {}

    // Answers whether the reader should go on. A negative fraction means that the progress is
    // unknown and is not reported. A Cancelamento thrown by informa is turned into false here, so
    // that it does not unwind through assimp's own code; importa asks progresso again after the
    // read and throws it from there.
    bool Update(float fracao) override {
        // Some readers go on to the end whatever this answers; nothing more is reported then.
        if (progresso.cancelado()) {
            return false;
        }
        try {
            if (fracao >= 0.0f) {
                progresso.informa(fracao);
            }
            return true;
        } catch (const Cancelamento&) {
            return false;
        }
    }

  private:
    Progresso& progresso;
};

// The handler set on the importer for as long as this lives; the importer is given none of
// its own to delete.
class ProgressoNoImportador {
  public:
    ProgressoNoImportador(Assimp::Importer& importador, Progresso* progresso)
        : importador(importador) {
        // Without a progresso the importer keeps its default handler.
        if (progresso != nullptr) {
            leitor = std::make_unique<ProgressoDoLeitor>(*progresso);
            importador.SetProgressHandler(leitor.get());
        }
    }
    // The importer deletes a handler that is still set when it is destroyed, and leitor would
    // delete the same object. Setting null first puts the default back. In importa this object is
    // declared after the importer, so it is destroyed before it.
    ~ProgressoNoImportador() {
        if (leitor) {
            importador.SetProgressHandler(nullptr);
        }
    }
    ProgressoNoImportador(const ProgressoNoImportador&) = delete;
    ProgressoNoImportador& operator=(const ProgressoNoImportador&) = delete;

  private:
    Assimp::Importer& importador;
    std::unique_ptr<ProgressoDoLeitor> leitor;
};

// The faces [de, ate) of a mesh: the facets kept (vertex triples in the order that keeps them
// facing out), the degenerate ones counted, the vertices of the kept ones marked in usados;
// stopped at the first face that names a vertex the mesh does not have, or at a kept facet
// beyond `limite`, with the reason in falha.
struct FacesColetadas {
    VetorGrande<std::array<unsigned, 3>> facetas;
    std::size_t degeneradas = 0;
    std::optional<ErroMalha> falha;
};

FacesColetadas coletaFaces(const aiMesh& malha, std::span<const Vetor> vertices, bool espelha,
                           unsigned de, unsigned ate, std::size_t limite,
                           std::vector<std::atomic<bool>>& usados, const std::atomic<bool>& parar,
                           Progresso* progresso) {
    FacesColetadas feitas;
    feitas.facetas.reserve(ate - de);
    for (unsigned f = de; f < ate; ++f) {
        if (f % facetasPorMarco == 0) {
            if (parar.load(std::memory_order_relaxed)) {
                break;
            }
            if (progresso != nullptr) {
                progresso->informa(static_cast<double>(f) / malha.mNumFaces);
            }
        }
        const aiFace& face = malha.mFaces[f];
        if (face.mNumIndices != 3) {
            continue;  // a point or a line
        }
        std::array<unsigned, 3> indices{face.mIndices[0], face.mIndices[1], face.mIndices[2]};
        if (std::any_of(indices.begin(), indices.end(),
                        [&](unsigned i) { return i >= malha.mNumVertices; })) {
            feitas.falha = erro("Uma face da malha aponta para um vértice que não existe.");
            break;
        }
        if (espelha) {
            std::swap(indices[1], indices[2]);
        }
        if (!normalDaFaceta::temArea(vertices[indices[0]], vertices[indices[1]],
                                     vertices[indices[2]])) {
            ++feitas.degeneradas;
            continue;
        }
        if (feitas.facetas.size() == limite) {
            feitas.falha = erro("A malha tem mais de " +
                                std::to_string(importacaoDeMalha::facetasMaximas) + " faces.");
            break;
        }
        for (unsigned i : indices) {
            usados[i].store(true, std::memory_order_relaxed);
        }
        feitas.facetas.push_back(indices);
    }
    return feitas;
}

class ColetaDeFacetas {
  public:
    ColetaDeFacetas(const aiScene& cena, AjusteNaJanela* ajuste, Progresso* progresso)
        : cena(cena), ajuste(ajuste), progresso(progresso) {}

    // The root must not be null, which importa checks. A default aiMatrix4x4 is the identity, so
    // the root's own transformation is the first to take effect.
    std::optional<ErroMalha> coleta() { return visita(*cena.mRootNode, aiMatrix4x4(), 0); }

    std::vector<Instancia> instancias;
    // Kept facets over all the instances, held to facetasMaximas as one total and not per mesh.
    std::size_t facetas = 0;
    std::size_t degeneradas = 0;

  private:
    std::optional<ErroMalha> visita(const aiNode& no, const aiMatrix4x4& pai, int profundidade) {
        // Bounds the recursion, so that a file with a very long chain of nested nodes cannot
        // exhaust the stack.
        if (profundidade > importacaoDeMalha::profundidadeMaximaDosNos) {
            return erro("A árvore de nós da malha tem mais de " +
                        std::to_string(importacaoDeMalha::profundidadeMaximaDosNos) + " níveis.");
        }
        // The parent's matrix goes on the left, so the node's own transformation applies first: a
        // child shifted by 1 under a parent that scales by 2 has its origin at 2, where the
        // reverse order would leave it at 1.
        const aiMatrix4x4 m = pai * no.mTransformation;
        for (unsigned i = 0; i < no.mNumMeshes; ++i) {
            if (no.mMeshes[i] >= cena.mNumMeshes) {
                return erro("Um nó da malha aponta para uma malha que não existe.");
            }
            if (auto falha = instancia(*cena.mMeshes[no.mMeshes[i]], m)) {
                return falha;
            }
        }
        for (unsigned i = 0; i < no.mNumChildren; ++i) {
            if (auto falha = visita(*no.mChildren[i], m, profundidade + 1)) {
                return falha;
            }
        }
        return std::nullopt;
    }

    std::optional<ErroMalha> instancia(const aiMesh& malha, const aiMatrix4x4& m) {
        Instancia nova;
        nova.malha = &malha;
        nova.vertices.resize(malha.mNumVertices);
        const bool grande = malha.mNumFaces >= elementosParaDividir;
        paraCadaEmDuasPartes(nova.vertices.size(), grande, [&](std::size_t i) {
            nova.vertices[i] = transformado(m, malha.mVertices[i]);
        });
        const bool espelha = m.Determinant() < 0.0f;
        std::vector<std::atomic<bool>> usados(malha.mNumVertices);
        // In two halves side by side only when the limit on facets cannot be reached in this
        // mesh: reaching it must stop at the same face as going through them in order.
        const bool dividir =
            grande && facetas + malha.mNumFaces <= importacaoDeMalha::facetasMaximas;
        const unsigned meio = dividir ? malha.mNumFaces / 2 : malha.mNumFaces;
        std::array<FacesColetadas, 2> metades;
        emDuasPartes(dividir, [&](int parte, const std::atomic<bool>& parar) {
            const auto i = static_cast<std::size_t>(parte);
            metades[i] = coletaFaces(malha, nova.vertices, espelha, parte == 0 ? 0 : meio,
                                     parte == 0 ? meio : malha.mNumFaces,
                                     importacaoDeMalha::facetasMaximas - facetas, usados, parar,
                                     parte == 0 ? progresso : nullptr);
        });
        for (FacesColetadas& metade : metades) {
            degeneradas += metade.degeneradas;
            if (metade.falha) {
                return metade.falha;
            }
            facetas += metade.facetas.size();
        }
        nova.facetas = std::move(metades[0].facetas);
        nova.facetas.insert(nova.facetas.end(), metades[1].facetas.begin(),
                            metades[1].facetas.end());
        // The box takes each vertex of a kept facet once, however many facets share it.
        if (ajuste != nullptr) {
            for (std::size_t i = 0; i < nova.vertices.size(); ++i) {
                if (usados[i].load(std::memory_order_relaxed)) {
                    ajuste->inclui(nova.vertices[i]);
                }
            }
        }
        instancias.push_back(std::move(nova));
        return std::nullopt;
    }

    const aiScene& cena;
    AjusteNaJanela* ajuste;
    Progresso* progresso;
};

// The facets that the scene's meshes hold (each counted once, within the import's limit): what
// the building is expected to make.
std::size_t facetasPrevistas(const aiScene& cena) {
    std::size_t facetas = 0;
    for (unsigned i = 0; i < cena.mNumMeshes; ++i) {
        facetas += cena.mMeshes[i]->mNumFaces;
    }
    return std::min(facetas, importacaoDeMalha::facetasMaximas);
}

// --- Material ------------------------------------------------------------------------------

TColor canal(double valor, int deslocamento) {
    // Values that are not finite become 0 before the clamp, because clamp lets a NaN through and
    // lround has no defined result for it. An infinite channel therefore also gives 0, while 1.7
    // is limited to 1.
    const double limitado = std::isfinite(valor) ? std::clamp(valor, 0.0, 1.0) : 0.0;
    return static_cast<TColor>(std::lround(limitado * 255.0)) << deslocamento;
}

// Red goes in the lowest byte: {1.0, 0.5, 0.0} gives 255, 128 (from 127.5) and 0, packed as
// 0x0080FF.
TColor empacota(const std::array<double, 3>& cor) {
    return canal(cor[0], 0) | canal(cor[1], 8) | canal(cor[2], 16);
}

// The plain mean of the first colour set, alpha left out, with each vertex weighing the same
// whatever the size of its facets: one red and one blue vertex give (0.5, 0, 0.5). An object has a
// single kd, so varying colours have to be reduced to one.
std::optional<std::array<double, 3>> corDasVertices(const aiMesh& malha) {
    if (!malha.HasVertexColors(0) || malha.mNumVertices == 0) {
        return std::nullopt;
    }
    std::array<double, 3> soma{};
    for (unsigned i = 0; i < malha.mNumVertices; ++i) {
        soma[0] += malha.mColors[0][i].r;
        soma[1] += malha.mColors[0][i].g;
        soma[2] += malha.mColors[0][i].b;
    }
    const double n = malha.mNumVertices;
    return std::array<double, 3>{soma[0] / n, soma[1] / n, soma[2] / n};
}

// The diffuse colour that the file gives the mesh, if it gives one: assimp hands every mesh a
// material, but an .obj without .mtl, an STL, a PLY and an OFF only get its stand-in.
std::optional<std::array<double, 3>> corDifusa(const aiScene& cena, const aiMesh& malha,
                                               const std::string& extensao) {
    // Vertex colours win over a material and are accepted from any format, which is how a coloured
    // .ply or .off gets its colour.
    if (auto cor = corDasVertices(malha)) {
        return cor;
    }
    const bool temMaterial = extensao == ".gltf" || extensao == ".glb" || extensao == ".obj";
    // The index is checked here because it is used just below to reach into the scene's material
    // array.
    if (!temMaterial || malha.mMaterialIndex >= cena.mNumMaterials) {
        return std::nullopt;
    }
    const aiMaterial& material = *cena.mMaterials[malha.mMaterialIndex];
    aiString nome;
    material.Get(AI_MATKEY_NAME, nome);
    if (extensao == ".obj" && std::string(nome.C_Str()) == AI_DEFAULT_MATERIAL_NAME) {
        return std::nullopt;
    }
    aiColor4D cor;
    // A material that defines no diffuse colour counts as no colour, and the defaults then apply.
    if (material.Get(AI_MATKEY_COLOR_DIFFUSE, cor) != AI_SUCCESS) {
        return std::nullopt;
    }
    return std::array<double, 3>{cor.r, cor.g, cor.b};
}

// --- Building the objects ----------------------------------------------------------------

// Where the placement puts a point: escala * (p - origem) + destino; and the matrix that gives
// it its normalised coordinates, if any.
struct Colocacao {
    // The default values leave a point where the file puts it, which is what an import without a
    // window fit uses.
    double escala = 1.0;
    Vetor origem{};
    Vetor destino{};
    // Not owned. In importa it points to the matrix held by the result being built, which outlives
    // the calls to constroi.
    const Matriz* normalizacao = nullptr;
};

// With escala 2, origem 10 and destino 100, a coordinate of 13 becomes 2 * 3 + 100 = 106. The
// arithmetic is done in double and narrowed once at the end; comoRelido then gives the value that
// a saved world would read back, so the facets are built from the same numbers before and after
// saving.
std::array<float, 3> noMundo(const Vetor& p, const Colocacao& c) {
    std::array<float, 3> r{};
    for (std::size_t i = 0; i < 3; ++i) {
        r[i] = formatoMundo::comoRelido(
            static_cast<float>(c.escala * (p[i] - c.origem[i]) + c.destino[i]));
    }
    return r;
}

// Every vertex where the placement puts it; a big mesh's in two halves side by side.
VetorGrande<std::array<float, 3>> colocados(std::span<const Vetor> vertices, const Colocacao& c) {
    VetorGrande<std::array<float, 3>> feitos(vertices.size());
    paraCadaEmDuasPartes(vertices.size(), vertices.size() >= elementosParaDividir,
                         [&](std::size_t i) { feitos[i] = noMundo(vertices[i], c); });
    return feitos;
}

// Here total counts the instances that have facets, and indice is the position among them from 0.
// For "casa.obj" with two such meshes, an unnamed second one becomes "casa - malha 2"; with just
// one the name is "casa".
std::string nomeDoObjeto(const std::string& arquivo, const Instancia& instancia, std::size_t indice,
                         std::size_t total) {
    std::string nome = fs::path(arquivo).stem().string();
    if (total > 1) {
        const std::string daMalha = instancia.malha->mName.C_Str();
        nome += " - " + (daMalha.empty() ? "malha " + std::to_string(indice + 1) : daMalha);
    }
    return nome;
}

struct Construcao {
    std::unique_ptr<ObjetoTriangularizado> objeto;
    std::size_t degeneradas = 0;
    MalhaImportada::Plana plana;
};

Construcao constroi(const aiScene& cena, const Instancia& instancia, const std::string& nome,
                    const std::string& extensao, const Colocacao& colocacao, Progresso* progresso) {
    TColor ka = ambientePadrao;
    TColor kd = difusaPadrao;
    if (const auto difusa = corDifusa(cena, *instancia.malha, extensao)) {
        kd = empacota(*difusa);
        ka = empacota({ambientePorDifusa * (*difusa)[0], ambientePorDifusa * (*difusa)[1],
                       ambientePorDifusa * (*difusa)[2]});
    }
    Construcao feita;
    feita.objeto =
        std::make_unique<ObjetoTriangularizado>(nome, ka, kd, especularPadrao, brilhoPadrao);

    const auto vertices = colocados(instancia.vertices, colocacao);
    auto montadas = montaFacetas(vertices, instancia.facetas, colocacao.normalizacao, progresso);
    feita.degeneradas = montadas.degeneradas;
    feita.objeto->setTriangulos(std::move(montadas.triangulos));
    feita.plana = {std::move(montadas.normalizados), std::move(montadas.facetas)};
    return feita;
}

}  // namespace

namespace {

// The import; a cancelled progresso throws Cancelamento.
std::variant<MalhaImportada, ErroMalha> importa(const std::string& arquivo,
                                                const OpcoesMalha& opcoes, Progresso* progresso) {
    if (progresso != nullptr) {
        progresso->etapa("Lendo malha...");
    }
    if (auto falha = confereArquivo(arquivo)) {
        return *falha;
    }
    const std::string extensao = extensaoMinuscula(arquivo);
    Assimp::Importer importador;
    importador.SetIOHandler(std::make_unique<SistemaDeArquivosComuns>().release());
    if (auto falha = confereConteudo(importador, arquivo, extensao)) {
        return *falha;
    }
    // Read, then checked, then triangulated: the triangulation trusts the faces it is given.
    const ProgressoNoImportador comProgresso(importador, progresso);
    const aiScene* cena = importador.ReadFile(arquivo, 0);
    if (progresso != nullptr && progresso->cancelado()) {
        throw Cancelamento{};
    }
    if (cena == nullptr) {
        return erro("Não foi possível ler a malha de " + entreAspas(arquivo) +
                    ".\nMotivo: " + importador.GetErrorString());
    }
    if (const auto motivo = confereFaces(*cena)) {
        return erro("O arquivo " + entreAspas(arquivo) + " não pôde ser lido como malha.\n" +
                    *motivo);
    }
    cena = importador.ApplyPostProcessing(aiProcess_Triangulate | aiProcess_ValidateDataStructure);
    if (progresso != nullptr && progresso->cancelado()) {
        throw Cancelamento{};
    }
    if (cena == nullptr) {
        return erro("Não foi possível ler a malha de " + entreAspas(arquivo) +
                    ".\nMotivo: " + importador.GetErrorString());
    }
    if (!leitorAceito(importador, importador.GetPropertyInteger("importerIndex", -1))) {
        return erro("O arquivo " + entreAspas(arquivo) + " não é uma malha " + extensao + ".");
    }
    if (cena->mRootNode == nullptr) {
        return erro("O arquivo " + entreAspas(arquivo) + " não tem nenhuma face para importar.");
    }

    // The memory of the objects to be built is filled in on another thread from now on, while
    // this one walks the facets and places the vertices.
    const PreparoDaMalha preparo(facetasPrevistas(*cena));
    std::optional<AjusteNaJanela> ajuste = opcoes.ajuste;
    if (progresso != nullptr) {
        progresso->etapa("Conferindo faces...");
    }
    ColetaDeFacetas coleta(*cena, ajuste ? &*ajuste : nullptr, progresso);
    if (auto falha = coleta.coleta()) {
        return *falha;
    }
    if (coleta.facetas == 0) {
        std::string motivo =
            "O arquivo " + entreAspas(arquivo) + " não tem nenhuma face para importar";
        if (coleta.degeneradas > 0) {
            motivo += " (" + std::to_string(coleta.degeneradas) + " degeneradas descartadas)";
        }
        return erro(motivo + ".");
    }

    Colocacao colocacao =
        ajuste ? Colocacao{ajuste->getEscala(), ajuste->getOrigem(), ajuste->getDestino()}
               : Colocacao{};
    MalhaImportada importada;
    if (opcoes.normalizacao) {
        importada.normalizadaCom = opcoes.normalizacao;
        colocacao.normalizacao = &*importada.normalizadaCom;
    }
    importada.degeneradas = coleta.degeneradas;
    std::size_t comFacetas = 0;
    for (const Instancia& i : coleta.instancias) {
        comFacetas += i.facetas.empty() ? 0 : 1;
    }
    if (progresso != nullptr) {
        progresso->etapa("Montando objetos...");
    }
    std::size_t indice = 0;
    for (const Instancia& instancia : coleta.instancias) {
        if (instancia.facetas.empty()) {
            continue;
        }
        auto feita =
            constroi(*cena, instancia, nomeDoObjeto(arquivo, instancia, indice, comFacetas),
                     extensao, colocacao, progresso);
        ++indice;
        importada.degeneradas += feita.degeneradas;
        if (feita.objeto->getTriangulos().empty()) {
            continue;
        }
        importada.facetas += feita.objeto->getTriangulos().size();
        importada.objetos.push_back(std::move(feita.objeto));
        if (importada.normalizadaCom) {
            importada.planas.push_back(std::move(feita.plana));
        }
    }
    if (importada.objetos.empty()) {
        return erro("O arquivo " + entreAspas(arquivo) + " não tem nenhuma face para importar (" +
                    std::to_string(importada.degeneradas) + " degeneradas descartadas).");
    }
    return importada;
}

}  // namespace

std::variant<MalhaImportada, ErroMalha> importaMalha(const std::string& arquivo,
                                                     const OpcoesMalha& opcoes) {
    // Null turns off the reports and the cancellation checks, so this overload has no cancelled
    // answer.
    return importa(arquivo, opcoes, nullptr);
}

std::variant<MalhaImportada, ErroMalha, Cancelamento> importaMalha(const std::string& arquivo,
                                                                   const OpcoesMalha& opcoes,
                                                                   Progresso& progresso) {
    try {
        auto feita = importa(arquivo, opcoes, &progresso);
        // A variant of two types does not convert to one of three, so each alternative is taken
        // out and moved on its own.
        if (auto* falha = std::get_if<ErroMalha>(&feita)) {
            return std::move(*falha);
        }
        return std::move(std::get<MalhaImportada>(feita));
    } catch (const Cancelamento& cancelamento) {
        // By now the exception has unwound importa, releasing the importer, its scene and the
        // objects built so far.
        return cancelamento;
    }
}
