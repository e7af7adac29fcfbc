#include "PlumiCore/Foundation/Uuid.hpp"

#include <array>
#include <cstddef>
#include <random>

namespace plumi {

Uuid Uuid::random() {
    thread_local std::mt19937_64 engine{std::random_device{}()};
    Uuid id;
    for (int half = 0; half < 2; ++half) {
        const std::uint64_t word = engine();
        for (int i = 0; i < 8; ++i) {
            const auto at = static_cast<size_t>(half) * 8 + static_cast<size_t>(i);
            id.bytes[at] = static_cast<std::uint8_t>(word >> (i * 8));
        }
    }
    id.bytes[6] = static_cast<std::uint8_t>((id.bytes[6] & 0x0F) | 0x40);
    id.bytes[8] = static_cast<std::uint8_t>((id.bytes[8] & 0x3F) | 0x80);
    return id;
}

namespace {

// Each character's value as a hex digit, -1 for any other: a history of a
// million lines parses a million ids at its first start.
constexpr std::array<std::int8_t, 256> hexDigits = [] {
    std::array<std::int8_t, 256> values{};
    values.fill(-1);
    for (int c = 0; c < 10; ++c) values['0' + c] = static_cast<std::int8_t>(c);
    for (int c = 0; c < 6; ++c) {
        values['a' + c] = static_cast<std::int8_t>(10 + c);
        values['A' + c] = static_cast<std::int8_t>(10 + c);
    }
    return values;
}();

// Where each byte's two digits start in "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx".
constexpr std::array<std::size_t, 16> byteAt = {0, 2, 4, 6, 9, 11, 14, 16, 19, 21, 24, 26, 28, 30, 32, 34};

}  // namespace

std::optional<Uuid> Uuid::parse(std::string_view s) {
    if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return std::nullopt;
    Uuid id;
    int invalid = 0;
    for (std::size_t byte = 0; byte < 16; ++byte) {
        // The table's -1 marks a character that is no hex digit: its sign is the point.
        // NOLINTBEGIN(bugprone-signed-char-misuse)
        const int hi = hexDigits[static_cast<unsigned char>(s[byteAt[byte]])];
        const int lo = hexDigits[static_cast<unsigned char>(s[byteAt[byte] + 1])];
        // NOLINTEND(bugprone-signed-char-misuse)
        invalid |= hi | lo;
        id.bytes[byte] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    if (invalid < 0) return std::nullopt;
    return id;
}

std::string Uuid::text() const {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        out.push_back(hex[bytes[i] >> 4]);
        out.push_back(hex[bytes[i] & 0x0F]);
    }
    return out;
}

}  // namespace plumi
