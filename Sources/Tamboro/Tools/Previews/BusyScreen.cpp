#include "Tamboro/Tools/Previews/BusyScreen.hpp"

#include <limits>

#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"

namespace plumi {

using namespace platform;

namespace {

// The platform's named colours as the line palettes use them.
const std::vector<Color>& palette(bool dark) {
    static const std::vector<Color> code{Color::rgb(0xFF2D55), Color::rgb(0xFF9500), Color::rgb(0xFFCC00),
                                         Color::rgb(0x34C759), Color::rgb(0x32ADE6), Color::white()};
    static const std::vector<Color> document{Color::black(), Color::rgb(0x8E8E93), Color::rgb(0x007AFF)};
    return dark ? code : document;
}

View monospaced(const View& view) {
    return view.transformEnvironment([](const Environment& env) {
        // Starts from the settings already in the environment, so only the font changes and the
        // other text settings pass through.
        TextSettings s = env[textSettingsKey];
        s.font = Font{.family = "monospace", .size = BusyScreen::fontSize, .weight = 400};
        return env.with(textSettingsKey, s);
    });
}

}  // namespace

const std::vector<std::string>& BusyScreen::vocabulary() {
    static const std::vector<std::string> words{"func",      "let",       "return", "guard", "Plumi",   "break",
                                                "tick(now)", "settings",  "{",      "}",     "// note", "await",
                                                "the quick", "brown fox", "jumps",  "over",  "lazy",    "dog",
                                                "while",     "window",    "nudge",  "true"};
    return words;
}

std::string BusyScreen::line(int row, int words) {
    const auto& list = vocabulary();
    const long long n = static_cast<long long>(list.size());
    std::string text;
    for (int k = 0; k < words; ++k) {
        if (k > 0) text += ' ';
        // Row 1 with three words reads entries 7, 12 and 17: "settings the quick dog". Since 5 and
        // 22 share no factor, a line repeats no entry before its 23rd word. `row` must not be
        // negative, or the remainder could be too and the cast would index far outside the list.
        text += list[static_cast<std::size_t>((7LL * row + 5LL * k) % n)];
    }
    return text;
}

Color BusyScreen::lineColor(bool dark, int row) {
    const auto& colors = palette(dark);
    return colors[static_cast<std::size_t>(row) % colors.size()];
}

View BusyScreen::body() const {
    std::vector<View> lines;
    if (words > 0)
        for (int i = 0; i < rows; ++i)
            lines.push_back(lineLimit(Text(line(i, words)).foregroundColor(lineColor(dark, i)), 1).id(lineId(i)));
    const double infinity = std::numeric_limits<double>::infinity();
    // The ground comes last, after the padding and the stretching frame, so it fills the whole
    // area even when there are no lines.
    return monospaced(VStack(VStackSpec{HAlign::leading, 3.0}, std::move(lines)))
        .padding(10)
        .frame(FlexFrameSpec{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::topLeading()})
        .background(Fill(dark ? Color::rgb(darkGround) : Color::white()));
}

}  // namespace plumi
