/*
 * Draws a one-page reference of the design tokens: colors, type, elevation, spacing, controls,
 * states and motion. Fixed lists, built on first use, hold the swatches, type samples and curves.
 * body() reads the color scheme from the environment, asks a section method for each block and
 * sets the blocks in two columns with the break screen beneath. Some ids are made from an entry's
 * position or name, so order and naming in those lists matter beyond looks.
 */
#include "Tamboro/Tools/TokenSheet/TokenSheet.hpp"

#include <cmath>
#include <limits>
#include <numbers>

#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/DashedRule.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/StickerEnvironment.hpp"
#include "Tamboro/UI/Design/Surface.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/Tools/TokenSheet/TokenSheetParts.hpp"

namespace plumi {

using namespace platform;

namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

// The same response and damping as the "land" entry in curves(). airLift() and airScale() sample
// this one, so change both together or the airborne tile no longer matches its plot.
const Motion::Spring landSpring{0.38, 0.62};

// The frame goes on the stack and not on its layers, so fill and outline share one size.
View outlinedBlock(const ViewShape& shape, const ViewColor& fill, double width, double height) {
    return ZStack({ShapeView(shape, fill), StrokeView(shape, Role::line(), StrokeStyle{.width = 2}, true)})
        .frame(FrameSpec{width, height});
}

// One curve's plot: 41 points from progress 0 on the bottom edge to 1.2 on the top.
View plot(const TokenSheet::CurveEntry& entry) {
    // The shape's closure owns copies of the function and the duration, so it needs nothing from
    // the entry when a path is asked for.
    auto value = entry.value;
    const double duration = entry.duration;
    const ViewShape line = ViewShape::custom([value, duration](const Rect& r) {
        Path path;
        for (int i = 0; i <= 40; ++i) {
            const double p = value(duration * i / 40.0);
            // y grows downward, so progress is flipped, and dividing by 1.2 leaves headroom for
            // overshoot: in the 24-point frame progress 0 lands at 24, 1 at 4 and 1.2 at 0. A
            // curve going above 1.2 would leave the frame.
            const Point point{r.x + r.width * i / 40.0, r.y + r.height * (1 - p / 1.2)};
            if (i == 0) path.moveTo(point);
            else path.lineTo(point);
        }
        return path;
    });
    return StrokeView(line, Role::mark(), StrokeStyle{.width = 2, .cap = LineCap::round, .join = LineJoin::miter})
        .frame(FrameSpec{56, 24});
}

View titleRow(ColorScheme scheme) {
    return HStack(
        HStackSpec{VAlign::firstTextBaseline, 12.0},
        {typeStyle(Text("Sticker Sheet"), TypeToken::windowTitle), muted(Text("tokens & components"), TypeToken::label),
         Spacer(), muted(Text(TokenSheet::caption(scheme)), TypeToken::caption).id(TokenSheet::captionId)});
}

}  // namespace

// --- Fixed lists ---------------------------------------------------------

const std::vector<TokenSheet::Swatch>& TokenSheet::swatches() {
    // An entry's position becomes its id in colors(), so inserting one in the middle renumbers
    // those after it, while appending leaves the existing ids alone.
    static const std::vector<Swatch> list{
        {Role::page(), "page", "window grounds"},
        {Role::sidebar(), "sidebar", "settings' sidebar"},
        {Role::card(), "card", "cards, buttons, tags"},
        {Role::raised(), "raised", "floating notes"},
        {Role::field(), "field", "control wells"},
        {Role::dieCut(), "dieCut", "a note's cut edge"},
        {Role::text(), "text", "text, icons"},
        {Role::textMuted(), "textMuted", "secondary text"},
        {Role::line(), "line", "outlines"},
        {Role::mark(), "mark", "knobs, fills, dots"},
        {Role::shadow(), "shadow", "hard shadows"},
        {Role::rule(), "rule", "decoration only"},
        {Role::selected(), "selected", "selected, current"},
        {Role::onSelected(), "onSelected", "text on selected"},
        {Role::onPop(), "onPop", "ink on a pop"},
        {Role::onPopMuted(), "onPopMuted", "hints on a pop"},
        {Role::keyline(), "keyline", "dark: ring around a pop"},
        {Role::popWell(), "popWell", "a track on a pop"},
        {Role::grain(), "grain", "dark: the page's dots"},
        {Role::go(), "go", "lime: primary, done"},
        {Role::time(), "time", "mango: time"},
        {Role::plumi(), "plumi", "soda: Plumi's"},
        {fill(Surface::plumiTileWarm), "plumi tile", "on a blue day"},
        {Role::personality(), "personality", "grape: keepsakes"},
        {Role::live(), "live", "tangerine: streak"},
    };
    return list;
}

