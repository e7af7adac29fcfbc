/*
 * Builds a day's Plumi, works out which steps its rests have revealed, and converts it to and from
 * JSON. The reveal questions all go through `revealed`, so they share one clamped count.
 */
#include "PlumiCore/Mascot/PlumiDay.hpp"

#include <algorithm>
#include <utility>
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi {

// Traits are seeded from the member `day`, since `day_` has already been moved from; `day` must
// therefore stay declared before `traits`.
PlumiDay::PlumiDay(std::string day_, PlumiBase base_, std::optional<PlumiTraits> traits_, std::int64_t rests_,
                   std::int64_t skips_, std::int64_t spriteVersion_)
    : day(std::move(day_)), base(base_), traits(traits_ ? *traits_ : PlumiTraits::seeded(day)), rests(rests_),
      skips(skips_), spriteVersion(spriteVersion_) {}

std::int64_t PlumiDay::revealed() const {
    // A negative count in a hand-edited file must not read as "fully revealed".
    return std::clamp<std::int64_t>(rests, 0, revealStepCount);
}

// With 3 rests the step of raw value 3 shows (3 > 2) and that of 4 does not (3 > 3 fails).
bool PlumiDay::shows(RevealStep step) const { return revealed() > rawValue(step) - 1; }

std::optional<RevealStep> PlumiDay::nextReveal() const {
    return revealStepFromRawValue(static_cast<int>(revealed()) + 1);
}

json::Json PlumiDay::toJson() const {
    json::Json out = json::Json::object();
    out["base"] = plumi::toJson(base);
    out["day"] = day;
    out["rests"] = rests;
    out["skips"] = skips;
    out["spriteVersion"] = spriteVersion;
    out["traits"] = traits.toJson();
    return out;
}

std::optional<PlumiDay> PlumiDay::fromJson(const json::Json& value, std::string_view codingPath) {
    if (!value.is_object()) return std::nullopt;
    // The `json` helpers report a bad field by throwing, which the catch below turns into an empty
    // result.
    try {
        const std::string day = json::requireString(value, "day");
        const auto base = plumiBaseFromJson(json::requireKey(value, "base"));
        if (!base) return std::nullopt;
        const std::int64_t rests = json::optionalInt(value, "rests").value_or(0);
        const std::int64_t skips = json::optionalInt(value, "skips").value_or(0);
        // A day stored without a version counts as generation 1, not as `currentSpriteVersion`.
        const std::int64_t spriteVersion = json::optionalInt(value, "spriteVersion").value_or(1);

        std::optional<PlumiTraits> traits;
        const auto it = value.find("traits");
        if (it != value.end() && !it->is_null()) {
            std::string path(codingPath);
            path += "traits";
            // The path is joined without separators, as in "days2026-01-05traits". This seed
            // differs from the plain day key used when traits are absent, so the two cases can
            // yield different traits.
            traits = PlumiTraits::fromJson(*it, PlumiTraits::seeded(path));
            if (!traits) return std::nullopt;
        }
        return PlumiDay(day, *base, traits, rests, skips, spriteVersion);
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

}  // namespace plumi
