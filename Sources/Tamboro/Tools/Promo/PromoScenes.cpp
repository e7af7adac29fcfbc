/*
 * Picks the function that draws a scene by comparing its id with the known names in turn.
 */
#include "Tamboro/Tools/Promo/PromoScenes.hpp"

namespace plumi {

platform::View promoScene(const std::string& id, const SceneTime& time, const VideoCast& cast) {
    if (id == "intro") return introScene(time, cast);
    if (id == "flavors") return flavorsScene(time);
    if (id == "headsup") return headsUpScene(time, cast);
    if (id == "break") return breakScene(time, cast);
    if (id == "reveal") return revealScene(time, cast);
    if (id == "nudges") return nudgesScene(time, cast);
    if (id == "poke") return pokeScene(time, cast);
    if (id == "week") return weekScene(time, cast);
    if (id == "month") return monthScene(time, cast);
    // "outro" has no test of its own: it lands here together with the unknown ids.
    return outroScene(time, cast);
}

}  // namespace plumi
