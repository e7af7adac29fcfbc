/*
 * Draws the share sheet and carries out its Copy, Save and Share buttons. view() builds everything
 * from the current fields, and code that changes a visible field calls changed() to have it drawn
 * again. A button goes through run(), which makes a picture on the spot or starts a video job that
 * pollVideo() watches; made() then passes the finished file to the chosen service, and say() shows
 * a result as words that fade. Work that comes back later is guarded, so it does nothing once the
 * sheet is gone.
 */
#include "Tamboro/UI/Crew/ShareSheet.hpp"

#include <gdk/gdkkeysyms.h>

#include <cmath>

#include "Platform/View/Accessibility.hpp"
#include "Platform/View/Views.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "Tamboro/UI/Crew/ShareExport.hpp"
#include "Tamboro/UI/Crew/ShareVideoJob.hpp"
#include "Tamboro/UI/Crew/ShareCards.hpp"
#include "Tamboro/UI/Design/ProgressBar.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Segments.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using namespace platform;
namespace fs = std::filesystem;

namespace {

// How often the main thread looks at a video being made.
constexpr double pollSeconds = 1.0 / 30;

// The sheet's ease for the status words.
const Motion::Curve fade{ShareSheet::fadeSeconds, 0.25, 0.1, 0.25, 1.0};

const char* madeFailure(ShareFormat format) {
    return format == ShareFormat::video ? "Couldn't make the video. Try again."
                                        : "Couldn't make the picture. Try again.";
}

}  // namespace

// A value in `frozenAt` holds the video preview at that second instead of letting it play.
ShareSheet::ShareSheet(Recap recap, ShareFormat format, ShareShape shape, std::optional<double> frozenAt,
                       ShareSheetServices services)
    : recap_(std::move(recap)), format_(format), shape_(shape), frozenAt_(frozenAt), services_(std::move(services)) {
    // The moving preview counts its seconds from here.
    opened_ = services_.clock ? services_.clock() : Time{};
}

// Stops the job while the members it uses still exist. After the presenter's own call there is
// nothing left to stop.
ShareSheet::~ShareSheet() { disappeared(); }

// Empties the share folder of earlier files and measures the wide card, whose size is not a
// constant as the tall card's is. Runs after the window is shown.
void ShareSheet::appeared() {
    if (!services_.exporter) return;
    services_.exporter->clear();
    wide_ = services_.exporter->size(recap_, ShareShape::wide);
    changed();
}

void ShareSheet::disappeared() {
    // Cancelled and waited for: nothing of it runs after the sheet.
    work_.reset();
    making_.reset();
}

void ShareSheet::changed() {
    if (services_.invalidate) services_.invalidate();
}

Size ShareSheet::cardSize() const {
    if (shape_ == ShareShape::tall) return {TallShareCard::width, TallShareCard::height};
    // A stand-by size for the preview and caption until appeared() has measured the wide card.
    return wide_.value_or(Size{960, 400});
}

std::string ShareSheet::caption() const {
    // The same calculation that video() uses for its frames, so the caption names the clip's real
    // pixel size.
    const ShareExport::Pixels p = ShareExport::pixelsFor(cardSize(), shape_);
    const std::string size = std::to_string(p.width) + " \u00D7 " + std::to_string(p.height);
    std::string text = format_ == ShareFormat::picture ? "Picture, " + size : "8-second video, " + size + ", no sound";
    if (shape_ == ShareShape::tall) text += ", the size Stories, Reels and TikTok use";
    return text + ".";
}

// Draws from the same shareClipCard as the exported clip, so the preview shows what the file will.
View ShareSheet::moving(double t) const {
    return shareClipCard(recap_, shape_, t, services_.clock ? services_.clock() : Time{}, services_.calendar);
}

