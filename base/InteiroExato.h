#pragma once
// inteiroExato: the whole text read as one decimal integer (an optional minus sign and digits,
// nothing before or after), or nothing when it is not one or does not fit.
#include <charconv>
#include <optional>
#include <string_view>

inline std::optional<long long> inteiroExato(std::string_view s) {
    long long v = 0;
    const auto [fim, erro] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || erro != std::errc{} || fim != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}
