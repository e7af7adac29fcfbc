#pragma once

#include <optional>
#include <string_view>

namespace plumi {

// The mascot enumerations are stored by raw text. Each one specialises
// EnumCases with its cases in declaration order and provides an overload of
// `rawValue`; the helpers below then work for all of them alike.
template <typename E>
struct EnumCases;

// Every case in declaration order.
template <typename E>
constexpr const auto& allCases() {
    return EnumCases<E>::all;
}

// Exact, case-sensitive match against the raw values; nothing otherwise.
template <typename E>
std::optional<E> fromRawValue(std::string_view raw) {
    for (E value : EnumCases<E>::all)
        if (rawValue(value) == raw) return value;
    return std::nullopt;
}

}  // namespace plumi
