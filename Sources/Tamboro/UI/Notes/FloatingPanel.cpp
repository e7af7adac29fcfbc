/*
 * Moves, sizes and fades one note window, and picks the screen a note belongs on. A fade is a
 * chain of one-shot scheduler tasks: fade takes a new generation number, then fadeStep sets the
 * alpha and books the next step. A step whose number is no longer the latest ends its chain
 * without touching the alpha.
 */
#include "Tamboro/UI/Notes/FloatingPanel.hpp"

#include "PlumiCore/Notes/PillPlacement.hpp"
#include "Tamboro/UI/BreakScreen/ScreenUnderPointer.hpp"

namespace plumi {

namespace {

constexpr double fadeFrame = 1.0 / 60;

}  // namespace

FloatingPanel::FloatingPanel(NoteDesk& desk, std::unique_ptr<PanelWindow> window, std::string identifier)
    : desk_(desk), window_(std::move(window)), identifier_(std::move(identifier)) {}

std::shared_ptr<FloatingPanel> FloatingPanel::make(NoteDesk& desk, platform::Size size, std::string identifier) {
    auto window = desk.makeWindow(size, identifier);
    // The constructor is private, which rules out make_shared. The panel must be owned by a
    // shared_ptr from the start, as dismiss and the fades call shared_from_this.
    return std::shared_ptr<FloatingPanel>(new FloatingPanel(desk, std::move(window), std::move(identifier)));
}

void FloatingPanel::setFrameOrigin(platform::Point origin) {
    const platform::Rect f = window_->frame();
    window_->setFrame({origin.x, origin.y, f.width, f.height});
}

void FloatingPanel::setContentSize(platform::Size size) {
    const platform::Rect f = window_->frame();
    window_->setFrame({f.x, f.y, size.width, size.height});
}

void FloatingPanel::dismiss(double seconds) {
    // The task holds the panel, so the owner may let go at once.
    desk_.scheduler().after(seconds, [panel = shared_from_this()] { panel->hide(); });
}

void FloatingPanel::fadeIn(const Motion::Curve& curve, double after) { fade(1, curve, after, false); }

void FloatingPanel::fadeOut(const Motion::Curve& curve, double after) { fade(0, curve, after, true); }

void FloatingPanel::fade(double target, const Motion::Curve& curve, double after, bool hideAtEnd) {
    // Counted up at once even for a delayed fade: an older fade stops at its next step and the
    // alpha rests there until the new one begins.
    const std::uint64_t generation = ++fadeGeneration_;
    auto begin = [panel = shared_from_this(), generation, target, curve, hideAtEnd] {
        if (panel->fadeGeneration_ != generation) return;
        // The starting alpha and time are read here, after the delay, so the fade sets out from
        // what is showing then.
        panel->fadeStep(generation, panel->alpha(), target, curve, panel->desk_.monotonic(), hideAtEnd);
    };
    if (after > 0) desk_.scheduler().after(after, std::move(begin));
    else begin();
}

void FloatingPanel::fadeStep(std::uint64_t generation, double from, double target, Motion::Curve curve, double started,
                             bool hideAtEnd) {
    if (fadeGeneration_ != generation) return;
    const double t = desk_.monotonic() - started;
    const double progress = curve.value(t);
    setAlpha(from + (target - from) * progress);
    // The negated test also ends the fade if the time or duration is not a number. The last step
    // sets the exact target, whatever the curve returned.
    if (!(t < curve.duration)) {
        setAlpha(target);
        if (hideAtEnd) hide();
        return;
    }
    desk_.scheduler().after(fadeFrame,
                            [panel = shared_from_this(), generation, from, target, curve, started, hideAtEnd] {
                                panel->fadeStep(generation, from, target, curve, started, hideAtEnd);
                            });
}

std::optional<platform::Screen> FloatingPanel::screenUnderMouse(NoteDesk& desk) {
    return screenUnderPointer(desk.screens(), desk.pointer());
}

std::optional<platform::Screen> FloatingPanel::workingScreen(NoteDesk& desk) {
    // Must come before windowList: GtkNoteDesk lists the windows of the pid that its latest
    // frontmostPid call found.
    const auto front = desk.frontmostPid();
    const auto screens = desk.screens();
    if (!front || screens.empty()) return screenUnderMouse(desk);
    std::vector<notes::Rect> frames;
    for (const auto& s : screens) frames.push_back(s.frame);
    // The frames are in the order of the screens, so the index fits both lists.
    const auto index = NudgePlacement::workingScreen(desk.windowList(), *front, frames);
    if (!index) return screenUnderMouse(desk);
    return screens[*index];
}

}  // namespace plumi
