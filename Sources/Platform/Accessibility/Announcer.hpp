#pragma once

#include <string>
#include <vector>

namespace plumi::platform {

// The priority every announcement is posted with: high, so that a screen
// reader speaks it promptly.
inline constexpr int announcementPriorityHigh = 90;

struct Announcement {
    std::string text;
    int priority = announcementPriorityHigh;

    friend bool operator==(const Announcement&, const Announcement&) = default;
};

// Speaks state changes a screen-reader user cannot see. Each call posts at
// once: nothing is queued, merged or delayed here, and a later announcement
// may interrupt an earlier one as the screen reader decides. Main thread only.
class Announcer {
public:
    virtual ~Announcer() = default;
    virtual void announce(const std::string& text) = 0;
};

// Keeps what it is asked to announce, for tests and headless runs.
class RecordingAnnouncer final : public Announcer {
public:
    void announce(const std::string& text) override { announcements_.push_back({text, announcementPriorityHigh}); }
    const std::vector<Announcement>& announcements() const { return announcements_; }

private:
    std::vector<Announcement> announcements_;
};

}  // namespace plumi::platform
