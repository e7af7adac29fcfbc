/*
 * Lets a test step through a note's life by hand and read back what its presenter did.
 * FakeDesk::makeWindow hands out a FakeWindow and keeps a shared WindowRecord of it; the window
 * writes what it is told into that record, which can still be read once the window is destroyed.
 * All time comes from one ManualScheduler, so wait() moves now() and monotonic() and runs the
 * delayed work that falls due. Frames are apart from this: they come only when a test calls the
 * recorded callback. A window keeps a reference to its desk, so the desk has to outlive the
 * windows and presenters made from it.
 */
#pragma once

// A desk of the floating notes that shows nothing: its windows record what
// the notes ask of them and lay their content out off screen; its clock and
// its delayed work move together by hand.

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Support/ViewResources.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Image.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "Tamboro/UI/Notes/NoteDesk.hpp"

namespace notestest {

using namespace plumi;

inline platform::ViewResources& resources() { return testsupport::sharedViewResources(); }

// What one window went through; kept by the desk after the window is gone.
struct WindowRecord {
    std::string identifier;
    platform::Rect frame;
    double alpha = 1;
    bool ignoresMouse = false;
    SharingType sharing = SharingType::readOnly;
    bool visible = false;
    // shows and hides count calls, not changes: showing a window that is already visible adds one
    // more.
    int shows = 0;
    int hides = 0;
    int invalidations = 0;
    bool framesRunning = false;
    bool released = false;
    // Kept as a function and called anew for each layout, so a test sees the content as it is at
    // that moment, not as it was when it was set.
    std::function<platform::View()> content;
    // Takes a time stamp in seconds, not the step since the last frame. It is empty while no
    // frames run, so check framesRunning before calling it.
    std::function<void(double)> frames;
    // The time of the desk when the window was last ordered out.
    std::optional<double> orderedOutAt;
};

// Declared ahead because FakeWindow holds a reference to it. hide() and viewFrame() use the desk's
// members, so their bodies have to wait until the class is complete.
class FakeDesk;

class FakeWindow final : public PanelWindow {
public:
    FakeWindow(std::shared_ptr<WindowRecord> record, FakeDesk& desk) : record_(std::move(record)), desk_(desk) {}
    ~FakeWindow() override { record_->released = true; }

    void setContent(std::function<platform::View()> content) override { record_->content = std::move(content); }
    void invalidate() override { ++record_->invalidations; }
    void setFrame(const platform::Rect& frame) override { record_->frame = frame; }
    platform::Rect frame() const override { return record_->frame; }
    void setAlpha(double alpha) override { record_->alpha = alpha; }
    double alpha() const override { return record_->alpha; }
    void setIgnoresMouse(bool ignores) override { record_->ignoresMouse = ignores; }
    bool ignoresMouse() const override { return record_->ignoresMouse; }
    void setSharingType(SharingType type) override { record_->sharing = type; }
    SharingType sharingType() const override { return record_->sharing; }
    void show() override {
        record_->visible = true;
        ++record_->shows;
    }
    void hide() override;
    bool isVisible() const override { return record_->visible; }
    // Only stores the callback; a second start replaces the first one.
    void startFrames(std::function<void(double)> frame) override {
        record_->frames = std::move(frame);
        record_->framesRunning = true;
    }
    void stopFrames() override {
        record_->frames = nullptr;
        record_->framesRunning = false;
    }
    std::optional<platform::Rect> viewFrame(const std::string& id) const override;

private:
    std::shared_ptr<WindowRecord> record_;
    FakeDesk& desk_;
};

class FakeDesk final : public NoteDesk {
public:
    std::vector<platform::Screen> shownScreens{{{0, 0, 1440, 900}, {0, 0, 1440, 875}, 1, "main"}};
    std::optional<platform::Point> pointerAt = platform::Point{700, 450};
    std::optional<std::int64_t> front;
    std::vector<NudgePlacement::ListedWindow> windows;
    ManualScheduler clockwork;
    Time start = Time{800000000};
    bool reduced = false;
    std::vector<std::string> announced;
    std::optional<std::vector<std::string>> capturing;
    // In the order of making, and nothing here removes an entry, so back() is the newest window
    // and hidden or destroyed ones are still listed.
    std::vector<std::shared_ptr<WindowRecord>> made;
    // Drawn as the windows would: the fixed time each layout is made at.
    std::optional<Time> drawAt;

    // The record goes both into the list and to the window, so either may be dropped first. The
    // frame starts at the origin until setFrame moves it.
    std::unique_ptr<PanelWindow> makeWindow(platform::Size size, const std::string& identifier) override {
        auto record = std::make_shared<WindowRecord>();
        record->identifier = identifier;
        record->frame = {0, 0, size.width, size.height};
        made.push_back(record);
        return std::make_unique<FakeWindow>(record, *this);
    }
    std::vector<platform::Screen> screens() override { return shownScreens; }
    std::optional<platform::Point> pointer() override { return pointerAt; }
    std::optional<std::int64_t> frontmostPid() override { return front; }
    std::vector<NudgePlacement::ListedWindow> windowList() override { return windows; }
    // A date that begins at start, whereas monotonic() begins at 0; both advance by the same
    // amount.
    Time now() override { return start + clockwork.elapsed(); }
    double monotonic() override { return clockwork.elapsed(); }
    Scheduler& scheduler() override { return clockwork; }
    bool reduceMotion() override { return reduced; }
    void announce(const std::string& text) override { announced.push_back(text); }
    std::optional<std::vector<std::string>> capturers() override { return capturing; }

    // A wait of 0 is useful too: it runs work that is already due without moving the clock.
    void wait(double seconds) { clockwork.advance(seconds); }

    // Hidden and destroyed windows are included, oldest first. Check for an empty result before
    // calling back() when no such window may have been made.
    std::vector<std::shared_ptr<WindowRecord>> named(const std::string& identifier) const {
        std::vector<std::shared_ptr<WindowRecord>> out;
        for (const auto& r : made)
            if (r->identifier == identifier) out.push_back(r);
        return out;
    }
    std::vector<std::shared_ptr<WindowRecord>> visible(const std::string& identifier) const {
        std::vector<std::shared_ptr<WindowRecord>> out;
        for (const auto& r : named(identifier))
            if (r->visible) out.push_back(r);
        return out;
    }
};

// orderedOutAt is in monotonic seconds, so it compares with clockwork.elapsed() and not with
// now(). Frames are stopped here as well, so a hidden window has no callback left.
inline void FakeWindow::hide() {
    record_->visible = false;
    ++record_->hides;
    record_->orderedOutAt = desk_.monotonic();
    stopFrames();
}

// Lays the content out afresh at each call, at drawAt when it is set and otherwise at the desk's
// now. The result is empty both when no content was ever set, which must be caught before calling
// it, and when the layout has no such id.
inline std::optional<platform::Rect> FakeWindow::viewFrame(const std::string& id) const {
    if (!record_->content) return std::nullopt;
    const Time at = desk_.drawAt.value_or(desk_.now());
    platform::ViewLayout layout(record_->content(), record_->frame.size(), at, resources());
    auto node = layout.find(id);
    if (!node) return std::nullopt;
    return node->visualFrame;
}

// The folder the renders go to (under the build's Tests folder).
inline std::filesystem::path renderFolder() { return testsupport::rendersFolder("notes-renders"); }

}  // namespace notestest
