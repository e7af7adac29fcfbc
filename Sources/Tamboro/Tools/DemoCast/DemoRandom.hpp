#pragma once

#include <cstdint>

#include "PlumiCore/Mascot/RandomIndex.hpp"

namespace plumi {

// The demo generator: a 64-bit linear congruential generator, so the demo's
// mascots are drawn the same on every run and every machine.
class DemoRandom {
public:
    // "plumidem" in ASCII.
    static constexpr std::uint64_t defaultSeed = 0x706C756D6964656DULL;

    explicit DemoRandom(std::uint64_t seed = defaultSeed) : state_(seed) {}

    // Advances, then answers (state >> 33) mod n, in 0 ..< n; n below 1 counts as 1.
    std::int64_t next(std::int64_t bound) {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto n = static_cast<std::uint64_t>(bound < 1 ? 1 : bound);
        return static_cast<std::int64_t>((state_ >> 33) % n);
    }

    // The generator as the mascot rules take it; it must outlive the function.
    RandomIndex index() {
        return [this](std::int64_t bound) { return next(bound); };
    }

private:
    std::uint64_t state_;
};

}  // namespace plumi
