/*
 * Builds the outro's row of days from a fixed table, with the caller's hero appended.
 */
#include "Tamboro/Tools/Promo/OutroCrew.hpp"

namespace plumi {

std::vector<PlumiDay> outroCrew(const PlumiDay& hero) {
    using P = PlumiPersonality;
    using E = PlumiTraits::Eyes;
    using M = PlumiTraits::Mouth;
    using C = PlumiTraits::Cheeks;
    using A = PlumiTraits::Accessory;
    using K = PlumiTraits::Keepsake;
    // Key, base and traits vary; the last three numbers are shared, so the six differ in looks but
    // not in growth.
    const auto day = [](const char* key, PlumiBase base, PlumiTraits traits) {
        return PlumiDay(key, base, traits, 6, 0, 3);
    };
    // Order matters: the outro scene staggers its pops and hops by index, so the hero, at index 6,
    // comes last.
    return {
        day("outro-mitarashi", PlumiBase::mitarashi, {P::particular, E::bean, M::cat, C::blush, A::scarf, K::book}),
        day("outro-strawberry", PlumiBase::strawberry, {P::playful, E::droopy, M::flat, C::blush, A::halo, K::plant}),
        day("outro-imo", PlumiBase::imo, {P::playful, E::droopy, M::cat, C::blush, A::crown, K::dango}),
        day("outro-yomogi", PlumiBase::yomogi, {P::playful, E::round, M::flat, C::blush, A::strawHat, K::crane}),
        day("outro-kuri", PlumiBase::kuri, {P::curious, E::bean, M::smile, C::freckles, A::glasses, K::heart}),
        day("outro-azuki", PlumiBase::azuki, {P::curious, E::sleepy, M::wavy, C::freckles, A::flower, K::plant}),
        hero,
    };
}

}  // namespace plumi
