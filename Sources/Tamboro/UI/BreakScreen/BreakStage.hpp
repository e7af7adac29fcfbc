#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/App/Observed.hpp"
#include "Tamboro/App/Services/BreakScreenPhase.hpp"

namespace plumi {

// A part of the break screen that enters and leaves on its own beat.
struct BreakPart {
    enum class Kind { words, ground, plumi };
    Kind kind = Kind::ground;
    int row = 0;  // for words: its place in the staggered entrance

    static BreakPart words(int row) { return {Kind::words, row}; }
    static BreakPart ground() { return {Kind::ground, 0}; }
    static BreakPart plumi() { return {Kind::plumi, 0}; }
    friend bool operator==(const BreakPart&, const BreakPart&) = default;
};

// How one part looks at one instant.
struct BreakPartLook {
    double opacity = 1;
    double scale = 1;    // about the bottom centre (the mascot only)
    double offsetY = 0;  // points down
};

// When a break screen went up and when it began to leave, shared by the views
// of all its windows so that every screen moves together. A stage made with
// nothing set draws every part at rest, fully in.
class BreakStage {
public:
    BreakStage() = default;
    BreakStage(std::optional<Time> shownAt, std::optional<ActiveBreak> shownBreak)
        : shownAt_(shownAt), shownBreak_(std::move(shownBreak)) {}
    BreakStage(const BreakStage&) = delete;
    BreakStage& operator=(const BreakStage&) = delete;

    const std::optional<Time>& shownAt() const { return shownAt_; }
    const std::optional<ActiveBreak>& shownBreak() const { return shownBreak_; }
    const std::optional<Time>& leftAt() const { return leftAt_.get(); }
    const std::optional<BreakScreenPhase>& lastPhase() const { return lastPhase_.get(); }
    // Told "leftAt" and "lastPhase" when they change.
    ChangeRegistrar& registrar() { return registrar_; }

    // The first call counts: the phase first, then the time.
    void leave(const std::optional<BreakScreenPhase>& showing, Time at);

    // Until when the part moves; the distant past for a still stage.
    Time movingUntil(BreakPart part, bool reduceMotion = false) const;
    // The part's look at `t`.
    BreakPartLook look(BreakPart part, Time t, bool reduceMotion) const;

    // The span in which the ground fades with nothing else of the screen
    // showing: before the first part enters, and once every part has left
    // (until the window goes). A window whose own opacity can carry the fade
    // (a compositor runs) then shows the ground whole and fades itself,
    // instead of drawing every pixel of the screen anew each frame.
    struct GroundAlone {
        Time from;
        double length = 0;
        // Whether `t` lies in it; the same test as a timeline stepping from
        // `from` by `length` makes.
        bool contains(Time t) const;
        // For such a timeline: how many steps from `step` on lie on the same
        // side of the span (it is one step long), at most a minute's worth.
        int stepsAlike(Time step) const;

    private:
        // The steps from the span to `t`, as that timeline counts them.
        std::optional<double> stepsTo(Time t) const;
    };
    std::optional<GroundAlone> groundAlone(bool reduceMotion) const;

    // Seconds before a part starts entering.
    static double delay(BreakPart part, bool reduceMotion);
    static constexpr double exitDuration = 0.37;

private:
    std::optional<Time> shownAt_;
    std::optional<ActiveBreak> shownBreak_;
    ChangeRegistrar registrar_;
    Observed<std::optional<Time>> leftAt_{registrar_, "leftAt"};
    Observed<std::optional<BreakScreenPhase>> lastPhase_{registrar_, "lastPhase"};
};

// The view with the part's entrance and exit, drawn frame by frame while the
// part moves and once more at rest.
platform::View breakEntrance(const platform::View& view, BreakPart part, std::shared_ptr<const BreakStage> stage);

// Set by a window whose own opacity carries the ground's fade while nothing
// else shows (a compositor runs): the ground is then drawn whole in that span.
inline const platform::EnvironmentKey<bool> windowFadesGroundKey{false};

// The ground with its entrance and exit: as breakEntrance, but drawn whole,
// and still, while it fades alone in a window that fades itself.
platform::View breakGround(const platform::View& ground, std::shared_ptr<const BreakStage> stage);

}  // namespace plumi
