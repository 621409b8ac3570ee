#pragma once
// Cor: a colour with float channels (nominally 0..1, never clamped) and byte mirrors that always
// hold the low eight bits of trunc(channel * 255). Converts to and from the packed colour value
// 0x00BBGGRR (red in the low byte) that the rest of the system calls TColor.
#include <cstdint>

using TColor = std::int32_t;

class Cor {
  public:
    Cor();  // white
    Cor(float vermelho, float verde, float azul);
    explicit Cor(TColor packed);
    // Black, as Cor(0, 0, 0), made without any arithmetic (every object starts black).
    static constexpr Cor preta() { return Cor(0.0f, 0); }

    void atribui(const Cor& c);

    void setVermelho(float f);
    void setVerde(float f);
    void setAzul(float f);

    float getVermelho() const { return vermelho; }
    float getVerde() const { return verde; }
    float getAzul() const { return azul; }
    std::uint8_t getVermelhoByte() const { return vermelhoByte; }
    std::uint8_t getVerdeByte() const { return verdeByte; }
    std::uint8_t getAzulByte() const { return azulByte; }

    // trunc(255 r) | trunc(255 g) << 8 | trunc(255 b) << 16, combined without masking.
    TColor paraTColor() const;

    bool operator==(const Cor&) const = default;

  private:
    constexpr Cor(float canal, std::uint8_t byte)
        : vermelho(canal),
          verde(canal),
          azul(canal),
          vermelhoByte(byte),
          verdeByte(byte),
          azulByte(byte) {}

    float vermelho = 1.0f;
    float verde = 1.0f;
    float azul = 1.0f;
    std::uint8_t vermelhoByte = 255;
    std::uint8_t verdeByte = 255;
    std::uint8_t azulByte = 255;
};
