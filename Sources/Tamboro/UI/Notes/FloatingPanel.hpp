#pragma once

#include <memory>
#include <optional>
#include <string>

#include "PlumiCore/Motion/MotionCurve.hpp"
#include "Tamboro/UI/Notes/NoteDesk.hpp"

namespace plumi {

// The window every floating note shows in. It is made hidden at the origin
// and is never reused: its owner lets it go when the note leaves, and the
// delayed hide and the fades hold it until they are done.
class FloatingPanel : public std::enable_shared_from_this<FloatingPanel> {
public:
    static std::shared_ptr<FloatingPanel> make(NoteDesk& desk, platform::Size size, std::string identifier);

    const std::string& identifier() const { return identifier_; }
    PanelWindow& window() { return *window_; }
    const PanelWindow& window() const { return *window_; }

    void setContent(std::function<platform::View()> content) { window_->setContent(std::move(content)); }
    void invalidate() { window_->invalidate(); }
    void setSharingType(SharingType type) { window_->setSharingType(type); }
    SharingType sharingType() const { return window_->sharingType(); }
    void setIgnoresMouse(bool ignores) { window_->setIgnoresMouse(ignores); }
    bool ignoresMouse() const { return window_->ignoresMouse(); }
    void setFrameOrigin(platform::Point origin);
    void setContentSize(platform::Size size);
    platform::Rect frame() const { return window_->frame(); }
    void setAlpha(double alpha) { window_->setAlpha(alpha); }
    double alpha() const { return window_->alpha(); }
    // Shows the panel above the others without activating the app.
    void show() { window_->show(); }
    void hide() { window_->hide(); }
    bool isVisible() const { return window_->isVisible(); }

    // Hides the panel after `seconds` (on a later turn of the main loop
    // even for 0). Not cancellable.
    void dismiss(double seconds);
    // Animates the alpha to 1 along the curve after the delay; the alpha is
    // not touched before.
    void fadeIn(const Motion::Curve& curve, double after);
    // Animates the alpha to 0 after the delay, then hides the panel.
    void fadeOut(const Motion::Curve& curve, double after);

    // The screen the user works on: the one holding the front app's front
    // window, else the screen under the pointer.
    static std::optional<platform::Screen> workingScreen(NoteDesk& desk);
    // The first screen whose frame holds the pointer, else the main (first)
    // screen; nothing without screens.
    static std::optional<platform::Screen> screenUnderMouse(NoteDesk& desk);

private:
    FloatingPanel(NoteDesk& desk, std::unique_ptr<PanelWindow> window, std::string identifier);
    void fade(double target, const Motion::Curve& curve, double after, bool hideAtEnd);
    void fadeStep(std::uint64_t fade, double from, double target, Motion::Curve curve, double started, bool hideAtEnd);

    NoteDesk& desk_;
    std::unique_ptr<PanelWindow> window_;
    std::string identifier_;
    // A newer fade takes over from an older one.
    std::uint64_t fadeGeneration_ = 0;
};

}  // namespace plumi
