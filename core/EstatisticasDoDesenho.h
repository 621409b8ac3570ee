#pragma once
// What the display file's last picture shows, counted the same way for the window's status bar
// and for lumivar-render's --stats: in vector mode the objects of the world; in ray-tracing mode
// the facets and the triangulated objects that hold them, the light points and the viewport
// pixels that some facet covers.
#include <cstddef>

class Lumivar;

struct EstatisticasDoDesenho {
    bool rayTracing = false;
    std::size_t objetos = 0;                  // every object of the world
    std::size_t objetosTriangularizados = 0;  // ray-tracing mode only, as the rest below
    std::size_t triangulos = 0;
    std::size_t luzes = 0;
    std::size_t pixelsCobertos = 0;
};

EstatisticasDoDesenho estatisticasDoDesenho(const Lumivar& mundo);
