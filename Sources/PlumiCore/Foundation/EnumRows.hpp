#pragma once

// Tables with one row per enumerator (the model's properties, the app's
// windows, its start options) find a row by its enumerator's place. This
// says, at compile time, that the table holds exactly one row for each
// enumerator before `count`, each at its own place.

#include <cstddef>

namespace plumi {

template <class Row, std::size_t N, class Enum>
consteval bool rowsFollowTheEnum(const Row (&rows)[N], Enum Row::*key) {
    if (N != static_cast<std::size_t>(Enum::count)) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<std::size_t>(rows[i].*key) != i) return false;
    return true;
}

}  // namespace plumi
