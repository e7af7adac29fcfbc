// Renders every surface and control of the design system, in light and in
// dark, into one picture: the sheet to look at after a change.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "DesignTestSupport.hpp"
#include "Support/RendersFolder.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/DashedRule.hpp"
#include "Tamboro/UI/Design/PageGround.hpp"
#include "Tamboro/UI/Design/ProgressBar.hpp"
#include "Tamboro/UI/Design/RevealDots.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Segments.hpp"
#include "Tamboro/UI/Design/StatLine.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/StickerEnvironment.hpp"
#include "Tamboro/UI/Design/StickerSlider.hpp"
#include "Tamboro/UI/Design/StickerSplitButton.hpp"
#include "Tamboro/UI/Design/StickerSwitch.hpp"
#include "Tamboro/UI/Design/Theme.hpp"
#include "Tamboro/UI/Design/TimeChip.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::design::testing;

namespace {

// A fixed time, so that anything that depends on it is drawn the same in each run and pictures can
// be compared.
const Time galleryTime{800000000};

// A control shown hovered or pressed: its own interaction state.
View inState(const View& v, const std::string& id, bool hovered, bool pressed) {
    // Each view gets a state of its own, which lets many controls on one sheet look hovered or
    // pressed at once. The id must be the one the control was made with, or it will not recognise
    // the state as its own.
    auto state = std::make_shared<InteractionState>();
    if (hovered) state->hovered = id;
    if (pressed) state->pressed = id;
    return v.environment(interactionKey, std::shared_ptr<const InteractionState>(state));
}

View caption(const std::string& text) {
    return typeStyle(Text(text), TypeToken::label).foregroundColor(Role::textMuted());
}

// The title goes in as the first row, so it has the same spacing and leading edge as the rows
// below it.
View section(const std::string& title, std::vector<View> rows) {
    std::vector<View> all{caption(title)};
    for (auto& r : rows) all.push_back(r);
    return VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 10}, all);
}

View surfaces() {
    // The order here is the order on the sheet, and the position also decides which of the two
    // rows a surface goes to.
    const std::pair<Surface, const char*> names[] = {
        {Surface::card, "card"},      {Surface::raised, "raised"},      {Surface::paper, "paper"},
        {Surface::go, "go"},          {Surface::time, "time"},          {Surface::plumi, "plumi"},
        {Surface::plumiTile, "tile"}, {Surface::plumiTileWarm, "warm"}, {Surface::personality, "pers."},
        {Surface::live, "live"},      {Surface::selected, "selected"},
    };
    std::vector<View> row1, row2;
    int i = 0;
    for (auto [surface, name] : names) {
        View label = typeStyle(Text(name), TypeToken::caption, FontWeight::bold).frame(FrameSpec{64, 40});
        // The counter sends the first six, card to plumi, to the first row and the other five to
        // the second.
        View s = sticker(label, surface, Radius::card, Lift::raised);
        (i++ < 6 ? row1 : row2).push_back(s);
    }
    // The air value is set on this sticker alone; the floating pop sticker next to it is drawn
    // without it, so the two can be compared.
    View floating = sticker(typeStyle(Text("floating"), TypeToken::caption, FontWeight::bold).frame(FrameSpec{80, 40}),
                            Surface::raised, Radius::card, Lift::raised, true)
                        .environment(stickerAirKey, 6.0);
    View floatingPop = sticker(
        typeStyle(Text("float go"), TypeToken::caption, FontWeight::bold).frame(FrameSpec{80, 40}), Surface::go,
        Radius::large, Lift::float_, true);
    View hero = sticker(typeStyle(Text("hero"), TypeToken::caption, FontWeight::bold).frame(FrameSpec{64, 40}),
                        Surface::plumi, Radius::small, Lift::hero);
    View onDarkTime = sticker(typeStyle(Text("on dark"), TypeToken::caption, FontWeight::bold).frame(FrameSpec{64, 40}),
                              Surface::time, Radius::control, Lift::raised, false, true);
    // A flat pop sticker inside a raised pop one, with 8 points of the outer colour around it,
    // shows how one pop surface looks on another.
    View nested = sticker(
        sticker(typeStyle(Text("in pop"), TypeToken::caption, FontWeight::bold).frame(FrameSpec{56, 28}), Surface::go,
                Radius::small, Lift::flat)
            .padding(8),
        Surface::personality, Radius::card, Lift::raised);
    // The radius of 12 is written twice, for the clipped fill and for the line's shape; they have
    // to agree for the line to follow the fill's edge.
    View keylined = keyline(Fill(Role::card()).clipShape(ViewShape::roundedRectangle(12)).frame(FrameSpec{56, 40}),
                            AnyInsettableShape::roundedRectangle(12), true);
    return section("surfaces", {
                                   HStack(HStackSpec{.spacing = 10}, row1),
                                   HStack(HStackSpec{.spacing = 10}, row2),
                                   HStack(HStackSpec{.alignment = VAlign::top, .spacing = 14},
                                          {floating, floatingPop, hero, onDarkTime, nested, keylined}),
                               });
}

