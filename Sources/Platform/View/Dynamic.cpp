// Views made while the tree is laid out: environment readers, timelines,
// geometry readers; and the environment and identity modifiers.

#include "Platform/View/Dynamic.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewNode.hpp"

namespace plumi::platform {
namespace {

class EnvironmentChangeNode final : public UnaryNode {
public:
    EnvironmentChangeNode(View child, std::function<Environment(const Environment&)> change)
        : UnaryNode(std::move(child)), change_(std::move(change)) {}

protected:
    Environment childEnvironment(const LayoutNode& self) const override { return change_(self.env); }

private:
    std::function<Environment(const Environment&)> change_;
};

class EnvironmentSettingNode final : public UnaryNode {
public:
    EnvironmentSettingNode(View child, std::shared_ptr<const EnvironmentSetting> setting)
        : UnaryNode(std::move(child)), setting_(std::move(setting)) {}

protected:
    Environment childEnvironment(const LayoutNode& self) const override { return setting_->applied(self.env); }

private:
    std::shared_ptr<const EnvironmentSetting> setting_;
};

// The id scope inside: the name joined to the scope around.
class IdScopeSetting final : public EnvironmentSetting {
public:
    explicit IdScopeSetting(std::string name) : name_(std::move(name)) {}
    Environment applied(const Environment& env) const override { return env.with(idScopeKey, scopedId(env, name_)); }

private:
    std::string name_;
};

class IdentityNode final : public UnaryNode {
public:
    IdentityNode(View child, std::string id) : UnaryNode(std::move(child)), id_(std::move(id)) {}
    void build(LayoutNode& self, LayoutPass& pass) const override {
        UnaryNode::build(self, pass);
        setIdentity(self, id_);
    }

private:
    std::string id_;
};

class ReaderNode final : public MadeNode {
public:
    ReaderNode(ViewFunction<View(const Environment&)> content, FrameReading reading)
        : content_(std::move(content)), reading_(reading) {}
    void build(LayoutNode& self, LayoutPass& pass) const override { adopt(self, pass, content_(self.env)); }
    bool makesContent() const override { return true; }
    bool sameEveryFrame() const override { return reading_ == FrameReading::sameEveryFrame; }

private:
    ViewFunction<View(const Environment&)> content_;
    FrameReading reading_;
};

class TimelineNode final : public ViewNode {
public:
    bool paintsItself() const override { return false; }
    TimelineNode(TimelineDetails details, ViewFunction<View(Time)> content)
        : details_(std::move(details)), content_(std::move(content)) {}
    void build(LayoutNode& self, LayoutPass& pass) const override {
        Time at = animationTimeOf(self.env);
        if (const auto step = stepAt(at)) {
            // The next frame comes with the next step that looks different.
            const int steps = details_.stepsUnchanged && !details_.paused ? std::max(details_.stepsUnchanged(*step), 1)
                                                                          : 1;
            const Time changes = *step + steps * details_.minimumInterval;
            if (!details_.paused) pass.requestFrames(changes - at, self, *step);
            // Where it may change before its own frame, a frame drawn for
            // something else from then on shows the change.
            const int sure = details_.stepsSurelyUnchanged && !details_.paused
                                 ? std::clamp(details_.stepsSurelyUnchanged(*step), 1, steps)
                                 : steps;
            if (details_.unchangedExactly || details_.outsideChanges)
                self.scratch = makeShared<Plan>(
                    Plan{.changes = *step + sure * details_.minimumInterval,
                         .outside = details_.outsideChanges ? details_.outsideChanges() : 0});
            at = *step;
        } else if (!details_.paused) {
            pass.requestFrames(details_.minimumInterval, self);
        }
        LayoutNode* child = pass.instantiate(content_(at), self.env, &self);
        self.children.push_back(child);
        self.priority = child->priority;
        self.empty = child->empty;
    }
    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        return pass.measure(*self.children[0], p);
    }
    bool showsSameAt(const LayoutNode& self, const LaterFrame& later) const override {
        const auto step = stepAt(later.time);
        if (!step || !self.step) return false;
        const auto* plan = static_cast<const Plan*>(self.scratch.get());
        if (details_.outsideChanges && (!plan || details_.outsideChanges() != plan->outside)) return false;
        if (*step == *self.step) return true;
        // Until the step it said it changes at, content that reads no time
        // looks as it did. That step, reached by adding steps, can lie a
        // last bit above the same step worked out from a later time: by half
        // a step, the frame due at it is known for the change it is.
        return details_.unchangedExactly && plan && *self.step < *step &&
               *step < plan->changes - details_.minimumInterval / 2;
    }

private:
    // What the last build planned: the step the content may change at, and
    // the count of outside changes it was planned with.
    struct Plan {
        Time changes;
        std::uint64_t outside = 0;
    };

