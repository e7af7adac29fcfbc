#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "PlumiCore/Foundation/JsonValue.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Mascot/EnumCases.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "PlumiCore/Mascot/RandomIndex.hpp"

namespace plumi {

// A day's personality and five looks, fixed when the day's Plumi is made.
struct PlumiTraits {
    enum class Eyes : std::uint8_t { dots, round, bean, almond, sleepy, smiling, droopy };
    enum class Mouth : std::uint8_t { smile, tinyO, cat, flat, wavy };
    enum class Cheeks : std::uint8_t { blush, freckles };
    enum class Accessory : std::uint8_t {
        bow,
        sprout,
        flower,
        beret,
        beanie,
        glasses,
        scarf,
        strawHat,
        starClip,
        crown,
        partyHat,
        halo,
        headphones,
        sleepMask,
        bandage,
    };
    enum class Keepsake : std::uint8_t {
        book,
        tea,
        heart,
        plant,
        crane,
        pencil,
        lantern,
        dango,
        onigiri,
        daruma,
        balloon
    };

    PlumiPersonality personality = PlumiPersonality::curious;
    Eyes eyes = Eyes::dots;
    Mouth mouth = Mouth::smile;
    Cheeks cheeks = Cheeks::blush;
    Accessory accessory = Accessory::bow;
    Keepsake keepsake = Keepsake::book;

    friend bool operator==(const PlumiTraits&, const PlumiTraits&) = default;

    // A new set of traits for a new day. `recent` are the traits of recent
    // days, most recent first; `avoiding` is the latest day's personality.
    // Calls `random` six times (keepsake roll below 50) or seven times, in
    // this order: personality, roll of 100, [keepsake], eyes, mouth, cheeks,
    // accessory.
    static PlumiTraits random(const RandomIndex& random, const std::vector<PlumiTraits>& recent,
                              std::optional<PlumiPersonality> avoiding);

    // The values of `full` that `recent` (most recent first) has not worn
    // lately: walking `recent` from the front, values are collected until one
    // fewer than `full` holds; the bag is `full` without them (values not in
    // `full` count too). Never empty unless `full` is: then it is `full`.
    template <typename T>
    static std::vector<T> bag(const std::vector<T>& full, const std::vector<T>& recent);

    // Traits that follow from a string alone, the same on every machine
    // (FNV-1a into xorshift64, drawing from the older, smaller trait sets).
    static PlumiTraits seeded(std::string_view key);

    // Six strings, one per field, each the field's raw value.
    json::Json toJson() const;
    // Tolerant field by field: a field that is missing, null, not a string or
    // no raw value of its look takes `fallback`'s value. Nothing when `value`
    // is not an object.
    static std::optional<PlumiTraits> fromJson(const json::Json& value, const PlumiTraits& fallback);
};

template <typename T>
std::vector<T> PlumiTraits::bag(const std::vector<T>& full, const std::vector<T>& recent) {
    if (full.empty()) return full;
    std::vector<T> collected;
    for (const T& value : recent) {
        if (collected.size() + 1 >= full.size()) break;
        if (std::find(collected.begin(), collected.end(), value) == collected.end()) collected.push_back(value);
    }
    std::vector<T> out;
    for (const T& value : full)
        if (std::find(collected.begin(), collected.end(), value) == collected.end()) out.push_back(value);
    return out.empty() ? full : out;
}

template <>
struct EnumCases<PlumiTraits::Eyes> {
    using E = PlumiTraits::Eyes;
    static constexpr std::array all{E::dots, E::round, E::bean, E::almond, E::sleepy, E::smiling, E::droopy};
};
template <>
struct EnumCases<PlumiTraits::Mouth> {
    using E = PlumiTraits::Mouth;
    static constexpr std::array all{E::smile, E::tinyO, E::cat, E::flat, E::wavy};
};
template <>
struct EnumCases<PlumiTraits::Cheeks> {
    using E = PlumiTraits::Cheeks;
    static constexpr std::array all{E::blush, E::freckles};
};
template <>
struct EnumCases<PlumiTraits::Accessory> {
    using E = PlumiTraits::Accessory;
    static constexpr std::array all{E::bow,      E::sprout, E::flower,     E::beret,     E::beanie,
                                    E::glasses,  E::scarf,  E::strawHat,   E::starClip,  E::crown,
                                    E::partyHat, E::halo,   E::headphones, E::sleepMask, E::bandage};
};
template <>
struct EnumCases<PlumiTraits::Keepsake> {
    using E = PlumiTraits::Keepsake;
    static constexpr std::array all{E::book,    E::tea,   E::heart,   E::plant,  E::crane,  E::pencil,
                                    E::lantern, E::dango, E::onigiri, E::daruma, E::balloon};
};

// Stored forms: "tiny-o", "straw-hat", "star-clip", "party-hat", "sleep-mask",
// else the case name.
std::string_view rawValue(PlumiTraits::Eyes eyes);
std::string_view rawValue(PlumiTraits::Mouth mouth);
std::string_view rawValue(PlumiTraits::Cheeks cheeks);
std::string_view rawValue(PlumiTraits::Accessory accessory);
std::string_view rawValue(PlumiTraits::Keepsake keepsake);

// The phrase used in sentences about the Plumi ("a beret", "round glasses").
std::string_view name(PlumiTraits::Accessory accessory);
// "a little book", "a cup of tea", ...
std::string_view name(PlumiTraits::Keepsake keepsake);

// The keepsake a personality carries when the keepsake roll falls on its
// favourite (declared here because the traits hold both).
PlumiTraits::Keepsake favoriteKeepsake(PlumiPersonality personality);

}  // namespace plumi
