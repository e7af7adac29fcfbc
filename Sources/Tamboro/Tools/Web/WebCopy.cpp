/*
 * Gathers the app's words, timings and daily mascots into two JSON values. copy calls a helper for
 * most sections, and these ask the app's own copy functions instead of repeating the texts. Texts
 * that depend on a mascot are drawn out with made-up ones: the rest count selects the reveal
 * stage, and the day key selects the arrival title. schedule joins the seeded days with their
 * arrival texts.
 */
#include <array>
#include <optional>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Mascot/BreakWords.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/NudgeCopy.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "PlumiCore/Notes/Choreography.hpp"
#include "Tamboro/App/Copy.hpp"
#include "Tamboro/Plumi/PlumiPalette.hpp"
#include "Tamboro/Plumi/RevealCopy.hpp"
#include "Tamboro/Tools/Web/WebAssets.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

namespace plumi::WebAssets {

using json::Json;

namespace {

// The traits the copy's sample mascot wears; each use changes at most one.
const PlumiTraits sampleTraits{
    .personality = PlumiPersonality::playful,
    .eyes = PlumiTraits::Eyes::round,
    .mouth = PlumiTraits::Mouth::cat,
    .cheeks = PlumiTraits::Cheeks::blush,
    .accessory = PlumiTraits::Accessory::bow,
    .keepsake = PlumiTraits::Keepsake::crane,
};

std::string text(std::string_view s) { return std::string(s); }

// Turns a hyphenated raw value into words: "a-b" becomes "a b".
std::string spaced(std::string_view raw) {
    std::string out(raw);
    for (char& c : out)
        if (c == '-') c = ' ';
    return out;
}

// The word under each reveal stage of the site's tags.
std::string tag(const PlumiDay& day) {
    // The first three stages have fixed words, while 4 to 6 name the mascot's own trait. A stage
    // outside 1 to 6 gets an empty tag.
    switch (day.revealed()) {
        case 1: return "eyes";
        case 2: return "expression";
        case 3: return "paws";
        case 4: return day.traits.cheeks == PlumiTraits::Cheeks::freckles ? "freckles" : "blush";
        case 5: return spaced(rawValue(day.traits.accessory));
        case 6: return text(rawValue(day.traits.keepsake));
        default: return "";
    }
}

// Makes a throwaway mascot whose rest count decides which reveal is described. When there is no
// announcement the headline is empty, so the key is there either way.
Json revealTexts(const PlumiTraits& traits, std::int64_t rests) {
    const PlumiDay day("copy", PlumiBase::plain, traits, rests, 0, PlumiDay::currentSpriteVersion);
    return Json{{"headline", revealAnnouncement(day).value_or("")}, {"detail", revealDetail(day)}, {"tag", tag(day)}};
}

// A flavor without an entry in the arrivals gets an empty sentence. The tile is warm when the
// flavor's body color clashes with soda.
Json flavor(PlumiBase base) {
    const auto& arrivals = Copy::arrivals();
    const auto line = arrivals.find(base);
    return Json{
        {"id", text(rawValue(base))},
        {"name", text(name(base))},
        {"arrival", line == arrivals.end() ? std::string() : line->second},
        {"tile", Theme::clashesWithSoda(SoftPlumi::palette(base).body) ? "warm" : "soda"},
    };
}

PlumiDay plainDay(const std::string& key) {
    return PlumiDay(key, PlumiBase::plain, PlumiTraits::seeded(key), 0, 0, PlumiDay::currentSpriteVersion);
}

// The five arrival titles sit behind Copy::arrival, chosen by the key's
// scalar sum mod 5: asking about five consecutive days finds them all.
Json arrivalTitles() {
    const Calendar calendar = Calendar::current();
    std::array<std::optional<std::string>, 5> slots;
    std::optional<Time> date = DayKey::date("2026-01-01", calendar);
    // The guard ends the search after 60 days if some remainder does not turn up. For 2026-01-01
    // the characters add up to 486, which is slot 1; the next four days fill slots 2, 3, 4 and 0,
    // and the loop stops.
    for (int guard = 0; date && guard < 60; ++guard, *date += 86400) {
        const std::string key = DayKey::string(*date, calendar);
        std::uint32_t sum = 0;
        for (unsigned char c : key) sum += c;  // day keys are ASCII
        slots[sum % 5] = Copy::arrival(plainDay(key)).title;
        bool full = true;
        for (const auto& s : slots) full = full && s.has_value();
        if (full) break;
    }
    Json out = Json::array();
    // The titles come out in the order of their remainders, not of the dates, so a reader can find
    // a day's title with the same sum mod 5. A slot that was not filled gives an empty string.
    for (const auto& s : slots) out.push_back(s.value_or(""));
    return out;
}

// Trims spaces and tabs at both ends; line breaks stay. Text of nothing but those two gives an
// empty string, and the early return is needed because there is no first position to cut from.
std::string trimmedSpaces(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// What every arrival line says after the flavor's own sentence.
std::string arrivalSuffix() {
    std::string line = Copy::arrival(plainDay("2026-01-01")).line;
    const auto own = Copy::arrivals().find(PlumiBase::plain);
    // The check for an empty sentence matters: find would match it at once, erase would remove
    // nothing, and the loop below would not end.
    if (own != Copy::arrivals().end() && !own->second.empty()) {
        for (auto at = line.find(own->second); at != std::string::npos; at = line.find(own->second))
            line.erase(at, own->second.size());
    }
    // Cutting out the flavor's sentence can leave the space that joined it to the rest.
    return trimmedSpaces(line);
}

// The three reveals differ in rest count alone: 2 for the expression, 3 for the arms and 7 for the
// grown mascot, one past the last stage that has a tag.
Json personality(PlumiPersonality p) {
    PlumiTraits traits = sampleTraits;
    traits.personality = p;
    return Json{
        {"name", text(name(p))},
        {"quirk", text(quirk(p))},
        {"expression", text(rawValue(expression(p)))},
        {"gesture", text(rawValue(gesture(p)))},
        {"greeting", text(rawValue(greeting(p)))},
        {"favoriteKeepsake", text(rawValue(favoriteKeepsake(p)))},
        {"reveal", Json{{"expression", revealTexts(traits, 2)},
                        {"arms", revealTexts(traits, 3)},
                        {"grown", revealTexts(traits, 7)}}},
    };
}

// Varies one trait at a time from the sample, with the rest count matching the stage that tag
// names: 4 for the cheeks, 5 for the accessories and 6 for the keepsakes.
Json reveal() {
    PlumiTraits freckled = sampleTraits;
    freckled.cheeks = PlumiTraits::Cheeks::freckles;
    Json accessories = Json::object(), keepsakes = Json::object(), steps = Json::array();
    for (auto a : allCases<PlumiTraits::Accessory>()) {
        PlumiTraits t = sampleTraits;
        t.accessory = a;
        accessories[text(rawValue(a))] = revealTexts(t, 5);
    }
    for (auto k : allCases<PlumiTraits::Keepsake>()) {
        PlumiTraits t = sampleTraits;
        t.keepsake = k;
        keepsakes[text(rawValue(k))] = revealTexts(t, 6);
    }
    // An array, unlike the accessories and keepsakes, so the steps keep their order.
    for (auto step : allCases<RevealStep>()) steps.push_back(text(title(step)));
    return Json{
        {"eyes", revealTexts(sampleTraits, 1)},
        {"cheeks", Json{{"blush", revealTexts(sampleTraits, 4)}, {"freckles", revealTexts(freckled, 4)}}},
        {"accessory", accessories},
        {"keepsake", keepsakes},
        {"steps", steps},
    };
}

Json nudges() {
    Json titles = Json::object(), posture = Json::array(), timing = Json::object();
    for (WellnessKind kind : wellnessRotation) titles[rawValue(kind)] = text(NudgeCopy::title(kind));
    for (auto step : NudgeCopy::postureSteps) posture.push_back(text(step));
    // Single numbers and lists of numbers share one object. The lists are added second, so a list
    // would replace a number under the same key.
    for (const auto& [key, value] : Choreography::web()) timing[key] = json::number(value);
    for (const auto& [key, values] : Choreography::webLevels()) {
        Json list = Json::array();
        for (double v : values) list.push_back(json::number(v));
        timing[key] = list;
    }
    return Json{
        {"titles", titles},
        {"blinkCue", text(NudgeCopy::blinkCue)},
        {"postureSteps", posture},
        {"breatheIn", text(NudgeCopy::breatheIn)},
        {"breatheOut", text(NudgeCopy::breatheOut)},
        {"done", text(NudgeCopy::done)},
        {"timing", timing},
    };
}

// Only the entries that fit any moment: the site shows no context.
template <std::size_t N>
Json contextFree(const std::array<BreakWords::Entry, N>& entries) {
    Json out = Json::array();
    for (const auto& e : entries)
        if (e.needs == BreakWords::Needs::nothing) out.push_back(text(e.text));
    return out;
}

// The titles and lines pass through contextFree, while the short subtitle is the signature line as
// it stands.
Json breaks() {
    return Json{
        {"shortTitles", contextFree(BreakWords::quickTitles)}, {"shortLines", contextFree(BreakWords::quickLines)},
        {"shortSubtitle", BreakWords::signature().line},       {"longTitles", contextFree(BreakWords::longTitles)},
        {"longLines", contextFree(BreakWords::longLines)},
    };
}

Json gestureList(const std::vector<PlumiGesture>& list) {
    Json out = Json::array();
    for (auto g : list) out.push_back(text(rawValue(g)));
    return out;
}

}  // namespace

Json copy() {
    Json flavors = Json::array(), special = Json::array(), personalities = Json::array();
    Json personalityObjects = Json::object(), gestures = Json::object();
    // Daily flavors are written in full, special ones by their raw value alone.
    for (PlumiBase base : dailyBases()) flavors.push_back(flavor(base));
    for (PlumiBase base : specialBases()) special.push_back(text(rawValue(base)));
    // Written twice: the array keeps the order, which an object with sorted keys would lose, and
    // the object lets a reader look up a personality by name.
    for (auto p : allCases<PlumiPersonality>()) {
        personalities.push_back(text(rawValue(p)));
        personalityObjects[text(rawValue(p))] = personality(p);
    }
    for (auto g : allCases<PlumiGesture>())
        gestures[text(rawValue(g))] = Json{
            {"duration", json::number(duration(g))}, {"peak", json::number(peak(g))}, {"needsPaws", needsPaws(g)}};
    return Json{
        {"flavors", flavors},
        {"special", special},
        {"arrivalTitles", arrivalTitles()},
        {"arrivalSuffix", arrivalSuffix()},
        {"personalities", personalities},
        {"personality", personalityObjects},
        {"reveal", reveal()},
        {"nudges", nudges()},
        {"breaks", breaks()},
        {"gestures", gestures},
        {"silly", gestureList(sillyGestures())},
        {"sillyWithoutPaws", gestureList(sillyGesturesWithoutPaws())},
    };
}

Json schedule(const std::string& epoch, std::int64_t days) {
    Json rows = Json::array();
    for (const PlumiDay& day : SiteSchedule::days(epoch, days, SiteSchedule::seed)) {
        Json row = Json::object();
        // Copies the row's own strings first, then adds the two arrival texts, both from a single
        // call so that they belong together.
        for (const auto& [key, value] : SiteSchedule::row(day)) row[key] = value;
        const Copy::Arrival arrival = Copy::arrival(day);
        row["arrivalTitle"] = arrival.title;
        row["arrivalLine"] = arrival.line;
        rows.push_back(std::move(row));
    }
    char hex[20];
    // The seed goes out as hex text because many JSON readers hold numbers as doubles and would
    // round a 64-bit value. It needs at most 16 digits and the closing zero, which fit in the 20
    // characters.
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(SiteSchedule::seed));
    return Json{{"seed", std::string(hex)}, {"epoch", epoch}, {"days", rows}};
}

}  // namespace plumi::WebAssets
