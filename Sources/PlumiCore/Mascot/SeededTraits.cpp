/*
 * Derives a full set of traits from a text key with no outside randomness: the key is hashed to 64
 * bits, the hash becomes the state of a small xorshift generator, and the traits are picked one
 * after another from its output. The same key therefore gives the same traits. That holds only
 * while the order of the draws and the content and order of each list stay as they are.
 */
#include <cstdint>

#include "PlumiCore/Mascot/PlumiTraits.hpp"

namespace plumi {

namespace {

constexpr std::uint64_t fnvOffsetBasis = 0xcbf29ce484222325ULL;
constexpr std::uint64_t fnvPrime = 0x100000001b3ULL;

std::uint64_t fnv1a(std::string_view key) {
    std::uint64_t hash = fnvOffsetBasis;
    for (const char c : key) {
        // Without the cast, a negative char would sign-extend and flip the upper 56 bits too, so
        // non-ASCII keys would hash differently where char is signed.
        hash ^= static_cast<std::uint8_t>(c);
        hash *= fnvPrime;  // unsigned: wraps modulo 2^64
    }
    return hash;
}

// The older, smaller sets that seeded traits draw from; stored days made
// before the newer looks existed depend on them, so they must not change.
template <typename T, std::size_t N>
T pick(const RandomIndex& random, const std::array<T, N>& list) {
    return list[drawIndex(random, N)];
}

PlumiTraits::Keepsake olderFavorite(PlumiPersonality personality) {
    using K = PlumiTraits::Keepsake;
    // Indexed by the personality's numeric value, so the order must follow that enum.
    static constexpr std::array<K, 6> favorites{K::plant, K::tea, K::crane, K::heart, K::tea, K::book};
    return favorites[static_cast<std::size_t>(personality)];
}

PlumiTraits legacyRandom(const RandomIndex& random) {
    using T = PlumiTraits;
    T traits;
    traits.personality = pick(random, allCases<PlumiPersonality>());
    const std::size_t roll = drawIndex(random, 100);
    // A roll of 64 keeps the personality's favorite, 65 draws from the list. The favorite takes no
    // draw, so the later picks then start earlier in the sequence.
    if (roll >= 65) {
        traits.keepsake = pick(random,
                               std::array{T::Keepsake::book, T::Keepsake::tea, T::Keepsake::heart, T::Keepsake::plant,
                                          T::Keepsake::crane, T::Keepsake::pencil, T::Keepsake::lantern});
    } else {
        traits.keepsake = olderFavorite(traits.personality);
    }
    traits.eyes = pick(random, std::array{T::Eyes::dots, T::Eyes::round, T::Eyes::bean, T::Eyes::almond,
                                          T::Eyes::sleepy, T::Eyes::smiling});
    traits.mouth = pick(random, std::array{T::Mouth::smile, T::Mouth::tinyO, T::Mouth::cat});
    traits.cheeks = pick(random, std::array{T::Cheeks::blush, T::Cheeks::freckles});
    traits.accessory = pick(
        random, std::array{T::Accessory::bow, T::Accessory::sprout, T::Accessory::flower, T::Accessory::beret,
                           T::Accessory::beanie, T::Accessory::glasses, T::Accessory::scarf, T::Accessory::strawHat,
                           T::Accessory::starClip, T::Accessory::crown});
    return traits;
}

}  // namespace

PlumiTraits PlumiTraits::seeded(std::string_view key) {
    std::uint64_t state = fnv1a(key);
    // Captures the state by reference, so successive draws continue one sequence.
    const RandomIndex xorshift = [&state](std::int64_t upperBound) -> std::int64_t {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        if (upperBound <= 0) return 0;
        return static_cast<std::int64_t>(state % static_cast<std::uint64_t>(upperBound));
    };
    return legacyRandom(xorshift);
}

}  // namespace plumi