// There are three cases: a video held at a fixed second, a playing video, and a still card. The
// still one serves pictures and also videos under reduced motion, though a frozen time takes
// precedence over that setting.
View ShareSheet::preview() const {
    const Size card = cardSize();
    const Time now = services_.clock ? services_.clock() : Time{};
    View content;
    if (format_ == ShareFormat::video && frozenAt_) {
        content = moving(*frozenAt_);
    } else if (format_ == ShareFormat::video && !reduceMotion_) {
        const Time opened = opened_;
        ShareSheet const* self = this;
        // The remainder makes the clip start over every 8 seconds: 19.5 seconds after opening it
        // shows second 3.5.
        content = TimelineView(TimelineDetails{.minimumInterval = 1.0 / 30},
                               [self, opened](Time d) { return self->moving(std::fmod(d - opened, 8.0)); });
    } else {
        content = ShareCard{recap_, shape_, ShareMoment::still(), now, services_.calendar}.view();
    }
    const ViewShape frame = ViewShape::roundedRectangle(12);
    const bool video = format_ == ShareFormat::video;
    // Read as one element: the card's own words and mascots are not read.
    content = accessibilityElement(content, AccessibleChildren::ignore);
    // The height is the same for either shape and format, because the presenter sizes the window
    // only once and the sheet must not grow when the choice changes.
    return accessibilityElement(GeometryReader([card, content, frame](Size box) {
                                    // The card is laid out at full size and then shrunk, so its
                                    // lines break as in the export. The smaller ratio wins: a 960
                                    // by 400 card in a 480 by 300 box gets min(0.5, 0.75) = 0.5
                                    // and is drawn at 480 by 200.
                                    const double scale = std::min(box.width / card.width, box.height / card.height);
                                    return View(lightRoles(content.frame(FrameSpec{card.width, card.height}))
                                                    .scaleEffect(scale)
                                                    .frame(FrameSpec{card.width * scale, card.height * scale})
                                                    .clipShape(frame)
                                                    .overlay(StrokeView(frame, Role::line(), {.width = 2}, true))
                                                    .frame(FrameSpec{box.width, box.height}));
                                }),
                                AccessibleChildren::combine,
                                {.label = video ? "Preview of the video" : "Preview of the picture"})
        .frame(FlexFrameSpec{.maxWidth = unbounded, .minHeight = previewHeight, .maxHeight = previewHeight})
        .id(video ? "share.preview.video" : "share.preview.picture");
}

// Shows one thing at a time: the progress bar while a video is made, otherwise the current words,
// otherwise words on their way out, otherwise nothing.
View ShareSheet::statusSlot() const {
    if (making_) {
        return ProgressBar{.value = *making_, .label = "Making the video"}
            .view()
            .frame(FrameSpec{80.0, std::nullopt})
            .id("share.making");
    }
    const std::optional<std::string>& words = said_ ? said_ : fading_;
    if (!words) return View();
    const bool in = said_.has_value();
    const Time since = in ? saidAt_ : fadingSince_;
    // Copied, because the reader below runs later, when the fields may have changed.
    const std::string text = *words;
    return EnvironmentReader([text, in, since](const Environment& env) {
               // Runs from 0 to 1 over the fade. Arriving words use it as their opacity and
               // leaving words use 1 minus it, so a leaving word at 0.25 is still three quarters
               // visible.
               const double shown = fade.value(animationTimeOf(env) - since);
               // Words that have faded out are gone, for a screen reader too.
               if (!in && shown >= 1) return View();
               return View(typeStyle(Text(text), TypeToken::callout)
                               .foregroundColor(Role::textMuted())
                               .fixedSize()
                               .opacity(in ? shown : 1 - shown)
                               .animatingUntil(since + fadeSeconds));
           })
        .id("share.said");
}