    // The step `at` falls in, for a stepped timeline.
    std::optional<Time> stepAt(Time at) const {
        const std::optional<double> steps = timelineStepsTo(details_, at);
        if (!steps) return std::nullopt;
        return *details_.steppedFrom + *steps * details_.minimumInterval;
    }

    TimelineDetails details_;
    ViewFunction<View(Time)> content_;
};

class AnimatingNode final : public UnaryNode {
public:
    AnimatingNode(View child, Time until) : UnaryNode(std::move(child)), until_(until) {}
    void build(LayoutNode& self, LayoutPass& pass) const override {
        if (self.env[frameTimeKey] < until_) pass.requestFrames(1.0 / 60, self);
        UnaryNode::build(self, pass);
    }

private:
    Time until_;
};

// The content is made when the reader is placed, from its size; a new size
// in a later placement makes it anew.
class GeometryNode final : public ViewNode {
public:
    bool paintsItself() const override { return false; }
    explicit GeometryNode(ViewFunction<View(Size)> content) : content_(std::move(content)) {}
    Measured measure(LayoutNode&, ProposedSize p, LayoutPass&) const override {
        return Measured::plain(p.replacingUnspecified());
    }
    void place(LayoutNode& self, const Rect& b, ProposedSize, LayoutPass& pass) const override {
        self.children.clear();
        LayoutNode* child = pass.instantiate(content_(b.size()), self.env, &self);
        self.children.push_back(child);
        ProposedSize q = ProposedSize::of(b.size());
        Size s = pass.sizeThatFits(*child, q);
        pass.place(*child, Rect{b.x, b.y, s.width, s.height}, q);
    }

private:
    ViewFunction<View(Size)> content_;
};

}  // namespace

View View::transformEnvironment(std::function<Environment(const Environment&)> change) const {
    return View(makeShared<EnvironmentChangeNode>(*this, std::move(change)));
}
View View::foregroundColor(ViewColor color) const { return environment(foregroundColorKey, std::move(color)); }
View View::colorScheme(ColorScheme scheme) const { return environment(colorSchemeKey, scheme); }
View View::id(std::string identity) const { return View(makeShared<IdentityNode>(*this, std::move(identity))); }
View View::settingEnvironment(std::shared_ptr<const EnvironmentSetting> setting) const {
    return View(makeShared<EnvironmentSettingNode>(*this, std::move(setting)));
}
View View::idScope(std::string name) const { return settingEnvironment(makeShared<IdScopeSetting>(std::move(name))); }
View View::animatingUntil(Time until) const { return View(makeShared<AnimatingNode>(*this, until)); }

EnvironmentReader::EnvironmentReader(ViewFunction<View(const Environment&)> content, FrameReading reading)
    : View(makeShared<ReaderNode>(std::move(content), reading)) {}

std::optional<double> timelineStepsTo(const TimelineDetails& timeline, Time at) {
    if (!timeline.steppedFrom || !(timeline.minimumInterval > 0) || !std::isfinite(at - *timeline.steppedFrom))
        return std::nullopt;
    // A frame due at a step whose time came out a rounding error short of
    // it shows that step: taken for the one before, it would show nothing
    // new and ask for another frame at once.
    constexpr double rounding = 1e-6;
    return std::floor((at - *timeline.steppedFrom + rounding) / timeline.minimumInterval);
}

TimelineView::TimelineView(TimelineDetails details, ViewFunction<View(Time)> content)
    : View(makeShared<TimelineNode>(std::move(details), std::move(content))) {}
GeometryReader::GeometryReader(ViewFunction<View(Size)> content) : View(makeShared<GeometryNode>(std::move(content))) {}

}  // namespace plumi::platform