const std::vector<TokenSheet::TypeSample>& TokenSheet::typeScale() {
    // type() prints these in order and hangs the numerals below the title entry, so removing that
    // entry drops the numerals too. The metrics are plain words and don't follow a change to a
    // token.
    static const std::vector<TypeSample> list{
        {TypeToken::breakTitle, "Look far away", "breakTitle · Bricolage 800 · 40"},
        {TypeToken::windowTitle, "Your week with Plumi", "windowTitle · 32"},
        {TypeToken::title, "Plumi peeks in first", "title · 20"},
        {TypeToken::lead, "Look at something far away.", "lead · Figtree 500 · 20"},
        {TypeToken::body, "Work between breaks", "body · 14"},
        {TypeToken::callout, "Plumi's getting ready · 2 snoozes left", "callout · 13"},
        {TypeToken::caption, "A longer rest to stand up and stretch.", "caption · 12"},
        {TypeToken::label, "Next break in", "label · mono 700 · 11 · +0.8"},
    };
    return list;
}

const std::vector<TokenSheet::CurveEntry>& TokenSheet::curves() {
    // A spring has no end of its own, so its settling time becomes the span of its plot; a timed
    // curve brings its duration along. Both helpers leave the name blank for named() to fill in.
    auto spring = [](double response, double damping) {
        const Motion::Spring s{response, damping};
        return CurveEntry{"", [s](double t) { return s.value(t); }, settlingTime(s)};
    };
    auto curve = [](double duration, double x1, double y1, double x2, double y2) {
        const Motion::Curve c{duration, x1, y1, x2, y2};
        return CurveEntry{"", [c](double t) { return c.value(t); }, duration};
    };
    auto named = [](const char* name, CurveEntry entry) {
        entry.name = name;
        return entry;
    };
    // The names end up in the ids of the motion grid, so they have to stay unique. The eight
    // entries fill its four columns in two rows.
    static const std::vector<CurveEntry> list{
        named("land", spring(0.38, 0.62)),          named("peel", curve(0.3, 0.4, 0, 0.6, 1)),
        named("settle", spring(0.3, 0.86)),         named("pop", spring(0.34, 0.48)),
        named("release", spring(0.24, 0.6)),        named("veil in", curve(0.45, 0.3, 0, 0.2, 1)),
        named("stage", curve(0.6, 0.3, 0, 0.2, 1)), named("arrive", curve(0.4, 0.2, 0, 0, 1)),
    };
    return list;
}

std::string TokenSheet::caption(ColorScheme scheme) {
    return std::string(scheme == ColorScheme::dark ? "Chalk" : "Ink") +
           " marks an object · a shadow marks a sticker of its own · one job per color · size is importance";
}

std::string TokenSheet::raisedNote(ColorScheme scheme) {
    // Light reads "primary, Plumi tile, white cards" and dark "primary, Plumi tile, cards".
    return std::string("primary, Plumi tile, ") + (scheme == ColorScheme::light ? "white " : "") + "cards";
}

std::string TokenSheet::selectedCaption(ColorScheme scheme) {
    return std::string("selected = ") + (scheme == ColorScheme::dark ? "chalk" : "ink");
}

double TokenSheet::settlingTime(const Motion::Spring& spring) {
    const double omega = 2 * std::numbers::pi / spring.response;
    // A spring with damping below 1 swings within an envelope of exp(-damping * omega * t), and
    // exp(-4.6) is about 0.01, so this is when roughly one percent is left. For response 0.38 and
    // damping 0.62 omega is about 16.5 and the result about 0.45 seconds. Without damping there is
    // no such time, and the division is by zero.
    return 4.6 / (spring.dampingFraction * omega);
}

// The lift 0.04 seconds into the landing: 6 if the spring were still at 0, and 0 once it reaches
// 1. Overshoot turns it negative, and the floor of -1.5 takes hold when the spring passes 1.25.
double TokenSheet::airLift() { return std::max(6 * (1 - landSpring.value(0.04)), -1.5); }
// Sampled at the same 0.04 seconds as the lift, so that both show one moment; the scale falls from
// 1.04 at spring value 0 to 1 at value 1.
double TokenSheet::airScale() { return 1 + 0.04 * (1 - landSpring.value(0.04)); }

// --- Page ----------------------------------------------------------------

