/*
 * Lists the mesh by hand: faces index into vertices, and {0, 8, 1} is flat because vertex 8 halves
 * edge 0-1.
 */
#include "support/MalhasDeTeste.h"

namespace malhasDeTeste {

Malha caixa() {
    Malha m;
    m.vertices = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, {0, 0, 1},
                  {2, 0, 1}, {2, 1, 1}, {0, 1, 1}, {1, 0, 0}};
    m.faces = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {3, 7, 6, 2},
               {0, 4, 7, 3}, {1, 2, 6, 5}, {0, 8, 1}};
    return m;
}

}  // namespace malhasDeTeste
