#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "PlumiCore/Foundation/JsonValue.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiTraits.hpp"
#include "PlumiCore/Mascot/RevealStep.hpp"

namespace plumi {

// One calendar day's creature: its flavor, its traits, how many rests grew it
// and how many breaks were skipped. Identified by its day key.
struct PlumiDay {
    std::string day;
    PlumiBase base = PlumiBase::plain;
    PlumiTraits traits;
    std::int64_t rests = 0;
    std::int64_t skips = 0;
    std::int64_t spriteVersion = 1;

    // The drawing generation of days made now.
    static constexpr std::int64_t currentSpriteVersion = 3;
    // Number of reveal steps.
    static constexpr std::int64_t revealStepCount = 6;

    // Absent traits are the seeded traits of `day`.
    PlumiDay(std::string day, PlumiBase base, std::optional<PlumiTraits> traits, std::int64_t rests, std::int64_t skips,
             std::int64_t spriteVersion);

    const std::string& id() const { return day; }

    // Reveal steps shown: the rests, at most 6 (and never below 0).
    std::int64_t revealed() const;
    // Whether the step shows: after n rests the first n steps do.
    bool shows(RevealStep step) const;
    // The step the next growing rest reveals; nothing once all six show.
    std::optional<RevealStep> nextReveal() const;
    bool isFullyRevealed() const { return !nextReveal(); }

    friend bool operator==(const PlumiDay&, const PlumiDay&) = default;

    // The day object of plumi.json; every key is written.
    json::Json toJson() const;
    // Reads a day object. Missing or null counts read as 0 (rests, skips) and
    // 1 (spriteVersion); missing traits are the seeded traits of "day". A
    // traits object is read field by field, falling back to the seeded traits
    // of `codingPath` + "traits", where `codingPath` joins the keys leading to
    // this object in its file ("days" and the day's key in plumi.json).
    // Nothing when "day" or "base" is missing or not a string, a count is not
    // an integer, or "traits" is neither absent, null nor an object. A "base"
    // naming no flavor reads as vanilla.
    static std::optional<PlumiDay> fromJson(const json::Json& value, std::string_view codingPath = "");
};

}  // namespace plumi
