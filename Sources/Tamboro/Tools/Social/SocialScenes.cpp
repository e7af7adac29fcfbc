/*
 * Picks the scene builder for a timeline's scene id and provides the mascot view that the scenes
 * share. Both functions only pass their arguments on and keep no state.
 */
#include "Tamboro/Tools/Social/SocialScenes.hpp"

#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"

namespace plumi {

platform::View socialScene(const std::string& id, const SceneTime& time, const VideoCast& cast,
                           const SocialLayout& layout) {
    if (id == "hook") return socialHookScene(time, cast, layout);
    if (id == "grow") return socialGrowScene(time, cast, layout);
    if (id == "window") return socialWindowScene(time, cast, layout);
    if (id == "flavors") return socialFlavorsScene(time, layout);
    if (id == "nudges") return socialNudgesScene(time, cast, layout);
    if (id == "poke") return socialPokeScene(time, cast, layout);
    if (id == "week") return socialWeekScene(time, cast, layout);
    // Ids are matched exactly, case included, so a misspelled id ends up here without an error. A
    // new scene needs its own line above this one.
    return socialOutroScene(time, cast, layout);
}

platform::View stagedMascot(const PlumiDay& day, PlumiMood mood, const std::optional<PlumiReaction>& reaction,
                            std::optional<PlumiPose::Vector> gaze, bool calm) {
    return PlumiView(
        PlumiViewInputs{.day = day, .mood = mood, .reaction = reaction, .pokable = false, .gaze = gaze, .calm = calm});
}

}  // namespace plumi