// The buttons' actions hold a pointer to this sheet, so no view from here may be used after it.
// While a video is made only Copy, Save and Share are disabled; the choices and Done still work.
View ShareSheet::view() {
    const bool busy = making_.has_value();
    const StickerButtonStyle quiet{StickerButtonStyle::Kind::quiet, StickerButtonStyle::Size::regular, false, false};
    const StickerButtonStyle secondary{StickerButtonStyle::Kind::secondary, StickerButtonStyle::Size::regular, false,
                                       false};
    const StickerButtonStyle primary{StickerButtonStyle::Kind::primary, StickerButtonStyle::Size::regular, false,
                                     false};
    View title = typeStyle(Text(recap_.period == Recap::Period::month ? "Share your month" : "Share your week"),
                           TypeToken::title)
                     .foregroundColor(Role::text())
                     .id("share.sheetTitle");
    Segments<ShareFormat> formats{"share.format",
                                  {ShareFormat::picture, ShareFormat::video},
                                  format_,
                                  [this](const ShareFormat& f) {
                                      // Changes the preview and the next run only. A video already
                                      // being made keeps the format it was started with.
                                      format_ = f;
                                      changed();
                                  },
                                  StickerButtonStyle::Size::regular,
                                  [](const ShareFormat& f) { return f == ShareFormat::picture ? "Picture" : "Video"; }};
    Segments<ShareShape> shapes{"share.shape",
                                {ShareShape::wide, ShareShape::tall},
                                shape_,
                                [this](const ShareShape& s) {
                                    shape_ = s;
                                    changed();
                                },
                                StickerButtonStyle::Size::regular,
                                [](const ShareShape& s) { return s == ShareShape::wide ? "Wide" : "Tall"; }};
    View choices = HStack(HStackSpec{VAlign::center, 12.0}, {formats.view(), shapes.view(), Spacer(0)});
    View cap = typeStyle(Text(caption()), TypeToken::callout).foregroundColor(Role::textMuted()).id("share.caption");
    View actions =
        HStack(HStackSpec{VAlign::center, 8.0},
               {stickerButton(
                    "share.copy", {"Copy", ""}, [this] { run(Action::copy); }, secondary),
                stickerButton(
                    "share.save", {"Save\u2026", ""}, [this] { run(Action::save); }, secondary),
                stickerButton(
                    shareButtonId, {"Share\u2026", "square.and.arrow.up"}, [this] { run(Action::share); }, primary)})
            .environment(isEnabledKey, !busy)
            .fixedSize();
    // Stays enabled during a video, since closing the sheet is how the user stops it.
    View buttons = HStack(HStackSpec{VAlign::center, 8.0}, {stickerButton(
                                                                "share.done", {"Done", ""},
                                                                [this] {
                                                                    if (services_.dismiss) services_.dismiss();
                                                                },
                                                                quiet)
                                                                .fixedSize(),
                                                            Spacer(8), statusSlot(), actions});
    return VStack(VStackSpec{HAlign::leading, 16.0}, {title, choices, preview(), cap, buttons})
        .padding(24)
        .frame(FrameSpec{width, std::nullopt})
        .background(Fill(Role::page()))
        .id("share.sheet");
}

// Returns true for a key it has used, so that others can be handled elsewhere. Escape works even
// while a video is being made.
bool ShareSheet::key(const KeyEvent& key) {
    if (key.keyval == GDK_KEY_Escape) {
        if (services_.dismiss) services_.dismiss();
        return true;
    }
    // Enter stands for the Share button and, like it, is off while a video is made, so a second
    // job cannot replace the running one.
    if ((key.keyval == GDK_KEY_Return || key.keyval == GDK_KEY_KP_Enter) && !making_) {
        run(Action::share);
        return true;
    }
    return false;
}

// Entry point of all three buttons. Old words are cleared first, so a result on screen always
// belongs to the latest press.
void ShareSheet::run(Action action) {
    said_.reset();
    fading_.reset();
    // Kept as they are at the press, since the user can change both choices while a video is being
    // made.
    const ShareFormat format = format_;
    const ShareShape shape = shape_;
    if (!services_.exporter) return;
    if (format == ShareFormat::video) {
        // An earlier job is over (the buttons are disabled while one runs).
        work_ = std::make_unique<ShareVideoJob>(*services_.exporter, recap_, shape);
        // An engaged value, even 0, is what marks the sheet as busy: it disables the buttons and
        // shows the bar.
        making_ = 0.0;
        changed();
        pollVideo(action, format);
        return;
    }
    // Lets go of a finished video job; a picture needs none, as it is made right here on the main
    // thread.
    work_.reset();
    changed();
    fs::path file;
    try {
        file = services_.exporter->picture(recap_, shape);
    } catch (const std::exception&) {
        failed(format);
        return;
    }
    made(action, format, file);
}

