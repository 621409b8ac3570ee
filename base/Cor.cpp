/*
 * Builds colours from floats or from a packed integer and packs them back. The three setters write
 * a float and its byte mirror together, and the constructors and atribui go through them, so the
 * pair stays in step.
 */
#include "base/Cor.h"

#include "base/Truncamento.h"

namespace {

std::uint8_t byteDoCanal(float f) {
    // 0.5 gives 127.5 and is stored as 127; 2.0 gives 510, whose low eight bits are 254.
    const long double produto = static_cast<long double>(f) * 255.0L;
    return static_cast<std::uint8_t>(truncaParaInteiro(produto) & 0xFF);
}

float canalDoByte(unsigned byte) {
    return static_cast<float>(static_cast<long double>(byte) * (1.0L / 255.0L));
}

std::uint32_t inteiroDoCanal(float f) {
    return static_cast<std::uint32_t>(
        truncaParaInteiro<std::int32_t>(255.0L * static_cast<long double>(f)));
}

}  // namespace

Cor::Cor() = default;

Cor::Cor(float vermelho, float verde, float azul) {
    setVermelho(vermelho);
    setVerde(verde);
    setAzul(azul);
}

Cor::Cor(TColor packed) {
    const auto valor = static_cast<std::uint32_t>(packed);
    setVermelho(canalDoByte(valor & 0xFF));
    setVerde(canalDoByte((valor >> 8) & 0xFF));
    setAzul(canalDoByte((valor >> 16) & 0xFF));
}

void Cor::atribui(const Cor& c) {
    setVermelho(c.vermelho);
    setVerde(c.verde);
    setAzul(c.azul);
}

void Cor::setVermelho(float f) {
    vermelho = f;
    vermelhoByte = byteDoCanal(f);
}

void Cor::setVerde(float f) {
    verde = f;
    verdeByte = byteDoCanal(f);
}

void Cor::setAzul(float f) {
    azul = f;
    azulByte = byteDoCanal(f);
}

TColor Cor::paraTColor() const {
    const std::uint32_t r = inteiroDoCanal(vermelho);
    const std::uint32_t g = inteiroDoCanal(verde);
    const std::uint32_t b = inteiroDoCanal(azul);
    // A channel above 1 spills into its neighbour: red 2.0 is 0x1FE, which also sets green's
    // lowest bit.
    return static_cast<TColor>(r | (g << 8) | (b << 16));
}
