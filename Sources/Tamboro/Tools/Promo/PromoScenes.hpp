#pragma once

#include <string>

#include "Platform/View/View.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/Tools/Stage/SceneTime.hpp"

namespace plumi {

// The promo scene view for a scene id; any id it does not know plays the
// outro. Every scene draws on the 1920 x 1080 stage.
platform::View promoScene(const std::string& id, const SceneTime& time, const VideoCast& cast);

platform::View introScene(const SceneTime& time, const VideoCast& cast);
platform::View flavorsScene(const SceneTime& time);
platform::View headsUpScene(const SceneTime& time, const VideoCast& cast);
platform::View breakScene(const SceneTime& time, const VideoCast& cast);
platform::View revealScene(const SceneTime& time, const VideoCast& cast);
platform::View nudgesScene(const SceneTime& time, const VideoCast& cast);
platform::View pokeScene(const SceneTime& time, const VideoCast& cast);
platform::View weekScene(const SceneTime& time, const VideoCast& cast);
platform::View monthScene(const SceneTime& time, const VideoCast& cast);
platform::View outroScene(const SceneTime& time, const VideoCast& cast);

}  // namespace plumi
