/*
 * Stands in for a real drawing target in tests by appending each drawing call to one list, in call
 * order and tagged with the step announced last.
 */
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "Tamboro/Plumi/ArtSurface.hpp"

namespace plumi::testing {

// Lists what the mascot drawing paints instead of painting it.
class RecordingSurface final : public SoftPlumi::ArtSurface {
public:
    enum class Kind { fill, stroke, beginClip, endClip };

    struct Op {
        Kind kind;
        // Empty for a call made before the first beginStep; in() skips such an entry, because an
        // empty optional equals no step.
        std::optional<SoftPlumi::PaintStep> step;
        platform::Transform transform;
        platform::Path path;
        platform::Color color;
        // Only stroke() sets width and cap; other kinds keep these defaults.
        double width = 0;
        platform::LineCap cap = platform::LineCap::butt;
    };

    void fill(const platform::Transform& t, const platform::Path& p, const platform::Color& c) override {
        ops.push_back({Kind::fill, step_, t, p, c});
    }
    void stroke(const platform::Transform& t, const platform::Path& p, const platform::Color& c,
                const platform::StrokeStyle& s) override {
        ops.push_back({Kind::stroke, step_, t, p, c, s.width, s.cap});
    }
    void beginClip(const platform::Transform& t, const platform::Path& p) override {
        ops.push_back({Kind::beginClip, step_, t, p});
    }
    void endClip() override { ops.push_back({Kind::endClip, step_}); }
    // A step lasts until the next one begins. Announcing one twice lists it twice in steps, while
    // in() merges both runs.
    void beginStep(SoftPlumi::PaintStep step) override {
        steps.push_back(step);
        step_ = step;
    }

    // Returns copies, so the result outlives a temporary surface.
    std::vector<Op> in(SoftPlumi::PaintStep step) const {
        std::vector<Op> out;
        std::copy_if(ops.begin(), ops.end(), std::back_inserter(out), [&](const Op& op) { return op.step == step; });
        return out;
    }

    std::vector<SoftPlumi::PaintStep> steps;
    std::vector<Op> ops;

private:
    std::optional<SoftPlumi::PaintStep> step_;
};

}  // namespace plumi::testing
