#pragma once

#include <atk/atk.h>

#include <functional>
#include <string>

#include "Platform/Accessibility/Announcer.hpp"
#include "Platform/Handles.hpp"

namespace plumi::platform {

// Announces through ATK, which GTK's accessibility bridge forwards to AT-SPI
// when the accessibility bus is present: each announcement is a notification
// object under the application's root accessible, named with the text and
// made showing, which screen readers speak at once. Without a root (no
// accessibility implementation loaded) a call does nothing.
class AtkAnnouncer final : public Announcer {
public:
    // `root` gives the application's root accessible, or null; ATK's own
    // root by default.
    explicit AtkAnnouncer(std::function<AtkObject*()> root = {});
    void announce(const std::string& text) override;

    // The notification object, once the first announcement made it.
    AtkObject* element() const { return element_.get(); }

private:
    std::function<AtkObject*()> root_;
    GObjectHandle<AtkObject> element_;
};

}  // namespace plumi::platform
