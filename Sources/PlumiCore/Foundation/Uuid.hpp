#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plumi {

// A 128-bit identifier, written as 36 upper-case hexadecimal characters with hyphens.
struct Uuid {
    std::array<std::uint8_t, 16> bytes{};

    // A random version-4 identifier.
    static Uuid random();
    // Reads the 36-character hyphenated form in either case.
    static std::optional<Uuid> parse(std::string_view text);

    std::string text() const;

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;
};

}  // namespace plumi
