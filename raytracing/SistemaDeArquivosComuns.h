#pragma once
// SistemaDeArquivosComuns: how the mesh readers reach files (the mesh itself and what it names
// beside it: an .mtl, a glTF buffer), opening regular files only. A folder opens on this system
// as if it were a file, and a reader that then fails to read it leaves it open; here a path that
// is not a regular file is one that does not exist (a missing .mtl, a missing buffer).
#include <assimp/DefaultIOSystem.h>

class SistemaDeArquivosComuns : public Assimp::DefaultIOSystem {
  public:
    bool Exists(const char* arquivo) const override;
    Assimp::IOStream* Open(const char* arquivo, const char* modo = "rb") override;
};
