/*
 * Builds the title and line that greet a day's new Plumi. The title comes from the day key: its
 * scalar values are summed and the sum picks one of the fixed titles. The line comes from the
 * flavor, looked up in a table with a generic sentence as fallback, and ends in the same
 * invitation to take a break. Nothing here is random, so the same day gives the same greeting on
 * each call.
 */
#include "Tamboro/App/Copy.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace plumi::Copy {

namespace {

constexpr std::array<std::string_view, 5> arrivalTitles = {
    "A new Plumi rolled in",         "Someone new is here",      "Today's Plumi says hi",
    "A fresh Plumi, just for today", "A little clump showed up",
};

// The sum of the Unicode scalar values of UTF-8 text (day keys are ASCII, but
// the rule is about scalars). Continuation bytes extend the scalar before them.
std::uint64_t scalarSum(std::string_view text) {
    // The bytes "C3 A9" show the path: the lead byte leaves 3 in `scalar`, the continuation makes
    // it (3 << 6) | 0x29 = 233, and 233 joins the sum.
    std::uint64_t sum = 0;
    std::uint32_t scalar = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) {
            scalar = (scalar << 6) | (byte & 0x3Fu);
            continue;
        }
        // A new lead byte means the scalar before it is complete; on the first byte this adds 0.
        sum += scalar;
        scalar = byte < 0x80             ? byte
                 : (byte & 0xE0) == 0xC0 ? (byte & 0x1Fu)
                 : (byte & 0xF0) == 0xE0 ? (byte & 0x0Fu)
                                         : (byte & 0x07u);
    }
    // No lead byte follows the last scalar, so it is added here; empty text gives 0.
    return sum + scalar;
}

// Changes ASCII letters only; the bytes of multi-byte UTF-8 characters lie outside A to Z and pass
// through intact.
std::string lowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

const std::map<PlumiBase, std::string>& arrivals() {
    static const std::map<PlumiBase, std::string> lines = {
        {PlumiBase::plain, "A plain little clump, soft as a cloud."},
        {PlumiBase::sakura, "A sakura clump drifted in with the petals."},
        {PlumiBase::kinako, "A kinako clump rolled in, dusted and toasty."},
        {PlumiBase::isobe, "An isobe clump showed up, wrapped in nori."},
        {PlumiBase::yuzu, "A yuzu clump bounced in, bright and zesty."},
        {PlumiBase::azuki, "An azuki clump arrived, sweet beans and all."},
        {PlumiBase::imo, "An imo clump waddled in, warm as a sweet potato."},
        {PlumiBase::yomogi, "A yomogi clump came in from the meadow."},
        {PlumiBase::ramune, "A ramune clump fizzed in."},
        {PlumiBase::hojicha, "A hojicha clump arrived, smelling of roasted tea."},
        {PlumiBase::mame, "A mame clump showed up, sprinkled with beans."},
        {PlumiBase::kuri, "A kuri clump rolled in from the chestnut trees."},
        {PlumiBase::strawberry, "A strawberry clump showed up, a little blushy."},
        {PlumiBase::mitarashi, "A mitarashi clump arrived, glazed and glossy."},
        {PlumiBase::hanami, "A hanami clump came in wearing three colors."},
        {PlumiBase::blackSesame, "A black sesame clump arrived, speckled and nutty."},
        {PlumiBase::peach, "A peach clump showed up, fuzzy and sweet."},
        {PlumiBase::matcha, "A matcha clump arrived, calm and green."},
    };
    return lines;
}

Arrival arrival(const PlumiDay& day) {
    // A sum of 487 leaves 487 % 5 = 2, the third title. Adding, removing or reordering titles
    // therefore changes which one a given day shows.
    const std::uint64_t seed = scalarSum(day.day);
    Arrival result;
    result.title = std::string(arrivalTitles[seed % arrivalTitles.size()]);

    std::string first;
    const auto& lines = arrivals();
    if (const auto found = lines.find(day.base); found != lines.end()) {
        first = found->second;
    } else {
        // A flavor without a row in `arrivals()` still gets a full sentence, made from its name.
        first = "A special " + lowercased(name(day.base)) + " clump showed up, just for today.";
    }
    result.line = first + " Take a break to help it open its eyes.";
    return result;
}

}  // namespace plumi::Copy
