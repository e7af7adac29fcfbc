#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace plumi {

// An allowance (snoozes per break or per day, early skips per day):
// unlimited, or at most a count.
class Limit {
public:
    static constexpr Limit unlimited() { return Limit(); }
    static constexpr Limit count(std::int64_t n) { return Limit(n); }

    constexpr bool isUnlimited() const { return !count_; }
    // The count of `count(n)`; nothing when unlimited.
    constexpr std::optional<std::int64_t> maximum() const { return count_; }

    // Unlimited always allows; count(n) allows while used < n.
    constexpr bool allows(std::int64_t used) const { return !count_ || used < *count_; }
    // Nothing when unlimited; otherwise max(n - used, 0).
    std::optional<std::int64_t> remaining(std::int64_t used) const;

    friend constexpr bool operator==(const Limit&, const Limit&) = default;

private:
    constexpr Limit() = default;
    explicit constexpr Limit(std::int64_t n) : count_(n) {}
    std::optional<std::int64_t> count_;
};

}  // namespace plumi

template <>
struct std::hash<plumi::Limit> {
    std::size_t operator()(const plumi::Limit& limit) const noexcept {
        const auto n = limit.maximum();
        return n ? std::hash<std::int64_t>{}(*n) * 31 + 1 : 0;
    }
};
