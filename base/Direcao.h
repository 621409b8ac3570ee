#pragma once
// The six ways the viewing window moves, in its own axes: along its width (right, left), its
// height (up, down) and its line of sight (forward, back).
enum class Direcao { direita, esquerda, cima, baixo, frente, traz };
