#include "Platform/Shell/ScreenCover.hpp"

#include <utility>
#include <vector>

namespace plumi::platform {

namespace {

struct Covers {
    int up = 0;
    std::vector<std::weak_ptr<std::function<void()>>> waiting;
};

Covers& covers() {
    static Covers shared;
    return shared;
}

void lowered() {
    Covers& all = covers();
    if (--all.up > 0) return;
    // A waiting note may show at once and a cover may rise again meanwhile:
    // only those waiting now are told.
    auto waiting = std::exchange(all.waiting, {});
    for (const auto& weak : waiting)
        if (auto ended = weak.lock(); ended && *ended) std::exchange(*ended, nullptr)();
}

}  // namespace

std::shared_ptr<void> ScreenCover::raise() {
    struct Raised {
        Raised() { ++covers().up; }
        ~Raised() { lowered(); }
        Raised(const Raised&) = delete;
        Raised& operator=(const Raised&) = delete;
    };
    return std::make_shared<Raised>();
}

bool ScreenCover::up() { return covers().up > 0; }

std::shared_ptr<void> ScreenCover::whenDown(std::function<void()> ended) {
    if (!up()) return nullptr;
    auto held = std::make_shared<std::function<void()>>(std::move(ended));
    covers().waiting.push_back(held);
    return held;
}

}  // namespace plumi::platform