// Builds one row for a button kind: three sizes at rest, then regular ones hovered, pressed and
// disabled, then two that show only a symbol. The name serves as the title of the first three and
// as the stem of the ids.
View buttonRow(StickerButtonStyle::Kind kind, const char* name, bool onDark) {
    std::vector<View> row;
    int n = 0;
    auto add = [&](StickerButtonStyle style, ButtonLabel label, bool hovered, bool pressed, bool enabled = true) {
        // Ids count up within the row, such as Primary0 to Primary7. buttons() uses the same names
        // again for its night rows, so ids repeat on the sheet; that does no harm to the hover and
        // press looks, as inState gives each button its own state.
        std::string id = std::string(name) + std::to_string(n++);
        View b = stickerButton(
            id, label, [] {}, style);
        // Disabling goes through the environment and not the style, so the disabled button is
        // built like the others.
        if (!enabled) b = b.environment(isEnabledKey, false);
        row.push_back(inState(b, id, hovered, pressed));
    };
    for (auto size :
         {StickerButtonStyle::Size::compact, StickerButtonStyle::Size::regular, StickerButtonStyle::Size::large}) {
        add({kind, size, onDark, false}, {name, ""}, false, false);
    }
    add({kind, StickerButtonStyle::Size::regular, onDark, false}, {"Hover", "eye.fill"}, true, false);
    // A pressed button is shown as hovered too, since a pointer that presses a button is also over
    // it.
    add({kind, StickerButtonStyle::Size::regular, onDark, false}, {"Press", ""}, true, true);
    add({kind, StickerButtonStyle::Size::regular, onDark, false}, {"Off", ""}, false, false, false);
    // The title is empty and only a symbol is given, together with the last style flag, which is
    // off for the buttons that have a title.
    add({kind, StickerButtonStyle::Size::compact, onDark, true}, {"", "gearshape.fill"}, false, false);
    add({kind, StickerButtonStyle::Size::large, onDark, true}, {"", "gearshape.fill"}, false, false);
    return HStack(HStackSpec{.spacing = 12}, row);
}

View buttons() {
    using K = StickerButtonStyle::Kind;
    const std::pair<K, const char*> kinds[] = {
        {K::primary, "Primary"}, {K::secondary, "Secondary"}, {K::chip, "Chip"}, {K::quiet, "Quiet"}, {K::link, "Link"},
    };
    std::vector<View> rows, night;
    for (auto [kind, name] : kinds) rows.push_back(buttonRow(kind, name, false));
    // The same kinds once more with onDark set, meant for the night card below.
    for (auto [kind, name] : kinds) night.push_back(buttonRow(kind, name, true));
    // The card's ground is the fixed night colour, not a role, so it is just as dark in the light
    // column and the onDark styles always have their proper ground.
    View nightCard = VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 10}, night)
                         .padding(14)
                         .background(Fill(Theme::night()).clipShape(ViewShape::roundedRectangle(16)));
    StickerSplitButton split{"split", "Start break", "More choices", [] {}, [] {}, {}};
    StickerSplitButton splitLarge{"splitL", "Snooze", "More choices",
                                  [] {},    [] {},    {.size = StickerButtonStyle::Size::large}};
    // Only the second button is given a state, and under the id splitL.choices, so the hover shows
    // on its choices part and not on its main part.
    View splits = HStack(HStackSpec{.spacing = 14},
                         {split.view(), inState(splitLarge.view(), "splitL.choices", true, false)});
    rows.push_back(splits);
    // Added last, which puts the night card below the split buttons at the foot of the section.
    rows.push_back(nightCard);
    return section("buttons", rows);
}

