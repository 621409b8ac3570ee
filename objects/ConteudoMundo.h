#pragma once
// ConteudoMundo: what a world file holds: its objects in file order, and the ambient light
// colour when the file keeps one (version 202; none in older files).
#include <memory>
#include <optional>
#include <vector>

#include "base/Cor.h"
#include "objects/Objetografico.h"

struct ConteudoMundo {
    std::vector<std::unique_ptr<ObjetoGrafico>> objetos;
    std::optional<Cor> corLuzAmbiente;
};
