#pragma once
// SistemaDeArquivosAbertos: how the readers of the mesh-reading helper reach files once the
// helper may open none: the mesh file and the files it names beside it (an .mtl, a glTF buffer)
// are opened beforehand (abre, regular files only) and every later Open is served from those
// descriptors; any other name does not exist. Names are compared as paths made lexically normal,
// so "pasta/./a.mtl" is "pasta/a.mtl". Streams read with pread and refuse to write.
#include <assimp/IOStream.hpp>
#include <assimp/IOSystem.hpp>
#include <map>
#include <string>

class SistemaDeArquivosAbertos : public Assimp::IOSystem {
  public:
    SistemaDeArquivosAbertos() = default;
    ~SistemaDeArquivosAbertos() override;
    SistemaDeArquivosAbertos(const SistemaDeArquivosAbertos&) = delete;
    SistemaDeArquivosAbertos& operator=(const SistemaDeArquivosAbertos&) = delete;

    // Opens the file for reading if it is a regular one; whether it did.
    bool abre(const std::string& arquivo);

    bool Exists(const char* arquivo) const override;
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char* arquivo, const char* modo = "rb") override;
    void Close(Assimp::IOStream* fluxo) override;

  private:
    int descritor(const char* arquivo) const;

    std::map<std::string, int> abertos;
};
