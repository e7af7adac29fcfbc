/*
 * Cuts a list of timed words into caption lines, picks the line due at a given time and draws it
 * as a sticker that pops in. The view asks frame for the current line and each word's look, and
 * frame in turn gets its lines from lines. Lines hold indices rather than text, so they mean
 * something only together with the word list they were cut from.
 */
#include "Tamboro/Tools/Social/KineticCaptions.hpp"

#include <algorithm>
#include <memory>
#include <string_view>

#include "Platform/View/Views.hpp"
#include "Tamboro/Tools/Social/FlowLayout.hpp"
#include "Tamboro/Tools/Social/SocialText.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using namespace platform;

bool KineticCaptions::endsPhrase(const std::string& text) {
    if (text.empty()) return false;
    // The ellipsis takes several bytes in UTF-8, so it is matched as a suffix; the
    // single-character test below would see just its last byte.
    if (text.ends_with("\u2026")) return true;
    const char last = text.back();
    return last == '.' || last == '!' || last == '?' || last == ',';
}

std::vector<KineticCaptions::Line> KineticCaptions::lines(const std::vector<SocialTimeline::Word>& words, int max) {
    const std::size_t most = static_cast<std::size_t>(std::max(max, 1));
    std::vector<Line> out;
    std::size_t s = 0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!endsPhrase(words[i].text) && i + 1 != words.size()) continue;
        const std::size_t m = i + 1 - s;
        // Rounds up twice, once for the number of lines and once for each line's end. Ten words at
        // four a line give k = 3 and ends at 4, 7 and 10, so the lines hold 4, 3 and 3 words.
        const std::size_t k = (m + most - 1) / most;
        std::size_t lower = s;
        for (std::size_t j = 1; j <= k; ++j) {
            const std::size_t upper = s + (m * j + k - 1) / k;
            out.push_back({lower, upper});
            lower = upper;
        }
        s = i + 1;
    }
    return out;
}

std::optional<KineticCaptions::Frame> KineticCaptions::frame(const std::vector<SocialTimeline::Word>& words, double t,
                                                             bool portrait) {
    const std::vector<Line> all = lines(words, portrait ? 4 : 6);
    // Searching from the back lets a new line take over 0.08 s before its first word, even if the
    // previous one could still linger for its 0.9 s.
    const auto current = std::find_if(all.rbegin(), all.rend(),
                                      [&](const Line& l) { return words[l.lower].start - 0.08 <= t; });
    if (current == all.rend()) return std::nullopt;
    const Line line = *current;
    if (t > words[line.upper - 1].end + 0.9) return std::nullopt;
    const double u = std::min((t - (words[line.lower].start - 0.08)) / 0.22, 1.0);
    const double v = u - 1;
    // An ease that overshoots: 0.8 at u = 0, about 1.02 at u = 0.5, and exactly 1 from u = 1 on.
    Frame frame{.line = line, .scale = 0.8 + 0.2 * (1 + 2.9 * v * v * v + 1.9 * v * v), .words = {}};
    for (std::size_t i = line.lower; i < line.upper; ++i) {
        const bool started = words[i].start - 0.04 <= t;
        // Looks at the next word of the whole list, not of the line, so a line's last word keeps
        // its pill until the line is replaced or times out.
        const bool beforeNext = i + 1 >= words.size() || t < words[i + 1].start - 0.04;
        frame.words.push_back({.started = started, .active = started && beforeNext});
    }
    return frame;
}

View KineticCaptions::view() const {
    const bool portrait = layout.portrait();
    const std::optional<Frame> shown = frame(timeline.words, time, portrait);
    if (!shown) return {};
    const Font font = Theme::display(portrait ? 66 : 56, 100);
    std::vector<View> words;
    for (std::size_t i = shown->line.lower; i < shown->line.upper; ++i) {
        const WordLook look = shown->words[i - shown->line.lower];
        // Waiting and finished words keep a fully transparent pill, so moving the highlight
        // changes a colour and not the view structure.
        const Color pill = look.active ? Theme::soda() : Theme::soda().withOpacity(0);
        words.push_back(
            socialText(timeline.words[i].text, font)
                .fixedSize()
                .foregroundColor(Theme::ink())
                .padding(EdgeInsets{0, 10, 0, 10})
                .background(
                    ShapeView(ViewShape::capsule(CornerStyle::continuous), pill).padding(EdgeInsets{2, 0, 2, 0}))
                .opacity(look.started ? 1 : 0.35)
                .id("caption.word." + std::to_string(i)));
    }
    const double w = layout.size.width, h = layout.size.height;
    (void)h;
    return LayoutView(std::make_shared<FlowLayout>(10, 4), std::move(words))
        .padding(EdgeInsets{0, 24, 0, 24})
        .padding(EdgeInsets{14, 0, 14, 0})
        .frame(FlexFrameSpec{.maxWidth = portrait ? 860.0 : 1400.0})
        .fixedSize(false, true)
        .background(StickerBackground{
            .fill = Theme::card(), .radius = 26, .lift = 8, .line = 4, .ink = Theme::ink(), .shadow = Theme::ink()}
                        .view())
        .scaleEffect(shown->scale)
        .position(w / 2, portrait ? 1300 : 950);
}

}  // namespace plumi
