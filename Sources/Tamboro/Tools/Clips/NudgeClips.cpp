/*
 * Exports the wellness nudges as short videos and as still cards. A NudgeClip derives its
 * entrance, size and duration from the toast's follow-along, and its view draws each frame from
 * the state's time alone, so the video maker has only to move that clock. The stills need no
 * running clock: each is drawn at one fixed moment. cardNames and exportCards walk the same
 * sequence, one for names and one for pictures, and have to change together.
 */
#include "Tamboro/Tools/Clips/NudgeClips.hpp"

#include <variant>

#include "Platform/View/Views.hpp"
#include "Tamboro/Tools/Clips/ClipFrames.hpp"
#include "Tamboro/Tools/Art/SpriteSheet.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/Tools/Previews/StillCapture.hpp"
#include "Tamboro/Tools/Previews/StillOutput.hpp"
#include "Tamboro/UI/Design/NotePresence.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Notes/ReminderView.hpp"

namespace plumi {

namespace fs = std::filesystem;
using MotionClips::withClock;
using platform::View;

namespace {

constexpr double linger = 1.0;

// followAlong may be empty, so it is tested before it is dereferenced; holdsBlinks does the same.
bool holdsSteps(const Toast& toast) {
    return toast.followAlong && std::holds_alternative<Toast::Steps>(*toast.followAlong);
}

bool holdsBlinks(const Toast& toast) {
    return toast.followAlong && std::holds_alternative<Toast::Blinks>(*toast.followAlong);
}

View scheme(const View& view, bool dark) {
    return view.colorScheme(dark ? platform::ColorScheme::dark : platform::ColorScheme::light);
}

}  // namespace

// Blinks open like an eye, steps hang, and a toast with nothing to follow slaps down. The last
// branch takes whatever else the variant holds, so a newly added alternative settles without a
// compile error.
NoteEntrance NudgeClip::entrance(const Toast& toast) {
    if (!toast.followAlong) return NoteEntrance::slap;
    return std::visit(
        [](const auto& follow) {
            using F = std::decay_t<decltype(follow)>;
            if constexpr (std::is_same_v<F, Toast::Blinks>) return NoteEntrance::eye;
            else if constexpr (std::is_same_v<F, Toast::Steps>) return NoteEntrance::hang;
            else return NoteEntrance::settle;
        },
        *toast.followAlong);
}

// The taller size matches the padding view() adds around steps at scale 2: 320 + 120 * 2 + 52 * 2
// = 664. The scale is not taken into account here, so another scale or padding needs new numbers.
platform::Size NudgeClip::size(const Toast& toast) { return {708, holdsSteps(toast) ? 664.0 : 320.0}; }

// The card begins to leave at toast.duration + arrival, the same sum view() gives the presence.
// The rest is time for the leave, longer for blinks, and 0.2 s more: a 5 s blink toast runs for
// 5.69 s plus arrival.
double NudgeClip::duration(const Toast& toast) {
    return toast.duration + arrival + (holdsBlinks(toast) ? 0.49 : 0.4) + 0.2;
}

View NudgeClip::view() const {
    // The reader's closure can run after this call has returned, so it owns a copy of the clip
    // instead of holding `this`.
    const NudgeClip self = *this;
    const View clip = platform::EnvironmentReader([self](const platform::Environment&) {
        const double t = self.state->time();
        const Time base = VideoCast::base();
        // Made anew for every frame: the frame depends on nothing but t.
        auto presence = std::make_shared<const NotePresence>(base + arrival, false, entrance(self.toast),
                                                             base + self.toast.duration + arrival);
        View card = ReminderView{.toast = self.toast, .day = self.day, .scale = self.scale}.body();
        View staged = noteStage(presence, platform::UnitPoint{0.5, 45.0 / 73.0}, false, card);
        if (holdsSteps(self.toast))
            staged = staged.padding(platform::EdgeInsets{.top = 120 * self.scale, .bottom = 52 * self.scale});
        // The mascot's clock starts at base, while the presence above counts from base + arrival.
        return withClock(staged, base + t, base);
    });
    // On the stills' backdrop gradient.
    return PreviewRenderer::framedForCapture(clip, size(toast), /*backdrop=*/true);
}

namespace NudgeClips {

Toast nudgeToast(WellnessKind kind, const PlumiDay& day) {
    switch (kind) {
        case WellnessKind::blink: return Toast::blink(linger, day);
        case WellnessKind::posture: return Toast::posture(linger, day);
        case WellnessKind::breath: return Toast::breath(linger, day);
    }
    // Reached only by a value outside the enumeration; it gives every path a return.
    return Toast::blink(linger, day);
}

PlumiDay clumpDay() {
    const PlumiTraits look{.personality = PlumiPersonality::playful,
                           .eyes = PlumiTraits::Eyes::round,
                           .mouth = PlumiTraits::Mouth::cat,
                           .cheeks = PlumiTraits::Cheeks::blush,
                           .accessory = PlumiTraits::Accessory::bow,
                           .keepsake = PlumiTraits::Keepsake::crane};
    return PlumiDay("sample-imo-playful", PlumiBase::imo, look, 0, 0, PlumiDay::currentSpriteVersion);
}

int exportClips(const fs::path& folder, const Options& options) {
    std::error_code ignored;
    fs::create_directories(folder, ignored);  // a failure shows in every clip's line
    // Two mascots by three kinds make six files, the kind first: blink-grown.mp4,
    // breathe-clump.mp4.
    const std::pair<const char*, PlumiDay> variants[] = {{"grown", SpriteSheet::showcase().front()},
                                                         {"clump", clumpDay()}};
    const std::pair<const char*, WellnessKind> kinds[] = {
        {"blink", WellnessKind::blink}, {"posture", WellnessKind::posture}, {"breathe", WellnessKind::breath}};
    int status = 0;
    for (const auto& [variant, day] : variants) {
        for (const auto& [kind, wellness] : kinds) {
            // A new state for each video, so no clip shares its clock with another.
            auto state = std::make_shared<VideoState>();
            const Toast toast = nudgeToast(wellness, day);
            const NudgeClip clip{.state = state, .toast = toast, .day = day, .scale = 2};
            const platform::Size size = NudgeClip::size(toast);
            const auto report = VideoMaker::render(
                scheme(clip.view(), options.dark), size, 30, NudgeClip::duration(toast),
                folder / (std::string(kind) + "-" + variant + ".mp4"), *state, options.video);
            // A failed video only marks the status; the remaining ones are still rendered.
            if (!report.written) status = 1;
        }
    }
    return status;
}

// The order is what counts, because exportCards takes the names by position. There is one leading
// name, one per moment, then one per moment for each showcase day: three moments and two days
// would make 1 + 3 + 6 = 10.
std::vector<std::string> cardNames() {
    std::vector<std::string> names{"plain-blink-clump"};
    for (const CardMoment& moment : cardMoments) names.push_back(std::string("plain-") + moment.name);
    for (const PlumiDay& day : SpriteSheet::showcase())
        for (const CardMoment& moment : cardMoments)
            names.push_back(std::string(rawValue(day.traits.personality)) + "-" + moment.name);
    return names;
}

int exportCards(const fs::path& folder, const Options& options) {
    StillOutput output(options.out, options.err);
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    const Time base = VideoCast::base();
    // All stills share these resources and a clock standing at base; the moment shown comes from
    // the time given to card.
    platform::ViewResources resources(standingClock(base));
    const platform::Size size{ReminderView::width, ReminderView::height};
    auto card = [&](WellnessKind kind, const PlumiDay& day, double t) {
        const View view = ReminderView{.toast = nudgeToast(kind, day), .day = day, .scale = 1.0}.body();
        return scheme(withClock(view, base + t, base), options.dark);
    };
    // Only the sit-up card's steps hang below the card's frame and grow
    // its still; every other card is exactly its size.
    auto still = [&](const View& view, const std::string& name, WellnessKind kind) {
        PreviewRenderer::snap(
            view, name, folder,
            PreviewRenderer::Snap{.size = size, .growsToSubject = kind == WellnessKind::posture, .start = base}, output,
            resources);
    };
    // Takes the day by value, so the sample itself keeps its own count of rests.
    auto withRests = [](PlumiDay day, std::int64_t rests) {
        day.rests = rests;
        return day;
    };
    const std::vector<std::string> names = cardNames();
    std::size_t next = 0;
    const PlumiDay sample = SpriteSheet::showcase().front();
    // Each still uses up one name. The calls from here on must match the pushes in cardNames one
    // for one, or the pictures get the wrong names and the index can run past the end.
    still(card(WellnessKind::blink, withRests(sample, 0), 2.0), names[next++], WellnessKind::blink);
    for (const CardMoment& moment : cardMoments)
        still(card(moment.kind, withRests(sample, 2), moment.at), names[next++], moment.kind);
    // These days keep their own rests, unlike the plain cards above, which set them to 0 or 2.
    for (const PlumiDay& day : SpriteSheet::showcase())
        for (const CardMoment& moment : cardMoments)
            still(card(moment.kind, day, moment.at), names[next++], moment.kind);
    return output.exitStatus();
}

}  // namespace NudgeClips

}  // namespace plumi
