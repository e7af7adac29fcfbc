#pragma once

#include <cstdint>

#include "PlumiCore/Mascot/RandomIndex.hpp"

namespace plumi::WebAssets {

// A linear congruential generator (Knuth's MMIX constants) behind the
// mascot model's random function: the same seed gives the same draws on
// every machine. The first draw already comes from the advanced state.
class SeededDraw {
public:
    explicit SeededDraw(std::uint64_t seed) : state_(seed) {}

    // An index in 0 ... n - 1; n below 1 answers 0.
    std::int64_t next(std::int64_t n) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        if (n < 1) return 0;
        return static_cast<std::int64_t>((state_ >> 33) % static_cast<std::uint64_t>(n));
    }

    // A random function that draws from this generator, which must outlive it.
    RandomIndex function() {
        return [this](std::int64_t n) { return next(n); };
    }

private:
    std::uint64_t state_;
};

}  // namespace plumi::WebAssets
