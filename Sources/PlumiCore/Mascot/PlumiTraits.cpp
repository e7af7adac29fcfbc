/*
 * Makes, names and stores a day's traits. random() draws a new set, using the traits of recent
 * days to narrow most looks before each draw; toJson() writes a set as raw strings, and fromJson()
 * reads it back with a fallback for each field. The raw strings and phrases come from tables
 * indexed by enum value, so each table has to follow its enum's declaration order.
 */
#include "PlumiCore/Mascot/PlumiTraits.hpp"

#include <string>
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi {

namespace {

// The table's size is not compared with the number of enumerators, so a new enumerator needs an
// entry in each table of its enum, at the same position.
template <typename E, std::size_t N>
std::string_view rawOf(E value, const std::array<std::string_view, N>& raws) {
    return raws[static_cast<std::size_t>(value)];
}

template <typename E>
std::vector<E> casesVector() {
    const auto& all = allCases<E>();
    return std::vector<E>(all.begin(), all.end());
}

// The look of every recent day for one field, most recent first.
template <typename E>
std::vector<E> worn(const std::vector<PlumiTraits>& recent, E PlumiTraits::*field) {
    std::vector<E> out;
    out.reserve(recent.size());
    for (const PlumiTraits& traits : recent) out.push_back(traits.*field);
    return out;
}

// The list must not be empty: drawIndex answers 0 for a count of 0, and list[0] would then read
// past the end. The lists passed here hold at least one entry, because bag() returns something
// whenever its full list does.
template <typename T>
T drawFrom(const RandomIndex& random, const std::vector<T>& list) {
    return list[drawIndex(random, list.size())];
}

// A field of a stored traits object: its raw value, else the fallback's.
template <typename E>
E readField(const json::Json& object, const char* key, E fallback) {
    const auto it = object.find(key);
    // A null or a number ends here as well as a missing key, so get_ref below is only reached with
    // a string.
    if (it == object.end() || !it->is_string()) return fallback;
    return fromRawValue<E>(it->template get_ref<const std::string&>()).value_or(fallback);
}

}  // namespace

std::string_view rawValue(PlumiTraits::Eyes eyes) {
    static constexpr std::array<std::string_view, 7> raws{"dots",   "round",   "bean",  "almond",
                                                          "sleepy", "smiling", "droopy"};
    return rawOf(eyes, raws);
}

std::string_view rawValue(PlumiTraits::Mouth mouth) {
    // These strings are what toJson() writes, so changing one leaves already saved days with the
    // old spelling. That is why fromJson() still accepts "tinyO" for "tiny-o".
    static constexpr std::array<std::string_view, 5> raws{"smile", "tiny-o", "cat", "flat", "wavy"};
    return rawOf(mouth, raws);
}

std::string_view rawValue(PlumiTraits::Cheeks cheeks) {
    static constexpr std::array<std::string_view, 2> raws{"blush", "freckles"};
    return rawOf(cheeks, raws);
}

std::string_view rawValue(PlumiTraits::Accessory accessory) {
    static constexpr std::array<std::string_view, 15> raws{
        "bow",       "sprout", "flower",    "beret", "beanie",     "glasses",    "scarf",  "straw-hat",
        "star-clip", "crown",  "party-hat", "halo",  "headphones", "sleep-mask", "bandage"};
    return rawOf(accessory, raws);
}

std::string_view rawValue(PlumiTraits::Keepsake keepsake) {
    static constexpr std::array<std::string_view, 11> raws{"book",    "tea",   "heart",   "plant",  "crane",  "pencil",
                                                           "lantern", "dango", "onigiri", "daruma", "balloon"};
    return rawOf(keepsake, raws);
}

std::string_view name(PlumiTraits::Accessory accessory) {
    static constexpr std::array<std::string_view, 15> names{
        "a bow",       "a sprout", "a flower",    "a beret", "a beanie",   "round glasses", "a scarf",  "a straw hat",
        "a star clip", "a crown",  "a party hat", "a halo",  "headphones", "a sleep mask",  "a bandage"};
    return rawOf(accessory, names);
}

std::string_view name(PlumiTraits::Keepsake keepsake) {
    static constexpr std::array<std::string_view, 11> names{
        "a little book", "a cup of tea",     "a plush heart", "a little plant", "a paper crane", "a pencil",
        "a lantern",     "a stick of dango", "an onigiri",    "a daruma",       "a balloon"};
    return rawOf(keepsake, names);
}

PlumiTraits::Keepsake favoriteKeepsake(PlumiPersonality personality) {
    using K = PlumiTraits::Keepsake;
    // In the order of PlumiPersonality: curious gets the plant, dreamy the tea, playful the crane,
    // shy the heart, caring the lantern, particular the book.
    static constexpr std::array<K, 6> favorites{K::plant, K::tea, K::crane, K::heart, K::lantern, K::book};
    return favorites[static_cast<std::size_t>(personality)];
}

PlumiTraits PlumiTraits::random(const RandomIndex& random, const std::vector<PlumiTraits>& recent,
                                std::optional<PlumiPersonality> avoiding) {
    PlumiTraits traits;

    // An absent `avoiding` differs from every personality, so all six stay in; otherwise five do.
    std::vector<PlumiPersonality> personalities;
    for (PlumiPersonality p : allCases<PlumiPersonality>())
        if (p != avoiding) personalities.push_back(p);
    traits.personality = drawFrom(random, personalities);

    const Keepsake favorite = favoriteKeepsake(traits.personality);
    const std::size_t roll = drawIndex(random, 100);
    // Rolls 0 to 49 keep the favorite and 50 to 99 draw another, so a uniform source gives the
    // favorite half the time, even if a recent day carried it.
    if (roll >= 50) {
        std::vector<Keepsake> others;
        for (Keepsake k : allCases<Keepsake>())
            if (k != favorite) others.push_back(k);
        // A favorite worn recently still takes a place among the values bag() collects, although
        // it is not in `others`. With ten others, nine collected values that include the favorite
        // rule out only eight, leaving two to draw from.
        traits.keepsake = drawFrom(random, bag(others, worn(recent, &PlumiTraits::keepsake)));
    } else {
        traits.keepsake = favorite;
    }

    traits.eyes = drawFrom(random, bag(casesVector<Eyes>(), worn(recent, &PlumiTraits::eyes)));
    // With five mouths, bag() collects at most four. Recent days of smile, cat, smile, flat, wavy,
    // most recent first, leave only tinyO.
    traits.mouth = drawFrom(random, bag(casesVector<Mouth>(), worn(recent, &PlumiTraits::mouth)));
    // No bag here: with two values it would leave just the one not worn last, and the cheeks would
    // strictly alternate.
    traits.cheeks = drawFrom(random, casesVector<Cheeks>());
    traits.accessory = drawFrom(random, bag(casesVector<Accessory>(), worn(recent, &PlumiTraits::accessory)));
    return traits;
}

json::Json PlumiTraits::toJson() const {
    json::Json out = json::Json::object();
    out["accessory"] = std::string(rawValue(accessory));
    out["cheeks"] = std::string(rawValue(cheeks));
    out["eyes"] = std::string(rawValue(eyes));
    out["keepsake"] = std::string(rawValue(keepsake));
    out["mouth"] = std::string(rawValue(mouth));
    out["personality"] = std::string(rawValue(personality));
    return out;
}

std::optional<PlumiTraits> PlumiTraits::fromJson(const json::Json& value, const PlumiTraits& fallback) {
    if (!value.is_object()) return std::nullopt;
    PlumiTraits traits;
    traits.personality = readField(value, "personality", fallback.personality);
    traits.eyes = readField(value, "eyes", fallback.eyes);
    // The old spelling is no raw value, so this read gives the fallback's mouth; the check below
    // has to come after it to replace that.
    traits.mouth = readField(value, "mouth", fallback.mouth);
    // An older writer spelled the small round mouth by its case name.
    if (const auto it = value.find("mouth"); it != value.end() && it->is_string() && *it == "tinyO")
        traits.mouth = Mouth::tinyO;
    traits.cheeks = readField(value, "cheeks", fallback.cheeks);
    traits.accessory = readField(value, "accessory", fallback.accessory);
    traits.keepsake = readField(value, "keepsake", fallback.keepsake);
    return traits;
}

}  // namespace plumi
