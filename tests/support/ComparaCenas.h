#pragma once
// Compares two readings of the same scene description: the same refusal (message, caption,
// kind), or the same scene — light points and triangulated objects in the same order with the
// same names, coordinates, colours, coefficients, shine and facets (numbers compared bit for
// bit), and the same ambient light. Says what the first difference is, or nothing.
#include <optional>
#include <string>
#include <variant>

#include "scene/CenaXML.h"

std::optional<std::string> diferencaEntreLeituras(const std::variant<CenaXML, ErroCena>& a,
                                                  const std::variant<CenaXML, ErroCena>& b);
