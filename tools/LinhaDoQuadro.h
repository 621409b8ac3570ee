#pragma once
// The line of --stats about a frame of an animation (lumivar-render --frames).
#include <optional>
#include <string>
#include <string_view>

namespace quadros {

// One line of JSON (without the line end) about a frame written in `ms` milliseconds, or left
// as it was (skipped, --skip-existing) when ms is none:
// {"frame":7,"file":"giro_0007.png","ms":12.5} / {"frame":7,"file":"...","ms":0,"skipped":true}.
std::string linhaJson(int quadro, std::string_view arquivo, std::optional<double> ms);

}  // namespace quadros
