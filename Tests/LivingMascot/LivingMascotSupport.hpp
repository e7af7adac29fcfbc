/*
 * Gives the mascot tests a window and a task queue they drive by hand, plus a fixed sample day and
 * shared view resources. Changing FakeWindow's visibility or cover calls the observer still held,
 * and tasks handed to ManualQueue's post wait for run, so the test decides when each thing
 * happens.
 */
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Support/RendersFolder.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Plumi/WindowSight.hpp"

namespace plumi::testing {

// Built on the first call and then shared by the whole process, so whatever the resources hold
// carries over from one test to the next.
inline platform::ViewResources& sharedResources() {
    static platform::ViewResources resources(platform::systemClock());
    return resources;
}

inline PlumiDay sampleDay(PlumiBase base = PlumiBase::sakura, PlumiPersonality personality = PlumiPersonality::playful,
                          std::int64_t rests = 6) {
    PlumiTraits traits;
    traits.personality = personality;
    traits.eyes = PlumiTraits::Eyes::round;
    traits.mouth = PlumiTraits::Mouth::cat;
    traits.accessory = PlumiTraits::Accessory::beret;
    traits.keepsake = PlumiTraits::Keepsake::tea;
    return PlumiDay("2026-03-04", base, traits, rests, 0, 3);
}

// Reports posted by a sight wait here until the test runs them.
struct ManualQueue {
    std::deque<std::function<void()>> tasks;
    // The returned function points back at this queue, so the queue must stay in place and outlive
    // it.
    WindowSight::Post post() {
        return [this](std::function<void()> task) { tasks.push_back(std::move(task)); };
    }
    void run() {
        while (!tasks.empty()) {
            // Taken off the queue before it runs, so a task may post more; those run in the same
            // call, and a task that keeps reposting itself would keep run from returning.
            auto task = std::move(tasks.front());
            tasks.pop_front();
            task();
        }
    }
};

// A window the test moves, shows, hides and covers by hand.
class FakeWindow final : public ViewWindow {
public:
    Sight state{true, true, true};
    platform::Rect frame{100, 200, 300, 300};
    std::optional<platform::Point> mouse;
    // The pointer's moves, for a window that tells them.
    std::optional<std::uint64_t> moves;
    int invalidations = 0;
    mutable int pointerReads = 0;

    Sight sight() const override { return state; }
    platform::Rect frameOnScreen() const override { return frame; }
    std::optional<platform::Point> pointerOnScreen() const override {
        ++pointerReads;
        return mouse;
    }
    std::optional<std::uint64_t> pointerMoves() const override { return moves; }
    // The caller owns the token and the window holds it weakly: dropping it ends the callbacks,
    // and a second observe takes the place of the first.
    std::shared_ptr<void> observe(std::function<void()> visibility, std::function<void()> occlusion) override {
        auto token = std::make_shared<Observers>(Observers{std::move(visibility), std::move(occlusion)});
        observers_ = token;
        return token;
    }
    void invalidate() override { ++invalidations; }

    bool observed() const { return !observers_.expired(); }
    // The state changes before the callback, so an observer that asks sight() sees the new value;
    // it is called even when the value is the same.
    void setVisible(bool visible) {
        state.visible = visible;
        if (auto o = observers_.lock()) o->visibility();
    }
    void setCovered(bool covered) {
        state.occlusionVisible = !covered;
        if (auto o = observers_.lock()) o->occlusion();
    }

private:
    struct Observers {
        std::function<void()> visibility;
        std::function<void()> occlusion;
    };
    std::weak_ptr<Observers> observers_;
};

// Where the tests put pictures worth looking at.
inline std::filesystem::path outputFolder() { return testsupport::rendersFolder("LivingMascotOutput"); }

}  // namespace plumi::testing
