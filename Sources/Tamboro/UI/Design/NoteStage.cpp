/*
 * Applies a note's pose to its content. noteStage works the pose out for each frame and also puts
 * it in the environment, where hopsIn, used inside that content, finds the mascot's own scale.
 */
#include "Tamboro/UI/Design/NoteStage.hpp"

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Tamboro/UI/Design/MotionFrames.hpp"
#include "Tamboro/UI/Design/StickerEnvironment.hpp"

namespace plumi {

using platform::View;

View noteStage(std::shared_ptr<const NotePresence> presence, platform::UnitPoint anchor, bool hangsFromTop,
               const View& content) {
    // Without a presence nothing moves, but the padding stays, so the layout is the same either
    // way.
    if (!presence) return content.padding(14);
    View staged = platform::EnvironmentReader(
        [presence, anchor, hangsFromTop, content](const platform::Environment& env) {
            const bool reduceMotion = env[platform::reduceMotionKey];
            return motionFrames(presence->movingUntil(), [=](std::optional<Time> at) {
                const NotePose pose = presence->pose(at, reduceMotion);
                return content.environment(stickerAirKey, pose.air)
                    .environment(notePoseKey, pose)
                    .scaleEffect(pose.scale, anchor)
                    .scaleEffect(1, pose.squash, anchor)
                    .rotationEffect(pose.tilt, anchor)
                    .offset(0, hangsFromTop ? pose.drop : 0)
                    .opacity(pose.opacity);
            });
        });
    // Added outside the effects, so the margin stays at 14 whatever the pose.
    return staged.padding(14);
}

View hopsIn(const View& view) {
    return platform::EnvironmentReader([view](const platform::Environment& env) {
        const double plumi = env[notePoseKey].plumi;
        if (plumi == 1) return view;
        return view.scaleEffect(plumi, platform::UnitPoint::bottom());
    });
}

}  // namespace plumi
