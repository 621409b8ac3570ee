/*
 * Checks a scene's node tree and then streams its meshes to a SaidaDaMensagem in one walk.
 * confereNos must have returned nothing before enviaCena runs, because the walk dereferences the
 * root, the children and the meshes without testing them again. Envio carries the accumulated
 * matrix down the tree, and for each mesh it writes a header, the vertices, the triangles and the
 * normals, in that order. The header holds the counts, so they are worked out before any element
 * is written. Points and lines add up over the whole walk and go out after the last mesh.
 */
#include "tools/leitor/EnvioDaCena.h"

#include <assimp/material.h>

#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

namespace {

namespace md = mensagemDoLeitor;

// Elements gathered before each call to bytes. It bounds the scratch vectors whatever the mesh's
// size: 4096 transformed vertices of three doubles take 98304 bytes.
constexpr std::size_t verticesPorPedaco = 4096;

// The root has depth 0, so a node at exactly profundidadeMaxima still passes. Testing before going
// down bounds the recursion here, and with it the one in Envio::visita.
std::optional<md::Recusa> confereNo(const aiScene& cena, const aiNode& no, int profundidade) {
    if (profundidade > md::profundidadeMaxima) {
        return md::Recusa::arvoreFunda;
    }
    // The index is compared with mNumMeshes before it is used, so mMeshes is not read past its
    // end.
    for (unsigned i = 0; i < no.mNumMeshes; ++i) {
        if (no.mMeshes[i] >= cena.mNumMeshes || cena.mMeshes[no.mMeshes[i]] == nullptr) {
            return md::Recusa::noSemMalha;
        }
    }
    for (unsigned i = 0; i < no.mNumChildren; ++i) {
        if (no.mChildren[i] == nullptr) {
            return md::Recusa::semNos;
        }
        if (auto recusa = confereNo(cena, *no.mChildren[i], profundidade + 1)) {
            return recusa;
        }
    }
    return std::nullopt;
}

// The coordinates are widened first so that the products and sums are done in double. The
// translation is the fourth column (a4, b4, c4); the fourth row is not applied.
std::array<double, 3> transformado(const aiMatrix4x4& m, const aiVector3D& p) {
    const double x = p.x;
    const double y = p.y;
    const double z = p.z;
    return {m.a1 * x + m.a2 * y + m.a3 * z + m.a4, m.b1 * x + m.b2 * y + m.b3 * z + m.b4,
            m.c1 * x + m.c2 * y + m.c3 * z + m.c4};
}

// How the node turns a normal: the inverse transpose of its 3x3 part, as the cofactors times the
// sign of the determinant (the same direction). With the winding undone where the node mirrors,
// a normal so turned stays on the side the facet faces. None for a node that flattens.
std::optional<std::array<std::array<double, 3>, 3>> giroDasNormais(const aiMatrix4x4& m) {
    const std::array<std::array<double, 3>, 3> a{
        {{m.a1, m.a2, m.a3}, {m.b1, m.b2, m.b3}, {m.c1, m.c2, m.c3}}};
    std::array<std::array<double, 3>, 3> c{};
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 0; j < 3; ++j) {
            const std::size_t i1 = (i + 1) % 3, i2 = (i + 2) % 3;
            const std::size_t j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // Taking the indices cyclically gives each cofactor its sign without a separate
            // factor: for i = 0, j = 1 this is a12 * a20 - a10 * a22, already the negated minor.
            c[i][j] = a[i1][j1] * a[i2][j2] - a[i1][j2] * a[i2][j1];
        }
    }
    const double det = a[0][0] * c[0][0] + a[0][1] * c[0][1] + a[0][2] * c[0][2];
    // A scale of (2, 1, 0) has determinant 0 and stops here; a NaN passes the first test and is
    // caught by isfinite.
    if (!(det != 0.0) || !std::isfinite(det)) {
        return std::nullopt;
    }
    // Example: a mirror diag(-1, 1, 1) has cofactors diag(1, -1, -1) and determinant -1. Negated
    // they are diag(-1, 1, 1), so a normal along x turns round and one along y stays.
    if (det < 0.0) {
        for (auto& linha : c) {
            for (double& v : linha) {
                v = -v;
            }
        }
    }
    return c;
}

// A file's normal turned and made unit; zeros when it has no direction.
std::array<float, 3> normalTurnada(const std::array<std::array<double, 3>, 3>& c,
                                   const aiVector3D& n) {
    std::array<double, 3> r{};
    for (std::size_t i = 0; i < 3; ++i) {
        r[i] = c[i][0] * n.x + c[i][1] * n.y + c[i][2] * n.z;
    }
    const double modulo = std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
    // Written as a negated comparison so that a NaN length also lands here instead of reaching the
    // division.
    if (!(modulo > 0.0) || !std::isfinite(modulo)) {
        return {0.0f, 0.0f, 0.0f};
    }
    return {static_cast<float>(r[0] / modulo), static_cast<float>(r[1] / modulo),
            static_cast<float>(r[2] / modulo)};
}

