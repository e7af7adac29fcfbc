/*
 * Lays out sample mascots on labelled sheets for comparing their looks by eye, and measures how
 * alike they are in pixels. Each look is a sample day in which one trait varies and the others are
 * held, drawn as a still in a grid cell. The grids are wrapped in a page, measured, and rendered
 * at exactly that size. Eyes and mouths are also rendered one by one to raw bytes, compared pair
 * by pair, and the nearest pairs printed. Rendering uses a constant time, so the clock has no part
 * in the result.
 */
#include "Tamboro/Tools/Art/LooksSheets.hpp"

#include <algorithm>
#include <cstdio>

#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"

namespace plumi::LooksSheets {

namespace fs = std::filesystem;
using platform::View;
using Eyes = PlumiTraits::Eyes;
using Mouth = PlumiTraits::Mouth;
using Accessory = PlumiTraits::Accessory;
using Keepsake = PlumiTraits::Keepsake;

namespace {

constexpr double nudgeSide = 76, pillSide = 40, gridSide = 56;

// Personality and cheeks are the same for every sample, so differences on a sheet come from the
// traits passed in. The key is built from the flavor alone: samples that differ only in eyes,
// mouth, accessory or keepsake share it.
PlumiDay sample(PlumiBase base, Eyes eyes, Mouth mouth, Accessory accessory, Keepsake keepsake, std::int64_t rests) {
    return PlumiDay(
        "sample-" + std::string(rawValue(base)) + "-playful", base,
        PlumiTraits{PlumiPersonality::playful, eyes, mouth, PlumiTraits::Cheeks::blush, accessory, keepsake}, rests, 0,
        PlumiDay::currentSpriteVersion);
}

View mascot(const PlumiDay& day, double side) {
    return View(PlumiStill(day, PlumiPose{})).frame(platform::FrameSpec{side, side});
}

// The mascot set 0.45 of its side down in its cell, so what rises above it shows.
View cell(const PlumiDay& day, double side) {
    // At a side of 76 the padding is 34.2, which makes the cell 110.2 high.
    return mascot(day, side).padding(platform::EdgeInsets{.top = 0.45 * side});
}

View text(const std::string& s, TypeToken token, std::optional<FontWeight> weight = std::nullopt) {
    return typeStyle(platform::Text(s).fixedSize(), token, weight);
}

// Takes the heading by value and adds the content as its last item, so the content lands below the
// titles. The padding is applied before the background, so the paper colour covers the margin too.
View page(const View& content, double spacing, std::vector<View> heading) {
    heading.push_back(content);
    return platform::VStack({.alignment = platform::HAlign::leading, .spacing = spacing}, std::move(heading))
        .padding(32)
        .foregroundColor(Theme::ink())
        .background(platform::Fill(Theme::paper()));
}

View card(const View& grid) { return sticker(grid.padding(16), Surface::card, Radius::large, Lift::raised); }

// Builds a grid of three rows: the names, the mascots at 76 and the same mascots at 40. The cells
// are one flat list, so the order of the loops is the layout, and the number of columns must equal
// the number of looks.
View sizes(const std::string& title, const std::string& note, const std::vector<Look>& looks) {
    std::vector<View> cells;
    for (const Look& l : looks) cells.push_back(text(l.name, TypeToken::callout, FontWeight::bold));
    for (double side : {nudgeSide, pillSide})
        for (const Look& l : looks) cells.push_back(cell(l.day, side));
    const std::vector<platform::GridItem> columns(looks.size(), platform::GridItem::fixed(nudgeSide + 20));
    const View heading = platform::VStack(
        {.alignment = platform::HAlign::leading, .spacing = 8},
        {text(title, TypeToken::windowTitle), text(note, TypeToken::body).foregroundColor(Theme::muted())});
    return page(card(platform::Grid(columns, std::move(cells), 24, 16)), 24, {heading});
}

// One line of a flavor grid. It needs one day for each heading, in the headings' order, or the
// cells after it shift out of their columns.
struct Row {
    std::string label;
    std::vector<PlumiDay> days;
};

View flavorGrid(const std::string& title, const std::vector<std::string>& headings, const std::vector<Row>& rows) {
    std::vector<platform::GridItem> columns{platform::GridItem::fixed(96)};
    columns.front().alignment = platform::Alignment::trailing();
    columns.insert(columns.end(), headings.size(), platform::GridItem::fixed(64));
    // The empty corner above the row labels. It keeps the first heading over the first mascot.
    std::vector<View> cells{platform::Text("")};
    for (const std::string& h : headings) cells.push_back(text(h, TypeToken::caption, FontWeight::bold));
    for (const Row& r : rows) {
        cells.push_back(text(r.label, TypeToken::callout, FontWeight::bold));
        for (const PlumiDay& d : r.days) cells.push_back(cell(d, gridSide));
    }
    return page(card(platform::Grid(columns, std::move(cells), 12, 8)), 16, {text(title, TypeToken::windowTitle)});
}

// Renders in two steps: the view is measured first, then drawn in a frame of that size at two
// pixels per point. The light scheme is set before measuring, so both steps see the same view.
void save(const View& view, const std::string& name, const fs::path& folder, StillOutput& output,
          platform::ViewResources& resources) {
    const View light = lightRoles(view).colorScheme(platform::ColorScheme::light);
    const platform::Size size = fittingSize(light, resources, {}, std::nullopt, Time{});
    const platform::Image image = platform::render(light.frame(platform::FrameSpec{size.width, size.height}), size, 2,
                                                   Time{}, {}, &resources);
    std::string error;
    if (image.writePNG(folder / (name + ".png"), &error)) output.wrote(name + ".png");
    else output.couldNotWrite(name + ".png", error);
}

}  // namespace

// Returns the mascot's bytes on a transparent ground; a side of 76 gives 152 by 152 pixels, or
// 92416 bytes. Premultiplied values make fully transparent pixels equal whatever colour lay under
// them. The resources are created on the first call and reused by later ones.
std::vector<std::uint8_t> rgba(const PlumiDay& day, double side) {
    static platform::ViewResources resources(standingClock());
    const View light = lightRoles(mascot(day, side)).colorScheme(platform::ColorScheme::light);
    const platform::Image image = platform::render(light, {side, side}, 2, Time{}, {}, &resources);
    return image.premultipliedRGBA();
}

// Scores each pair by the mean absolute difference of its bytes, from 0 for identical pictures up
// to 255, and returns the nearest first. For example, {0, 10} against {4, 10} sums to 4 over two
// bytes, a distance of 2. `names` must have an entry for each picture, since it is read by the
// same index. Empty pictures and pairs of unequal size are left out.
std::vector<Pair> closestPairs(const std::vector<std::vector<std::uint8_t>>& pictures,
                               const std::vector<std::string>& names) {
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j) {
            const auto &a = pictures[i], &b = pictures[j];
            // A look that failed to draw would look identical to another failure.
            if (a.empty() || b.empty() || a.size() != b.size()) continue;
            std::uint64_t sum = 0;
            for (std::size_t k = 0; k < a.size(); ++k)
                sum += static_cast<std::uint64_t>(std::abs(int(a[k]) - int(b[k])));
            // Dividing by the full byte count includes the margins, where both pictures are
            // transparent, so these pull the distance down.
            pairs.push_back({names[i] + " / " + names[j], double(sum) / double(a.size())});
        }
    // A stable sort keeps pairs at equal distance in the order of the looks.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& x, const Pair& y) { return x.distance < y.distance; });
    return pairs;
}

