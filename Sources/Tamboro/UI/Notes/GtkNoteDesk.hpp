#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Shell/GLibScheduler.hpp"
#include "PlumiCore/Foundation/Clock.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Tamboro/UI/Notes/NoteDesk.hpp"

namespace plumi {

class X11Desktop;

// The notes' desk on GTK and X11: host windows as override-redirect panels
// (they never take focus), the monitors, the pointer through GDK, the front
// app's windows through the window manager (EWMH), GLib timers and frame
// clocks. X11 has no per-window exclusion from screen capture: a panel keeps
// the sharing type it was given, and captures show it either way.
class GtkNoteDesk final : public NoteDesk {
public:
    using Capturers = std::function<std::optional<std::vector<std::string>>()>;
    using Announce = std::function<void(const std::string&)>;

    GtkNoteDesk(Capturers capturers, Announce announce, Clock clock);
    ~GtkNoteDesk() override;

    std::unique_ptr<PanelWindow> makeWindow(platform::Size size, const std::string& identifier) override;
    std::vector<platform::Screen> screens() override;
    std::optional<platform::Point> pointer() override;
    std::optional<std::int64_t> frontmostPid() override;
    std::vector<NudgePlacement::ListedWindow> windowList() override;
    Time now() override;
    double monotonic() override;
    Scheduler& scheduler() override { return scheduler_; }
    bool reduceMotion() override;
    bool composited() override;
    void announce(const std::string& text) override;
    std::optional<std::vector<std::string>> capturers() override;

    // What the notes draw with. The panels share them: made with the first
    // note, let go with the last. Asking here keeps them for good (a probe
    // drawing notes off screen).
    platform::ViewResources& resources();
    // Whether any note or asker holds them, for tests.
    bool holdsResources() const { return !resources_.expired(); }

private:
    X11Desktop& desktop();
    std::shared_ptr<platform::ViewResources> sharedResources();

    Capturers capturers_;
    Announce announce_;
    Clock clock_;
    std::weak_ptr<platform::ViewResources> resources_;
    std::shared_ptr<platform::ViewResources> pinned_;
    platform::GLibScheduler scheduler_;
    std::unique_ptr<X11Desktop> desktop_;
    std::optional<std::int64_t> lastFrontPid_;
};

}  // namespace plumi
