#pragma once

#include <string>

#include "Platform/View/View.hpp"
#include "Tamboro/Tools/Social/SocialTimeline.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"
#include "Tamboro/Plumi/PlumiViewPose.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/Tools/Stage/SceneTime.hpp"

namespace plumi {

// The scene view for a scene id; any id it does not know plays the outro.
platform::View socialScene(const std::string& id, const SceneTime& time, const VideoCast& cast,
                           const SocialLayout& layout);

platform::View socialHookScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout);
platform::View socialGrowScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout);
platform::View socialWindowScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout);
platform::View socialFlavorsScene(const SceneTime& time, const SocialLayout& layout);
platform::View socialNudgesScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout);
platform::View socialPokeScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout);
platform::View socialWeekScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout);
platform::View socialOutroScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout);

// The mascot as the scenes stage it: never pokable, the reaction started at
// the scene origin plus its second.
platform::View stagedMascot(const PlumiDay& day, PlumiMood mood, const std::optional<PlumiReaction>& reaction,
                            std::optional<PlumiPose::Vector> gaze = std::nullopt, bool calm = false);

}  // namespace plumi
