/*
 * Walks the meshes of an imported scene and stops at the first one whose arrays or face indices do
 * not hold together. Pointers are tested before the spans over them are built.
 */
#include "raytracing/ConfereFaces.h"

#include <algorithm>
#include <span>

namespace {

std::optional<std::string> confereMalha(const aiMesh& malha) {
    // A null array is accepted when its count is 0, which leaves an empty span and nothing to
    // visit.
    if ((malha.mNumVertices > 0 && malha.mVertices == nullptr) ||
        (malha.mNumFaces > 0 && malha.mFaces == nullptr)) {
        return std::string("Uma malha do arquivo está incompleta.");
    }
    for (const aiFace& face : std::span(malha.mFaces, malha.mNumFaces)) {
        if (face.mNumIndices == 0 || face.mIndices == nullptr) {
            return std::string("Uma face da malha não tem nenhum vértice.");
        }
        const std::span indices(face.mIndices, face.mNumIndices);
        // Valid indices run from 0 to mNumVertices - 1: with 8 vertices, 7 passes and 8 is
        // refused. In a mesh without vertices any face is refused.
        if (std::any_of(indices.begin(), indices.end(),
                        [&](unsigned i) { return i >= malha.mNumVertices; })) {
            return std::string("Uma face da malha aponta para um vértice que não existe.");
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> confereFaces(const aiScene& cena) {
    if (cena.mNumMeshes > 0 && cena.mMeshes == nullptr) {
        return std::string("Uma malha do arquivo está incompleta.");
    }
    for (const aiMesh* malha : std::span(cena.mMeshes, cena.mNumMeshes)) {
        if (malha == nullptr) {
            return std::string("Uma malha do arquivo está incompleta.");
        }
        if (auto motivo = confereMalha(*malha)) {
            return motivo;
        }
    }
    return std::nullopt;
}
