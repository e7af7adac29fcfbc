/*
 * Builds random sources around a 64-bit Mersenne Twister and turns their answers into list indexes
 * that stay in range.
 */
#include "PlumiCore/Mascot/RandomIndex.hpp"

#include <memory>
#include <random>

namespace plumi {

namespace {

RandomIndex drawingFrom(std::shared_ptr<std::mt19937_64> engine) {
    // The lambda shares ownership of the engine, so copies of the returned function continue one
    // sequence instead of repeating it.
    return [engine](std::int64_t upperBound) -> std::int64_t {
        if (upperBound <= 1) return 0;
        std::uniform_int_distribution<std::int64_t> pick(0, upperBound - 1);
        return pick(*engine);
    };
}

}  // namespace

RandomIndex systemRandomIndex() { return drawingFrom(std::make_shared<std::mt19937_64>(std::random_device{}())); }

RandomIndex seededRandomIndex(std::uint64_t seed) { return drawingFrom(std::make_shared<std::mt19937_64>(seed)); }

std::size_t drawIndex(const RandomIndex& random, std::size_t count) {
    if (count == 0) return 0;
    const auto bound = static_cast<std::int64_t>(count);
    // An empty function counts as answering 0, which picks the first entry.
    const std::int64_t answer = random ? random(bound) : 0;
    if (answer < 0) return 0;
    if (answer >= bound) return count - 1;
    return static_cast<std::size_t>(answer);
}

}  // namespace plumi
