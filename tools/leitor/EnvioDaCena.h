#pragma once
// enviaCena: the scene that assimp read from a file with the given extension (lower case, with
// its dot), as the helper's message (MensagemDoLeitor) of Tipo::malha: every mesh that a node
// places, in the order of a depth-first walk of the nodes, with the node's transformation
// (accumulated from the root, applied in double) and its triangles wound to face out (a node that
// mirrors has its facets' second and third vertex swapped); points and lines only counted. The
// diffuse colour is the mean vertex colour when the mesh has colours, else the material's when
// the file defines materials (the .obj's .mtl, any glTF material, or a material of another
// format not named as assimp's stand-in), else none. The file's vertex normals, when the mesh has
// them, go with it turned by the inverse transpose of the node's 3x3 part and made unit.
// confereNos first: a refusal when the node tree is deeper than the message allows or names a
// mesh the scene does not have, nothing when the scene may be sent.
#include <assimp/scene.h>

#include <optional>
#include <string>

#include "mesh/MensagemDoLeitor.h"
#include "tools/leitor/SaidaDaMensagem.h"

std::optional<mensagemDoLeitor::Recusa> confereNos(const aiScene& cena);
void enviaCena(const aiScene& cena, const std::string& extensao, SaidaDaMensagem& saida);
