#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/View/View.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/UI/Crew/ShareScript.hpp"
#include "Tamboro/UI/Crew/ShelfPicture.hpp"

namespace plumi {

class CrewModel;

// The crew page: a week's or a month's Plumis on the shelf, the period's
// numbers, the Say hi / Silly / Wiggle reactions and the chosen day's story.
// Its own state (period, anchor, chosen day, reactions, two switches) is
// kept here and never saved. Main thread only.
class CollageView {
public:
    // A uniform index below the bound; the system's generator by default.
    using Random = std::function<std::size_t(std::size_t)>;

    CollageView(CrewModel& model, Recap::Period period, Time anchor);

    // The recap of the shown period that holds the anchor.
    Recap recap() const;
    std::string rangeText(const Recap& recap) const;
    void move(int by);
    bool hasEarlierDays(const Recap& recap) const;
    void sayHi(const Recap& recap);
    void beSilly(const Recap& recap);
    // The encore of Silly, normally 2.4 s after it; the host schedules it.
    void encore(const Recap& recap);
    void ambientTick(const Recap& recap);
    void react(const PlumiDay& day, PlumiGesture gesture, double after);
    void selectLatest();
    // The page comes on screen, or the recap's key changed since the last draw.
    void appeared();

    struct Totals {
        std::vector<std::pair<std::string, std::string>> stats;  // value, label
        std::vector<std::string> extras;
    };
    static Totals totals(const Recap& recap);

    platform::View view();

    // State, for the host and tests.
    Recap::Period period() const { return period_; }
    Time anchor() const { return anchor_; }
    const std::optional<std::string>& selected() const { return selected_; }
    void select(std::optional<std::string> key) { selected_ = std::move(key); }
    const CrewReactions& reactions() const { return reactions_; }
    bool ambient() const { return ambient_; }
    void setAmbient(bool on) { ambient_ = on; }
    bool allNumbers() const { return allNumbers_; }
    void setAllNumbers(bool on) { allNumbers_ = on; }
    void setPeriod(Recap::Period p);
    void setReduceMotion(bool on) { reduceMotion_ = on; }
    void setRandom(Random random) { random_ = std::move(random); }
    // Asked to run the encore 2.4 s later; without one the encore runs at once.
    void setDelay(std::function<void(double, std::function<void()>)> delay) { delay_ = std::move(delay); }
    // Opens the share sheet of the shown recap; without one the button does nothing.
    void setShareHandler(std::function<void(const Recap&)> share) { share_ = std::move(share); }
    // Called after any change of state, so the window redraws.
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

private:
    PlumiGesture nextSilly(const PlumiDay& day);
    std::vector<PlumiGesture> shuffled(const std::vector<PlumiGesture>& list);
    double uniform(double upTo);
    void changed();
    platform::View header(const Recap& recap);
    platform::View actions(const Recap& recap);
    platform::View totalsView(const Recap& recap);
    std::shared_ptr<PlumiViewState> mascotState(const std::string& key);
    std::shared_ptr<PlumiViewState> storyMascotState(const std::string& key);

    CrewModel* model_;
    Recap::Period period_;
    Time anchor_;
    std::optional<std::string> selected_;
    CrewReactions reactions_;
    bool ambient_ = true;
    bool allNumbers_ = false;
    bool reduceMotion_ = false;
    std::optional<std::string> shownKey_;
    std::vector<PlumiGesture> pawDeck_;
    std::vector<PlumiGesture> pawlessDeck_;
    Random random_;
    std::function<void(double, std::function<void()>)> delay_;
    std::function<void()> onChange_;
    std::function<void(const Recap&)> share_;
    std::map<std::string, std::shared_ptr<PlumiViewState>> mascots_;
    // The story's one mascot, kept while its day and mood stay.
    std::string storyKey_;
    std::shared_ptr<PlumiViewState> storyMascot_;
    std::shared_ptr<ShelfPicture> shelfPicture_ = std::make_shared<ShelfPicture>();
};

}  // namespace plumi