// Mean of the first colour channel, alpha left out: two vertices with red 1 and 0 give 0.5. The
// test for zero vertices keeps the division below defined.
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

// assimp hands every mesh a material, but an .obj without .mtl, an STL, a PLY and an OFF only
// get its stand-in.
std::optional<std::array<double, 3>> corDifusa(const aiScene& cena, const aiMesh& malha,
                                               const std::string& extensao) {
    // Vertex colours come before the extension test, so a PLY that has them still gets a colour.
    if (auto cor = corDasVertices(malha)) {
        return cor;
    }
    const bool semMaterial = extensao == ".stl" || extensao == ".ply" || extensao == ".off";
    if (semMaterial || malha.mMaterialIndex >= cena.mNumMaterials ||
        cena.mMaterials[malha.mMaterialIndex] == nullptr) {
        return std::nullopt;
    }
    const aiMaterial& material = *cena.mMaterials[malha.mMaterialIndex];
    aiString nome;
    material.Get(AI_MATKEY_NAME, nome);
    const bool doGltf = extensao == ".gltf" || extensao == ".glb";
    // For glTF the default name does not rule the material out. A material whose name cannot be
    // read leaves nome empty, which does not match the default, so its diffuse colour is still
    // looked up.
    if (!doGltf && std::string(nome.C_Str()) == AI_DEFAULT_MATERIAL_NAME) {
        return std::nullopt;
    }
    aiColor4D cor;
    if (material.Get(AI_MATKEY_COLOR_DIFFUSE, cor) != AI_SUCCESS) {
        return std::nullopt;
    }
    return std::array<double, 3>{cor.r, cor.g, cor.b};
}

// Holds references only: the scene, the extension and the output must outlive it. Its one result,
// pontosOuLinhas, is complete only after visita has returned from the root.
class Envio {
  public:
    Envio(const aiScene& cena, const std::string& extensao, SaidaDaMensagem& saida)
        : cena(cena), extensao(extensao), saida(saida) {}

    void visita(const aiNode& no, const aiMatrix4x4& pai) {
        // The parent's matrix goes on the left, so the node's own transformation acts first: under
        // a parent that moves x by 10, a child that doubles takes x = 1 to 12.
        const aiMatrix4x4 m = pai * no.mTransformation;
        // A mesh named by two nodes is sent twice, each time with that node's matrix.
        for (unsigned i = 0; i < no.mNumMeshes; ++i) {
            envia(*cena.mMeshes[no.mMeshes[i]], m);
        }
        for (unsigned i = 0; i < no.mNumChildren; ++i) {
            visita(*no.mChildren[i], m);
        }
    }

    std::uint64_t pontosOuLinhas = 0;

  private:
    void envia(const aiMesh& malha, const aiMatrix4x4& m) {
        // A missing array counts as zero elements, so the loops below do not touch the null
        // pointer.
        const unsigned vertices = malha.mVertices == nullptr ? 0 : malha.mNumVertices;
        const unsigned faces = malha.mFaces == nullptr ? 0 : malha.mNumFaces;
        std::uint32_t facetas = 0;
        for (unsigned f = 0; f < faces; ++f) {
            // This must use the same test as the loop that writes the triangles, or the announced
            // count would differ from what follows. With 10 faces, two of them lines, facetas is 8
            // and pontosOuLinhas grows by 2.
            facetas += malha.mFaces[f].mNumIndices == 3 ? 1 : 0;
        }
        pontosOuLinhas += faces - facetas;
        // A 1 announces another mesh; enviaCena writes a 0 in its place after the last one.
        saida.valor(std::uint8_t{1});
        saida.texto(malha.mName.C_Str(), md::textoMaximo);
        const auto cor = corDifusa(cena, malha, extensao);
        saida.valor(std::uint8_t{cor ? std::uint8_t{1} : std::uint8_t{0}});
        // Three doubles are written even without a colour, as zeros, so the fields after them do
        // not shift; the flag tells the cases apart.
        const std::array<double, 3> valores = cor.value_or(std::array<double, 3>{});
        saida.bytes(valores.data(), sizeof valores);
        saida.valor(static_cast<std::uint32_t>(vertices));
        saida.valor(facetas);
        enviaVertices(malha, vertices, m);
        // A negative determinant means that the node mirrors and would turn the winding round:
        // indices 4, 5, 6 are then sent as 4, 6, 5.
        const bool espelha = m.Determinant() < 0.0f;
        std::vector<std::array<std::uint32_t, 3>> triangulos;
        triangulos.reserve(verticesPorPedaco);
        for (unsigned f = 0; f < faces; ++f) {
            const aiFace& face = malha.mFaces[f];
            if (face.mNumIndices == 3) {
                triangulos.push_back({face.mIndices[0], face.mIndices[espelha ? 2 : 1],
                                      face.mIndices[espelha ? 1 : 2]});
            }
            // Outside the test for a triangle because the last face may be a line, and the
            // triangles still waiting must go out then too. 5000 triangles go as 4096 and 904.
            if (triangulos.size() == verticesPorPedaco || (f + 1 == faces && !triangulos.empty())) {
                saida.bytes(triangulos.data(), triangulos.size() * sizeof triangulos[0]);
                triangulos.clear();
            }
        }
        enviaNormais(malha, vertices, facetas, m);
    }

