/*
 * Composes each frame of the social cut from a global time. `frame` finds the current scene,
 * converts the time to that scene's clock, and stacks the zoomed scene, the hook caption, the word
 * captions and the wipe in that order, so later layers cover earlier ones. The static helpers
 * compute timing from their arguments alone, which lets frames be built in any order. The timeline
 * must hold at least one scene.
 */
#include "Tamboro/Tools/Social/SocialStage.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/Views.hpp"
#include "Tamboro/Tools/Social/KineticCaptions.hpp"
#include "Tamboro/Tools/Social/SocialScenes.hpp"
#include "Tamboro/Tools/Social/SocialText.hpp"
#include "Tamboro/Tools/Stage/SceneRamp.hpp"
#include "Tamboro/Tools/Stage/SceneStage.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using namespace platform;
using promo::pop;

// Scans from the back; testing `i-- > 0` lets the unsigned index stop after 0 without wrapping.
// With starts 0, 3 and 7, t = 5 gives 1. A scene stays current until a later one starts, even past
// its own duration. An empty list also gives 0, which is not a valid index there.
std::size_t SocialStage::sceneIndex(const std::vector<SocialTimeline::Scene>& scenes, double t) {
    for (std::size_t i = scenes.size(); i-- > 0;)
        if (scenes[i].start <= t) return i;
    return 0;
}

SceneTime SocialStage::sceneTime(const SocialTimeline::Scene& scene, double t) {
    return SceneStage::sceneTime(scene.start, scene.duration, scene.cues, t);
}

double SocialStage::zoom(double local, double duration) {
    const double p = SceneStage::pushIn(local, duration);
    // Falls from 1 to 0 over 0.28 s and is squared below for a soft landing: at 0.14 s it is 0.5
    // and adds 0.07 * 0.25 = 1.75%. Without the max it would turn negative later, and its square
    // would enlarge the scene again.
    const double q = std::max(0.0, 1 - local / 0.28);
    return (1 + 0.03 * p) * (1 + 0.07 * q * q);
}

// Finds the outro by id rather than through `sceneIndex`, because the wipe has to begin while the
// scene before it is still current.
std::optional<double> SocialStage::wipe(const SocialTimeline& timeline, double t) {
    const auto outro = std::find_if(timeline.scenes.begin(), timeline.scenes.end(),
                                    [](const SocialTimeline::Scene& s) { return s.id == "outro"; });
    if (outro == timeline.scenes.end()) return std::nullopt;
    return SceneStage::wipeProgress(t, outro->start, 0.5);
}

// The offset puts the pop 30% along (0.12 / 0.4) on the scene's first frame; it ends at 0.28 s,
// together with the opening zoom.
double SocialStage::hookScale(double local) { return pop((local + 0.12) / 0.4); }

double SocialStage::hookOpacity(double local, double duration) {
    return 1 - promo::smoothstep(promo::ramp(local, duration - 0.25, duration));
}

View SocialStage::view() const { return SceneStage::filmed(*this); }

View SocialStage::frame(double t) const {
    const Size canvas{timeline->width, timeline->height};
    const double W = canvas.width, H = canvas.height;
    const SocialLayout layout{.size = canvas};
    const bool portrait = layout.portrait();
    const SocialTimeline::Scene& scene = timeline->scenes[sceneIndex(timeline->scenes, t)];
    const SceneTime time = sceneTime(scene, t);

    std::vector<View> layers;
    // Only this layer gets the zoom; the captions and the wipe keep their size. The anchor is a
    // fraction of the height, so 840 on a canvas 1920 high becomes 0.4375.
    layers.push_back(SceneStage::filmedScene(socialScene(scene.id, time, *cast, layout), time, canvas,
                                             zoom(time.t, time.duration), UnitPoint{0.5, (portrait ? 840 : 470) / H}));
    if (scene.id == "hook") {
        // The width limit makes a long hook wrap. The sticker background follows the padding and
        // the frame so that it covers both, and the rotation, scale and fade come after it so that
        // text and sticker move as one.
        layers.push_back(socialText(timeline->hook, Theme::display(portrait ? 64 : 58, 100), TextAlignment::center, -4)
                             .foregroundColor(Theme::ink())
                             .padding(EdgeInsets{0, 32, 0, 32})
                             .padding(EdgeInsets{18, 0, 18, 0})
                             .frame(FlexFrameSpec{.maxWidth = portrait ? 840.0 : 1300.0})
                             .fixedSize(false, true)
                             .background(StickerBackground{.fill = Theme::mango(),
                                                           .radius = 28,
                                                           .lift = 9,
                                                           .line = 4,
                                                           .ink = Theme::ink(),
                                                           .shadow = Theme::ink()}
                                             .view())
                             .rotationEffect(-2)
                             .scaleEffect(hookScale(time.t))
                             .opacity(hookOpacity(time.t, time.duration))
                             .position(W / 2, portrait ? 390 : 130)
                             .id("social.hook"));
    }
    if (scene.id != "outro") layers.push_back(KineticCaptions{*timeline, t, layout}.view());
    // Added last so that it hides the cut and the captions under it.
    if (const auto progress = wipe(*timeline, t))
        layers.push_back(SceneStage::cutWipe(*progress, Theme::soda(), cast->hero, canvas));
    return SceneStage::stageFrame(std::move(layers), canvas);
}

}  // namespace plumi