// Prints at most five pairs; three looks, for example, have only three. Pictures and names are
// filled in the same loop, which keeps their indexes matched.
void closest(const std::string& name, const std::vector<Look>& looks, StillOutput& output) {
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<std::string> names;
    for (const Look& l : looks) {
        pictures.push_back(rgba(l.day, nudgeSide));
        names.push_back(l.name);
    }
    output.say(name + ", closest pairs at 76 pt:");
    const auto pairs = closestPairs(pictures, names);
    for (std::size_t i = 0; i < std::min<std::size_t>(5, pairs.size()); ++i) {
        char line[64];
        // The number takes at most 11 characters, as 255.000 is the largest distance. The label is
        // joined on as a string, so its length can't overrun the buffer.
        std::snprintf(line, sizeof line, "  %.3f  ", pairs[i].distance);
        output.say(line + pairs[i].label);
    }
}

int exportSheets(const fs::path& folder, std::ostream* out, std::ostream* err) {
    StillOutput output(out, err);
    std::error_code ec;
    fs::create_directories(folder, ec);
    platform::ViewResources resources(standingClock());

    // Only the eyes vary in the first list and only the mouth in the second, so the distances
    // printed below measure that one trait.
    std::vector<Look> eyes, mouths;
    for (Eyes e : allCases<Eyes>())
        eyes.push_back(
            {std::string(rawValue(e)), sample(PlumiBase::ramune, e, Mouth::cat, Accessory::bow, Keepsake::crane, 3)});
    for (Mouth m : allCases<Mouth>())
        mouths.push_back(
            {std::string(rawValue(m)), sample(PlumiBase::ramune, Eyes::round, m, Accessory::bow, Keepsake::crane, 3)});
    save(sizes("Eyes", "Told apart at 76 pt (the nudge); at 40 pt (the pill) a face. On Ramune, with the cat mouth.",
               eyes),
         "eyes", folder, output, resources);
    save(sizes("Mouths", "Told apart at 76 pt (the nudge); at 40 pt (the pill) a face. On Ramune, with round eyes.",
               mouths),
         "mouths", folder, output, resources);
    closest("eyes", eyes, output);
    closest("mouths", mouths, output);

    const auto& bases = allCases<PlumiBase>();
    // Rounds up, so with an odd number the first page gets the extra flavor: five would split into
    // three and two.
    const std::size_t half = (bases.size() + 1) / 2;
    for (int pageNumber : {1, 2}) {
        // The range stops before `to`, so the second page starts right where the first ends and no
        // flavor is repeated or lost.
        const std::size_t from = pageNumber == 1 ? 0 : half, to = pageNumber == 1 ? half : bases.size();
        std::vector<std::string> accessoryNames, keepsakeNames;
        // The headings and the days in the rows below walk the same lists of cases, which is what
        // puts each mascot under its own name.
        for (Accessory a : allCases<Accessory>()) accessoryNames.emplace_back(rawValue(a));
        for (Keepsake k : allCases<Keepsake>()) keepsakeNames.emplace_back(rawValue(k));
        std::vector<Row> accessoryRows, keepsakeRows;
        for (std::size_t i = from; i < to; ++i) {
            const PlumiBase base = bases[i];
            Row a{std::string(name(base)), {}}, k{std::string(name(base)), {}};
            for (Accessory acc : allCases<Accessory>())
                a.days.push_back(sample(base, Eyes::round, Mouth::cat, acc, Keepsake::crane, 5));
            for (Keepsake kp : allCases<Keepsake>())
                k.days.push_back(sample(base, Eyes::round, Mouth::cat, Accessory::glasses, kp, 6));
            accessoryRows.push_back(std::move(a));
            keepsakeRows.push_back(std::move(k));
        }
        const std::string n = std::to_string(pageNumber);
        save(flavorGrid("Accessories on every flavor (" + n + " of 2)", accessoryNames, accessoryRows),
             "accessories-" + n, folder, output, resources);
        save(flavorGrid("Keepsakes on every flavor (" + n + " of 2)", keepsakeNames, keepsakeRows), "keepsakes-" + n,
             folder, output, resources);
    }
    return output.exitStatus();
}

}  // namespace plumi::LooksSheets