    // The u8 of the vertices' precision and the vertices: the file's own floats when the node
    // leaves them as they are, else transformed, as doubles, in pieces of a few thousand.
    void enviaVertices(const aiMesh& malha, unsigned vertices, const aiMatrix4x4& m) {
        // An exact comparison with the identity, which is what a default aiMatrix4x4 holds. The
        // vertices then go as one block of memory, which needs the packed layout asserted below.
        const bool comoNoArquivo = m == aiMatrix4x4();
        saida.valor(comoNoArquivo ? md::Precisao::f32 : md::Precisao::f64);
        if (comoNoArquivo) {
            static_assert(sizeof(aiVector3D) == 3 * sizeof(float));
            saida.bytes(malha.mVertices, std::size_t{vertices} * sizeof(aiVector3D));
            return;
        }
        std::vector<std::array<double, 3>> pedaco;
        pedaco.reserve(verticesPorPedaco);
        for (unsigned i = 0; i < vertices; ++i) {
            pedaco.push_back(transformado(m, malha.mVertices[i]));
            if (pedaco.size() == verticesPorPedaco || i + 1 == vertices) {
                saida.bytes(pedaco.data(), pedaco.size() * sizeof pedaco[0]);
                pedaco.clear();
            }
        }
    }

    // The u8 that says which normals follow, and the normals, in pieces: one per facet where
    // the mesh has three vertices of one normal per facet (an STL), else one per vertex.
    void enviaNormais(const aiMesh& malha, unsigned vertices, std::uint32_t facetas,
                      const aiMatrix4x4& m) {
        const auto giro = giroDasNormais(m);
        const bool tem = malha.mNormals != nullptr && vertices > 0 && giro.has_value();
        if (!tem) {
            saida.valor(md::Normais::nenhuma);
            return;
        }
        const bool porFaceta = umaPorFaceta(malha, vertices, facetas);
        saida.valor(porFaceta ? md::Normais::porFaceta : md::Normais::porVertice);
        // Three vertices share a normal in the per-facet case, so only the first of each is sent:
        // 9 vertices give normals 0, 3 and 6.
        const unsigned passo = porFaceta ? 3 : 1;
        std::vector<std::array<float, 3>> pedaco;
        pedaco.reserve(verticesPorPedaco);
        for (unsigned i = 0; i < vertices; i += passo) {
            pedaco.push_back(normalTurnada(*giro, malha.mNormals[i]));
            // The second test finds the last round for either step: with 9 vertices and a step of
            // 3, i = 6 reaches 9.
            if (pedaco.size() == verticesPorPedaco || i + passo >= vertices) {
                saida.bytes(pedaco.data(), pedaco.size() * sizeof pedaco[0]);
                pedaco.clear();
            }
        }
    }

    // Whether vertices 3f, 3f + 1 and 3f + 2 carry the same normal, to the bit, for every one of
    // the facets, and there are no other vertices: normal 3f turned stands for the three.
    static bool umaPorFaceta(const aiMesh& malha, unsigned vertices, std::uint32_t facetas) {
        // Compared in 64 bits because the product can wrap in 32: 3 * 1431655766 would become 2.
        if (facetas == 0 || std::uint64_t{vertices} != 3 * std::uint64_t{facetas}) {
            return false;
        }
        const aiVector3D* n = malha.mNormals;
        for (unsigned i = 0; i < vertices; i += 3) {
            // Comparing bytes makes 0.0 and -0.0 differ, which only leads to the per-vertex form.
            if (std::memcmp(&n[i], &n[i + 1], sizeof n[i]) != 0 ||
                std::memcmp(&n[i], &n[i + 2], sizeof n[i]) != 0) {
                return false;
            }
        }
        return true;
    }

    const aiScene& cena;
    const std::string& extensao;
    SaidaDaMensagem& saida;
};

}  // namespace

std::optional<md::Recusa> confereNos(const aiScene& cena) {
    if (cena.mRootNode == nullptr) {
        return md::Recusa::semNos;
    }
    return confereNo(cena, *cena.mRootNode, 0);
}

// The order of these writes is the message's layout. The closing envia is needed because
// SaidaDaMensagem does not flush on destruction, and the tail would otherwise stay in its buffer.
void enviaCena(const aiScene& cena, const std::string& extensao, SaidaDaMensagem& saida) {
    saida.bytes(md::assinaturaPorFaceta, sizeof md::assinaturaPorFaceta);
    saida.valor(static_cast<std::uint8_t>(md::Tipo::malha));
    Envio envio(cena, extensao, saida);
    envio.visita(*cena.mRootNode, aiMatrix4x4());
    saida.valor(std::uint8_t{0});
    saida.valor(envio.pontosOuLinhas);
    saida.bytes(md::fim, sizeof md::fim);
    saida.envia();
}
