#pragma once

#include <cstdint>
#include <utility>
#include <optional>
#include <vector>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Jelly/PlumiJelly.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"

namespace plumi {

// What a mascot view remembers between frames for its jelly: recent gaze
// samples, so the pose of a past instant can be rebuilt, and the head tops
// already worked out, by sample index, so each past instant is computed once.
class JellyMemory {
public:
    // The gaze offsets and lean that the pointer or a fixed gaze gives.
    struct Look {
        double x = 0;
        double y = 0;
        double lean = 0;

        friend bool operator==(const Look&, const Look&) = default;
    };

    // Everything the pose of a past instant depends on, apart from the gaze.
    struct Doing {
        PlumiMood mood = PlumiMood::idle;
        Time moodStart;
        std::optional<Time> poke;
        std::optional<Time> reaction;
        std::optional<PlumiGesture> reactionGesture;
        std::optional<Time> letGo;
        bool gazes = false;
        PlumiDay day;
        bool calm = false;
        std::optional<Time> clockStart;

        friend bool operator==(const Doing&, const Doing&) = default;
    };

    struct Sample {
        double t = 0;
        Look look;

        friend bool operator==(const Sample&, const Sample&) = default;
    };

    // Adds a gaze sample taken at t (seconds on the absolute clock).
    void note(const Look& look, double t);
    // The gaze at t, interpolated between the samples around it.
    Look pointer(double t) const;
    // Records what the view is doing; any change forgets the head tops, which
    // would otherwise show a pose the view no longer has.
    void keep(const Doing& doing);
    // Keeps only the head tops of samples k >= `before`.
    void forget(std::int64_t before);

    // The head top of sample k (the instant k × step), when worked out.
    std::optional<PlumiJelly::Vector> top(std::int64_t k) const;
    void storeTop(std::int64_t k, PlumiJelly::Vector top);
    std::size_t topCount() const { return tops_.size(); }

    const std::optional<Doing>& doing() const { return doing_; }
    const std::vector<Sample>& looks() const { return looks_; }

private:
    std::optional<Doing> doing_;
    // Sorted by sample index. A flat list, as the pacing look-ahead copies
    // the whole memory many times a second.
    std::vector<std::pair<std::int64_t, PlumiJelly::Vector>> tops_;
    std::vector<Sample> looks_;
};

}  // namespace plumi
