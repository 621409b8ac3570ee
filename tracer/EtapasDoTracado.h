#pragma once
// The stages of a ray-traced pass, in the order it runs them, by the names under which it
// reports them on a Progresso: projecting the vertices, the eye and the lights; the depth pass;
// building the shadow test's hierarchy; the shadow rays; the shading of the pixels.
#include <array>
#include <string_view>

namespace etapasDoTracado {

inline constexpr std::array<std::string_view, 5> nomes{
    "Ray tracing: projeção", "Ray tracing: profundidade", "Ray tracing: hierarquia",
    "Ray tracing: raios de sombra", "Ray tracing: sombreamento"};

}  // namespace etapasDoTracado
