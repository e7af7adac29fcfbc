/*
 * Works out any frame of the promo video from one time T. It finds the scene that owns T, turns T
 * into that scene's local time, and stacks the filmed scene, then the chapter tag and caption,
 * then the wipe if a cut is near. The helpers depend on their arguments alone, so frames can be
 * asked for in any order. The timeline and cast must be set, and the timeline needs at least one
 * scene, since the picked index is used unchecked.
 */
#include "Tamboro/Tools/Promo/PromoStage.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/Views.hpp"
#include "Tamboro/Tools/Promo/PromoScenes.hpp"
#include "Tamboro/Tools/Props/PromoCurves.hpp"
#include "Tamboro/Tools/Props/RawSticker.hpp"
#include "Tamboro/Tools/Stage/SceneStage.hpp"
#include "Tamboro/Tools/Social/SocialText.hpp"
#include "Tamboro/UI/BreakScreen/CelebrationPieces.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using namespace platform;

namespace {
constexpr Size promoCanvas{1920, 1080};
}

// Walks the scenes while adding up their ends, and stops before the last so that one also takes
// every later T. With durations 4, 6 and 5, T = 4 gives scene 1 starting at 4, and T = 99 gives
// scene 2 starting at 10.
PromoStage::Pick PromoStage::pick(const VideoTimeline& timeline, double T) {
    if (timeline.scenes.size() < 2) return {};
    double start = 0;
    std::size_t i = 0;
    for (; i + 1 < timeline.scenes.size(); ++i) {
        const double end = start + timeline.scenes[i].duration;
        if (!(end <= T)) break;
        start = end;
    }
    return {i, start};
}

// An index past the end gives the length of the whole video.
double PromoStage::startOf(const VideoTimeline& timeline, std::size_t index) {
    double start = 0;
    for (std::size_t i = 0; i < index && i < timeline.scenes.size(); ++i) start += timeline.scenes[i].duration;
    return start;
}

// Halfway through the push, at a pushIn of 0.5, the scale is 1.0175.
double PromoStage::zoom(double local, double duration) { return 1 + 0.035 * SceneStage::pushIn(local, duration); }

std::optional<PromoStage::Wipe> PromoStage::wipe(const VideoTimeline& timeline, double T) {
    // Starts at 1 because no cut leads into the first scene. If two wipes overlap, the earlier cut
    // wins.
    for (std::size_t i = 1; i < timeline.scenes.size(); ++i)
        if (const auto progress = SceneStage::wipeProgress(T, startOf(timeline, i), 0.6))
            return Wipe{.progress = *progress, .index = i};
    return std::nullopt;
}

// Repeats after four cuts. The first cut leads into scene 1 and so gets mango; soda first comes at
// scene 4.
Color PromoStage::wipeColor(std::size_t index) {
    const Color colors[] = {Theme::soda(), Theme::mango(), Theme::grape(), Theme::tangerine()};
    return colors[index % 4];
}

std::optional<PromoStage::Caption> PromoStage::caption(const VideoTimeline::Scene& scene, double local) {
    // Searches backwards so the latest line already due wins, which relies on the lines being in
    // order of start. Each line comes in 0.1 s early and stays until the next one: with starts at
    // 1 and 3, a local time of 2.95 gives the second line at age 0.05.
    for (std::size_t i = scene.lines.size(); i-- > 0;) {
        const double shown = scene.lines[i].start - 0.1;
        if (shown <= local) return Caption{.text = scene.lines[i].text, .age = local - shown};
    }
    return std::nullopt;
}

std::optional<std::string> PromoStage::chapter(const std::string& id) {
    static const std::pair<const char*, const char*> chapters[] = {{"flavors", "01 \u00b7 a new plumi every day"},
                                                                   {"headsup", "02 \u00b7 heads-up"},
                                                                   {"break", "03 \u00b7 break time"},
                                                                   {"reveal", "04 \u00b7 it grows"},
                                                                   {"nudges", "05 \u00b7 nudges"},
                                                                   {"poke", "06 \u00b7 poke it"},
                                                                   {"week", "07 \u00b7 your week"},
                                                                   {"month", "08 \u00b7 your month"}};
    // The intro and outro have no entry, so they play without a tag.
    for (const auto& [key, title] : chapters)
        if (id == key) return std::string(title);
    return std::nullopt;
}

View PromoStage::view() const { return SceneStage::filmed(*this); }

View PromoStage::frame(double T) const {
    const Pick current = pick(*timeline, T);
    const VideoTimeline::Scene& scene = timeline->scenes[current.index];
    const SceneTime time = SceneStage::sceneTime(current.start, scene.duration, scene.cues, T);
    const double local = time.t;
    std::vector<View> layers;
    // The zoom is handed over for the scene alone, so the tag and caption hold still while the
    // picture is pushed in.
    layers.push_back(
        SceneStage::filmedScene(promoScene(scene.id, time, *cast), time, promoCanvas, zoom(local, scene.duration)));

    std::vector<View> chrome;
    if (const auto title = chapter(scene.id)) {
        chrome.push_back(HStack({StickerTag{.text = *title,
                                            .fill = Theme::card(),
                                            .ink = Theme::ink(),
                                            .outline = Theme::ink(),
                                            .tilt = -2,
                                            .onDark = false,
                                            .raised = true,
                                            .keyline = false}
                                     .view()
                                     .scaleEffect(1.1, UnitPoint::topLeading())
                                     .id("promo.chapter"),
                                 Spacer()}));
    } else {
        // Keeps the top row in place when there is no tag, so the column has the same structure in
        // every scene.
        chrome.push_back(HStack({Spacer()}));
    }
    chrome.push_back(Spacer());
    // Dividing by 0.28 makes the pop last 0.28 s: at age 0.14 it is halfway.
    if (const auto shown = caption(scene, local)) {
        chrome.push_back(promo::rawSticker(socialText(shown->text, Theme::body(34, FontWeight::bold))
                                               .foregroundColor(Theme::ink())
                                               .padding(EdgeInsets{16, 30, 16, 30}),
                                           Theme::card(), 22, 5, 2)
                             .frame(FlexFrameSpec{.maxWidth = 1500.0})
                             .scaleEffect(promo::pop(shown->age / 0.28))
                             .id("promo.caption"));
    }
    layers.push_back(VStack(std::move(chrome)).padding(EdgeInsets{44, 56, 40, 56}));
    // Added last, so the wipe also covers the tag and caption as they change at the cut.
    if (const auto w = wipe(*timeline, T))
        layers.push_back(SceneStage::cutWipe(w->progress, wipeColor(w->index), cast->hero, promoCanvas));
    return SceneStage::stageFrame(std::move(layers), promoCanvas);
}

}  // namespace plumi