View TokenSheet::body() const {
    // The reader's closure keeps its own copy of the sheet, so it doesn't need this object to be
    // alive when it runs.
    const TokenSheet sheet = *this;
    return EnvironmentReader([sheet](const Environment& env) {
        const ColorScheme scheme = env[colorSchemeKey];
        const View left = VStack(VStackSpec{HAlign::leading, 24.0},
                                 {section("Color roles", sheet.colors()), section("Type scale", sheet.type())})
                              .frame(FrameSpec{520, std::nullopt, Alignment::leading()});
        const View right = VStack(
            VStackSpec{HAlign::leading, 24.0},
            {section("Elevation", sheet.elevation(scheme)), section("Spacing · radii · lines", sheet.spacing()),
             section("Controls", sheet.controls()), section("States", sheet.states(scheme)),
             section("Motion · notes slap down, peel off", sheet.motion())});
        // The padding comes before the growing frame and the background after it, so the page
        // color covers the margins and the spare room as well.
        return VStack(VStackSpec{HAlign::leading, 24.0},
                      {titleRow(scheme), HStack(HStackSpec{VAlign::top, 32.0}, {left, right}),
                       section("The break screen (always dark)", sheet.breakScreen())})
            .padding(32)
            .frame(FlexFrameSpec{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
            .background(Fill(Role::page()))
            .foregroundColor(Role::text());
    });
}

// --- Token sections --------------------------------------------------------

View TokenSheet::colors() const {
    std::vector<View> cells;
    const auto& list = swatches();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const Swatch& s = list[i];
        const ViewShape shape = ViewShape::roundedRectangle(8);
        cells.push_back(HStack(HStackSpec{VAlign::center, 8.0},
                               {outlinedBlock(shape, s.color, 32, 32),
                                lineLimit(VStack(VStackSpec{HAlign::leading, 0.0},
                                                 {typeStyle(Text(s.name), TypeToken::callout, FontWeight::bold),
                                                  muted(Text(s.note), TypeToken::caption)}),
                                          1)})
                            .id(swatchId(i)));
    }
    // Three columns with the same settings: the 25 swatches make eight full rows and one left
    // over.
    const GridItem column{.kind = GridItem::Kind::flexible, .minimum = 10, .alignment = Alignment::leading()};
    return Grid({column, column, column}, std::move(cells), 12, 8);
}

View TokenSheet::type() const {
    std::vector<View> groups;
    auto rule = [] { return dashedRule(Role::rule()); };
    for (const TypeSample& entry : typeScale()) {
        // Only the body sample names a weight of its own; the others pass none.
        const std::optional<FontWeight> weight = entry.token == TypeToken::body ? std::optional(FontWeight::semibold)
                                                                                : std::nullopt;
        // The sample is held to one line and has the higher layout priority; the metrics keep
        // their own size.
        groups.push_back(HStack(HStackSpec{VAlign::firstTextBaseline, std::nullopt},
                                {lineLimit(typeStyle(Text(entry.sample), entry.token, weight), 1).layoutPriority(1),
                                 Spacer(12), muted(Text(entry.metrics), TypeToken::caption).fixedSize()}));
        groups.push_back(rule());
        // The numerals follow in the order their caption gives the sizes: 40, 32, 20.
        if (entry.token == TypeToken::title) {
            groups.push_back(HStack(HStackSpec{VAlign::firstTextBaseline, 16.0},
                                    {typeStyle(Text("30:00"), TypeToken::numeral).fixedSize(),
                                     typeStyle(Text("0:45"), TypeToken::numeralMedium).fixedSize(),
                                     typeStyle(Text("5"), TypeToken::numeralSmall).fixedSize(), Spacer(12),
                                     muted(Text("numeral 40 · 32 · 20 · width 85"), TypeToken::caption).fixedSize()}));
            groups.push_back(rule());
        }
    }
    return sticker(VStack(VStackSpec{HAlign::leading, 8.0}, std::move(groups)).padding(16), Surface::card, Radius::card,
                   Lift::flat, false);
}

View TokenSheet::elevation(ColorScheme scheme) const {
    const View ground = muted(Text("3 breaks"), TypeToken::callout).frame(FrameSpec{std::nullopt, 56});
    const View flat = sticker(typeStyle(Text("30:00"), TypeToken::title).frame(FrameSpec{88, 48}), Surface::time,
                              Radius::card, Lift::flat, false);
    // The button has an empty action, so pressing it does nothing to the sheet.
    const View raised = HStack(
        HStackSpec{VAlign::center, 8.0},
        {sticker(typeStyle(Text("card"), TypeToken::callout, FontWeight::bold).frame(FrameSpec{64, 48}), Surface::card,
                 Radius::card, Lift::raised, false),
         stickerButton(
             "sheet.go", ButtonLabel{"go", ""}, [] {}, StickerButtonStyle{})});
    const View floating = sticker(
        typeStyle(Text("note"), TypeToken::callout, FontWeight::bold).frame(FrameSpec{72, 44}), Surface::raised,
        Radius::large, Lift::float_, true);
    // The raised level passes an id for its note, the one note here worded by the scheme.
    return HStack(HStackSpec{VAlign::top, 24.0},
                  {level("L0 ground", "text, stats", ground), level("flat · 0", "controls, tags, color cards", flat),
                   level("raised · 3", raisedNote(scheme), raised, raisedNoteId),
                   level("float · 4", "notes, the pill", floating)});
}

View TokenSheet::spacing() const {
    std::vector<View> bars;
    // The bar's height is the spacing itself. The cast drops fractions, so a step of 2.5 would be
    // drawn at 2.5 but labeled 2.
    for (double v : spacingScale)
        bars.push_back(VStack(VStackSpec{HAlign::center, 4.0},
                              {ShapeView(ViewShape::rectangle(), Role::mark()).frame(FrameSpec{8, v}),
                               muted(Text(std::to_string(static_cast<int>(v))), TypeToken::caption)}));
    std::vector<View> radii;
    for (Radius r : {Radius::small, Radius::control, Radius::card, Radius::large}) {
        radii.push_back(
            VStack(VStackSpec{HAlign::center, 4.0},
                   {outlinedBlock(ViewShape::roundedRectangle(rawValue(r)), Role::card(), 56, 48),
                    muted(Text(std::to_string(static_cast<int>(rawValue(r)))), TypeToken::caption).fixedSize()}));
    }
    // Added after the loop because a capsule has no fixed radius to print.
    radii.push_back(
        VStack(VStackSpec{HAlign::center, 4.0}, {outlinedBlock(ViewShape(Theme::capsule()), Role::card(), 56, 24),
                                                 muted(Text("capsule"), TypeToken::caption).fixedSize()}));
    std::vector<View> lines;
    // Only the first entry spells out std::pair: the list's type is deduced from it and the other
    // braces take that type. The number is the height of a bar 40 points wide.
    for (const auto& [width, label] : {std::pair{3.0, "3 hero"}, {2.0, "2 edge"}, {1.5, "1.5 chip"}, {1.0, "1 cut"}})
        lines.push_back(HStack(HStackSpec{VAlign::center, 8.0},
                               {ShapeView(ViewShape::rectangle(), Role::line()).frame(FrameSpec{40, width}),
                                muted(Text(label), TypeToken::caption)}));
    return HStack(HStackSpec{VAlign::bottom, 24.0}, {HStack(HStackSpec{VAlign::bottom, 8.0}, std::move(bars)),
                                                     HStack(HStackSpec{VAlign::bottom, 12.0}, std::move(radii)),
                                                     VStack(VStackSpec{HAlign::leading, 8.0}, std::move(lines))});
}

View TokenSheet::motion() const {
    // Both tiles build their note here, so they differ only in what is put around it.
    auto note = [] {
        return sticker(typeStyle(Text("note"), TypeToken::callout, FontWeight::bold).frame(FrameSpec{76, 52}),
                       Surface::raised, Radius::large, Lift::float_, true);
    };
    // The lift is set in the environment of this note alone, so the landed tile keeps the one
    // already in force. The scale covers the whole level, captions included.
    const View inAir = level("in the air", "arriving, peeling", note().environment(stickerAirKey, airLift()))
                           .scaleEffect(airScale())
                           .id(airTileId);
    const View landed = level("landed", "float · 4", note()).id(landedTileId);
    std::vector<View> cells;
    // plot() fits each curve's own duration to the same 56 points, so the plots compare in shape
    // and not in speed.
    for (const CurveEntry& entry : curves())
        cells.push_back(VStack(VStackSpec{HAlign::leading, 2.0},
                               {plot(entry), muted(Text(entry.name), TypeToken::caption).fixedSize()})
                            .id("sheet.curve." + entry.name));
    const GridItem column{.kind = GridItem::Kind::flexible, .minimum = 10, .alignment = Alignment::leading()};
    return HStack(HStackSpec{VAlign::top, 24.0},
                  {HStack(HStackSpec{VAlign::bottom, 12.0}, {inAir, landed}),
                   Grid({column, column, column, column}, std::move(cells), 8, 8).fixedSize()});
}

}  // namespace plumi
