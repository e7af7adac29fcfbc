#pragma once

#include <memory>

#include "Platform/Accessibility/Announcer.hpp"
#include "Tamboro/App/Services/A11y.hpp"

namespace plumi {

// Announcements through the platform's accessibility layer; the motion
// preference as the desktop reported it at start.
class PlatformA11y final : public app::A11y {
public:
    explicit PlatformA11y(std::unique_ptr<platform::Announcer> announcer);
    void announce(const std::string& text) override { announcer_->announce(text); }
    bool reduceMotion() const override;

private:
    std::unique_ptr<platform::Announcer> announcer_;
};

}  // namespace plumi
