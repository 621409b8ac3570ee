#pragma once
// Ponto: a point of the world and the building block of every other object. It keeps world
// coordinates (x, y, z, w), normalised coordinates written by the viewing pipeline (equal to
// the world ones at construction), a viewport pixel (set by whoever projects the point; the
// display file's projection is Lumivar::posicaoNoViewport), and the light mark (0 ordinary, 1
// light point).
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "objects/Objetografico.h"

class Ponto : public ObjetoGrafico {
  public:
    Ponto(std::string nome, float x, float y, float z, float w = 1.0f);
    // The same with an identity reserved earlier by novosIdentificadores.
    Ponto(std::string nome, float x, float y, float z, float w, std::uint32_t identificador);
    // New identity, black, not animated; copies the name, the eight coordinates and the mark.
    Ponto(const Ponto& outro);
    Ponto& operator=(const Ponto&) = delete;

    std::unique_ptr<Ponto> centro() const override;
    void transforma(const TriplaOpcional& translacao, const TriplaOpcional& escala,
                    const TriplaOpcional& rotacao, bool normalizado) override;
    void aplicaMatriz(const Matriz& m, bool normalizado) override;
    void grava(std::ostream& saida) const override;

    float getX() const { return x; }
    float getY() const { return y; }
    float getZ() const { return z; }
    float getW() const { return w; }
    float getXNormalizado() const { return xNormalizado; }
    float getYNormalizado() const { return yNormalizado; }
    float getZNormalizado() const { return zNormalizado; }
    float getWNormalizado() const { return wNormalizado; }
    // The normalised x (0), y (1) or z (any other value).
    float getCoordenadaNormalizada(int coordenada) const {
        return coordenada == 0 ? xNormalizado : coordenada == 1 ? yNormalizado : zNormalizado;
    }
    int getXViewport() const { return xViewport; }
    int getYViewport() const { return yViewport; }

    void setX(float v) { x = v; }
    void setY(float v) { y = v; }
    void setZ(float v) { z = v; }
    void setW(float v) { w = v; }
    void setXNormalizado(float v) { xNormalizado = v; }
    void setYNormalizado(float v) { yNormalizado = v; }
    void setZNormalizado(float v) { zNormalizado = v; }
    void setWNormalizado(float v) { wNormalizado = v; }
    void setViewport(int coluna, int linha) {
        xViewport = coluna;
        yViewport = linha;
    }

    // Reads a point record of a file of the given version (the light mark only after 200); null
    // when entrada fails.
    static std::unique_ptr<Ponto> lePonto(LeitorMundo& entrada, int versao);
    // The fields of a point record, as lePonto reads them (meaningless when entrada fails).
    struct Registro {
        std::string nome;
        std::uint32_t identificador;
        float x, y, z;
        bool luz;
    };
    static Registro leRegistro(LeitorMundo& entrada, int versao);
    // The fewest tokens a point record of that version takes.
    static std::uint64_t tokensNoArquivo(int versao) { return versao > 200 ? 6 : 5; }

    bool ehLuz() const { return luz; }
    void setLuz(bool b) { luz = b; }
    // The mark as the number it is written as: 1 for a light point, 0 otherwise.
    float getLuz() const { return luz ? 1.0f : 0.0f; }

  private:
    // Declared first so that it takes the padding at the end of the base.
    bool luz = false;
    float x;
    float y;
    float z;
    float w;
    float xNormalizado;
    float yNormalizado;
    float wNormalizado;
    float zNormalizado;
    int xViewport = 0;
    int yViewport = 0;
};
