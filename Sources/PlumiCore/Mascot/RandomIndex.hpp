#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace plumi {

// A source of chance: given an upper bound n (n >= 1), an index from 0 to
// n - 1. Passed into every rule that draws, so tests and tools can script
// the draws and runs repeat.
using RandomIndex = std::function<std::int64_t(std::int64_t)>;

// The app's uniform generator, seeded once from the system's entropy source.
// Each returned function owns its own generator.
RandomIndex systemRandomIndex();
// The same generator from a fixed seed: the same draws on every run.
RandomIndex seededRandomIndex(std::uint64_t seed);

// One draw from a list of `count` entries: calls `random` exactly once with
// `count`. An answer outside 0 ... count - 1 breaks the caller's contract; it
// is clamped into range rather than read past the list. With `count` 0 there
// is nothing to draw: `random` is not called and the answer is 0.
std::size_t drawIndex(const RandomIndex& random, std::size_t count);

}  // namespace plumi
