#pragma once
// Ponto: a point of the world and the building block of every other object. It keeps world
// coordinates (x, y, z, w), normalised coordinates written by the viewing pipeline (equal to
// the world ones at construction), the viewport pixel computed for the ray tracer, and the
// light mark (0 ordinary, 1 light point).
#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "objects/Objetografico.h"
#include "objects/ReservaDeBlocos.h"

class Lumivar;

class Ponto : public ObjetoGrafico {
  public:
    Ponto(std::string nome, float x, float y, float z, float w = 1.0f);
    // The same with an identity reserved earlier by novosIdentificadores.
    Ponto(std::string nome, float x, float y, float z, float w, std::uint32_t identificador);
    // New identity, black, not animated; copies the name, the eight coordinates and the mark.
    Ponto(const Ponto& outro);
    Ponto& operator=(const Ponto&) = delete;

    // A big world holds millions of points: they are kept in a reserve of blocks of their size
    // (ReservaDeBlocos) instead of one heap block each.
    static void* operator new(std::size_t tamanho);
    static void operator delete(void* ponto, std::size_t tamanho) noexcept;
    // Prepares the reserve for that many more points (ReservaDeBlocos::prepara); the stretches
    // are for ReservaDeBlocos::povoa.
    static std::vector<ReservaDeBlocos::Faixa> preparaBlocos(std::size_t pontos) noexcept;
    // The reserve itself, for a LoteDeBlocos that makes many points.
    static ReservaDeBlocos& reservaDeBlocos();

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
    // The viewport pixel of the point for the ray tracer: its normalised x and y, divided by
    // zNormalizado / distanciaCOP in perspective (both 0 when that quotient is 0), mapped by
    // the display file's colunaViewport and linhaViewport.
    void calculaViewport(const Lumivar& lumivar);
    // That pixel (column, row), computed without keeping it.
    std::array<int, 2> posicaoNoViewport(const Lumivar& lumivar) const;
    void setViewport(int coluna, int linha) {
        xViewport = coluna;
        yViewport = linha;
    }

    // Reads a point record of a file of the given version (the light mark only after 200); null
    // when entrada fails.
    static std::unique_ptr<Ponto> lePonto(LeitorMundo& entrada, int versao);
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
