/*
 * Holds the stored text, display name and tone of each flavor in one table and answers the lookups
 * from it. The comparison of flavors works on their tones, and the everyday and special lists are
 * split by enum position. JSON reading and writing go through the stored text.
 */
#include "PlumiCore/Mascot/PlumiBase.hpp"

#include <algorithm>
#include <utility>
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi {

namespace {

struct BaseInfo {
    std::string_view raw;
    std::string_view name;
    PlumiTone tone;
};

// Indexed by the case; the names follow "first letter upper-cased" except
// for the three with a name of their own.
constexpr std::array<BaseInfo, 26> infos{{
    {"plain", "Plain", PlumiTone::white},
    {"sakura", "Sakura", PlumiTone::pink},
    {"kinako", "Kinako", PlumiTone::tan},
    {"isobe", "Isobe", PlumiTone::white},
    {"yuzu", "Yuzu", PlumiTone::yellow},
    {"azuki", "Azuki", PlumiTone::rose},
    {"imo", "Imo", PlumiTone::yellow},
    {"yomogi", "Yomogi", PlumiTone::green},
    {"ramune", "Ramune", PlumiTone::aqua},
    {"hojicha", "Hojicha", PlumiTone::brown},
    {"mame", "Mame", PlumiTone::white},
    {"kuri", "Kuri", PlumiTone::tan},
    {"strawberry", "Strawberry", PlumiTone::pink},
    {"mitarashi", "Mitarashi", PlumiTone::tan},
    {"hanami", "Hanami", PlumiTone::white},
    {"black-sesame", "Black Sesame", PlumiTone::gray},
    {"peach", "Peach", PlumiTone::pink},
    {"matcha", "Matcha", PlumiTone::green},
    {"vanilla", "Vanilla", PlumiTone::white},
    {"taro", "Taro", PlumiTone::lavender},
    {"pandan", "Pandan", PlumiTone::green},
    {"coconut", "Coconut", PlumiTone::white},
    {"mango", "Mango", PlumiTone::yellow},
    {"blueberry", "Blueberry", PlumiTone::blue},
    {"cocoa", "Cocoa", PlumiTone::brown},
    {"thai-tea", "Thai Tea", PlumiTone::orange},
}};

// The enum value is the index and is not checked, so the table needs one row per case, in
// declaration order.
const BaseInfo& info(PlumiBase base) { return infos[static_cast<std::size_t>(base)]; }

// Different tones that still read as alike side by side.
constexpr std::array<std::pair<PlumiTone, PlumiTone>, 4> alikeTones{{
    {PlumiTone::pink, PlumiTone::rose},
    {PlumiTone::tan, PlumiTone::yellow},
    {PlumiTone::tan, PlumiTone::brown},
    {PlumiTone::orange, PlumiTone::yellow},
}};

// Walks the cases in declaration order, and the result keeps that order.
std::vector<PlumiBase> filtered(bool special) {
    std::vector<PlumiBase> out;
    for (PlumiBase base : allCases<PlumiBase>())
        if (isSpecial(base) == special) out.push_back(base);
    return out;
}

}  // namespace

std::string_view rawValue(PlumiBase base) { return info(base).raw; }
std::string_view name(PlumiBase base) { return info(base).name; }
PlumiTone tone(PlumiBase base) { return info(base).tone; }
// Rests on the enum order alone: a flavor declared before `vanilla` counts as everyday, one after
// it as special.
bool isSpecial(PlumiBase base) { return base >= PlumiBase::vanilla; }

// Likeness does not carry over: hojicha (brown) looks like kinako (tan), and kinako like yuzu
// (yellow), yet hojicha and yuzu do not look alike.
bool looksLike(PlumiBase a, PlumiBase b) {
    const PlumiTone ta = tone(a);
    const PlumiTone tb = tone(b);
    if (ta == tb) return true;
    return std::any_of(alikeTones.begin(), alikeTones.end(), [&](const auto& pair) {
        // Each pair is listed once, so both directions are tested to keep the answer symmetric.
        return (pair.first == ta && pair.second == tb) || (pair.first == tb && pair.second == ta);
    });
}

const std::vector<PlumiBase>& dailyBases() {
    // Filled on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<PlumiBase> daily = filtered(false);
    return daily;
}

const std::vector<PlumiBase>& specialBases() {
    static const std::vector<PlumiBase> special = filtered(true);
    return special;
}

// The match is exact, so "matcha" is found while "Matcha" reads as vanilla.
PlumiBase plumiBaseDecoding(std::string_view raw) { return fromRawValue<PlumiBase>(raw).value_or(PlumiBase::vanilla); }

std::optional<PlumiBase> plumiBaseFromJson(const json::Json& value) {
    if (!value.is_string()) return std::nullopt;
    return plumiBaseDecoding(value.get_ref<const std::string&>());
}

// An unknown flavor that was read as vanilla is written back as "vanilla"; its former text is not
// kept.
json::Json toJson(PlumiBase base) { return json::Json(std::string(rawValue(base))); }

}  // namespace plumi