// Looks at the job once and schedules its own next look until there is an outcome. If the job was
// dropped in the meantime, the chain ends at the first line.
void ShareSheet::pollVideo(Action action, ShareFormat format) {
    if (!work_) return;
    if (auto outcome = work_->outcome()) {
        // Cleared before the outcome is handled, so the buttons work again and the progress bar
        // makes room for the result's words.
        making_.reset();
        changed();
        // A cancelled job ends without a message, unlike one that failed.
        if (outcome->cancelled) return;
        if (!outcome->file) {
            failed(format);
            return;
        }
        made(action, format, *outcome->file);
        return;
    }
    const double progress = work_->progress();
    // The sheet looks about 30 times a second but the exporter reports only every eighth frame, so
    // most looks need no redraw.
    if (!making_ || *making_ != progress) {
        making_ = progress;
        changed();
    }
    if (services_.scheduler)
        services_.scheduler->after(pollSeconds, alive_.guard([this, action, format] { pollVideo(action, format); }));
}

void ShareSheet::failed(ShareFormat format) { say(madeFailure(format)); }

// Passes the file on. Copy reports its result at once and Save does so after its dialog; Share
// says nothing here, as the menu it opens leads on from there.
void ShareSheet::made(Action action, ShareFormat format, const fs::path& file) {
    switch (action) {
        case Action::share:
            if (services_.share) services_.share(file);
            return;
        case Action::save: save(file, format); return;
        case Action::copy: {
            bool copied = false;
            if (services_.copyToClipboard) {
                // Copying a picture as pixels comes first, because that needs no file later. If it
                // fails, the picture is offered as a file link, the way a video is.
                if (format == ShareFormat::picture) copied = services_.copyToClipboard(file, format);
                if (!copied) {
                    // The link must stay good after the next sheet clears the
                    // share folder: a kept copy, until the next one replaces it.
                    try {
                        // The format passed here is video even for a picture, because that is what
                        // makes the clipboard function offer a link instead of decoding the file.
                        // The exporter was checked in run().
                        copied = services_.copyToClipboard(services_.exporter->keepCopy(file), ShareFormat::video);
                    } catch (const std::exception&) {
                        copied = false;
                    }
                }
            }
            say(copied ? (format_ == ShareFormat::video ? "Copied the video" : "Copied the picture")
                       : "Couldn't copy. Try again.");
            return;
        }
    }
}

// Only opens the dialog; the copy is made once a target comes back.
void ShareSheet::save(const fs::path& file, ShareFormat format) {
    if (!services_.chooseSaveTarget) return;
    // The dialog can outlast the sheet, so the callback holds a weak pointer and must test it
    // before it touches any member.
    std::weak_ptr<const int> alive = life_;
    services_.chooseSaveTarget(file, format, [this, alive, file](std::optional<fs::path> target) {
        // No target means the user cancelled, which needs no message.
        if (!alive.lock() || !target) return;
        say(saveShareCopy(file, *target) ? "Saved" : "Couldn't save there. Try another folder.");
    });
}

// Shows words in three stages: they fade in, stay until saidSeconds have passed, then move to the
// fading slot for fadeSeconds and disappear. New words replace old ones at once, including any
// still fading.
void ShareSheet::say(std::string words) {
    said_ = words;
    saidAt_ = services_.clock ? services_.clock() : Time{};
    fading_.reset();
    changed();
    // Without a scheduler the words stay until the next button press or message.
    if (!services_.scheduler) return;
    services_.scheduler->after(saidSeconds, alive_.guard([this, words] {
        // If other words are showing, or run() has cleared them, this timer is out of date and
        // leaves the slot alone.
        if (said_ != words) return;
        // The words move over with a new start time, so statusSlot() goes on drawing them but now
        // fading out.
        fading_ = said_;
        fadingSince_ = services_.clock ? services_.clock() : Time{};
        said_.reset();
        changed();
        // Once faded, the slot is empty again (a later word keeps its own).
        services_.scheduler->after(fadeSeconds, alive_.guard([this, words] {
            // Clears the slot only if nothing new is shown and these are still the words that were
            // fading.
            if (said_ || fading_ != words) return;
            fading_.reset();
            changed();
        }));
    }));
}

}  // namespace plumi
