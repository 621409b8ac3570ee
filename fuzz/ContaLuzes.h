#pragma once
// contaLuzes: how many of the objects are points marked as light points.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "objects/Objetografico.h"
#include "objects/Ponto.h"

inline std::size_t contaLuzes(const std::vector<std::unique_ptr<ObjetoGrafico>>& objetos) {
    return static_cast<std::size_t>(
        std::count_if(objetos.begin(), objetos.end(), [](const auto& o) {
            const auto* p = dynamic_cast<const Ponto*>(o.get());
            return p != nullptr && p->ehLuz();
        }));
}
