/*
 * Wraps the app's own heads-up and break views around the models held in the cast, so that a
 * staged scene shows the real screens.
 */
#include "Tamboro/Tools/Promo/StagedApp.hpp"

#include <memory>
#include <variant>

#include "Platform/View/Views.hpp"
#include "Tamboro/UI/BreakScreen/BreakStage.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"

namespace plumi {

using namespace platform;

View stagedHeadsUp(const VideoCast& cast) {
    return HeadsUpView{
        .model = cast.headsUp.get(), .hello = nullptr, .answer = nullptr, .onHover = {}, .showsButtons = true}
        .body();
}

Time stagedBreakStart(const VideoCast& cast, Time fallback) {
    // The phase is a variant, so this yields null, and the fallback is used, in every phase but
    // the break.
    if (const auto* onBreak = std::get_if<phase::OnBreak>(&cast.breaking->phase()))
        return onBreak->activeBreak.startedAt;
    return fallback;
}

View stagedBreak(const VideoCast& cast, Time start, Size size) {
    // Each call makes a new stage from `start`; nothing is carried over from an earlier call.
    auto stage = std::make_shared<BreakStage>(start, std::nullopt);
    return BreakView(*cast.breaking, true, stage).body().frame(FrameSpec{size.width, size.height});
}

}  // namespace plumi