View controls() {
    // The callbacks here and in the rows below are empty, as the controls are only drawn and never
    // operated.
    View switches = HStack(HStackSpec{.spacing = 12}, {stickerSwitch("s1", true, {}), stickerSwitch("s2", false, {})});
    std::vector<std::string> options{"Casual", "Balanced", "Hardcore"};
    // The three pickers show a middle choice at regular size, the first choice at compact size,
    // and nothing chosen at all.
    View pickers = HStack(HStackSpec{.spacing = 12},
                          {segmentsView("p1", options, 1, {}, StickerButtonStyle::Size::regular),
                           segmentsView("p2", options, 0, {}, StickerButtonStyle::Size::compact),
                           segmentsView("p3", options, std::nullopt, {}, StickerButtonStyle::Size::compact)});
    // The values are both ends of the range and a point between them, so the knob can be looked at
    // where it meets each end of the track.
    View sliders = HStack(HStackSpec{.spacing = 12},
                          {stickerSlider("v1", 0, 0, 1, {}).frame(FrameSpec{.width = 148}),
                           stickerSlider("v2", 0.375, 0, 1, {}).frame(FrameSpec{.width = 148}),
                           stickerSlider("v3", 1, 0, 1, {}).frame(FrameSpec{.width = 148})});
    return section("switch, picker, slider", {switches, pickers, sliders});
}

View displays() {
    // Bars are given a width of 120 here so that several fit side by side and their fills can be
    // compared.
    auto bar = [](ProgressBar b) { return b.view().frame(FrameSpec{.width = 120}); };
    View bars = HStack(HStackSpec{.spacing = 12}, {bar({0}), bar({0.5}), bar({1}), bar({0.5, false, Surface::time}),
                                                   bar({0.7, false, Surface::card})});
    // These bars have the pop flag set, so they are laid on a go-coloured ground, where their well
    // and outline can be judged.
    View onPop = HStack(HStackSpec{.spacing = 12}, {bar({0.4, true}), bar({0.8, true, Surface::plumi})})
                     .padding(10)
                     .background(Fill(Role::go()).clipShape(ViewShape::roundedRectangle(12)));
    View chips = HStack(HStackSpec{.spacing = 12},
                        {timeChip("12:45"), timeChip("3 min"),
                         StatLine{{{"4", "breaks"}, {"12", "min"}, {"2", "skipped"}}, TypeToken::callout}.view()});
    auto day = [](int rests) { return PlumiDay("2026-03-02", PlumiBase::ramune, std::nullopt, rests, 0, 3); };
    // No rests, two and six: all rings, some dots filled, and the fully revealed wording.
    View dots = HStack(HStackSpec{.spacing = 16},
                       {RevealDots{day(0), true, false}.view(), RevealDots{day(2), true, false}.view(),
                        RevealDots{day(6), true, false}.view()});
    // These dots are the ones meant for dark grounds, so they bring the fixed night colour with
    // them in both columns.
    View darkDots = RevealDots{day(3), false, true}.view().padding(8).background(Fill(Theme::night()));
    return section("progress, chips, stats, reveal",
                   {bars, onPop, chips, HStack(HStackSpec{.spacing = 16}, {dots, darkDots}),
                    dashedRule(Role::rule()).frame(FrameSpec{.width = 400})});
}

View column(ColorScheme scheme) {
    // The frame has no upper limit in either direction, so the column fills its half of the sheet
    // and the ground behind it reaches the edges, while the content stays at the top left.
    View content =
        VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 22}, {surfaces(), buttons(), controls(), displays()})
            .padding(24)
            .frame(FlexFrameSpec{.maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::topLeading()});
    // The scheme is applied outside the background, so the page ground resolves in it along with
    // the content. Set further in, it would leave the ground to the scheme of the sheet.
    return content.background(pageGround()).colorScheme(scheme);
}

}  // namespace

// Automatic checks cover only the file being written and the two page grounds; the rest of the
// picture is there to be judged by eye.
TEST(DesignGallery, EverySurfaceAndControlInLightAndDark) {
    // Two columns that both stretch and have no gap get 950 each, so x = 955 below lies 5 points
    // inside the dark one. A change of width has to move that sample too.
    const Size size{1900, 1160};
    View sheet = HStack(HStackSpec{.spacing = 0}, {column(ColorScheme::light), column(ColorScheme::dark)});
    Image image = draw(sheet, size, {}, galleryTime, 1);
    auto path = testsupport::rendersFolder("DesignRenders") / "DesignGallery.png";
    std::string error;
    // Stops when the picture cannot be written, with the writer's own message, so the path below
    // is printed only for a file that was saved.
    ASSERT_TRUE(image.writePNG(path, &error)) << error;
    std::cout << "wrote " << path.string() << "\n";
    // The page grounds: light on the left, dark with its dot grid on the right.
    EXPECT_EQ(hexText(pixelHex(image, 5, 5)), "F2F2EC");
    // Taken 5 points from the bottom, inside the column's padding of 24, so it reads the ground
    // and not a control.
    EXPECT_EQ(hexText(pixelHex(image, 955, 1155)), "141418");
}
